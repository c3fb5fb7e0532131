/*
 * Offers the ways of giving line parameters and hands over to the tool for the checked one.
 * Button1Click hides the chooser, runs the tool and, after its OK, takes over the file name and
 * conductor count for the opener to read. The count includes the reference here but not in the two
 * dialogs, so it is converted on the way in and out. Both dialogs are made at first use and then
 * kept for later calls.
 */
#include "cable/DefTraType.h"

#include "cable/DefTra.h"
#include "cable/ImpLC.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TDefTraType* DefTraType = nullptr;

TDefTraType::TDefTraType(QWidget* parent) : Form(parent) {
    setObjectName("DefTraType");
    SetCaption(Tr("Parameters for transmission lines", "Parametrar för transmissionsledning"));
    SetHelpContext(22);
    auto* body = new QVBoxLayout;
    body->addWidget(Make<QLabel>(this, "Label1", Tr("Select how to define parameters:",
                                                    "Markera hur du vill bestämma parametrarna:")));
    // γ stands for the propagation constant.
    RadioButton1 = Make<QRadioButton>(
        this, "RadioButton1", Tr("Compute from geometry", "Beräkna utgående från geometri"));
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2",
                                      Tr("Import L and C from file", "Importera L och C från fil"));
    RadioButton3 = Make<QRadioButton>(
        this, "RadioButton3", Tr("Enter values for L and C", "Skriva in värden på L och C"));
    RadioButton4 = Make<QRadioButton>(
        this, "RadioButton4", Tr("Import Z and γ from file", "Importera Z och γ från fil"));
    RadioButton5 = Make<QRadioButton>(
        this, "RadioButton5", Tr("Enter values for Z and γ", "Skriva in värden på Z och γ"));
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        body->addWidget(b);
    RadioButton1->setChecked(true);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    Button1 = forms::AddButton(*this, column, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, column, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, column, "Button3", Button1);
    column->addStretch();
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    // The button carries mrOk, so the form closes with OK unless the handler sets mrNone.
    connect(Button1, &QPushButton::clicked, this, &TDefTraType::Button1Click);
}

void TDefTraType::FormShow() {
    // Tested at each showing, since the opener may set or clear the function between two showings.
    // The checked choice moves to the second button only if it was on the one now unavailable.
    if (!ComputeFromGeometry) {
        forms::MarkNotAvailable(RadioButton1);
        if (RadioButton1->isChecked())
            RadioButton2->setChecked(true);
    } else if (!RadioButton1->isEnabled()) {
        // Undoes the marking from an earlier showing, including its tool tip.
        RadioButton1->setEnabled(true);
        RadioButton1->setToolTip({});
    }
    Button1->setFocus();
}

// Defined here because deleting through the unique_ptr members needs the full TImpLC and TDefTra
// types, which the header only declares.
TDefTraType::~TDefTraType() = default;

TImpLC& TDefTraType::ImportDialog() {
    if (!import_)
        import_.reset(forms::Create<TImpLC>());
    return *import_;
}

TDefTra& TDefTraType::MatrixDialog() {
    if (!matrix_)
        matrix_.reset(forms::Create<TDefTra>());
    return *matrix_;
}

void TDefTraType::Button1Click() {
    if (RadioButton1->isChecked() && ComputeFromGeometry) {
        hide();
        ComputeFromGeometry(ParFileName);
    } else if (RadioButton2->isChecked()) {
        hide();
        TImpLC& d = ImportDialog();
        if (d.ShowModal() == forms::mrOk) {
            ParFileName = d.ParFileName;
            // The import counts matrix rows, which leave out the reference: 2 rows give 3
            // conductors.
            ConductorCount = d.ConductorCount + 1;
        }
    } else if (RadioButton3->isChecked()) {
        TDefTra& d = MatrixDialog();
        // The matrix dialog counts conductors without the reference.
        forms::Find<QLineEdit>(d, "Size").setText(QString::number(std::max(1, ConductorCount - 1)));
        if (d.ShowModal() == forms::mrOk) {
            ParFileName = d.ParFileName;
            ConductorCount = forms::Find<QLineEdit>(d, "Size").text().toInt() + 1;
        }
    } else {
        // Reached by the last two choices, and by the first if no editor function is set. The
        // message is shown and the chooser stays open for another choice.
        forms::ErrorBox(base::LoadStr(190));
        SetModalResult(forms::mrNone);
    }
}
