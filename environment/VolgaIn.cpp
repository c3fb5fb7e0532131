/*
 * Collects a range, a point count, a modulation and a plot direction, and draws the matching curve
 * in a separate window. A click on the plot button gathers the fields into one request, has
 * CheckSnrBep judge it, and only then computes the points and adds them as a new series. The plot
 * window is made at the first accepted click and reused after that, so curves gather in it until
 * the dialog closes.
 */
#include "environment/VolgaIn.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Radio.h"
#include "platform/base/Numbers.h"
#include "results/forms/VisaGraf.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TVolgaIn::TVolgaIn(QWidget* parent) : Form(parent) {
    setObjectName("VolgaIn");
    SetCaption("SNR <--> BEP");
    SetHelpContext(15);
    auto* body = new QVBoxLayout;
    auto* modulation = Make<QGroupBox>(this, "RadioGroup1", Tr("Modulation", "Modulationstyp"));
    auto* modRows = new QVBoxLayout(modulation);
    // Radio buttons exclude each other within one parent. The modulation buttons therefore need a
    // group box of their own, apart from the plot direction buttons, or choosing one would clear
    // the other.
    RadioButton1 = Make<QRadioButton>(modulation, "RadioButton1", "MSK");
    RadioButton2 = Make<QRadioButton>(modulation, "RadioButton2", "DPSK");
    RadioButton3 = Make<QRadioButton>(modulation, "RadioButton3", "BPSK");
    RadioButton1->setChecked(true);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        modRows->addWidget(b);
    body->addWidget(modulation);
    auto* plot = Make<QGroupBox>(this, "GroupBox1", Tr("Plot", "Visa kurva"));
    auto* plotRows = new QVBoxLayout(plot);
    RadioButton4 = Make<QRadioButton>(plot, "RadioButton4",
                                      Tr("BEP as function of SNR", "BEP som funktion av SNR"));
    RadioButton5 = Make<QRadioButton>(plot, "RadioButton5",
                                      Tr("SNR as function of BEP", "SNR som funktion av BEP"));
    RadioButton4->setChecked(true);
    CheckBox1 = Make<QCheckBox>(plot, "CheckBox1", Tr("Logarithmic step", "Logaritmisk stegning"));
    plotRows->addWidget(RadioButton4);
    plotRows->addWidget(RadioButton5);
    plotRows->addWidget(CheckBox1);
    auto* fields = new QFormLayout;
    min = Make<TNumEdit>(plot, "min");
    max = Make<TNumEdit>(plot, "max");
    antal = Make<TNumEdit>(plot, "antal");
    min->setText("0");
    max->setText("5");
    antal->setText("100");
    Label1 = Make<QLabel>(plot, "Label1", "Min SNR (dB)");
    Label2 = Make<QLabel>(plot, "Label2", "Max SNR (dB)");
    fields->addRow(Label1, min);
    fields->addRow(Label2, max);
    fields->addRow(Make<QLabel>(plot, "Label3", Tr("Number of points", "Antal punkter")), antal);
    plotRows->addLayout(fields);
    Button1 = Make<QPushButton>(plot, "Button1", Tr("Show plot", "Visa kurva"));
    plotRows->addWidget(Button1);
    body->addWidget(plot);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    forms::DialogButtons b = forms::AddDialogButtons(*this, column);
    OKBtn = b.Ok, CancelBtn = b.Cancel, HelpBtn = b.Help;
    column->addStretch(1);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);
    connect(Button1, &QPushButton::clicked, this, &TVolgaIn::Button1Click);
    // Qt sends clicked for user actions, not for setChecked, so the labels' first texts must agree
    // with the button checked above. Only the labels change here; the numbers in the fields stay
    // as typed.
    connect(RadioButton4, &QRadioButton::clicked, this, [this] {
        Label1->setText("Min SNR (dB)");
        Label2->setText("Max SNR (dB)");
    });
    connect(RadioButton5, &QRadioButton::clicked, this, [this] {
        Label1->setText("Min BEP");
        Label2->setText("Max BEP");
    });
}

TVolgaIn& TVolgaIn::Instance() {
    return environment::SingleInstance<TVolgaIn>();
}

void TVolgaIn::Button1Click() {
    OKBtn->setFocus();
    envfiles::SnrBepRequest r;
    r.min = Number(min);
    r.max = Number(max);
    r.count = base::ParseInt(base::TrimBlanks(antal->text().toStdString()));
    // 1 is MSK, 2 DPSK and 3 BPSK; the last is what remains when neither of the first two is
    // checked. The choice of the series name below relies on the same numbering.
    r.modulation = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 3;
    r.bepFromSnr = RadioButton4->isChecked();
    r.logarithmic = CheckBox1->isChecked();
    // The check comes before the plot window is touched, so a refused request leaves the earlier
    // curves as they were. A null message means that the request passed.
    if (const envfiles::Refusal no = envfiles::CheckSnrBep(r); no.message) {
        // A refusal tied to none of these fields gives a null focus widget.
        QWidget* focus = no.focus == envfiles::SnrBepField::Min     ? static_cast<QWidget*>(min)
                         : no.focus == envfiles::SnrBepField::Max   ? static_cast<QWidget*>(max)
                         : no.focus == envfiles::SnrBepField::Count ? static_cast<QWidget*>(antal)
                                                                    : nullptr;
        Refuse(no.message, focus);
        return;
    }
    const envfiles::Points points = envfiles::SnrBepCurve(r);
    // The QPointer turns null when the window is destroyed, and the next accepted click then
    // builds a new one. Series are removed only in this block; doing it on every click would lose
    // the curves to compare with.
    if (!PlotWindow) {
        PlotWindow = new TVisaGraf(this);
        // Beside the dialog, not over it.
        PlotWindow->move(frameGeometry().topRight() + QPoint(8, 0));
        PlotWindow->setWindowTitle("BEP/SNR");
        PlotWindow->Chart1->RemoveAllSeries();
        PlotWindow->Chart1->titleLines = {forms::Str(532)};
        PlotWindow->Chart1->titleVisible = true;
    }
    // Titles and scale are set on every click, because the window outlives the click and the
    // direction or the step may have changed since.
    chart::Chart& c = *PlotWindow->Chart1;
    c.LeftAxis().title = r.bepFromSnr ? "BEP" : "SNR (dB)";
    c.BottomAxis().title = r.bepFromSnr ? "SNR (dB)" : "BEP";
    c.BottomAxis().logarithmic = r.logarithmic;
    // A decade has eight inner marks, at 2 to 9 times its start; nine marks cut a linear step into
    // ten parts.
    c.BottomAxis().minorTickCount = r.logarithmic ? 8 : 9;
    const QRadioButton* chosen = r.modulation == 1   ? RadioButton1
                                 : r.modulation == 2 ? RadioButton2
                                                     : RadioButton3;
    chart::Series* s = c.AddSeries(chosen->text());
    for (const auto& [x, y] : points)
        s->AddXY(x, y);
    PlotWindow->show();
    // Comes after the points are added, so that the new curve counts in the scaling.
    PlotWindow->AutoScale();
}

void TVolgaIn::FormClose() {
    ClosePlotWindow(PlotWindow);
}
