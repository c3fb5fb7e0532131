/*
 * Converts pulse parameters between the fields of one form; the fields themselves hold the state,
 * and no result is kept elsewhere. A button's handler reads and checks its inputs, calls the
 * conversion functions in excitation and writes the answer, or "?" where there is none, into the
 * target fields. PulseClick adapts the form to the chosen pulse: for the damped sine, stigt and
 * halvt hold the frequency f and the factor Q instead of two times. The peak conversions of the
 * other two pulses first derive the rates from the times through RatesOfTimes.
 */
#include "excitation/PulsParamConvert.h"

#include "common/NumEdit.h"
#include "excitation/FieldText.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

TPulsParamConvert* PulsParamConvert = nullptr;

using excitation::Conversion;
using excitation::PulseKind;
using forms::Q;
using forms::Str;
using forms::Tr;

namespace {

constexpr int kInvalidFloat = 200;

// A field read for a conversion; "Invalid float" and the focus when it holds no number.
std::optional<double> Read(TNumEdit* field) {
    const std::optional<double> v = field->TypedNumber();
    if (!v) {
        forms::ErrorBox(Str(kInvalidFloat));
        field->setFocus();
    }
    return v;
}

bool Refuse(int message, TNumEdit* field) {
    forms::ErrorBox(Str(message));
    field->setFocus();
    return false;
}

// Five significant digits: 0.0123456 is shown as 0.012346. A later conversion that reads this
// field starts from the rounded number.
void Show(TNumEdit* field, double v) {
    field->SetText(excitation::Showable(v) ? excitation::General(v, 5) : QString("?"));
}

} // namespace

TPulsParamConvert::TPulsParamConvert(QWidget* parent) : Form(parent) {
    setObjectName("PulsParamConvert");
    SetCaption(Tr("Conversions for DEXP, QEXP and DSIN", "Omvandlingar för DEXP, QEXP och DSIN"));
    SetHelpContext(82);
    auto* pulse = forms::Make<QGroupBox>(this, "RadioGroup1", Tr("Pulse", "Pulsform"));
    auto* pulseRows = new QGridLayout(pulse);
    auto* group = new QButtonGroup(this);
    const auto radio = [&](const char* name, const Tr& text, int row) {
        auto* b = forms::Make<QRadioButton>(pulse, name, text);
        group->addButton(b);
        pulseRows->addWidget(b, row, 0);
        // clicked() comes from the user and not from setChecked, which is why the constructor has
        // to call PulseClick itself.
        connect(b, &QRadioButton::clicked, this, &TPulsParamConvert::PulseClick);
        return b;
    };
    dexp = radio("dexp", Tr("Double exponential", "Dubbelexponentiell"), 0);
    qexp = radio("qexp", Tr("Inverse double exponential", "Invers dubbelexponentiell"), 1);
    dsin = radio("dsin", Tr("Damped sinusoidal", "Dämpad sinus"), 2);
    dexp->setChecked(true);
    dexpbild = forms::Make<QLabel>(pulse, "dexpbild", "A(e^(-αt) - e^(-βt))");
    qexpbild = forms::Make<QLabel>(pulse, "qexpbild", "A / (e^(-αt) + e^(βt))");
    dsinbild = forms::Make<QLabel>(pulse, "dsinbild", "A·e^(-πft/Q)·sin(2πft)");
    // The three formulas share one grid cell; PulseClick keeps just the chosen pulse's formula
    // visible.
    for (QLabel* p : {dexpbild, qexpbild, dsinbild})
        pulseRows->addWidget(p, 3, 0);

    auto* conv = forms::Make<QGroupBox>(this, "GroupBox1", Tr("Conversions", "Omvandlingar"));
    auto* grid = new QGridLayout(conv);
    // Puts the label at the given row and its field one row below. Pairs at rows 0, 3 and 6 thus
    // fill rows 0-1, 3-4 and 6-7, leaving 2, 5, 8 and 9 for the buttons.
    const auto field = [&](const char* labelName, const Tr& label, const char* name, int row,
                           int col) {
        auto* l = forms::Make<QLabel>(conv, labelName, label);
        auto* f = forms::Make<TNumEdit>(conv, name);
        f->SetText("0");
        grid->addWidget(l, row, col);
        grid->addWidget(f, row + 1, col);
        return std::pair{l, f};
    };
    std::tie(Label1, stigt) = field("Label1", Tr("Rise time [s]", "Stigtid [s]"), "stigt", 0, 0);
    std::tie(Label2, halvt) =
        field("Label2", Tr("Half width time [s]", "Halvvärdestid [s]"), "halvt", 0, 1);
    std::tie(Label3, alfat) = field("Label3", Tr("Alfa", "Alfa"), "alfat", 3, 0);
    std::tie(Label4, betat) = field("Label4", Tr("Beta", "Beta"), "betat", 3, 1);
    std::tie(Label5, toppt) = field("Label5", Tr("Peak value", "Toppvärde"), "toppt", 6, 0);
    std::tie(Label6, at) = field("Label6", Tr("A", "A"), "at", 6, 1);
    const auto button = [&](const char* name, const Tr& text, int row) {
        auto* b = forms::Make<QPushButton>(conv, name, text);
        grid->addWidget(b, row, 0, 1, 2);
        return b;
    };
    timetoalfa = button("timetoalfa",
                        Tr("Rise time / Half width time ---> Alfa, Beta",
                           "Stigtid / halvvärdestid ---> Alfa, Beta"),
                        2);
    alfatotime = button("alfatotime",
                        Tr("Rise time / Half width time <--- Alfa, Beta",
                           "Stigtid / halvvärdestid <--- Alfa, Beta"),
                        5);
    topptoa = button("topptoa", Tr("Peak value ---> A", "Toppvärde ---> A"), 8);
    atotopp = button("atotopp", Tr("Peak value <--- A", "Toppvärde <--- A"), 9);

    auto* body = new QVBoxLayout;
    body->addWidget(pulse);
    body->addWidget(conv);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    CloseBtn = forms::AddButton(*this, column, "CloseBtn", Tr("Close", "Stäng"));
    SetDefaultButton(CloseBtn);
    SetCancelButton(CloseBtn);
    HlpBtn = forms::AddHelpButton(*this, column, "HlpBtn", CloseBtn);
    column->addStretch();
    connect(CloseBtn, &QPushButton::clicked, this, [this] {
        // The form can run modally or stand open as a tool window; a modal run has to end with a
        // result, the tool window is simply closed.
        if (ShownModally())
            SetModalResult(forms::mrCancel);
        else
            close();
    });
    connect(timetoalfa, &QPushButton::clicked, this, &TPulsParamConvert::timetoalfaClick);
    connect(alfatotime, &QPushButton::clicked, this, &TPulsParamConvert::alfatotimeClick);
    connect(topptoa, &QPushButton::clicked, this, &TPulsParamConvert::topptoaClick);
    connect(atotopp, &QPushButton::clicked, this, &TPulsParamConvert::atotoppClick);
    // Sets the first state for the preselected dexp. It must come last, since it touches labels,
    // fields and buttons created above.
    PulseClick();
}

void TPulsParamConvert::FormCreate() {
    Label1->setText(Str(435));
    Label2->setText(Str(436));
}

void TPulsParamConvert::FormShow() {
    CloseBtn->setFocus();
}

// Tells just two pulses apart, and a checked dsin would come out as Qexp. The handlers respect
// this: the rate buttons are disabled for the sine, and PeakConversion deals with the sine before
// it asks.
PulseKind TPulsParamConvert::Kind() const {
    return dexp->isChecked() ? PulseKind::Dexp : PulseKind::Qexp;
}

void TPulsParamConvert::PulseClick() {
    const bool sine = dsin->isChecked();
    dexpbild->setVisible(dexp->isChecked());
    qexpbild->setVisible(qexp->isChecked());
    dsinbild->setVisible(sine);
    // A damped sine has no α and β here, so their fields and both rate buttons are switched off.
    // The peak buttons stay usable. Numbers already in stigt and halvt remain, although their
    // labels now give them another meaning.
    for (QWidget* w :
         std::initializer_list<QWidget*>{timetoalfa, alfatotime, Label3, Label4, alfat, betat})
        w->setEnabled(!sine);
    Label1->setText(Str(sine ? 544 : 435));
    Label2->setText(Str(sine ? 442 : 436));
}

Conversion TPulsParamConvert::TimesToAlfaBeta(double riseTime, double halfWidth) {
    forms::BusyCursor busy;
    Conversion c = excitation::TimesToAlfaBeta(riseTime, halfWidth, Kind());
    // A result without a pair means failure. Its reason is shown here, so callers need only react
    // to the missing pair and must not report it again.
    if (!c.pair && !QString::fromStdString(c.error).trimmed().isEmpty())
        forms::ErrorBox(Q(c.error));
    return c;
}

Conversion TPulsParamConvert::AlfaBetaToTimes(double alfa, double beta) {
    forms::BusyCursor busy;
    Conversion c = excitation::AlfaBetaToTimes(alfa, beta, Kind());
    if (!c.pair && !QString::fromStdString(c.error).trimmed().isEmpty())
        forms::ErrorBox(Q(c.error));
    return c;
}

std::optional<std::pair<double, double>> TPulsParamConvert::CheckedTimes(TNumEdit* source,
                                                                         double* value) {
    const std::optional<double> tr = Read(stigt);
    if (!tr)
        return std::nullopt;
    const std::optional<double> t50 = Read(halvt);
    if (!t50)
        return std::nullopt;
    // The source is read before the ranges are checked, so text that is no number is reported
    // ahead of a bad time. `value` is written only when a source is given and must then point to a
    // variable.
    if (source) {
        const std::optional<double> v = Read(source);
        if (!v)
            return std::nullopt;
        *value = *v;
    }
    // The negated comparisons also refuse NaN. The half-value time must be strictly longer than
    // the rise time: 5e-9 and 2e-9 give message 250 with the focus on halvt, and so do two equal
    // times.
    const int message = !(*tr > 0) ? 248 : !(*t50 > 0) ? 249 : !(*t50 > *tr) ? 250 : 0;
    if (message) {
        Refuse(message, message == 248 ? stigt : halvt);
        return std::nullopt;
    }
    return std::pair{*tr, *t50};
}

bool TPulsParamConvert::RatesOfTimes(double tr, double t50, double& alfa, double& beta) {
    const Conversion c = TimesToAlfaBeta(tr, t50);
    // Complex rates are a damped sine: no real α and β have these times.
    if (c.pair && !c.pair->IsReal())
        forms::ErrorBox(Q(excitation::NoRealDexpMessage(*c.pair)));
    // Covers both failures: no pair, already reported by TimesToAlfaBeta, and complex rates,
    // reported just above. alfa and beta are left unchanged then.
    if (!c.pair || !c.pair->IsReal()) {
        alfat->SetText("?");
        betat->SetText("?");
        return false;
    }
    alfa = c.pair->first.real();
    beta = c.pair->second.real();
    // The fields get rounded text, while the caller goes on with the unrounded alfa and beta.
    Show(alfat, alfa);
    Show(betat, beta);
    return true;
}

void TPulsParamConvert::timetoalfaClick() {
    // The focus goes to Close first; a refused input moves it on to the field at fault, so it
    // stays on Close only if no field was refused.
    CloseBtn->setFocus();
    double alfa = 0, beta = 0;
    if (const auto times = CheckedTimes(nullptr, nullptr))
        RatesOfTimes(times->first, times->second, alfa, beta);
}

void TPulsParamConvert::alfatotimeClick() {
    CloseBtn->setFocus();
    const std::optional<double> alfa = Read(alfat);
    if (!alfa)
        return;
    const std::optional<double> beta = Read(betat);
    if (!beta)
        return;
    // Both rates must be positive, but no order between them is demanded here.
    if (!(*alfa > 0))
        return void(Refuse(571, alfat));
    if (!(*beta > 0))
        return void(Refuse(572, betat));
    const Conversion c = AlfaBetaToTimes(*alfa, *beta);
    if (!c.pair) {
        stigt->SetText("?");
        halvt->SetText("?");
        return;
    }
    Show(stigt, c.pair->first.real());
    Show(halvt, c.pair->second.real());
}

// The factor is the peak of a pulse with A = 1, so peak = A · factor. With a factor of 0.5, a peak
// of 10 gives A = 20, and A = 20 gives the peak 10 again.
void TPulsParamConvert::PeakConversion(TNumEdit* from, TNumEdit* to, bool toA) {
    CloseBtn->setFocus();
    double factor = 0;
    // For the sine, f comes from stigt and Q from halvt. All three inputs are read as numbers
    // before f and Q are checked to be positive.
    if (dsin->isChecked()) {
        const std::optional<double> f = Read(stigt);
        if (!f)
            return;
        const std::optional<double> q = Read(halvt);
        if (!q)
            return;
        const std::optional<double> value = Read(from);
        if (!value)
            return;
        if (!(*f > 0))
            return void(Refuse(214, stigt));
        if (!(*q > 0))
            return void(Refuse(267, halvt));
        factor = excitation::DsinPeakFactor(*f, *q);
        const double result = toA ? *value / factor : *value * factor;
        // A division by a zero or tiny factor can give infinity or NaN, which is shown as "?".
        to->SetText(std::isfinite(result) ? excitation::General(result, 5) : QString("?"));
        return;
    }
    double value = 0, alfa = 0, beta = 0;
    const auto times = CheckedTimes(from, &value);
    if (!times)
        return;
    // The rates come from the times, never from what stands in alfat and betat. Those two fields
    // are overwritten as a side effect, so α and β typed by hand must first be turned into times
    // with alfatotime.
    if (!RatesOfTimes(times->first, times->second, alfa, beta)) {
        to->SetText("?");
        return;
    }
    factor = Kind() == PulseKind::Dexp ? excitation::DexpPeakFactor(alfa, beta)
                                       : excitation::QexpPeakFactor(alfa, beta);
    Show(to, toA ? value / factor : value * factor);
}

void TPulsParamConvert::topptoaClick() {
    PeakConversion(toppt, at, true);
}

void TPulsParamConvert::atotoppClick() {
    PeakConversion(at, toppt, false);
}
