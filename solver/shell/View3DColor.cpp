/*
 * Lets the user edit a private copy of the structure view's colours. SetColors loads the copy into
 * `shown` and paints the panels, PanelClick changes one entry, and GetColors writes the values
 * back, so a caller's colours stay as they are until it asks for the new ones. One index k runs
 * through panels, registry names and colour fields, so a colour added or moved in one list must be
 * added or moved in the others.
 */
#include "solver/shell/View3DColor.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/shell/StructureView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quill {

const std::array<const char*, TView3DColor::kColors>& TView3DColor::Names() {
    static const std::array<const char*, kColors> names{
        "Wire",   "IdWire",      "Generator",    "Impedance",  "Connection", "Basis1",
        "Basis2", "CoordSystem", "NearFieldPtn", "Background", "Warning",    "Groundplane"};
    return names;
}

// Returns addresses inside `c`, good for as long as that object lives. NearField sits at index 8
// to match the registry name NearFieldPtn.
std::array<int*, TView3DColor::kColors> TView3DColor::Fields(StructureColors& c) {
    return {&c.Wire,   &c.IdWire,      &c.Generator, &c.Impedance,  &c.Connection, &c.Basis1,
            &c.Basis2, &c.CoordSystem, &c.NearField, &c.Background, &c.Warning,    &c.Groundplane};
}

TView3DColor::TView3DColor(QWidget* parent) : Form(parent) {
    setObjectName("View3DColor");
    SetCaption("Colors");
    static const char* panelNames[kColors] = {
        "wirepanel",       "idwirepanel",     "generatorpanel", "impedancepanel",
        "connectionpanel", "basis1panel",     "basis2panel",    "coordpanel",
        "nearpanel",       "backgroundpanel", "warnpanel",      "groundplanepanel"};
    static const char* labels[kColors] = {"Wire",       "Id. wire",      "Generator",
                                          "Impedance",  "Connection",    "Basis fcn.",
                                          "Basis fcn.", "Coord. system", "Near-field ptn.",
                                          "Background", "Wire under GP", "Groundplane"};
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < kColors; ++k) {
        panels[std::size_t(k)] = forms::Make<QPushButton>(this, panelNames[k]);
        panels[std::size_t(k)]->setFixedWidth(60);
        panels[std::size_t(k)]->setCursor(Qt::PointingHandCursor);
        // Six rows are filled downwards, then the next pair of columns: k = 8 lands in row 2, its
        // label in column 2 and its panel in column 3.
        grid->addWidget(new QLabel(labels[k], this), k % 6, 2 * (k / 6));
        grid->addWidget(panels[std::size_t(k)], k % 6, 2 * (k / 6) + 1);
        connect(panels[std::size_t(k)], &QPushButton::clicked, this, [this, k] { PanelClick(k); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    forms::AddDialogButtons(*this, buttons, forms::OkButton | forms::CancelButton, "OkBtn");
    auto* def = forms::Make<QPushButton>(this, "DefaultBtn", "Set as default");
    buttons->insertWidget(1, def);
    connect(def, &QPushButton::clicked, this, &TView3DColor::DefaultBtnClick);
    grid->addLayout(buttons, 6, 0, 1, 4);
}

void TView3DColor::Paint(int k) {
    const QColor c = RgbColor(shown[std::size_t(k)]);
    panels[std::size_t(k)]->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

void TView3DColor::SetColors(const StructureColors& colors) {
    // Fields needs a non-const object, so it gets a copy in place of the caller's.
    StructureColors copy = colors;
    const auto fields = Fields(copy);
    for (int k = 0; k < kColors; ++k) {
        shown[std::size_t(k)] = *fields[std::size_t(k)];
        Paint(k);
    }
}

void TView3DColor::GetColors(StructureColors& colors) const {
    const auto fields = Fields(colors);
    for (int k = 0; k < kColors; ++k)
        *fields[std::size_t(k)] = shown[std::size_t(k)];
}

void TView3DColor::PanelClick(int k) {
    QColor c = RgbColor(shown[std::size_t(k)]);
    if (!forms::ColourBox(c))
        return;
    // Red goes in the low byte, then green, then blue: red 255, green 128, blue 0 gives 255 + 128
    // * 256 = 33023.
    shown[std::size_t(k)] = c.red() | (c.green() << 8) | (c.blue() << 16);
    Paint(k);
}

void TView3DColor::DefaultBtnClick() {
    if (forms::MessageBox("Save present colors as default?", "Confirm", forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    // Written at once, so a later Cancel does not take the stored default back.
    sys::Registry store(sys::kSolverKey);
    for (int k = 0; k < kColors; ++k)
        store.WriteInteger("View3DColor", Names()[std::size_t(k)], shown[std::size_t(k)]);
}

} // namespace quill
