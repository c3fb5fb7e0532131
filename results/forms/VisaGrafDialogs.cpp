/*
 * Provides the forms for editing an axis, a curve's style and the plot title, with fields laid out
 * in a grid and number checks on OK. The forms hold values but do not change a chart themselves:
 * whoever opens one fills its public fields, shows it and reads them back if the result is OK. The
 * instances are shared, so whatever a form does not reset and the opener does not refill carries
 * over from the last showing.
 */
#include "results/forms/VisaGrafDialogs.h"

#include "common/NumEdit.h"
#include "platform/system/Help.h"
#include "results/forms/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>

using namespace dialogparts;

namespace {

// A whole decimal number, nothing else.
bool ReadInt(const QString& text, int& value) {
    // Blanks around the number are dropped here, since from_chars does not skip them. The string
    // needs a name because the pointers below point into it.
    const std::string s = text.trimmed().toStdString();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // All the text must be used up: "12" passes, "12px" stops at the p and fails, and
    // "99999999999" fails as out of range for a 32-bit int. A minus sign is accepted, so callers
    // check the range themselves.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

} // namespace

TVisaGrafAxis::TVisaGrafAxis(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafAxis");
    // Tr takes the Swedish text first and the English second in this file; swapping them would
    // show each user the other language.
    SetCaption(Tr("Graf - axel", "Plot - axis"));
    mint = Named(new TNumEdit(this), "mint");
    maxt = Named(new TNumEdit(this), "maxt");
    stept = Named(new TNumEdit(this), "stept");
    Edit5 = Named(new QLineEdit(this), "Edit5");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    CheckBox1 =
        Named(new QCheckBox(Tr("Logaritmisk skala", "Logarithmic scale"), this), "CheckBox1");
    CheckBox2 =
        Named(new QCheckBox(Tr("Automatisk skalning", "Automatic scale"), this), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(Tr("Visa grid", "Show grid"), this), "CheckBox3");
    CheckBox4 = Named(new QCheckBox("Minor", this), "CheckBox4");
    // CheckBox3 starts unticked, and its handler runs on a change alone, so the dependent box is
    // disabled here by hand.
    CheckBox4->setEnabled(false);
    Button1 = AddButton(*this, "Button1", "OK", forms::mrOk);
    Button2 = AddButton(*this, "Button2", Tr("Avbryt", "Cancel"), forms::mrCancel);
    // Help has no modal result, so a click on it leaves the dialog open; the handler below shows
    // the topic and returns the focus to OK.
    Button3 = AddButton(*this, "Button3", Tr("&Hjälp", "&Help"), forms::mrNone);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    auto* grid = new QGridLayout(this);
    const std::pair<QString, QWidget*> rows[] = {
        {"Minimum:", mint},
        {"Maximum:", maxt},
        {Tr("Steglängd:", "Step size:"), stept},
        {Tr("Textformat:", "Text format:"), Edit5},
        {Tr("Titel:", "Title:"), Edit3},
    };
    // The counter carries on from the fields (rows 0 to 4) to the boxes (5 to 8), which leaves row
    // 9 for the buttons.
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        grid->addWidget(box, row++, 0, 1, 3);
    grid->addWidget(Button1, row, 0);
    grid->addWidget(Button2, row, 1);
    grid->addWidget(Button3, row, 2);

    // Typing a limit or a step switches automatic scaling off.
    for (TNumEdit* e : {mint, maxt, stept})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckBox2->setChecked(false); });
    connect(CheckBox3, &QCheckBox::toggled, this, &TVisaGrafAxis::CheckBox3Click);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafAxis::Button1Click);
    connect(Button3, &QPushButton::clicked, this, [this] {
        sys::ShowHelp(73);
        Button1->setFocus();
    });
}

void TVisaGrafAxis::FormShow() {
    Button1->setFocus();
}

void TVisaGrafAxis::FormActivate() {
    mint->setFocus();
}

// Also runs when code changes CheckBox3, so a caller has to set CheckBox4 after it or lose the
// tick when the grid goes off.
void TVisaGrafAxis::CheckBox3Click() {
    CheckBox4->setEnabled(CheckBox3->isChecked());
    if (!CheckBox4->isEnabled())
        CheckBox4->setChecked(false);
}

void TVisaGrafAxis::Button1Click() {
    double values[3];
    TNumEdit* fields[3] = {mint, maxt, stept};
    for (int i = 0; i < 3; ++i) {
        // GetFloatValue sets ErrorFlag as it reads, so the flag is tested after the call and
        // before the next field.
        values[i] = fields[i]->GetFloatValue();
        if (fields[i]->ErrorFlag)
            return Refuse(*this, 200, fields[i]);
    }
    if (values[0] >= values[1])
        return Refuse(*this, 224, mint);
    if (values[2] < 0)
        return Refuse(*this, 225, stept);
    // With a logarithmic scale, 0 to 100 is refused and 0.1 to 100 passes. The maximum needs no
    // test of its own, being larger than the minimum by now.
    if (CheckBox1->isChecked() && values[0] <= 0)
        return Refuse(*this, 226, mint);
}

TVisaGrafLineStyle::TVisaGrafLineStyle(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafLineStyle");
    SetCaption(Tr("Linjestil", "Line style"));
    ltype = Named(new QComboBox(this), "ltype");
    lwidth = Named(new QLineEdit(this), "lwidth");
    lcolor = Named(new QPushButton(this), "lcolor");
    mtype = Named(new QComboBox(this), "mtype");
    msize = Named(new QLineEdit(this), "msize");
    mvisible = Named(new QCheckBox(Tr("Synlig symbol", "Visible symbol"), this), "mvisible");
    namn = Named(new QLineEdit(this), "namn");
    // Item index = pen style and symbol style number.
    if (base::SwedishUI) {
        // Both languages must list the styles in the same order, as the index is what gets stored:
        // "Prickad" and "Dot" are both 2. A new style inserted in the middle would shift the
        // meaning of those after it.
        ltype->addItems({"Solid", "Streckad", "Prickad", "Streck-Prick", "Streck-Prick-Prick"});
        mtype->addItems({"Rektangel", "Cirkel", "Triangel", "Triangel-Ner", "Kors", "Diagonal kors",
                         QString::fromUtf8("Stjärna"), "Diamant"});
    } else {
        ltype->addItems({"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"});
        mtype->addItems({"Rectangle", "Circle", "Triangle", "Triangle-Down", "Cross",
                         "Diagonal cross", "Star", "Diamond"});
    }
    Button1 = AddButton(*this, "Button1", "OK", forms::mrOk);
    Button2 = AddButton(*this, "Button2", Tr("Avbryt", "Cancel"), forms::mrCancel);
    // Deleting has no modal result of its own, because Button3Click asks first and closes the form
    // itself on a yes.
    Button3 = AddButton(*this, "Button3", Tr("Radera kurva", "Delete curve"), forms::mrNone);
    Button4 = AddButton(*this, "Button4", Tr("&Hjälp", "&Help"), forms::mrNone);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    auto* grid = new QGridLayout(this);
    // The symbol box carries its own text, so its label is left empty.
    const std::pair<QString, QWidget*> rows[] = {
        {Tr("Linjetyp:", "Line style:"), ltype},
        {Tr("Linjebredd:", "Line width:"), lwidth},
        {Tr("Färg:", "Colour:"), lcolor},
        {"Symbol:", mtype},
        {Tr("Storlek:", "Size:"), msize},
        {{}, mvisible},
        {Tr("Namn:", "Name:"), namn},
    };
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 3);
    }
    grid->addWidget(Button1, row, 0);
    grid->addWidget(Button2, row, 1);
    grid->addWidget(Button3, row, 2);
    grid->addWidget(Button4, row, 3);

    connect(lcolor, &QPushButton::clicked, this, &TVisaGrafLineStyle::lcolorClick);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafLineStyle::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TVisaGrafLineStyle::Button3Click);
    connect(Button4, &QPushButton::clicked, this, [this] {
        sys::ShowHelp(74);
        Button1->setFocus();
    });
}

// `colour_` holds the value and the button just displays it. name() gives the red, green and blue
// parts without alpha, so the colour should be read through Colour(), not from the style sheet.
void TVisaGrafLineStyle::SetColour(const QColor& colour) {
    colour_ = colour;
    lcolor->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void TVisaGrafLineStyle::FormShow() {
    // The form is shared, so a deletion would otherwise leave this set, and the next plain OK
    // would delete another curve.
    DeleteCurve = false;
    Button1->setFocus();
}

void TVisaGrafLineStyle::lcolorClick() {
    QColor c = colour_;
    if (forms::ColourBox(c))
        SetColour(c);
}

// Checks the texts without keeping the numbers; the opener converts them again. A line width of 0
// is accepted, while a symbol needs a size of at least 1.
void TVisaGrafLineStyle::Button1Click() {
    int value = 0;
    if (!ReadInt(lwidth->text(), value) || value < 0)
        return Refuse(*this, 258, lwidth);
    if (!ReadInt(msize->text(), value) || value < 1)
        return Refuse(*this, 259, msize);
}

void TVisaGrafLineStyle::Button3Click() {
    if (!forms::AskYesNo(Str(821), Str(6)))
        return;
    // The flag goes with an OK result because the opener ignores all fields after a cancel. The
    // curve itself is removed by the opener.
    DeleteCurve = true;
    SetModalResult(forms::mrOk);
    Button1->setFocus();
}

TVisaGrafTitle::TVisaGrafTitle(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafTitle");
    SetCaption(Tr("Graftitel", "Plot title"));
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Button1 = AddButton(*this, "Button1", "OK", forms::mrOk);
    Button2 = AddButton(*this, "Button2", Tr("Avbryt", "Cancel"), forms::mrCancel);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Edit1, 0, 0, 1, 2);
    grid->addWidget(Button1, 1, 0);
    grid->addWidget(Button2, 1, 1);
}

void TVisaGrafTitle::FormShow() {
    Button1->setFocus();
}

// Activation puts the cursor in the title field, so the user can type at once, although FormShow
// gives the focus to OK.
void TVisaGrafTitle::FormActivate() {
    Edit1->setFocus();
}

TVisaGrafAxis& VisaGrafAxis() {
    return SharedForm<TVisaGrafAxis>();
}

TVisaGrafLineStyle& VisaGrafLineStyle() {
    return SharedForm<TVisaGrafLineStyle>();
}

TVisaGrafTitle& VisaGrafTitle() {
    return SharedForm<TVisaGrafTitle>();
}
