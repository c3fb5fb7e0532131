/*
 * Lets the user pick one of two solution methods and, for conjugate gradients, a residual. Choose
 * loads the caller's values into the controls, runs the dialog and writes back only after mrOk.
 * The radio handlers keep the residual field in step with the method, and Button1Click checks the
 * number before it sets mrOk.
 */
#include "solver/shell/SelectSolution.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSelectSolution::TSelectSolution(QWidget* parent) : Form(parent) {
    setObjectName("SelectSolution");
    SetCaption("Solution method");
    RadioButton1 = new QRadioButton("LU decomposition", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Conjugate gradient method", this);
    RadioButton2->setObjectName("RadioButton2");
    Label1 = new QLabel("Residual:", this);
    Label1->setObjectName("Label1");
    NumEdit1 = new TNumEdit(this);
    NumEdit1->setObjectName("NumEdit1");
    NumEdit1->setText("1e-4");
    // These limits leave the field practically open; Button1Click keeps the rule that the residual
    // is above zero.
    NumEdit1->SetFloatMin(-1e38);
    NumEdit1->SetFloatMax(1e38);
    Label1->setEnabled(false);
    NumEdit1->setEnabled(false);
    // OK gets no fixed result, unlike Cancel, because Button1Click must check the residual first.
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    SetDefaultButton(Button1);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    forms::SetButtonResult(Button2, forms::mrCancel);
    SetCancelButton(Button2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioButton1, 0, 0, 1, 2);
    grid->addWidget(RadioButton2, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(NumEdit1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // A switch toggles both buttons, so each handler tests whether its own button is the checked
    // one.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this] { RadioButton2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TSelectSolution::RadioButton1Click() {
    if (RadioButton1->isChecked()) {
        Label1->setEnabled(false);
        NumEdit1->setEnabled(false);
    }
}

void TSelectSolution::RadioButton2Click() {
    if (RadioButton2->isChecked()) {
        Label1->setEnabled(true);
        NumEdit1->setEnabled(true);
    }
}

void TSelectSolution::Button1Click() {
    const double value = NumEdit1->GetFloatValue();
    if (NumEdit1->ErrorFlag) {
        forms::MessageBox(NumEdit1->ErrorText, "Error !", forms::Icon::Warning);
        return;
    }
    // Written as a negation so that a NaN is refused too; value <= 0 would let it pass.
    if (!(value > 0)) {
        forms::MessageBox("Residual must be greater than zero", "Error !", forms::Icon::Warning);
        return;
    }
    SetModalResult(forms::mrOk);
}

bool TSelectSolution::Choose(bool& useLU, double& tolerance) {
    NumEdit1->setText(QString::fromStdString(base::FloatToStr(tolerance)));
    (useLU ? RadioButton1 : RadioButton2)->setChecked(true);
    // setChecked emits toggled only on a change, so both handlers are run here to set the field's
    // state in either case.
    RadioButton1Click();
    RadioButton2Click();
    if (ShowModal() != forms::mrOk)
        return false;
    // With LU chosen, the caller's tolerance is left as it was.
    useLU = RadioButton1->isChecked();
    if (!useLU)
        tolerance = NumEdit1->GetFloatValue();
    return true;
}
