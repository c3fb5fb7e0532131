/*
 * Chooses between free space and a rectangular cavity, and edits the cavity's sizes, losses and
 * tolerance. FormActivate copies Settings into the controls, and the click handlers then show or
 * enable only what the current choice uses. OkBtnClick reads the fields into a separate
 * CavityValues and stores it in Settings once each needed value has passed, so a refused entry
 * leaves Settings as it was.
 */
#include "solver/shell/SetGreensFunction.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/shell/CheckedButtons.h"
#include "solver/project/GreensChoice.h"
#include "solver/project/InputGrids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

TNumEdit* Field(QWidget* parent, const char* name) {
    auto* f = forms::Make<TNumEdit>(parent, name);
    f->SetFormatEngineering(false);
    return f;
}

// Takes the first character of the locale's decimal point, for example a comma in a Swedish
// locale, for the texts that FormActivate writes.
char DecimalMark() {
    return QLocale().decimalPoint().at(0).toLatin1();
}

} // namespace

TSetGreensFunction::TSetGreensFunction(QWidget* parent) : Form(parent) {
    setObjectName("SetGreensFunction");
    SetCaption(forms::Tr("Green's function", "Greensfunktion"));
    FreeSpace = forms::Make<QRadioButton>(this, "FreeSpace", forms::Tr("Free space", "Fritt rum"));
    Cavity = forms::Make<QRadioButton>(this, "Cavity",
                                       forms::Tr("PEC rectangular cavity", "Rektangulär PEC-kavitet"));
    FreeSpace->setChecked(true);
    Bevel1 = forms::Make<QGroupBox>(this, "Bevel1");
    Lxt = Field(Bevel1, "Lxt");
    Lyt = Field(Bevel1, "Lyt");
    Lzt = Field(Bevel1, "Lzt");
    Qt = Field(Bevel1, "Qt");
    Sigmat = Field(Bevel1, "Sigmat");
    Tolt = Field(Bevel1, "Tolt");
    Losses = forms::Make<QCheckBox>(Bevel1, "Losses", forms::Tr("Losses", "Förluster"));
    ConstantQ = forms::Make<QCheckBox>(Bevel1, "ConstantQ",
                                       forms::Tr("Constant Quality factor", "Konstant godhetstal"));
    QLabel1 = forms::Make<QLabel>(Bevel1, "Label4", forms::Tr("Quality factor", "Godhetstal"));
    SigmaLabel = forms::Make<QLabel>(Bevel1, "Label5",
                                     forms::Tr("Conductivity (S/m)", "Konduktivitet (S/m)"));
    auto* rows = new QFormLayout(Bevel1);
    rows->addRow(forms::Make<QLabel>(Bevel1, "Label1", "Lx (m)"), Lxt);
    rows->addRow(forms::Make<QLabel>(Bevel1, "Label2", "Ly (m)"), Lyt);
    rows->addRow(forms::Make<QLabel>(Bevel1, "Label3", "Lz (m)"), Lzt);
    rows->addRow(Losses);
    rows->addRow(ConstantQ);
    rows->addRow(QLabel1, Qt);
    rows->addRow(SigmaLabel, Sigmat);
    rows->addRow(forms::Make<QLabel>(Bevel1, "Label6", forms::Tr("Tolerance", "Tolerans")), Tolt);

    auto* column = new QVBoxLayout(this);
    column->addWidget(FreeSpace);
    column->addWidget(Cavity);
    column->addWidget(Bevel1);
    const forms::DialogButtons b = AddCheckedOkCancel(*this, column, [this] { OkBtnClick(); });
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    // One connection serves both radio buttons: they share a parent and exclude each other, so
    // checking Cavity also toggles FreeSpace.
    connect(FreeSpace, &QRadioButton::toggled, this, [this] { FreeSpaceClick(); });
    connect(Losses, &QCheckBox::toggled, this, [this] { LossesClick(); });
    connect(ConstantQ, &QCheckBox::toggled, this, [this] { ConstantQClick(); });
    // Comes last because it writes to controls made above; it brings them in line with the initial
    // Settings.
    FormActivate();
}

void TSetGreensFunction::FormActivate() {
    const char mark = DecimalMark();
    const auto put = [mark](TNumEdit* f, double v) { f->setText(forms::Q(quill::CellText(v, mark))); };
    put(Lxt, Settings.CavityLx);
    put(Lyt, Settings.CavityLy);
    put(Lzt, Settings.CavityLz);
    put(Qt, Settings.CavityQ);
    put(Sigmat, Settings.CavitySigma);
    put(Tolt, Settings.CavityTolerance);
    (Settings.GreenFreeSpace ? FreeSpace : Cavity)->setChecked(true);
    ConstantQ->setChecked(Settings.CavityConstantQ);
    Losses->setChecked(Settings.CavityLossy);
    // setChecked emits toggled only on a change, so the handlers are run here to set visibility
    // and enabling even when the choice is the same as before.
    FreeSpaceClick();
    LossesClick();
}

// Hides the whole cavity group under free space. The fields keep their texts, so switching back
// shows them again.
void TSetGreensFunction::FreeSpaceClick() {
    Bevel1->setVisible(Cavity->isChecked());
}

void TSetGreensFunction::LossesClick() {
    ConstantQ->setEnabled(Losses->isChecked());
    // The quality factor and conductivity fields depend on both boxes, so a change of Losses has
    // to update them as well.
    ConstantQClick();
}

// At most one of the two loss fields is enabled: Losses with ConstantQ gives the quality factor,
// Losses alone the conductivity, and without Losses both are disabled.
void TSetGreensFunction::ConstantQClick() {
    const bool lossy = Losses->isChecked(), q = ConstantQ->isChecked();
    QLabel1->setEnabled(lossy && q);
    Qt->setEnabled(lossy && q);
    SigmaLabel->setEnabled(lossy && !q);
    Sigmat->setEnabled(lossy && !q);
}

void TSetGreensFunction::OkBtnClick() {
    // Free space stores the flag alone. The cavity fields are neither checked nor stored, so a
    // half-typed number there doesn't hold up OK.
    if (FreeSpace->isChecked()) {
        Settings.GreenFreeSpace = true;
        SetModalResult(forms::mrOk);
        return;
    }
    quill::CavityValues v;
    v.lossy = Losses->isChecked();
    v.constantQ = ConstantQ->isChecked();
    struct Read {
        TNumEdit* field;
        double* value;
        bool used;
    };
    // Pairs each field with its target and tells whether the choice needs it. With losses and a
    // constant Q, Qt is read and Sigmat skipped, so a bad text in the disabled field does no harm.
    const Read reads[] = {{Lxt, &v.Lx, true},
                          {Lyt, &v.Ly, true},
                          {Lzt, &v.Lz, true},
                          {Qt, &v.Q, v.lossy && v.constantQ},
                          {Sigmat, &v.Sigma, v.lossy && !v.constantQ},
                          {Tolt, &v.Tolerance, true}};
    for (const Read& r : reads) {
        if (!r.used)
            continue;
        *r.value = r.field->GetFloatValue();
        if (r.field->ErrorFlag) {
            forms::MessageBox(r.field->ErrorText, "Error !", forms::Icon::Warning);
            r.field->setFocus();
            return;
        }
        const auto refusal = quill::CheckCavity(v);
        // v is still partly filled here, so a refusal counts only if it names the field just read.
        // After Lxt, one that names Lyt is passed over until Lyt has been read. The names in
        // CheckCavity's refusals must therefore match the object names given in the constructor.
        if (refusal && refusal->field == forms::S(r.field->objectName())) {
            forms::MessageBox(forms::Q(refusal->message), "Error !", forms::Icon::Warning);
            r.field->selectAll();
            r.field->setFocus();
            return;
        }
    }
    quill::StoreCavity(Settings, v);
    SetModalResult(forms::mrOk);
}
