/*
 * Offers a check box for each display option of the canvas, plus one that switches them all. A
 * toggled box runs ItemClick, which writes the option through Flag and redraws the canvas. The
 * boxes hold no separate settings: Flag refers directly to the fields of the canvas's Show.
 */
#include "canvas/ShowAlt.h"

#include "canvas/Canvas.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

struct Item {
    const char* Name;
    const char* Caption;
    const char* Hint;
};
// An entry's position is its item number, so the order must match the flags array in Flag; index
// 5, the grid, is also used by number in showEvent.
const Item kItems[10] = {
    {"shzon", "Zone boundaries", "Show zone boundaries on drawing area"},
    {"shfe", "Functional units", "Show functional units on drawing area"},
    {"shke", "Coupling units", "Show coupling units on drawing area"},
    {"shse", "Cables", "Show cables on drawing area"},
    {"shnod", "Cable nodes", "Show nodes on cables"},
    {"shgp", "Grid points", "Show grid points on drawing area"},
    {"shep", "Ports", "Show ports on drawing area"},
    {"shknut", "Junctions", "Show junctions on drawing area"},
    {"shnamn", "Names", "Show name of objects on drawing area"},
    {"shorigo", "Origin in zones", "Show placement of origin in zones"},
};

} // namespace

TShowAlt::TShowAlt(TCanvas& canvas, QWidget* parent) : QDockWidget(parent), canvas_(canvas) {
    setObjectName("ShowAlt");
    setWindowTitle("Viewing options");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    shall = new QCheckBox("All details", body);
    shall->setObjectName("shall");
    shall->setToolTip("Show all details on drawing area");
    shall->setChecked(true);
    layout->addWidget(shall);
    // clicked is sent for user actions but not for setChecked, so ItemClick can untick this box
    // without clearing all the others.
    connect(shall, &QCheckBox::clicked, this, [this] { shallClick(); });
    for (int i = 0; i < 10; ++i) {
        Items[i] = new QCheckBox(kItems[i].Caption, body);
        Items[i]->setObjectName(kItems[i].Name);
        Items[i]->setToolTip(kItems[i].Hint);
        // Set before the connect, so building the window neither writes options nor redraws.
        Items[i]->setChecked(Flag(i));
        layout->addWidget(Items[i]);
        connect(Items[i], &QCheckBox::toggled, this, [this, i] { ItemClick(i); });
    }
    setWidget(body);
}

// Returns a reference, so the same lookup serves reading and writing: Flag(5) = true turns
// ShowGrid on. The item must be 0 to 9; it is not checked.
bool& TShowAlt::Flag(int item) {
    DisplayOptions& s = canvas_.Show;
    bool* flags[10] = {&s.ShowZones,      &s.ShowFunctionUnits, &s.ShowCouplingUnits,
                       &s.ShowCables,     &s.ShowCableNodes,    &s.ShowGrid,
                       &s.ShowEports,     &s.ShowJunctions,     &s.ShowNames,
                       &s.ShowZoneOrigins};
    return *flags[item];
}

// Finds a box by the object name given in the constructor, such as "shgp"; null if there is none.
QCheckBox* TShowAlt::Box(const char* name) const {
    return findChild<QCheckBox*>(name);
}

void TShowAlt::ItemClick(int item) {
    if (Items[item]->isChecked()) {
        Flag(item) = true;
    } else {
        AllDetailsCascade = false;
        shall->setChecked(false);
        AllDetailsCascade = true;
        Flag(item) = false;
    }
    canvas_.RedrawCanvas();
}

void TShowAlt::shallClick() {
    if (shall->isChecked()) {
        // Only boxes whose state changes send toggled, and each of these redraws the canvas: with
        // three boxes off, ticking "All details" gives three redraws.
        for (QCheckBox* b : Items)
            b->setChecked(true);
    } else if (AllDetailsCascade) {
        for (QCheckBox* b : Items)
            b->setChecked(false);
    }
}

void TShowAlt::showEvent(QShowEvent* event) {
    // Brings the grid box in line with the canvas before the window appears. If it differs,
    // ItemClick runs and writes the same value back.
    Items[5]->setChecked(canvas_.Show.ShowGrid);
    QDockWidget::showEvent(event);
}
