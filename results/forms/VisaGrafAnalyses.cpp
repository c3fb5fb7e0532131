// The plot window's Analysis menu: Fourier transforms into its FFT and IFFT
// result windows, the norms window, the calculator and the moving average.
#include "results/forms/VisaGraf.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/curvetools/Norms.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGrafAnalysis.h"
#include "results/forms/VisaGrafNorms.h"
#include "results/forms/VisaGrafSelectFFT.h"
#include "results/fourier/Fourier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

using forms::Str;

namespace {

// The solver's result windows stay on top whatever their owner does.
bool StaysOnTop(const TVisaGraf& owner) {
    // An owner outside the solver passes on its flag as it is when the result window is made; a
    // later change of the owner is not followed here.
    return TVisaGraf::Solver() || owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The solver's own words for the main program's messages.
QString Message(const TVisaGraf& w, int number, const char* solverText) {
    return TVisaGraf::Solver() ? QString::fromUtf8(solverText) : forms::Q(base::Msg(number));
}

} // namespace

// A result window of this one, made on first use: placed 20 pixels to the
// left and below, with this window's stay-on-top setting.
static TVisaGraf* ResultWindow(TVisaGraf& owner, QWidget*& field, int bottomTitle) {
    // The cast is unchecked, so the field passed in may hold nothing but a TVisaGraf. As it is a
    // reference to the owner's own pointer, the new window stored below is the one
    // CloseChildWindows deletes.
    auto* w = static_cast<TVisaGraf*>(field);
    if (!w) {
        w = new TVisaGraf(&owner);
        field = w;
        // Changing this flag makes Qt hide the window that the constructor has just shown; the
        // show() in ShowResultWindow brings it back.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, StaysOnTop(owner));
        w->move(owner.x() - 20, owner.y() + 20);
        w->Chart1->RemoveAllSeries();
        w->Chart1->BottomAxis().title = Str(bottomTitle);
        w->Chart1->LeftAxis().title = Str(652);
    }
    // An existing window is reused with its curves, so repeated transforms collect in one chart.
    // It may have been closed and hidden since, hence the reset.
    w->Closed = false;
    return w;
}

// Captioned "<owner> - FFT", or "FFT" in the solver.
static void ShowResultWindow(TVisaGraf& owner, TVisaGraf& w, const char* kind) {
    // Set at every use, so the caption follows an owner that has been renamed since.
    w.setWindowTitle(TVisaGraf::Solver() ? QString::fromLatin1(kind)
                                     : owner.windowTitle() + " - " + QLatin1String(kind));
    w.Chart1->Invalidate();
    w.show();
    w.Closed = false;
    // Comes last, so the list is rebuilt with the new caption and with the window marked as open.
    if (TVisaGraf::Host().WindowListVisible())
        TVisaGraf::Host().UpdateWindowList();
}

void TVisaGraf::FouriertransformFFT1Click() {
    TVisaGrafSelectFFT& d = VisaGrafSelectFFT();
    FillCurveTitles(d.ComboBox1, *Chart1);
    if (d.ShowModal() != forms::mrOk)
        return;
    // The box is filled from this chart just before the dialog opens, so its row number serves as
    // the curve index.
    const chart::Series* source = Chart1->SeriesAt(d.ComboBox1->currentIndex());
    if (!source)
        return;
    const int n = source->Count();
    // The length in x from first to last point: x running from 2 to 12 gives 10. An empty curve
    // gives 0 instead of reading a point that does not exist.
    const double span = n > 0 ? source->X(n - 1) - source->X(0) : 0;
    const fourier::SpectrumFormat format{d.Amplitude->isChecked(), d.dB->isChecked(),
                                         d.Rad->isChecked()};
    fourier::SpectrumCurves spectrum;
    try {
        // The transform runs before the result window is fetched, so a refused curve neither opens
        // a window nor leaves empty curves in one.
        spectrum = fourier::TransformCurve(source->YValues(), span, format);
    } catch (const fourier::RefusedTransform&) {
        forms::ErrorBox(Message(*this, 919,
                                "The curve must hold at least two points, the last at a larger x "
                                "than the first"));
        return;
    }
    // Must be noted before the call below, which fills FFTWindow.
    const bool firstUse = FFTWindow == nullptr;
    TVisaGraf* w = ResultWindow(*this, FFTWindow, 544);
    if (firstUse && !TVisaGraf::Solver()) {
        chart::Axis& right = w->Chart1->RightAxis();
        // The constructor leaves the right axis without labels and ticks. Copying the left axis
        // gives it the same look, after which only the title differs.
        right = w->Chart1->LeftAxis();
        right.title = Str(845);
    }
    const QString title = source->title;
    chart::Series* first = w->Chart1->AddSeries(
        (format.amplitudePhase ? QStringLiteral("Abs-FFT(") : QStringLiteral("Re-FFT(")) + title +
        ")");
    chart::Series* second = w->Chart1->AddSeries(
        (format.amplitudePhase ? QStringLiteral("Arg-FFT(") : QStringLiteral("Im-FFT(")) + title +
        ")");
    // Amplitude and phase have different units, so the phase gets the right axis. Real and
    // imaginary parts share the left one, as do both curves in the solver.
    if (format.amplitudePhase && !TVisaGraf::Solver())
        second->vertAxis = chart::AxisId::Right;
    // The frequencies are copied for the first curve and moved only for the second. Moving them
    // here would leave the second curve without x values.
    first->SetXY(spectrum.frequency, std::move(spectrum.first));
    second->SetXY(std::move(spectrum.frequency), std::move(spectrum.second));
    ShowResultWindow(*this, *w, "FFT");
}

void TVisaGraf::InverseFouriertransformIFFT1Click() {
    TVisaGrafSelectIFFT& d = VisaGrafSelectIFFT();
    FillCurveTitles(d.ComboBox1, *Chart1);
    FillCurveTitles(d.ComboBox2, *Chart1);
    // Offers the second curve as the partner, because the same curve twice is refused below. With
    // a single curve the choice falls back to row 0.
    d.ComboBox2->setCurrentIndex(d.ComboBox2->count() > 1 ? 1 : 0);
    if (d.ShowModal() != forms::mrOk)
        return;
    const chart::Series* c1 = Chart1->SeriesAt(d.ComboBox1->currentIndex());
    const chart::Series* c2 = Chart1->SeriesAt(d.ComboBox2->currentIndex());
    if (!c1 || !c2)
        return;
    const fourier::SpectrumFormat format{d.Amplitude->isChecked(), d.dB->isChecked(),
                                         d.Rad->isChecked()};
    if (c1->Count() != c2->Count()) {
        forms::ErrorBox(
            Message(*this, 823, "Input data curves must contain the same number of points"));
        return;
    }
    // Compares the curves themselves, not their contents: two separate curves with equal values
    // are accepted.
    if (c1 == c2) {
        forms::ErrorBox(
            format.amplitudePhase
                ? Message(*this, 824, "Amplitude and phase data cannot be in the same curve")
                : Message(*this, 825,
                          "Real-part and imaginary-part data cannot be in the same curve"));
        return;
    }
    // The frequency axis is described by its last x alone; the x values of the second curve are
    // not used.
    const double lastFrequency = c1->Count() > 0 ? c1->X(c1->Count() - 1) : 0;
    fourier::TimeCurve signal;
    try {
        signal = fourier::InverseTransformCurves(c1->YValues(), c2->YValues(), lastFrequency,
                                                 format);
    } catch (const fourier::RefusedTransform&) {
        forms::ErrorBox(
            Message(*this, 920, "The curves must hold at least two points, the last above 0 Hz"));
        return;
    }
    TVisaGraf* w = ResultWindow(*this, IFFTWindow, 545);
    // The number is formed before the curve is added, so an empty chart gives "IFFT 1".
    chart::Series* s =
        w->Chart1->AddSeries(QStringLiteral("IFFT ") + QString::number(w->Chart1->SeriesCount() + 1));
    s->SetXY(std::move(signal.time), std::move(signal.value));
    ShowResultWindow(*this, *w, "IFFT");
}

void TVisaGraf::Computestatisticsondata1Click() {
    auto* w = static_cast<TVisaGrafNorms*>(NormsWindow);
    // A window made earlier is reused: its text is cleared and computed anew from the present
    // curves, while its caption stays as first set.
    if (!w) {
        w = new TVisaGrafNorms(this);
        NormsWindow = w;
        // The solver's norms window keeps its own caption and stays on top.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, StaysOnTop(*this));
        if (!TVisaGraf::Solver())
            w->setWindowTitle(windowTitle() + forms::Tr(" - Norms", " - Normer"));
    }
    w->Memo1->clear();
    QTextCursor cursor(w->Memo1->document());
    QTextCharFormat plain, heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontUnderline(true);
    // The figures get the decimal sign of Qt's default locale, for instance a comma under a
    // Swedish one.
    const char sep = QLocale().decimalPoint().at(0).toLatin1();
    for (int i = 0; i < Chart1->SeriesCount(); ++i) {
        const chart::Series* s = Chart1->SeriesAt(i);
        const curvetools::NormsBlock block = curvetools::NormsText(
            forms::S(s->title), curvetools::ComputeNorms(s->XValues(), s->YValues()), TVisaGraf::Variant(), sep);
        // A cleared document already has one empty block, so the first title goes straight into
        // it. Starting a block there would leave a blank line on top.
        if (!cursor.atStart())
            cursor.insertBlock();
        cursor.insertText(forms::Q(block.title), heading);
        for (const std::string& line : block.lines) {
            cursor.insertBlock();
            // The plain format is given explicitly, because a new block would otherwise carry on
            // the bold underlined heading.
            cursor.insertText(forms::Q(line), plain);
        }
    }
    // Brings the first curve's figures into view when the text is longer than the window.
    w->Memo1->moveCursor(QTextCursor::Start);
    w->show();
}

void TVisaGraf::Algebra1Click() {
    TVisaGrafAnalysis& d = VisaGrafAnalysis();
    // The dialog is obtained from a function and may have served another plot window before, so it
    // is pointed at this one each time before it opens.
    d.Graf = this;
    d.ShowModal();
}

void TVisaGraf::Movingaverage1Click() {
    TVisaGrafMoveAvg& d = VisaGrafMoveAvg();
    // Set before ShowModal, which does not return until the dialog is finished.
    d.Graf = this;
    d.ShowModal();
}
