/*
 * Dialog in which the user enters the wire diameter, weave angle, carrier count and wires per
 * carrier of a braided shield, and can plot the transfer impedance they give. CheckBraid is the
 * one gate: it reads and tests the four fields and builds a kabel::ShieldSpec, which OK needs
 * before the dialog may close and which the plot button passes on for plotting. It also uses
 * OuterDiameter, Conductivity and RelPermeability, which are not edited here and must hold their
 * values before either button is pressed. PlotWindow is shared between the plot button, FormClose
 * and the destructor.
 */
#include "cable/DefFlatadSkrm.h"

#include "common/MultiLineButton.h"
#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/forms/VisaGraf.h"
#include "shield/ShieldForms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using shieldforms::NumField;
using shieldforms::Refuse;

namespace {

// Appends a caption and its field below whatever the grid holds, since the row is taken from the
// grid's current row count. The order of the calls is therefore the order on screen.
void BraidRow(QGridLayout* grid, QWidget* parent, const char* labelName, const Tr& label,
              QWidget* field) {
    const int r = grid->rowCount();
    grid->addWidget(Make<QLabel>(parent, labelName, label), r, 0);
    grid->addWidget(field, r, 1);
}

// Takes diameters in millimetres and stores them in metres, so 10 mm becomes 0.01. The angle and
// the counts pass through unchanged. The material values are not parameters; CheckBraid sets them
// on the result.
kabel::ShieldSpec BraidSpec(double shieldDiameterMm, double wireDiameterMm, double psi,
                            double carriers, double wires) {
    // K = −1: the optical coverage follows from the counts.
    return {shieldDiameterMm * 0.001, 1, 1, wireDiameterMm * 0.001, carriers, wires, -1, psi};
}

} // namespace

// Runs the same overfill test as CheckBraid on plain values, without a form. It does no range
// checks of its own on the diameters, angle or counts.
bool BraidCoversTooMuch(double shieldDiameterMm, double wireDiameterMm, double psi, int carriers,
                        int wires) {
    return kabel::BraidOverfilled(
        BraidSpec(shieldDiameterMm, wireDiameterMm, psi, carriers, wires));
}

TDefFlatadSkrm::TDefFlatadSkrm(QWidget* parent) : Form(parent) {
    setObjectName("DefFlatadSkrm");
    SetCaption(Tr("Properties for braided shield", "Egenskaper för flätad skärm"));
    SetHelpContext(66);
    diam = NumField(this, "diam");
    vinkel = NumField(this, "vinkel");
    antcar = NumField(this, "antcar");
    antcar->SetFormatEngineering(false);
    anttrad = NumField(this, "anttrad");
    anttrad->SetFormatEngineering(false);
    auto* braid = new QGridLayout;
    BraidRow(braid, this, "Label1", Tr("Wire diameter [mm]", "Ledardiameter [mm]"), diam);
    BraidRow(braid, this, "Label2", Tr("Weave angle [degrees]", "Flätningsvinkel [grader]"),
             vinkel);
    BraidRow(braid, this, "Label3", Tr("Number of carriers", "Antal bärare"), antcar);
    BraidRow(braid, this, "Label4", Tr("Number of wires in carrier", "Antal ledare i bärare"),
             anttrad);

    auto* GroupBox5 = Make<QGroupBox>(
        this, "GroupBox5", Tr("Frequency range for plot", "Frekvensområde för kurva"));
    flow = NumField(this, "flow", "100");
    fhigh = NumField(this, "fhigh", "1G");
    nofreq = NumField(this, "nofreq", "100");
    nofreq->SetFormatEngineering(false);
    log = Make<QCheckBox>(this, "log",
                          Tr("Logarithmic frequency stepping", "Logaritmisk frekvensstegning"));
    log->setChecked(true);
    // Constructed on GroupBox5, this layout makes the group box the parent of the widgets added to
    // it, although they were created with the form as parent.
    auto* freq = new QGridLayout(GroupBox5);
    BraidRow(freq, this, "Label5", Tr("Lowest frequency , [Hz]:", "Lägsta frekvens , [Hz]:"),
             flow);
    BraidRow(freq, this, "Label6", Tr("Highest frequency, [Hz]:", "Högsta frekvens, [Hz]:"),
             fhigh);
    BraidRow(freq, this, "Label7", Tr("Number of frequencies:", "Antal frekvenser:"), nofreq);
    freq->addWidget(log, freq->rowCount(), 0, 1, 2);
    CompBtn = forms::Named(new TMultiLineButton(Tr("Show transfer-     impedance",
                                                   "Visa kopplings-      impedans"),
                                                this),
                           "CompBtn");

    auto* body = new QVBoxLayout;
    body->addLayout(braid);
    body->addWidget(GroupBox5);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    Button1 = forms::AddButton(*this, column, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, column, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, column, "Button3", Button1);
    // The stretch takes up the spare height, so CompBtn, added after it, ends up at the bottom of
    // the column.
    column->addStretch();
    // Beside the frequency range, as wide as the buttons above: its caption wraps.
    CompBtn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(CompBtn);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button1, &QPushButton::clicked, this, &TDefFlatadSkrm::Button1Click);
    connect(CompBtn, &QPushButton::clicked, this, &TDefFlatadSkrm::CompBtnClick);
}

TDefFlatadSkrm::~TDefFlatadSkrm() {
    shieldforms::ClosePlotWindow(PlotWindow);
}

void TDefFlatadSkrm::FormShow() {
    Button1->setFocus();
}

// Returns the spec in metres with the material values filled in, or nullopt once a field has been
// refused.
std::optional<kabel::ShieldSpec> TDefFlatadSkrm::CheckBraid() {
    shieldforms::NumberField f[] = {
        {diam, 200}, {vinkel, 200}, {antcar, 199, true}, {anttrad, 199, true}};
    // Each field is read and range-checked before the next one is read.
    const auto read = [&](int k) { return shieldforms::ReadFields(std::span(f).subspan(k, 1)); };
    // The && chain stops at the first failure, so at most one field is refused per attempt. Two
    // wire diameters must be less than the outer diameter: with 10 mm outside, a 4.9 mm wire
    // passes and a 5 mm wire is refused with 242. The angle must lie strictly between 0 and 90
    // degrees, and both counts must be at least 1.
    const bool ok = read(0) && (f[0].value > 0 || Refuse(241, diam)) &&
                    (2 * f[0].value < OuterDiameter || Refuse(242, diam)) && read(1) &&
                    ((f[1].value > 0 && f[1].value < 90) || Refuse(244, vinkel)) && read(2) &&
                    (f[2].value >= 1 || Refuse(245, antcar)) && read(3) &&
                    (f[3].value >= 1 || Refuse(288, anttrad));
    if (!ok)
        return std::nullopt;
    kabel::ShieldSpec s =
        BraidSpec(OuterDiameter, f[0].value, f[1].value, f[2].value, f[3].value);
    // Over 100 % coverage the holes' size, and so the leakage, turns negative.
    if (kabel::BraidOverfilled(s))
        return Refuse(951, antcar), std::nullopt;
    // Set after the overfill test, which thus runs on geometry and counts without the real
    // material values.
    s.sig = Conductivity;
    s.myr = RelPermeability;
    return s;
}

// A refused braid replaces the button's mrOk with mrNone, so the dialog stays open for correction.
void TDefFlatadSkrm::Button1Click() {
    if (!CheckBraid())
        SetModalResult(forms::mrNone);
}

// Checks the braid before reading the frequency fields, and plots only when both succeed. The
// state of the log box goes both to the frequency reading and to the plot, so the two agree.
void TDefFlatadSkrm::CompBtnClick() {
    Button1->setFocus();
    const std::optional<kabel::ShieldSpec> spec = CheckBraid();
    if (!spec)
        return;
    const std::optional<Eigen::VectorXd> f =
        shieldforms::ReadPlotFrequencies(flow, fhigh, nofreq, log->isChecked());
    if (!f)
        return;
    shieldforms::PlotTransferImpedance(PlotWindow, this, *spec, *f, forms::Str(551),
                                       log->isChecked(), shieldforms::ResetLeftAxis::WhenEmpty);
}

void TDefFlatadSkrm::FormClose() {
    shieldforms::ClosePlotWindow(PlotWindow);
}
