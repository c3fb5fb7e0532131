/*
 * Builds a row of checkable buttons and ties them to pages through an exclusive QButtonGroup whose
 * ids are the page numbers. A click goes from the group through PageChosen to the owner; SetPage
 * works the other way and marks a page without reporting it back. The checked button is the one
 * record of the current page, and Page reads it from there.
 */
#include "solver/shell/ToolBox.h"

#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using forms::Tr;

namespace quill {

namespace {

struct ButtonInfo {
    const char* name;
    Tr hint;
};

} // namespace

TToolBox::TToolBox(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("ToolBox");
    setWindowTitle(Tr("Toolbox", "Verktygslåda"));
    const ButtonInfo buttons[12] = {
        {"SpeedButton1", Tr("Wire structure", "Trådstruktur")},
        {"SpeedButton2", Tr("Voltage sources", "Spänningskällor")},
        {"SpeedButton12", Tr("Current sources", "Strömkällor")},
        {"SpeedButton3", Tr("Loading", "Belastning")},
        {"SpeedButton4", Tr("Plane wave excitation", "Planvågsexcitation")},
        {"SpeedButton5", Tr("Notes", "Anteckningar")},
        {"SpeedButton6", Tr("Far-field directions", "Fjärrfältsriktningar")},
        {"SpeedButton7", Tr("Near-field points", "Närfältspunkter")},
        {"SpeedButton8", Tr("Simulation", "Simulering")},
        {"SpeedButton9", Tr("Current", "Ström")},
        {"SpeedButton10", Tr("Far-field", "Fjärrfält")},
        {"SpeedButton11", Tr("Near-field", "Närfält")},
    };
    const Tr groups[3] = {Tr("Structure/Excitation", "Struktur/Excitation"), Tr("Simulation", "Simulering"),
                          Tr("Results", "Resultat")};
    // Group g holds the pages from kFirst[g] up to but not including kFirst[g + 1]: 0 to 5, 6 to 8
    // and 9 to 11. A page is a position in the table above, not the number in the button's name:
    // SpeedButton12 is page 2 and shows F3.
    constexpr int kFirst[4] = {0, 6, 9, 12};
    Buttons = new QButtonGroup(this);
    Buttons->setExclusive(true);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(2);
    int column = 0;
    for (int g = 0; g < 3; ++g) {
        // A divider takes a grid column of its own, so the groups start at columns 0, 7 and 11.
        if (g > 0) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, 0, column++, 2, 1);
        }
        grid->addWidget(new QLabel(groups[g], this), 0, column, 1, kFirst[g + 1] - kFirst[g]);
        for (int page = kFirst[g]; page < kFirst[g + 1]; ++page) {
            auto* b = forms::Make<QToolButton>(this, buttons[page].name);
            // The page's key in the Pages menu stands for its picture.
            b->setText(QString("F%1").arg(page + 1));
            b->setToolTip(buttons[page].hint);
            b->setCheckable(true);
            b->setAutoRaise(true);
            Buttons->addButton(b, page);
            grid->addWidget(b, 1, column++);
        }
    }
    Buttons->button(0)->setChecked(true);
    // idClicked comes from a click and not from setChecked, which lets SetPage move the mark
    // without calling PageChosen.
    connect(Buttons, &QButtonGroup::idClicked, this, [this](int page) {
        if (PageChosen)
            PageChosen(page);
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QAbstractButton* TToolBox::Button(int page) const {
    return Buttons->button(page);
}

void TToolBox::SetPage(int page) {
    // A page without a button gives null and leaves the mark where it was.
    if (QAbstractButton* b = Buttons->button(page))
        b->setChecked(true);
}

int TToolBox::Page() const {
    return Buttons->checkedId();
}

void TToolBox::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Closed)
        Closed();
}

} // namespace quill
