/*
 * Derives new curves from those already on a plot, by formula or by smoothing. A click reads the
 * chart of `Graf`, hands the data to curvetools, puts the result back as a new series and then
 * asks for a redraw. `Graf` must be set before the forms are of use: while it is null, the add
 * buttons return at once. A failed calculation comes back as a status or a refusal, is shown in a
 * message box and adds no series. The solver and the main program share this code and differ in
 * texts, help, number parsing and axis handling.
 */
#include "results/forms/VisaGrafAnalysis.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "results/curvetools/Calculator.h"
#include "results/curvetools/MovingAverage.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace dialogparts;
using curvetools::PlotVariant;
using forms::Named;
using forms::Tr;

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLabel(text, parent), name);
}

// Both dialogs end in "Add to plot" (the default), "Close" and, with `help`,
// "Help" below `body`.
template <class Dialog> void AddPlotButtons(Dialog& d, QVBoxLayout* body, bool help) {
    // The row for the buttons comes from laying out `body`, so the dialog's fields must already be
    // in `body` when this is called.
    QBoxLayout* row = forms::LayOutAbove(d, body);
    d.Button1 = forms::AddButton(d, row, "Button1", Tr("Add to plot", "Lägg till kurva"));
    d.Button1->setDefault(true);
    d.Button2 = forms::AddButton(d, row, "Button2", Tr("Close", "Stäng"), forms::mrCancel);
    // Without help, Button3 keeps the null it has from the class. AddHelpButton is given Button1,
    // which must therefore exist by now.
    if (help)
        d.Button3 = forms::AddHelpButton(d, row, "Button3", d.Button1);
    // Button1Click has to stay public in both dialogs, because this free function takes its
    // address.
    QObject::connect(d.Button1, &QPushButton::clicked, &d, &Dialog::Button1Click);
}

} // namespace

// An entry's index equals the series index in the chart. TVisaGrafMoveAvg::Button1Click passes the
// chosen index straight to SeriesAt, so sorting the list or skipping a curve would average the
// wrong one.
void FillCurveTitles(QComboBox* list, const chart::Chart& chart) {
    list->clear();
    for (int i = 0; i < chart.SeriesCount(); ++i)
        list->addItem(chart.SeriesAt(i)->title);
    // An empty chart gives an explicit -1, no choice, in place of an index to a missing entry.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// The variant is read during construction. FormShow later renews just the curve count, the command
// list and the focus, so the other texts stay as they are set here.
TVisaGrafAnalysis::TVisaGrafAnalysis(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafAnalysis");
    const bool solver = TVisaGraf::Solver();
    SetCaption(VariantText(Tr("Evaluate expression", "Beräkna uttryck"), "Evaluate expression..."));
    // The solver has no help file: its variant has no help button.
    if (!solver)
        SetHelpContext(72);
    Label1 = Label(this, "Label1", "Available curves D1");
    Label3 = Label(this, "Label3", Tr("Enter expression:", "Skriv in uttryck:"));
    Edit1 = Named(new QLineEdit(this), "Edit1");
    rescale = Named(new QCheckBox(Tr("Set optimal scale for plot when adding curve",
                                     "Sätt optimal skala för plott då kurva läggs till"),
                                  this),
                    "rescale");
    rescale->setChecked(true);
    // The solver never refits the axes after a calculation.
    rescale->setVisible(!solver);
    // The text goes into rich text, so it is escaped first. The `#` target leads nowhere: the link
    // exists to emit linkActivated, which Label2Click answers.
    Label2 = Label(
        this, "Label2",
        QStringLiteral("<a href=\"#\">%1</a>")
            .arg(QString(Tr("Available commands", "Tillgängliga kommandon")).toHtmlEscaped()));
    Label2->setCursor(Qt::PointingHandCursor);
    // Labels 4 to 6 are children of this frame, so hiding or showing the frame takes them along.
    Bevel3 = Named(new QFrame(this), "Bevel3");
    Bevel3->setFrameShape(QFrame::StyledPanel);
    Label4 = Label(Bevel3, "Label4",
                   VariantText(Tr("Curves are denoted D1...", "Kurvor betecknas D1..."),
                               "Data curves are denoted D1..."));
    Label5 = Label(Bevel3, "Label5",
                   Tr("Commands: +, -, *, /, (, ), Abs(), Ln(), Log(), Exp(), 10^(), Sqr(), "
                      "Sqrt(), Pi",
                      "Kommandon: +, -, *, /, (, ), Abs(), Ln(), Log(), Exp(), 10^(), Sqr(), "
                      "Sqrt(), Pi"));
    Label5->setWordWrap(true);
    Label6 = Label(Bevel3, "Label6",
                   VariantText(Tr("Lower as well as upper-case symbols can be used",
                                  "Både små och stora tecken kan användas"),
                               "Text is not case sensitive"));
    auto* help = new QVBoxLayout(Bevel3);
    for (QLabel* l : {Label4, Label5, Label6})
        help->addWidget(l);
    Bevel3->hide();

    auto* body = new QVBoxLayout;
    // The casts give the braced list a single element type. The pointers differ in class, and
    // without the casts the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(rescale),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Bevel3)})
        body->addWidget(w);
    AddPlotButtons(*this, body, !solver);
    connect(Label2, &QLabel::linkActivated, this, &TVisaGrafAnalysis::Label2Click);
}

// Runs at each showing, as the number of curves may have changed since the last. With 3 curves the
// label is message 831 followed by "3"; with one, none or no `Graf` it is message 832 alone.
void TVisaGrafAnalysis::FormShow() {
    const int count = Graf ? Graf->Chart1->SeriesCount() : 0;
    Label1->setText(count < 2 ? Str(832) : Str(831) + QString::number(count));
    Bevel3->hide();
    adjustSize();
    Edit1->setFocus();
}

void TVisaGrafAnalysis::Label2Click() {
    // The layout gives a hidden frame no room, so the window is resized after each switch to grow
    // or shrink with it.
    Bevel3->setVisible(!Bevel3->isVisible());
    adjustSize();
}

void TVisaGrafAnalysis::Button1Click() {
    if (!Graf)
        return;
    chart::Chart& chart = *Graf->Chart1;
    // The curves are gathered afresh at each click in chart order, so a curve added by one
    // calculation is among the inputs of the next.
    std::vector<curvetools::CurveData> curves;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        curves.push_back({chart.SeriesAt(i)->XValues(), chart.SeriesAt(i)->YValues()});
    curvetools::CalculationInput in;
    in.expression = forms::S(Edit1->text());
    in.curves = curves;
    in.logBottomAxis = chart.BottomAxis().logarithmic;
    in.bottomAxisMinimum = chart.BottomAxis().Min();
    in.variant = TVisaGraf::Variant();
    // The same separator goes to Calculate and to CalculationMessage, so numbers are read and
    // reported in one notation.
    in.decimalSep = QLocale().decimalPoint().at(0).toLatin1();
    curvetools::CalculationResult r = curvetools::Calculate(in);
    // The message is made before the curve's vectors are moved out of `r` below; after the move
    // `r` would no longer hold the points.
    const std::string message = curvetools::CalculationMessage(r, in.variant, in.decimalSep);
    // Adding the curve and showing the message are separate tests, not alternatives: a finished
    // calculation may still bring a message, and then both happen.
    if (r.status == curvetools::CalculationResult::Status::Done) {
        chart::Series* s = chart.AddSeries(Edit1->text());
        s->SetXY(std::move(r.curve.x), std::move(r.curve.y));
        // The variant must be tested as well as the box: in the solver the box is hidden but still
        // ticked from the constructor.
        if (rescale->isChecked() && in.variant == PlotVariant::Main)
            Graf->AutoScale();
        chart.Invalidate();
    }
    if (!message.empty()) {
        forms::ErrorBox(forms::Q(message));
        Edit1->setFocus();
    }
}

TVisaGrafMoveAvg::TVisaGrafMoveAvg(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafMoveAvg");
    SetCaption(VariantText(Tr("Moving average", "Rullande medelvärde"), "Moving average..."));
    if (!TVisaGraf::Solver())
        SetHelpContext(75);
    Label1 = Label(this, "Label1",
                   Tr("Select curve with original data:", "Välj kurva med originaldata:"));
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    Label2 = Label(this, "Label2",
                   VariantText(Tr("Enter number of points on each side of data point:",
                                  "Ange antal punkter på varje sida om datapunkt:"),
                               "Enter number of samples on each side of data points:"));
    ws2 = Named(new TNumEdit(this), "ws2");
    // The number counts the points on one side, so by the label's wording 5 spans eleven points
    // with the middle one.
    ws2->SetText("5");
    auto* body = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox1),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(ws2)})
        body->addWidget(w);
    // The solver's moving average has no help.
    AddPlotButtons(*this, body, !TVisaGraf::Solver());
}

// The list is rebuilt at each showing, which also puts the choice back on the first curve. Without
// `Graf` it is left as it was.
void TVisaGrafMoveAvg::FormShow() {
    if (Graf)
        FillCurveTitles(ComboBox1, *Graf->Chart1);
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

void TVisaGrafMoveAvg::Button1Click() {
    if (!Graf)
        return;
    const bool solver = TVisaGraf::Variant() == PlotVariant::Solver;
    int n = 0;
    if (solver) {
        // The solver takes plain decimal integers: no decimal mark, no prefix.
        const auto plain = base::ParseInt(base::TrimBlanks(forms::S(ws2->text())));
        if (!plain) {
            forms::ErrorBox("Invalid integer value");
            ws2->setFocus();
            return;
        }
        n = *plain;
    } else {
        // ErrorFlag tells about the latest reading, so it is tested after GetIntValue and before
        // `n` is used.
        n = ws2->GetIntValue();
        if (ws2->ErrorFlag) {
            forms::ErrorBox(Str(199));
            return;
        }
    }
    chart::Chart& chart = *Graf->Chart1;
    // currentIndex() is -1 when nothing is chosen; the null test below ends the click when there
    // is no series for the index.
    const chart::Series* source = chart.SeriesAt(ComboBox1->currentIndex());
    if (!source)
        return;
    curvetools::AveragedCurve avg =
        curvetools::MovingAverage(source->XValues(), source->YValues(), n, TVisaGraf::Variant());
    // A refusal returns before AddSeries, so the chart is left without an empty curve.
    if (avg.refusal != curvetools::AveragedCurve::Refusal::None) {
        forms::ErrorBox(forms::Q(curvetools::AverageMessage(avg.refusal, TVisaGraf::Variant())));
        return;
    }
    // The solver puts the average on the left axis whatever the source uses; the main program
    // keeps it on the source's axis. Axis and title are both taken from `source` before AddSeries
    // runs, so nothing depends on that pointer once the chart has grown.
    const chart::AxisId axis = solver ? chart::AxisId::Left : source->vertAxis;
    chart::Series* s =
        chart.AddSeries(forms::Q(curvetools::AverageTitle(n, forms::S(source->title))));
    s->vertAxis = axis;
    s->SetXY(std::move(avg.x), std::move(avg.y));
    chart.Invalidate();
}

TVisaGrafAnalysis& VisaGrafAnalysis() {
    return VariantForm<TVisaGrafAnalysis>();
}

TVisaGrafMoveAvg& VisaGrafMoveAvg() {
    return VariantForm<TVisaGrafMoveAvg>();
}
