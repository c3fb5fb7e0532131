/*
 * Edits one coupling unit directly in the project model. ZoneIndex, CableIndex and UnitIndex must
 * be set before the form is shown, because Zone, Cable and Unit look the objects up through them
 * anew on each call. FormShow copies the unit and its zone and fills the fields; after that a
 * typed name goes straight into the model and the canvas, and EgenskaperBtnClick carries the plane
 * wave's values to DefFaltExc and back. FormClose restores the copies unless the dialog ended with
 * mrOk, so values written early still yield to Cancel.
 */
#include "excitation/EditKEonS.h"

#include "common/NumEdit.h"
#include "excitation/DefFaltExc.h"
#include "excitation/core/PlaneWaveChecks.h"
#include "model/Project.h"
#include "model/ZoneShield.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TEditKEonS* EditKEonS = nullptr;

using forms::Make;
using forms::Q;
using forms::Tr;

namespace {

// The plane-wave fields are filled with this text and read back on OK, so digits dropped here
// would be lost from the model even if the user changed nothing.
QString Number15(double v) {
    return Q(base::FormatG(v, 15));
}

// Accepts a decimal comma as well as a point, so "1,5" gives 1.5. Empty or unreadable text gives 0
// without a message.
double TextNumber(const QLineEdit* e) {
    std::string t(base::TrimBlanks(forms::S(e->text())));
    std::replace(t.begin(), t.end(), ',', '.');
    return base::ParseDouble(t).value_or(0);
}

} // namespace

TEditKEonS::TEditKEonS(QWidget* parent) : TObjectEditor(parent, "DeleteBtn") {
    setObjectName("EditKEonS");
    SetCaption(Tr("Properties for coupling unit", "Egenskaper för kopplingsenhet"));
    SetHelpContext(47);
    SetControlTopics();
    DeleteBtn->setText(Tr("Delete unit", "Ta bort enhet"));
    auto* belongs = new QHBoxLayout;
    belongs->addWidget(Make<QLabel>(this, "Label1", Tr("Belongs to cable:", "Tillhör kabel:")));
    snamn = Make<QLabel>(this, "snamn");
    belongs->addWidget(snamn, 1);
    Fields->addLayout(belongs);
    RadioGroup1 = Make<QGroupBox>(this, "RadioGroup1", Tr("Type of coupling", "Typ av koppling"));
    auto* kinds = new QVBoxLayout(RadioGroup1);
    auto* exclusive = new QButtonGroup(this);
    const Tr captions[] = {
        Tr("Excitation with plane wave", "Excitering med plan våg"),
        Tr("Excitation with dipole", "Excitering med dipol"),
        Tr("Excitation with wire antenna", "Excitering med trådantenn"),
        Tr("Local inductive coupling", "Lokal induktiv koppling"),
        Tr("Local capacitive coupling", "Lokal kapacitiv koppling"),
        Tr("Local injection in cable shield", "Lokal injicering i kabelskärm"),
    };
    // The position in Kinds is the code stored as CouplingType, counted from 0, while the object
    // names count from 1: code 0 is RadioButton1.
    for (size_t k = 0; k < Kinds.size(); ++k) {
        const std::string name = "RadioButton" + std::to_string(k + 1);
        Kinds[k] = Make<QRadioButton>(RadioGroup1, name.c_str(), captions[k]);
        Kinds[k]->setEnabled(k == 0);
        exclusive->addButton(Kinds[k]);
        kinds->addWidget(Kinds[k]);
    }
    Kinds[0]->setChecked(true);
    Fields->addWidget(RadioGroup1);
    EgenskaperBtn = Make<QPushButton>(this, "EgenskaperBtn", Tr("Properties", "Egenskaper"));
    UtseendeBtn = Make<QPushButton>(this, "UtseendeBtn", Tr("Appearance", "Utseende"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(EgenskaperBtn);
    buttons->addWidget(UtseendeBtn);
    buttons->addStretch();
    Fields->addLayout(buttons);

    connect(namned, &QLineEdit::textChanged, this, &TEditKEonS::namnedChange);
    connect(EgenskaperBtn, &QPushButton::clicked, this, &TEditKEonS::EgenskaperBtnClick);
    connect(UtseendeBtn, &QPushButton::clicked, this, [this] { AppearanceClick(Unit()); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditKEonS::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEditKEonS::OKBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditKEonS::ShowDialogHelp);
}

// An index still at -1 becomes a huge size_t, which at() answers with an exception instead of
// reading outside the list.
zon& TEditKEonS::Zone() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex));
}

senhet& TEditKEonS::Cable() const {
    return Zone().Cables.at(size_t(CableIndex));
}

kenhet& TEditKEonS::Unit() const {
    return Cable().CouplingUnits.at(size_t(UnitIndex));
}

int TEditKEonS::CheckedKind() const {
    for (size_t k = 0; k < Kinds.size(); ++k)
        if (Kinds[k]->isChecked())
            return int(k);
    return 0;
}

// The end is tried as a junction, then as a port on a zone, then as a port on a function unit of
// this zone. Port numbers count from 1, the other indices from 0. A bad junction or owner index
// makes the whole text "?", but a bad port number replaces the port name alone: port 3 of a unit
// with two ports gives "?", the joining text and the unit's name.
std::string TEditKEonS::StartEndText() const {
    const Project& p = EditedModel();
    const zon& z = Zone();
    const senhet& c = Cable();
    const auto portName = [](const std::vector<eport>& ports, int number) -> std::string {
        return number >= 1 && size_t(number) <= ports.size() ? ports[size_t(number - 1)].Name : "?";
    };
    if (c.AtJunction1)
        return c.Junction1 >= 0 && size_t(c.Junction1) < z.Junctions.size()
                   ? z.Junctions[size_t(c.Junction1)].Name
                   : "?";
    // Here Owner1 is an index into the zones of the whole project; further down the same field
    // counts the function units of this zone.
    if (c.OnZone1) {
        if (c.Owner1 < 0 || size_t(c.Owner1) >= p.ZoneList.size())
            return "?";
        const zon& owner = p.ZoneList[size_t(c.Owner1)];
        return portName(owner.Ports, c.Port1) + base::Msg(655) + owner.Name;
    }
    if (c.Owner1 < 0 || size_t(c.Owner1) >= z.FunctionUnits.size())
        return "?";
    const fenhet& u = z.FunctionUnits[size_t(c.Owner1)];
    return portName(u.Ports, c.Port1) + base::Msg(656) + u.Name;
}

void TEditKEonS::FormShow() {
    DeleteRequested = false;
    const kenhet& k = Unit();
    unitUndo_ = EditSnapshot<kenhet>(k);
    zoneUndo_ = EditSnapshot<zon>(Zone());
    snamn->setText(Q(Cable().Name));
    {
        // Without the blocker, setText would run namnedChange, which writes to the unit and
        // redraws the canvas although nothing was typed.
        const QSignalBlocker block(namned);
        namned->setText(Q(k.Name));
    }
    // setChecked works on a disabled button too. A unit stored with type 3 therefore shows its own
    // kind, and OK writes 3 back unless the user picks the plane wave.
    if (k.CouplingType >= 0 && size_t(k.CouplingType) < Kinds.size())
        Kinds[size_t(k.CouplingType)]->setChecked(true);
    ShowInfoText(base::Msg(400) + Zone().Name);
    namned->setFocus();
}

void TEditKEonS::FormClose() {
    if (ModalResult() == forms::mrOk)
        return;
    unitUndo_.Restore(Unit());
    zoneUndo_.Restore(Zone());
    zoneUndo_.Clear();
    RedrawEditedCanvas();
}

void TEditKEonS::namnedChange() {
    Unit().Name = forms::S(namned->text());
    RedrawEditedCanvas();
}

void TEditKEonS::OKBtnClick() {
    Unit().CouplingType = CheckedKind();
    // FormClose returns at once after OK, so the zone's copy is released here.
    zoneUndo_.Clear();
}

void TEditKEonS::DeleteBtnClick() {
    DeleteRequested = true;
    AskDelete(base::Msg(101) + "'" + forms::S(namned->text()) + "' ?");
}

void TEditKEonS::EgenskaperBtnClick() {
    const int kind = CheckedKind();
    if (kind != 0) {
        // One message per kind that has no dialog: kind 1 gives text 194, kind 5 gives 198.
        forms::ErrorBox(forms::Str(193 + kind));
        OKBtn->setFocus();
        return;
    }
    if (!DefFaltExc)
        return;
    kenhet& k = Unit();
    const double L = Cable().Length;
    TDefFaltExc& d = *DefFaltExc;
    d.ZoneIndex = ZoneIndex;
    d.CableIndex = CableIndex;
    d.UnitIndex = UnitIndex;
    // Positions outside the cable move to its ends: with L = 10, a Start of -1 becomes 0 and a
    // Stop of 12 becomes 10. This changes the model before the dialog is accepted; the copy from
    // FormShow undoes it on Cancel.
    if (k.Start < 0 || k.Start > L)
        k.Start = 0;
    if (k.Stop < 0 || k.Stop > L)
        k.Stop = L;
    d.start->setText(Number15(k.Start));
    // Start and Stop both 0 are shown as the whole cable, 0 to L. The stored Stop stays 0 until
    // the dialog ends with OK.
    d.stop->setText(Number15(k.Start == 0 && k.Stop == 0 ? L : k.Stop));
    d.x->setText(Number15(k.DirX));
    d.y->setText(Number15(k.DirY));
    (k.DirX == 1 && k.DirY == 0 ? d.alongx : d.notalongx)->setChecked(true);
    // setChecked emits no clicked(), so this handler and the ones below are called by hand once
    // the state they depend on is set.
    d.alongxClick();
    d.z->setText(Number15(k.Height));
    d.sigma->setText(Number15(k.GroundSigma));
    // A GroundSigma of kPecSigma or more checks PEC, and a checked PEC is stored as exactly
    // kPecSigma, so a larger value comes back reduced to that limit.
    d.PEC->setChecked(k.GroundSigma >= excitation::kPecSigma);
    d.PECClick();
    d.eps->setText(Number15(k.GroundEpsR));
    d.theta->SetText(Number15(k.Theta));
    d.phi->SetText(Number15(k.Phi));
    d.gamma->SetText(Number15(k.Gamma));
    d.snamn->setText(snamn->text());
    d.slength->setText(Q(base::FloatToStr(L)));
    d.startnamn->setText(Q(StartEndText()));
    (k.ShieldType == -1 ? d.NoShieldRadio : d.ShieldRadio)->setChecked(true);
    d.NoShieldRadioClick();
    if (d.ShowModal() == forms::mrOk) {
        // The waveform and the zone's shield are already in the model.
        k.Start = TextNumber(d.start);
        k.Stop = TextNumber(d.stop);
        k.DirX = TextNumber(d.x);
        k.DirY = TextNumber(d.y);
        // The checked button overrides the typed x and y. The exact pair (1, 0) is what the test
        // before the dialog looks for, so the choice reappears next time.
        if (d.alongx->isChecked()) {
            k.DirX = 1.0;
            k.DirY = 0;
        }
        k.Height = TextNumber(d.z);
        k.GroundSigma = d.PEC->isChecked() ? excitation::kPecSigma : TextNumber(d.sigma);
        k.GroundEpsR = TextNumber(d.eps);
        // An angle field without a number keeps the unit's old angle, unlike the TextNumber fields
        // above, which fall back to 0.
        k.Theta = d.theta->TypedNumber().value_or(k.Theta);
        k.Phi = d.phi->TypedNumber().value_or(k.Phi);
        k.Gamma = d.gamma->TypedNumber().value_or(k.Gamma);
        // The kind is derived from the zone's shield data as it stands after the dialog. If it is
        // -1 although ShieldRadio is checked, the user is warned; both warnings leave the stored
        // ShieldType as it is.
        k.ShieldType = d.NoShieldRadio->isChecked() ? -1 : ShieldKind(Zone().ShieldData);
        if (k.ShieldType == -1 && d.ShieldRadio->isChecked())
            forms::WarningBox(forms::Str(485));
        // The simulation damps only by mesh and layer shields.
        else if (k.ShieldType == 2)
            forms::WarningBox(forms::Tr("The zone's shield is given as frequency points, which "
                                        "the simulation cannot apply to a plane wave. Shield "
                                        "will not be taken into account",
                                        "Zonens skärm är given som frekvenspunkter, som "
                                        "simuleringen inte kan tillämpa på en plan våg. Skärmen "
                                        "tas inte med i beräkningen"));
    }
    OKBtn->setFocus();
}
