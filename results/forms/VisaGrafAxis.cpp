#include "results/forms/VisaGrafAxis.h"

#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

TVisaGrafAxis::TVisaGrafAxis(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafAxis");
    SetCaption(Tr("Plot - axis", "Graf - axel"));
    mint = Named(new TNumEdit(this), "mint");
    maxt = Named(new TNumEdit(this), "maxt");
    stept = Named(new TNumEdit(this), "stept");
    Edit5 = Named(new QLineEdit(this), "Edit5");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    CheckBox1 =
        Named(new QCheckBox(Tr("Logarithmic scale", "Logaritmisk skala"), this), "CheckBox1");
    CheckBox2 =
        Named(new QCheckBox(Tr("Automatic scale", "Automatisk skalning"), this), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(Tr("Show grid", "Visa grid"), this), "CheckBox3");
    CheckBox4 = Named(new QCheckBox("Minor", this), "CheckBox4");
    CheckBox4->setEnabled(false);
    SetHelpContext(73);

    auto* grid = new QGridLayout;
    const std::pair<QString, QWidget*> rows[] = {
        {"Minimum:", mint},
        {"Maximum:", maxt},
        {Tr("Step size:", "Steglängd:"), stept},
        {Tr("Text format:", "Textformat:"), Edit5},
        {Tr("Title:", "Titel:"), Edit3},
    };
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        grid->addWidget(box, row++, 0, 1, 3);
    QBoxLayout* buttons = forms::LayOutAbove(*this, grid);
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);

    // Typing a limit or a step switches automatic scaling off.
    for (TNumEdit* e : {mint, maxt, stept})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckBox2->setChecked(false); });
    connect(CheckBox3, &QCheckBox::toggled, this, &TVisaGrafAxis::CheckBox3Click);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafAxis::Button1Click);
}

void TVisaGrafAxis::FormShow() {
    Button1->setFocus();
}

void TVisaGrafAxis::FormActivate() {
    mint->setFocus();
}

void TVisaGrafAxis::CheckBox3Click() {
    CheckBox4->setEnabled(CheckBox3->isChecked());
    if (!CheckBox4->isEnabled())
        CheckBox4->setChecked(false);
}

void TVisaGrafAxis::Button1Click() {
    double values[3];
    TNumEdit* fields[3] = {mint, maxt, stept};
    for (int i = 0; i < 3; ++i) {
        values[i] = fields[i]->GetFloatValue();
        if (fields[i]->ErrorFlag)
            return Refuse(*this, 200, fields[i]);
    }
    if (values[0] >= values[1])
        return Refuse(*this, 224, mint);
    if (values[2] < 0)
        return Refuse(*this, 225, stept);
    if (CheckBox1->isChecked() && values[0] <= 0)
        return Refuse(*this, 226, mint);
}

TVisaGrafAxis& VisaGrafAxis() {
    return SharedForm<TVisaGrafAxis>();
}
