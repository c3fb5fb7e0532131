/*
 * Lets the user edit the limits, step, texts and grid of one plot axis, and checks the numbers on
 * OK. The form never touches the chart: chartedit::EditAxis fills the fields, shows the form and
 * copies the values back after OK. Signals tie the fields together, and they fire on changes made
 * by code too, so the order in which a caller fills the fields matters. The solver variant adds
 * font buttons and rewrites limits when the scale turns logarithmic.
 */
#include "results/forms/VisaGrafAxis.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

TVisaGrafAxis::TVisaGrafAxis(QWidget* parent) : Form(parent) {
    const bool solver = TVisaGraf::Solver();
    setObjectName("VisaGrafAxis");
    SetCaption(Tr("Plot - axis", "Graf - axel"));
    mint = Named(new TNumEdit(this), "mint");
    maxt = Named(new TNumEdit(this), "maxt");
    stept = Named(new TNumEdit(this), "stept");
    // The solver's numeric fields show the text as written.
    for (TNumEdit* e : {mint, maxt, stept})
        e->SetFormatEngineering(!solver);
    Edit5 = Named(new QLineEdit(this), "Edit5");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    CheckBox1 =
        Named(new QCheckBox(Tr("Logarithmic scale", "Logaritmisk skala"), this), "CheckBox1");
    CheckBox2 =
        Named(new QCheckBox(Tr("Automatic scale", "Automatisk skalning"), this), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(Tr("Show grid", "Visa grid"), this), "CheckBox3");
    CheckBox4 = Named(new QCheckBox("Minor", this), "CheckBox4");
    // Matches CheckBox3, which starts unticked. CheckBox3Click runs on a change alone, so it would
    // not set this starting state.
    CheckBox4->setEnabled(false);
    if (!solver)
        SetHelpContext(73);

    auto* grid = new QGridLayout;
    const std::pair<QString, QWidget*> rows[] = {
        {"Minimum:", mint},
        {"Maximum:", maxt},
        {Tr("Step size:", "Steglängd:"), stept},
        {VariantText(Tr("Text format:", "Textformat:"), "Label format:"), Edit5},
        {Tr("Title:", "Titel:"), Edit3},
    };
    // One counter runs through the whole grid: the five fields take rows 0 to 4, the four boxes 5
    // to 8, and the solver's font buttons row 9.
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        grid->addWidget(box, row++, 0, 1, 3);
    // Button3 has no initial value in the class; either this branch or the help branch below
    // assigns it.
    if (solver) {
        Label6 = Named(new QLabel(QStringLiteral("Fonts:"), this), "Label6");
        Button3 = Named(new QPushButton(QStringLiteral("Title..."), this), "Button3");
        Button4 = Named(new QPushButton(QStringLiteral("Labels..."), this), "Button4");
        grid->addWidget(Label6, row, 0);
        grid->addWidget(Button3, row, 1);
        grid->addWidget(Button4, row++, 2);
        connect(Button3, &QPushButton::clicked, this, &TVisaGrafAxis::Button3Click);
        connect(Button4, &QPushButton::clicked, this, &TVisaGrafAxis::Button4Click);
        // `toggled` also fires when EditAxis ticks the box, so the limits must be filled in before
        // that.
        connect(CheckBox1, &QCheckBox::toggled, this, &TVisaGrafAxis::CheckBox1Click);
    }
    QBoxLayout* buttons = forms::LayOutAbove(*this, grid);
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    if (!solver)
        Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);

    // Typing a limit or a step switches automatic scaling off.
    for (TNumEdit* e : {mint, maxt, stept})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckBox2->setChecked(false); });
    connect(CheckBox3, &QCheckBox::toggled, this, &TVisaGrafAxis::CheckBox3Click);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafAxis::Button1Click);
}

void TVisaGrafAxis::FormShow() {
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

void TVisaGrafAxis::FormActivate() {
    mint->setFocus();
}

// Minor grid lines depend on the grid: switching the grid off also unticks them, so OK stores both
// as off.
void TVisaGrafAxis::CheckBox3Click() {
    CheckBox4->setEnabled(CheckBox3->isChecked());
    if (!CheckBox4->isEnabled())
        CheckBox4->setChecked(false);
}

// A logarithmic axis has positive limits: the solver offers their magnitudes.
// A text that is no number stays as typed, for OK to refuse.
void TVisaGrafAxis::CheckBox1Click() {
    // Unticking does not bring the old signs back.
    if (!CheckBox1->isChecked())
        return;
    // Rewriting the limits is no typing: automatic scaling stays as it is.
    const bool automatic = CheckBox2->isChecked();
    // Limits -1 and 100 become 1 and 100. Limits -10 and 5 become 10 and 5, which OK then refuses
    // because the minimum is the larger; a 0 stays 0 and is refused as not positive.
    for (TNumEdit* field : {mint, maxt})
        if (const std::optional<double> value = field->TypedNumber())
            field->SetText(QString::fromStdString(base::FormatG(std::abs(*value), 15)));
    // By now the textChanged handlers may have unticked the box, so the saved state goes in after
    // both fields are written.
    CheckBox2->setChecked(automatic);
}

// The font box works on a copy, so cancelling it leaves the font alone. The choice stays in the
// form until EditAxis stores it in the axis after OK.
void TVisaGrafAxis::Button3Click() {
    QFont font = AxisTitleFont;
    if (forms::FontBox(font))
        AxisTitleFont = font;
}

void TVisaGrafAxis::Button4Click() {
    QFont font = AxisLabelsFont;
    if (forms::FontBox(font))
        AxisLabelsFont = font;
}

// The checks run in order and the first failure ends them, so the comparisons below can count on
// three readable numbers.
void TVisaGrafAxis::Button1Click() {
    double values[3];
    TNumEdit* fields[3] = {mint, maxt, stept};
    for (int i = 0; i < 3; ++i) {
        values[i] = fields[i]->GetFloatValue();
        // The solver shows the field's own message.
        if (fields[i]->ErrorFlag)
            return Refuse(*this, TVisaGraf::Solver() ? fields[i]->ErrorText : Str(200), fields[i]);
    }
    // Equal limits are refused too: 5 and 5 leave no range.
    if (values[0] >= values[1])
        return Refuse(*this, 224, "Minimum must be smaller than maximum", mint);
    // Zero is allowed as a step.
    if (values[2] < 0)
        return Refuse(*this, 225, "Step size must be greater or equal to zero", stept);
    // Testing the minimum is enough, since the maximum is already known to be larger.
    if (CheckBox1->isChecked() && values[0] <= 0)
        return Refuse(*this, 226, "Minimum must be greater than zero when using logarithmic scale",
                      mint);
}

TVisaGrafAxis& VisaGrafAxis() {
    return VariantForm<TVisaGrafAxis>();
}
