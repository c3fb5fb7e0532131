/*
 * Lets the user describe the plane wave that excites one coupling unit of a cable. Three indices,
 * set from outside, lead to the edited zone, cable and unit in the project. The waveform and
 * shield dialogs opened from here write into the project as soon as they are accepted, while the
 * other values stay in the controls. OK therefore stores nothing: it checks that the fields hold
 * numbers, passes them to the plane wave check and keeps the dialog open on a fault. The remaining
 * handlers mostly enable or disable controls to match a choice.
 */
#include "excitation/DefFaltExc.h"

#include "common/NumEdit.h"
#include "dialogs/EditorSupport.h"
#include "excitation/DefWaveForm.h"
#include "excitation/core/PlaneWaveChecks.h"
#include "model/EditSession.h"
#include "model/Project.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shield/BerSkal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDefFaltExc* DefFaltExc = nullptr;

using forms::Make;
using forms::Q;
using forms::Str;
using forms::Tr;

namespace {

// The values are kept as text because they are copied unchanged into the edit fields, where the
// user may alter them.
struct Ground {
    const char* name;
    const char* sigma;
    const char* eps;
};
// The order is also that of the combo box, whose index ComboBox1Click uses to look up the entry.
constexpr Ground kGrounds[] = {
    {"Berg", "1e-4", "2"},           {"Sten och morän", "1e-3", "3"}, {"Odlad mark", "1e-2", "10"},
    {"Fuktig lermark", "0.1", "20"}, {"Bräckt vatten", "1", "80"},    {"Saltvatten", "3", "80"},
};

// Accepts a decimal comma as well as a point: " 0,5 " is read as 0.5. A comma is never a thousands
// separator, so "1,000" is read as 1.
std::optional<double> EditNumber(const QLineEdit* e) {
    std::string t(base::TrimBlanks(forms::S(e->text())));
    std::replace(t.begin(), t.end(), ',', '.');
    return base::ParseDouble(t);
}

} // namespace

TDefFaltExc::TDefFaltExc(QWidget* parent) : Form(parent) {
    setObjectName("DefFaltExc");
    SetCaption(Tr("Excitation with plane wave", "Excitering med plan våg"));
    SetHelpContext(46);

    // Made top to bottom: the order of making is the tab order.
    auto* body = new QVBoxLayout;
    body->addWidget(BuildGeometryBox());
    body->addWidget(BuildAnglesBox());
    body->addWidget(BuildShieldBox());
    BuildButtonColumn(forms::LayOutBeside(*this, body));

    ConnectHandlers();
    // The radio buttons were set before the handlers were connected, so no signal has disabled x
    // and y yet.
    alongxClick();
}

// The cable, the excited range along it and its direction.
QGroupBox* TDefFaltExc::BuildGeometryBox() {
    auto* geometry = Make<QGroupBox>(this, "GroupBox1", Tr("Geometry", "Geometri"));
    auto* g = new QGridLayout(geometry);
    int row = 0;
    // Adds one row with a caption and a value label, each two columns wide, and stores the value
    // label in the member passed by reference. The texts given here are placeholders until the
    // real ones are filled in.
    const auto line = [&](const char* name, const Tr& text, QLabel*& value, const char* valueName,
                          const Tr& valueText) {
        g->addWidget(Make<QLabel>(geometry, name, text), row, 0, 1, 2);
        value = Make<QLabel>(geometry, valueName, valueText);
        g->addWidget(value, row++, 2, 1, 2);
    };
    line("Label4", Tr("Coupling unit belongs to cable:", "Kopplingsenheten tillhör kabel:"), snamn,
         "snamn", Tr("sname", "snamn"));
    line("Label5", Tr("Cable total length in meters:", "Kabelns totala längd i meter är:"), slength,
         "slength", Tr("slength", "slength"));
    line("Label6", Tr("Coordinate is zero at:", "Längskoordinaten är noll vid:"), startnamn,
         "startnamn", Tr("startname", "startnamn"));
    Label7 = Make<QLabel>(geometry, "Label7",
                          Tr("Excitation is done between coordinates:",
                             "Excitering sker mellan längskoordinaterna:"));
    g->addWidget(Label7, row++, 0, 1, 4);
    Label8 = Make<QLabel>(geometry, "Label8", Tr("From:", "Från:"));
    start = Make<QLineEdit>(geometry, "start");
    Label9 = Make<QLabel>(geometry, "Label9", Tr("To:", "Till:"));
    stop = Make<QLineEdit>(geometry, "stop");
    g->addWidget(Label8, row, 0);
    g->addWidget(start, row, 1);
    g->addWidget(Label9, row, 2);
    g->addWidget(stop, row++, 3);
    // The range is shown but cannot be edited here. OkBtnClick still reads both fields, so they
    // must be filled with numbers before the user presses OK.
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, Label9, start, stop})
        w->setEnabled(false);
    g->addWidget(Make<QLabel>(geometry, "Label10",
                              Tr("Directional vector for excited length:",
                                 "Riktningsvektor för exciterad längd:")),
                 row++, 0, 1, 4);
    alongx = Make<QRadioButton>(geometry, "alongx", Tr("Along x-axis", "Längs x-axel"));
    notalongx = Make<QRadioButton>(geometry, "notalongx", Tr("Arbitrary", "Valfri"));
    auto* direction = new QButtonGroup(this);
    direction->addButton(alongx);
    direction->addButton(notalongx);
    alongx->setChecked(true);
    // The user cannot pick an arbitrary direction while this button is disabled. If code selects
    // it, alongxClick still opens x and y, since it follows the toggled signal.
    notalongx->setEnabled(false);
    g->addWidget(alongx, row, 0, 1, 2);
    g->addWidget(notalongx, row++, 2, 1, 2);
    Label11 = Make<QLabel>(geometry, "Label11", "X");
    x = Make<QLineEdit>(geometry, "x");
    Label12 = Make<QLabel>(geometry, "Label12", "Y");
    y = Make<QLineEdit>(geometry, "y");
    g->addWidget(Label11, row, 0);
    g->addWidget(x, row, 1);
    g->addWidget(Label12, row, 2);
    g->addWidget(y, row++, 3);
    BuildGroundFields(geometry);
    return geometry;
}

// Height and ground pass through hidden: the network file takes them from the
// cable's cross-section.
void TDefFaltExc::BuildGroundFields(QGroupBox* geometry) {
    Label13 = Make<QLabel>(geometry, "Label13",
                           Tr("Height over ground plane (z=0):", "Höjd över jordplan (z=0):"));
    z = Make<QLineEdit>(geometry, "z");
    Label14 =
        Make<QLabel>(geometry, "Label14",
                     Tr("Properties for ground plane (z=0):", "Egenskaper för jordplan (z=0):"));
    Label15 =
        Make<QLabel>(geometry, "Label15", Tr("Conductivity [S/m]:", "Ledningsförmåga [S/m]:"));
    Label16 =
        Make<QLabel>(geometry, "Label16", Tr("Relative permittivity:", "Relativ permittivitet:"));
    sigma = Make<QLineEdit>(geometry, "sigma");
    eps = Make<QLineEdit>(geometry, "eps");
    PEC = Make<QCheckBox>(geometry, "PEC", Tr("Perfectly conducting", "Perfekt ledande"));
    PEC->setChecked(true);
    ComboBox1 = Make<QComboBox>(geometry, "ComboBox1");
    for (const Ground& gr : kGrounds)
        ComboBox1->addItem(QString::fromUtf8(gr.name));
    // Adding items to an empty combo box selects the first one. Clearing that lets FormShow tell
    // whether a ground has been set since.
    ComboBox1->setCurrentIndex(-1);
    // These widgets have geometry as parent but are not added to its layout. Those disabled here
    // match the checked PEC box. Hidden or not, z, sigma and eps are still read by OkBtnClick and
    // must hold numbers.
    for (QWidget* w : std::initializer_list<QWidget*>{Label13, z, Label14, Label15, Label16, sigma,
                                                      eps, PEC, ComboBox1}) {
        w->hide();
        if (w != Label14 && w != PEC)
            w->setEnabled(false);
    }
}

// The incidence angles, the polarisation and the waveform.
QGroupBox* TDefFaltExc::BuildAnglesBox() {
    auto* angles =
        Make<QGroupBox>(this, "GroupBox2",
                        Tr("Incidence angle and polarization", "Infallsvinkel och polarisation"));
    auto* a = new QFormLayout(angles);
    const auto angle = [&](const char* label, const Tr& text, const char* name, const char* init) {
        auto* f = Make<TNumEdit>(angles, name);
        // The wide limits leave room for negative angles and for more than a full turn. Of the
        // three angles, theta is the one OkBtnClick hands to the plane wave check.
        f->SetFloatMin(-1e38);
        f->SetFloatMax(1e38);
        f->SetText(init);
        a->addRow(Make<QLabel>(angles, label, text), f);
        return f;
    };
    theta = angle("Label1", Tr("theta [degrees]", "teta [grader]"), "theta", "60");
    phi = angle("Label2", Tr("phi [degrees]", "fi [grader]"), "phi", "0");
    gamma = angle("Label3", Tr("gamma [degrees]", "gamma [grader]"), "gamma", "0");
    Button2 =
        Make<QPushButton>(angles, "Button2", Tr("Define pulse shape...", "Definiera kurvform..."));
    a->addRow(Button2);
    return angles;
}

QGroupBox* TDefFaltExc::BuildShieldBox() {
    auto* shield =
        Make<QGroupBox>(this, "GroupBox3", Tr("Properties for shield", "Egenskaper för skärm"));
    auto* s = new QVBoxLayout(shield);
    NoShieldRadio = Make<QRadioButton>(shield, "NoShieldRadio",
                                       Tr("No shield (pulse shape is not modified)",
                                          "Ingen skärm (exciteringskurvform modifieras ej)"));
    ShieldRadio = Make<QRadioButton>(
        shield, "ShieldRadio",
        Tr("Shield (pulse shape is damped)", "Skärm (exciteringskurvform dämpas)"));
    auto* shielding = new QButtonGroup(this);
    shielding->addButton(NoShieldRadio);
    shielding->addButton(ShieldRadio);
    NoShieldRadio->setChecked(true);
    DefShieldProperties = Make<QPushButton>(
        shield, "DefShieldProperties",
        Tr("Define properties for shield...", "Definiera egenskaper för skärm..."));
    // Matches the unshielded start, because the handler that normally sets this state is not
    // connected yet.
    DefShieldProperties->setEnabled(false);
    s->addWidget(NoShieldRadio);
    s->addWidget(ShieldRadio);
    s->addWidget(DefShieldProperties);
    return shield;
}

void TDefFaltExc::BuildButtonColumn(QBoxLayout* column) {
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HelpBtn = b.Help;
    column->addStretch();
}

// Toggled also fires when code changes a button, so filling in the controls updates what is
// enabled. One button of each pair is enough, as it reports both being checked and unchecked. The
// combo box uses activated, which fires for the user's choice alone, so selecting a ground from
// code does not overwrite sigma and eps.
void TDefFaltExc::ConnectHandlers() {
    connect(alongx, &QRadioButton::toggled, this, &TDefFaltExc::alongxClick);
    connect(PEC, &QCheckBox::toggled, this, &TDefFaltExc::PECClick);
    connect(ComboBox1, &QComboBox::activated, this, &TDefFaltExc::ComboBox1Click);
    connect(NoShieldRadio, &QRadioButton::toggled, this, &TDefFaltExc::NoShieldRadioClick);
    connect(Button2, &QPushButton::clicked, this, &TDefFaltExc::Button2Click);
    connect(DefShieldProperties, &QPushButton::clicked, this,
            &TDefFaltExc::DefShieldPropertiesClick);
    connect(OkBtn, &QPushButton::clicked, this, &TDefFaltExc::OkBtnClick);
}

// Finds the unit by walking from zone to cable to unit, and returns null as soon as an index is
// out of range, as the initial -1 is. The pointer leads into the edited project itself, so writing
// through it changes the model.
kenhet* TDefFaltExc::Unit() const {
    Project& p = EditedModel();
    if (ZoneIndex < 0 || size_t(ZoneIndex) >= p.ZoneList.size())
        return nullptr;
    auto& cables = p.ZoneList[size_t(ZoneIndex)].Cables;
    if (CableIndex < 0 || size_t(CableIndex) >= cables.size())
        return nullptr;
    auto& units = cables[size_t(CableIndex)].CouplingUnits;
    if (UnitIndex < 0 || size_t(UnitIndex) >= units.size())
        return nullptr;
    return &units[size_t(UnitIndex)];
}

void TDefFaltExc::FormShow() {
    // Selecting the first ground from code does not emit activated, so the list gets a visible
    // choice while sigma and eps keep their texts.
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
    OkBtn->setFocus();
}

void TDefFaltExc::alongxClick() {
    const bool free = !alongx->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label11, Label12, x, y})
        w->setEnabled(free);
}

// A perfectly conducting ground needs no conductivity or permittivity, so their controls are
// disabled. Their texts stay and are still parsed on OK.
void TDefFaltExc::PECClick() {
    const bool free = !PEC->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label15, Label16, sigma, eps, ComboBox1})
        w->setEnabled(free);
}

void TDefFaltExc::ComboBox1Click() {
    const int k = ComboBox1->currentIndex();
    // An index of -1 means that nothing is selected. Otherwise the entry replaces both values: the
    // third one, for instance, writes 1e-2 and 10.
    if (k < 0 || k >= int(std::size(kGrounds)))
        return;
    sigma->setText(kGrounds[k].sigma);
    eps->setText(kGrounds[k].eps);
}

void TDefFaltExc::NoShieldRadioClick() {
    DefShieldProperties->setEnabled(!NoShieldRadio->isChecked());
}

void TDefFaltExc::Button2Click() {
    kenhet* k = Unit();
    if (k && DefWaveForm) {
        // The waveform dialog is a shared object, so it is loaded from this unit before it is
        // shown. The unit is changed only if the dialog ends with OK; without a unit or a dialog,
        // just the focus moves.
        DefWaveForm->Params = k->WaveParams;
        DefWaveForm->WaveType = k->WaveformType;
        if (DefWaveForm->ShowModal() == forms::mrOk) {
            k->WaveformType = DefWaveForm->WaveType;
            k->WaveParams = DefWaveForm->Params;
        }
    }
    OkBtn->setFocus();
}

void TDefFaltExc::DefShieldPropertiesClick() {
    Project& p = EditedModel();
    if (ZoneIndex < 0 || size_t(ZoneIndex) >= p.ZoneList.size())
        return;
    // The shield dialog's change-size command may move the zone; Cancel puts
    // its placement back.
    const EditSnapshot<zon> placement(p.ZoneList[size_t(ZoneIndex)]);
    // Lines are returned when the shield is accepted; they replace the zone's shield data and any
    // new placement is kept. The snapshot has to be taken before this call, or there would be no
    // old placement to restore.
    if (const std::optional<TextList> lines = EditZoneShield(p, ZoneIndex))
        p.ZoneList[size_t(ZoneIndex)].ShieldData = *lines;
    else
        placement.Restore(p.ZoneList[size_t(ZoneIndex)]);
    // Redrawn after both outcomes, since the zone may have been moved by the dialog or put back
    // just now.
    RedrawEditedCanvas();
    OkBtn->setFocus();
}

// Acts as a veto on closing. When all checks pass it returns without touching the modal result;
// otherwise it reports the first fault found and stops there.
void TDefFaltExc::OkBtnClick() {
    const auto keepOpen = [this](int message, QWidget* focus, const QString& tail = {}) {
        forms::ErrorBox(Str(message) + tail);
        focus->setFocus();
        // Clearing the result is what keeps the dialog open after the message, with the focus on
        // the field to correct.
        SetModalResult(forms::mrNone);
    };
    // The positions matter, because v is filled in the same order and read by index below: 0 and 1
    // are the range, 4 the height, 5 and 6 the ground. Disabled and hidden fields are parsed too.
    // x and y need only be numbers and go no further.
    QLineEdit* edits[] = {start, stop, x, y, z, sigma, eps};
    double v[7] = {};
    for (size_t k = 0; k < std::size(edits); ++k) {
        const std::optional<double> n = EditNumber(edits[k]);
        if (!n)
            return keepOpen(200, edits[k]);
        v[k] = *n;
    }
    TNumEdit* angles[] = {theta, phi, gamma};
    double th = 0;
    for (TNumEdit* f : angles) {
        const std::optional<double> n = f->TypedNumber();
        if (!n)
            return keepOpen(200, f);
        if (f == theta)
            th = *n;
    }
    // The length is taken from the label's text, so the label must hold a plain number. Anything
    // that cannot be parsed counts as 0.
    const double length = base::ParseDouble(forms::S(slength->text())).value_or(0);
    const auto fault =
        excitation::CheckPlaneWave({v[0], v[1], v[4], v[5], v[6], th, length, PEC->isChecked()});
    if (!fault)
        return;
    // The fault's focus is an index into this array, so its order must follow that enumeration. x,
    // y, phi and gamma are absent because the check does not receive them.
    QWidget* focus[] = {start, stop, z, sigma, eps, theta};
    // Message 252 is the one that ends with the cable length, so the label's text and a further
    // string are appended to it alone.
    keepOpen(fault->message, focus[int(fault->focus)],
             fault->message == 252 ? slength->text() + Str(21) : QString());
}
