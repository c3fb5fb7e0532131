/*
 * The dialog holds one shield as text in its number fields, together with the braid data and the
 * transfer-impedance file, which have no field here. Fill puts a shield in, the user edits it, and
 * after OK Values reads it back. The kind buttons decide which fields are open and what OkBtnClick
 * demands. Braid data are edited through the braid dialog and the file is picked through the
 * chooser, each writing its answer back to the members here. Values checks nothing itself, so it
 * belongs after an OK that OkBtnClick has let through.
 */
#include "cable/BerTraParSkrmEd.h"

#include "cable/DefFlatadSkrm.h"
#include "cable/checkzt/checkzt.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using shieldforms::NumField;
using shieldforms::Refuse;

namespace {

// Values pass through this text on their way from Fill to Values, so they come back only as
// exactly as it prints them.
QString Number(double v) {
    return QString::fromStdString(base::FloatToStr(v));
}

QString NotDefined() {
    return QString::fromStdString(base::LoadStr(0));
}

// The number in `e`, or false after "Invalid float".
bool ReadNumber(TNumEdit* e, double& out) {
    const std::optional<double> v = shieldforms::NumberIn(e);
    if (!v)
        return Refuse(200);
    // Set only on success: after a refusal the caller's variable keeps what it had.
    out = *v;
    return true;
}

} // namespace

TBerTraParSkrmEd::TBerTraParSkrmEd(QWidget* parent) : Form(parent) {
    setObjectName("BerTraParSkrmEd");
    SetCaption(Tr("Properties for shield", "Egenskaper för skärm"));
    SetHelpContext(107);
    // Makes NoFile true until Fill or the file chooser supplies a name.
    ztfil = NotDefined();
    auto* grid = new QGridLayout;
    const auto row = [&](const char* labelName, const Tr& label, QWidget* field) {
        // Read once, before the label goes in: adding the label makes the grid grow, and a second
        // call would put the field on another row.
        const int r = grid->rowCount();
        auto* l = Make<QLabel>(this, labelName, label);
        grid->addWidget(l, r, 0);
        // Fields span three columns because the filling's permittivity needs them for its real
        // part, the "- j" and its imaginary part.
        grid->addWidget(field, r, 1, 1, 3);
        return l;
    };
    xc = NumField(this, "xc", "0");
    yc = NumField(this, "yc", "0");
    id = NumField(this, "id", "0");
    yd = NumField(this, "yd", "0");
    inkld = NumField(this, "inkld", "0");
    epsisol = NumField(this, "epsisol", "1");
    epsfyllre = NumField(this, "epsfyllre", "1");
    epsfyllim = NumField(this, "epsfyllim", "0");
    sigma = NumField(this, "sigma", "100M");
    my = NumField(this, "my", "1");
    namn = Make<QLineEdit>(this, "namn");
    row("Label1", Tr("Centre position, x (mm)", "Centrumkoordinat, x (mm)"), xc);
    row("Label2", Tr("Centre position, y (mm)", "Centrumkoordinat, y (mm)"), yc);
    row("Label3", Tr("Inner diameter (mm)", "Inre diameter (mm)"), id);
    // The one label kept, since RadioClick greys it together with its field.
    ydLabel = row("Label4", Tr("Outer diameter (mm)", "Yttre diameter (mm)"), yd);
    row("Label5", Tr("Diameter incl. insulation (mm)", "Diameter inkl. isolering (mm)"), inkld);
    row("Label6", Tr("Rel. permittivity, insulation", "Relativ permittivitet, isolering"),
        epsisol);
    {
        const int r = grid->rowCount();
        grid->addWidget(Make<QLabel>(this, "Label7",
                                     Tr("Relative permittivity, filling",
                                        "Relativ permittivitet, fyllning")),
                        r, 0);
        grid->addWidget(epsfyllre, r, 1);
        grid->addWidget(Make<QLabel>(this, "Label8", "- j"), r, 2);
        grid->addWidget(epsfyllim, r, 3);
    }
    row("Label9", Tr("Conductivity (S/m)", "Ledningsförmåga (S/m)"), sigma);
    row("Label10", Tr("Relative permeability", "Relativ permeabilitet"), my);
    row("Label11", Tr("Name:", "Namn:"), namn);

    auto* kinds = Make<QGroupBox>(this, "GroupBox1");
    homogen = Make<QRadioButton>(this, "homogen", Tr("Homogeneous shield", "Homogen skärm"));
    flatad = Make<QRadioButton>(this, "flatad", Tr("Braided shield", "Flätad skärm"));
    datafil = Make<QRadioButton>(this, "datafil", Tr("File", "Fil"));
    FlatPropBtn = Make<QPushButton>(this, "FlatPropBtn", Tr("Properties...", "Egenskaper..."));
    FileNameBtn = Make<QPushButton>(this, "FileNameBtn", Tr("File name...", "Filnamn..."));
    auto* kindGrid = new QGridLayout(kinds);
    kindGrid->addWidget(homogen, 0, 0);
    kindGrid->addWidget(flatad, 1, 0);
    kindGrid->addWidget(FlatPropBtn, 1, 1);
    kindGrid->addWidget(datafil, 2, 0);
    kindGrid->addWidget(FileNameBtn, 2, 1);
    // Checked before the signals are connected, so RadioClick does not run here and the two
    // buttons' state is set by hand below.
    homogen->setChecked(true);
    FlatPropBtn->setEnabled(false);
    FileNameBtn->setEnabled(false);

    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addWidget(kinds);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    OkBtn = forms::AddButton(*this, column, "OkBtn", "OK", forms::mrOk);
    CancelBtn = forms::AddButton(*this, column, "CancelBtn", Tr("Cancel", "Avbryt"),
                                 forms::mrCancel);
    HlpBtn = forms::AddHelpButton(*this, column, "HlpBtn", OkBtn);
    column->addStretch();
    SetDefaultButton(OkBtn);
    SetCancelButton(CancelBtn);
    // A change of kind toggles two buttons and so runs RadioClick twice. That does no harm, as it
    // only derives the enabled states from what is checked.
    for (QRadioButton* b : {homogen, flatad, datafil})
        connect(b, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(FlatPropBtn, &QPushButton::clicked, this, &TBerTraParSkrmEd::FlatPropBtnClick);
    connect(FileNameBtn, &QPushButton::clicked, this, &TBerTraParSkrmEd::FileNameBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TBerTraParSkrmEd::OkBtnClick);
}

// Defined here and not in the header, where TDefFlatadSkrm is only declared: the unique_ptr needs
// the complete type to delete it.
TBerTraParSkrmEd::~TBerTraParSkrmEd() = default;

// The same dialog serves every later call and keeps its old contents, so FlatPropBtnClick fills in
// all its inputs before each showing.
TDefFlatadSkrm& TBerTraParSkrmEd::BraidDialog() {
    if (!braid_)
        braid_.reset(forms::Create<TDefFlatadSkrm>());
    return *braid_;
}

// An empty name and the "Not defined" text both count as no file. Values turns either into an
// empty string, and Fill turns an empty string back into the text.
bool TBerTraParSkrmEd::NoFile() const {
    return ztfil.isEmpty() || ztfil == NotDefined();
}

// A braid's outer diameter follows from the inner diameter and the wire, so its field is closed
// for that kind. OkBtnClick relies on this: it takes a disabled yd as one to compute and not to
// read.
void TBerTraParSkrmEd::RadioClick() {
    FlatPropBtn->setEnabled(flatad->isChecked());
    FileNameBtn->setEnabled(datafil->isChecked());
    yd->setEnabled(!flatad->isChecked());
    ydLabel->setEnabled(!flatad->isChecked());
}

void TBerTraParSkrmEd::Fill(const cable::ShieldValues& s) {
    xc->SetText(Number(s.x));
    yc->SetText(Number(s.y));
    id->SetText(Number(2 * s.ri));
    yd->SetText(Number(2 * s.ri + 2 * s.t));
    epsfyllre->SetText(Number(s.epsfyllre));
    epsfyllim->SetText(Number(s.epsfyllim));
    sigma->SetText(Number(s.sigma));
    my->SetText(Number(s.my));
    inkld->SetText(Number(2 * s.ri + 2 * s.t + 2 * s.ti));
    epsisol->SetText(Number(s.epsisol));
    (s.typ == cable::BraidedShield ? flatad
     : s.typ == cable::FileShield  ? datafil
                                   : homogen)
        ->setChecked(true);
    // Called outright because setChecked sends no signal when the button was checked already.
    RadioClick();
    ztfil = s.ztfil.empty() ? NotDefined() : QString::fromStdString(s.ztfil);
    diam = s.diam;
    vinkel = s.vinkel;
    antcar = s.antcar;
    anttrad = s.anttrad;
    namn->setText(QString::fromStdString(s.namn));
}

cable::ShieldValues TBerTraParSkrmEd::Values() const {
    cable::ShieldValues s;
    // An unreadable field counts as 0 here; OkBtnClick has refused such fields before, except a
    // braid's yd, which it writes itself.
    const auto v = [](TNumEdit* e) { return shieldforms::NumberIn(e).value_or(0); };
    s.x = v(xc);
    s.y = v(yc);
    // Takes the three diameters as shown and turns them back into the radius and thicknesses that
    // Fill started from.
    cable::SetDiameters(s, v(id), v(yd), v(inkld));
    s.epsfyllre = v(epsfyllre);
    s.epsfyllim = v(epsfyllim);
    s.sigma = v(sigma);
    s.my = v(my);
    s.epsisol = v(epsisol);
    s.typ = flatad->isChecked()    ? cable::BraidedShield
            : datafil->isChecked() ? cable::FileShield
                                   : cable::HomogeneousShield;
    s.ztfil = NoFile() ? std::string() : ztfil.toStdString();
    s.diam = diam;
    s.vinkel = vinkel;
    s.antcar = antcar;
    s.anttrad = anttrad;
    s.namn = namn->text().toStdString();
    return s;
}

// Hands the braid dialog what it needs from this one and takes the braid back on OK. Only the
// inner diameter, conductivity and permeability are checked, since the other fields play no part
// there and may still be unfinished.
void TBerTraParSkrmEd::FlatPropBtnClick() {
    double di = 0, sg = 0, mu = 0;
    const bool ok = ReadNumber(id, di) && (di > 0 || Refuse(232, id)) && ReadNumber(sigma, sg) &&
                    (sg > 0 || Refuse(234, sigma)) && ReadNumber(my, mu) &&
                    (mu >= 1 || Refuse(235, my));
    if (!ok)
        return;
    TDefFlatadSkrm& b = BraidDialog();
    // The braid dialog gets the shield's inner diameter, as it always has.
    // The braid model reads its diameter as the braid's mean diameter (inner
    // + two wire diameters), so coverage comes out higher and the hole
    // inductance lower than for the mean diameter; the coverage limit is
    // checked on this same inner diameter.
    b.OuterDiameter = di;
    b.Conductivity = sg;
    b.RelPermeability = mu;
    // The member is the wire's radius but the braid dialog shows its diameter, hence the doubling
    // here and the halving after OK.
    b.diam->SetText(Number(2 * diam));
    b.vinkel->SetText(Number(vinkel));
    b.antcar->SetText(QString::number(antcar));
    b.anttrad->SetText(QString::number(anttrad));
    if (b.ShowModal() != forms::mrOk)
        return;
    diam = b.diam->GetFloatValue() / 2;
    // Uses the new wire radius, so it must come after diam is set.
    yd->SetText(Number(cable::BraidOuterDiameter(di, diam)));
    vinkel = b.vinkel->GetFloatValue();
    antcar = b.antcar->GetIntValue();
    anttrad = b.anttrad->GetIntValue();
}

void TBerTraParSkrmEd::FileNameBtnClick() {
    const std::optional<forms::FileChoice> choice = forms::OpenFile({
        .caption = "Select file...",
        .filter = "Transfer impedance file (*.ztr)|*.ztr|All files (*.*)|*.*",
        .folder = QString::fromStdString(PathCableShield.string()),
        .fileName = NoFile() ? QString() : ztfil,
        .defaultExt = "*.ztr",
    });
    if (!choice)
        return;
    // Stored before the test; a file that fails it leaves no file chosen, not the earlier one.
    // Leaving the chooser without a choice changes nothing.
    ztfil = choice->path();
    const kabel::ZtFileCheck r = kabel::checkzt(ztfil.toStdString());
    if (r.K == kabel::NotTransferImpedance) {
        forms::ErrorBox(base::LoadStr(50) + "\n" + r.reason);
        ztfil = NotDefined();
    } else if (r.K == kabel::StartsAboveZero) {
        // Only a warning: the file stays chosen.
        forms::WarningBox(base::LoadStr(388));
    }
}

// Checks the fields in order and stops at the first refusal, so the user gets one message at a
// time. The && and || chain depends on Refuse giving false: a failed range test shows its message
// and ends the chain.
void TBerTraParSkrmEd::OkBtnClick() {
    double x = 0, y = 0, di = 0, dy = 0, er = 0, ei = 0, sg = 0, mu = 0, dk = 0, es = 0;
    // For a braid yd is neither read nor compared; dy stays 0 until it is computed below.
    const bool ydOn = yd->isEnabled();
    bool ok = ReadNumber(xc, x) && ReadNumber(yc, y) && ReadNumber(id, di) &&
              (di > 0 || Refuse(232, id)) &&
              (!ydOn || (ReadNumber(yd, dy) && (di < dy || Refuse(495, yd)))) &&
              ReadNumber(epsfyllre, er) && (er >= 1 || Refuse(493, epsfyllre)) &&
              ReadNumber(epsfyllim, ei) && (ei >= 0 || Refuse(494, epsfyllim)) &&
              ReadNumber(sigma, sg) && (sg > 0 || Refuse(234, sigma)) && ReadNumber(my, mu) &&
              (mu >= 1 || Refuse(235, my)) && ReadNumber(inkld, dk) &&
              ReadNumber(epsisol, es) && (es >= 1 || Refuse(493, epsisol));
    // A file shield needs its file, and a braid must fit on the final inner
    // diameter (the braid dialog checked it against the diameter of its day).
    ok = ok && (!datafil->isChecked() || !NoFile() || Refuse(952, FileNameBtn)) &&
         (!flatad->isChecked() || !BraidCoversTooMuch(di, 2 * diam, vinkel, antcar, anttrad) ||
          Refuse(951, FlatPropBtn));
    if (!ok) {
        // Takes back the OK result, so that the dialog stays open for correction.
        SetModalResult(forms::mrNone);
        return;
    }
    // The inner diameter may have changed since the braid dialog closed, so the outer one is
    // computed again. BraidOuterDiameter gets the wire radius, whereas BraidCoversTooMuch above
    // gets the wire diameter.
    if (flatad->isChecked()) {
        dy = cable::BraidOuterDiameter(di, diam);
        yd->SetText(Number(dy));
    }
    // The insulation cannot end inside the shield. With dy = 5 and inkld left at 0, inkld becomes
    // 5, which means no insulation. It must follow the braid's computation, which gives dy its
    // final value.
    if (dy > dk)
        inkld->SetText(yd->text());
}
