/*
 * Edits the look and name of one curve and lets the user ask for its deletion. The dialog does not
 * touch a curve itself: its fields are public, and the code that shows it must fill them
 * beforehand and read them afterwards. OK checks the two number fields, while the delete button
 * sets DeleteCurve and ends with the same mrOk, so DeleteCurve has to be tested before the fields
 * are used. Texts, help and some focus handling differ when TVisaGraf::Solver() is true.
 */
#include "results/forms/VisaGrafLineStyle.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

namespace {

// A whole decimal number, nothing else.
bool ReadInt(const QString& text, int& value) {
    const std::string s = text.trimmed().toStdString();
    // from_chars stops at the first character it cannot use, so the end is compared too: " 12 "
    // gives 12, while "12px" and "1.5" are refused. A leading minus is accepted, a leading plus is
    // not, and a number too large for int comes back as an error.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

} // namespace

TVisaGrafLineStyle::TVisaGrafLineStyle(QWidget* parent) : Form(parent) {
    const bool solver = TVisaGraf::Solver();
    setObjectName("VisaGrafLineStyle");
    SetCaption(VariantText(Tr("Line style", "Linjestil"), "Line properties"));
    ltype = Named(new QComboBox(this), "ltype");
    lwidth = Named(new QLineEdit(this), "lwidth");
    lcolor = Named(new QPushButton(this), "lcolor");
    mtype = Named(new QComboBox(this), "mtype");
    msize = Named(new QLineEdit(this), "msize");
    mvisible = Named(
        new QCheckBox(VariantText(Tr("Visible symbol", "Synlig symbol"), "Visible marker"), this),
        "mvisible");
    namn = Named(new QLineEdit(this), "namn");
    // Item index = pen style and symbol style number.
    if (base::SwedishUI) {
        ltype->addItems({"Solid", "Streckad", "Prickad", "Streck-Prick", "Streck-Prick-Prick"});
        mtype->addItems({"Rektangel", "Cirkel", "Triangel", "Triangel-Ner", "Kors", "Diagonal kors",
                         QString::fromUtf8("Stjärna"), "Diamant"});
    } else {
        ltype->addItems({"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"});
        mtype->addItems({"Rectangle", "Circle", "Triangle", "Triangle-Down", "Cross",
                         "Diagonal cross", "Star", "Diamond"});
    }
    if (!solver)
        SetHelpContext(74);

    auto* grid = new QGridLayout;
    const std::pair<QString, QWidget*> rows[] = {
        {Tr("Line style:", "Linjetyp:"), ltype},
        {VariantText(Tr("Line width:", "Linjebredd:"), "Width:"), lwidth},
        {VariantText(Tr("Colour:", "Färg:"), "Color:"), lcolor},
        {VariantText("Symbol:", "Marker:"), mtype},
        {Tr("Size:", "Storlek:"), msize},
        {{}, mvisible},
        {Tr("Name:", "Namn:"), namn},
    };
    int row = 0;
    // Label and field share a row because row is raised in the second call. The check box carries
    // its own text, so its label is empty.
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, 3);
    }
    QBoxLayout* buttons = forms::LayOutAbove(*this, grid);
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddButton(*this, buttons, "Button3", Tr("Delete curve", "Radera kurva"));
    if (!solver)
        Button4 = forms::AddHelpButton(*this, buttons, "Button4", Button1);

    connect(lcolor, &QPushButton::clicked, this, &TVisaGrafLineStyle::lcolorClick);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafLineStyle::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TVisaGrafLineStyle::Button3Click);
}

void TVisaGrafLineStyle::SetColour(const QColor& colour) {
    colour_ = colour;
    // name() gives the form #rrggbb, so pure red becomes "background-color: #ff0000". The full
    // colour, alpha included, is kept in colour_.
    lcolor->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void TVisaGrafLineStyle::FormShow() {
    // The instance is shared, so a deletion confirmed last time would otherwise still be set.
    DeleteCurve = false;
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

void TVisaGrafLineStyle::lcolorClick() {
    // The colour box works on a copy, and a cancelled choice leaves colour_ and the button as they
    // were.
    QColor c = colour_;
    if (forms::ColourBox(c))
        SetColour(c);
}

// The numbers are parsed just to be checked and are not stored. Width may be 0, size starts at 1,
// and the first bad field ends the check.
void TVisaGrafLineStyle::Button1Click() {
    int value = 0;
    if (!ReadInt(lwidth->text(), value) || value < 0)
        return Refuse(*this, 258, "Line width must be a positive integer", lwidth);
    if (!ReadInt(msize->text(), value) || value < 1)
        return Refuse(*this, 259, "Size of marker must be a positive integer", msize);
}

void TVisaGrafLineStyle::Button3Click() {
    if (!forms::AskYesNo(Str(821), VariantText(Str(6), "Confirm")))
        return;
    // Set before the dialog ends, since mrOk alone looks like an ordinary OK. Button1Click does
    // not run on this path, so the number fields go unchecked.
    DeleteCurve = true;
    SetModalResult(forms::mrOk);
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

TVisaGrafLineStyle& VisaGrafLineStyle() {
    return VariantForm<TVisaGrafLineStyle>();
}
