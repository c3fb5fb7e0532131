/*
 * Gives the shielding dialogs their preset lists, checked number input and plot windows. Typed
 * text passes through NumberIn; a failed check goes through Refuse, which shows the message and
 * hands back false, so the caller stops at the first problem. Plotting runs from
 * PlotTransferImpedance through PlotWindowFor, which finds or makes the window, to AddPlotCurve,
 * which fills and shows it. The caller's QPointer is the state they share: it turns null when the
 * window is destroyed, and the next plot then makes a new one.
 */
#include "shield/ShieldForms.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"
#include "results/forms/VisaGraf.h"

#include <QComboBox>

#include <cmath>

namespace shieldforms {

using forms::Tr;

const std::vector<MaterialPreset>& ConductivityPresets() {
    // Built on the first call and kept until the program ends, so ConnectPresets can hold a
    // reference to the list.
    static const std::vector<MaterialPreset> presets = {
        {Tr("Copper", "Koppar"), 57600000}, {Tr("Aluminium", "Aluminium"), 39600000},
        {Tr("Iron", "Järn"), 10300000},     {Tr("Nickel", "Nickel"), 14500000},
        {Tr("Tin", "Tenn"), 9000000},       {Tr("Brass", "Mässing"), 25600000},
        {Tr("Silver", "Silver"), 61000000}, {Tr("Gold", "Guld"), 41000000},
        {Tr("Graphite", "Grafit"), 30000},
    };
    return presets;
}

const std::vector<MaterialPreset>& PermeabilityPresets() {
    static const std::vector<MaterialPreset> presets = {
        {Tr("Iron", "Järn"), 5000},
        {Tr("Nickel", "Nickel"), 600},
        {Tr("Mu-metal", "Mu-metall"), 100000},
        {Tr("Supermalloy", "Supermalloy"), 1000000},
    };
    return presets;
}

// The handler keeps `presets` by reference, so the list must outlive the connection; a temporary
// vector would not do. With `edit` as context object, the connection ends when the field is
// destroyed.
void ConnectPresets(QComboBox* box, const std::vector<MaterialPreset>& presets, TNumEdit* edit) {
    for (const MaterialPreset& p : presets)
        box->addItem(QString::fromUtf8(p.name.c_str()));
    // The first item added to an empty box becomes current by itself; -1 shows no choice, since no
    // preset has been written to the field yet.
    box->setCurrentIndex(-1);
    // `activated` fires on the user's choice, not on setCurrentIndex, so code that changes the box
    // leaves the typed number alone. Fifteen digits keep 57600000 as it is, where the default six
    // would give 5.76e+07.
    QObject::connect(box, &QComboBox::activated, edit, [&presets, edit](int index) {
        if (index >= 0 && index < int(presets.size()))
            edit->SetText(QString::number(presets[size_t(index)].value, 'g', 15));
    });
}

void TenDigitsWide(QWidget* field) {
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(11, '0')));
}

TNumEdit* NumField(QWidget* parent, const char* name, const char* text) {
    auto* e = forms::Make<TNumEdit>(parent, name);
    TenDigitsWide(e);
    e->SetText(text);
    return e;
}

std::optional<double> NumberIn(TNumEdit* edit) {
    return edit->TypedNumber();
}

bool ReadFields(std::span<NumberField> fields) {
    for (NumberField& f : fields) {
        const std::optional<double> v = NumberIn(f.edit);
        // The empty case is tested first because `*v` needs a value. For an integer field 3.0
        // passes and 2.5 is refused; fields read before the failure keep their new values.
        if (!v || (f.integer && *v != std::floor(*v)))
            return Refuse(f.notANumber);
        f.value = *v;
    }
    return true;
}

bool Refuse(int message, QWidget* focus) {
    forms::ErrorBox(base::LoadStr(message));
    if (focus)
        focus->setFocus();
    return false;
}

std::optional<Eigen::VectorXd> ReadPlotFrequencies(TNumEdit* lowest, TNumEdit* highest,
                                                   TNumEdit* count, bool logarithmic) {
    const std::optional<double> lo = NumberIn(lowest);
    // The comma operator shows the message first and then yields nullopt as the result.
    if (!lo)
        return Refuse(312), std::nullopt;
    const std::optional<double> hi = NumberIn(highest);
    if (!hi)
        return Refuse(313), std::nullopt;
    const std::optional<double> n = NumberIn(count);
    // The limit is the largest 32-bit int. A negative whole number passes here and gets message
    // 238 below.
    if (!n || *n != std::floor(*n) || std::abs(*n) > 2147483647.0)
        return Refuse(314), std::nullopt;
    // Ranges are checked once all three texts have parsed. Written as a negation, the test also
    // refuses NaN.
    if (!(*lo > 0))
        return Refuse(236, lowest), std::nullopt;
    if (!(*lo < *hi))
        return Refuse(237, lowest), std::nullopt;
    if (*n < 2)
        return Refuse(238, count), std::nullopt;
    // logspace gets the ends as decimal exponents: 10 Hz to 1e6 Hz goes in as 1 and 6. The check
    // for `lo` above 0 is what keeps log10 defined.
    return logarithmic ? matrix::logspace(std::log10(*lo), std::log10(*hi), *n)
                       : matrix::linspace(*lo, *hi, *n);
}

// The texts take effect only when the window is made; a later call with other texts returns the
// existing window unchanged.
TVisaGraf* PlotWindowFor(QPointer<TVisaGraf>& window, QWidget* owner, const QString& caption,
                         const QString& title, const QString& leftTitle) {
    if (!window) {
        window = new TVisaGraf(owner);
        window->setWindowTitle(caption);
        window->Chart1->RemoveAllSeries();
        window->Chart1->titleLines = {title};
        window->Chart1->titleVisible = true;
        window->Chart1->BottomAxis().title = forms::Str(544);
        window->Chart1->LeftAxis().title = leftTitle;
    }
    return window;
}

void AddPlotCurve(TVisaGraf& window, const QString& title, const Eigen::VectorXd& x,
                  const Eigen::VectorXd& y, bool logFrequency) {
    chart::Axis& bottom = window.Chart1->BottomAxis();
    // Set on each call, so the newest curve decides the frequency scale for the curves already in
    // the window too.
    bottom.logarithmic = logFrequency;
    // A decade has eight marks between its ends (2 to 9); nine marks cut a linear step into ten
    // parts.
    bottom.minorTickCount = logFrequency ? 8 : 9;
    chart::Series* s = window.Chart1->AddSeries(title);
    s->AddXY(std::span<const double>(x.data(), size_t(x.size())),
             std::span<const double>(y.data(), size_t(y.size())));
    window.Closed = false;
    window.show();
    window.raise();
    // Comes after AddSeries and AddXY so that the fitted range takes in the new curve.
    window.AutoScale();
}

void ClosePlotWindow(QPointer<TVisaGraf>& window) {
    if (!window)
        return;
    window->Chart1->RemoveAllSeries();
    window->CloseChildWindows();
    window->close();
    delete window.data();
    window = nullptr;
}

void PlotTransferImpedance(QPointer<TVisaGraf>& window, QWidget* owner,
                           const kabel::ShieldSpec& spec, const Eigen::VectorXd& f,
                           const QString& title, bool logFrequency, ResetLeftAxis reset) {
    // Must be read before PlotWindowFor, which fills the pointer.
    const bool fresh = !window;
    TVisaGraf* w = PlotWindowFor(window, owner, forms::Str(530), forms::Str(530), forms::Str(531));
    // Tested before AddPlotCurve, which adds a series and shows the window and so would make
    // either condition false. In the other cases the left axis keeps the setting it has.
    const bool again =
        reset == ResetLeftAxis::WhenEmpty ? w->Chart1->SeriesCount() == 0 : !w->isVisible();
    if (fresh || again) {
        chart::Axis& left = w->Chart1->LeftAxis();
        left.logarithmic = true;
        left.minorTickCount = 8;
    }
    Eigen::VectorXd zt;
    // On an error both vectors are passed empty, so their lengths still match; the window opens
    // all the same, with a titled curve that has no points.
    const bool ok = matrix::RunModule([] {}, [&] { zt = kabel::ztflat(f, spec); }, [] {},
                                      forms::MatlabPrintHandler);
    AddPlotCurve(*w, title, ok ? f : Eigen::VectorXd(), ok ? zt : Eigen::VectorXd(), logFrequency);
}

} // namespace shieldforms
