/*
 * Lets the user choose which kinds of element carry labels in the view and whether these are id
 * numbers or tags. The constructor builds one row per kind, and a click on any choice calls
 * OnChange. The buttons themselves are the only state: Read copies them into a LabelChoice on
 * request.
 */
#include "solver/shell/ShowTagOptions.h"

#include "platform/forms/Kit.h"
#include "solver/view3d/StructureScene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace quill {

TShowTagOptions::TShowTagOptions(QWidget* parent) : Form(parent) {
    setObjectName("ShowTagOptions");
    SetCaption("Id numbers and tags show options");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Builds one row and stores the new widgets through its reference and pointer arguments. A
    // null `id` makes a row without the id or tag choice, as for current sources.
    auto group = [&](QCheckBox*& box, const char* name, const char* text, QRadioButton** id,
                     const char* idName, QRadioButton** tag, const char* tagName) {
        box = forms::Make<QCheckBox>(this, name, text);
        grid->addWidget(box, row, 0);
        if (id) {
            // Radio buttons exclude each other among those with the same parent, so each pair gets
            // its own holder; directly on the dialog, only one button of all the rows could be on.
            auto* holder = new QWidget(this);
            auto* pair = new QHBoxLayout(holder);
            pair->setContentsMargins(0, 0, 0, 0);
            *id = forms::Make<QRadioButton>(holder, idName, "Id numbers");
            *tag = forms::Make<QRadioButton>(holder, tagName, "Tags");
            (*tag)->setChecked(true);
            (*id)->setEnabled(false);
            (*tag)->setEnabled(false);
            pair->addWidget(*id);
            pair->addWidget(*tag);
            grid->addWidget(holder, row, 1);
            // clicked comes from the user and not from setChecked, so code that ticks the box must
            // enable the pair itself. `id` and `tag` point at members of the dialog and stay valid
            // after the constructor.
            connect(box, &QCheckBox::clicked, this, [this, box, id, tag] {
                (*id)->setEnabled(box->isChecked());
                (*tag)->setEnabled(box->isChecked());
                // Tested at each click, so OnChange may be set after construction or left empty.
                if (OnChange)
                    OnChange();
            });
            for (QRadioButton* b : {*id, *tag})
                connect(b, &QRadioButton::clicked, this, [this] {
                    if (OnChange)
                        OnChange();
                });
        } else {
            connect(box, &QCheckBox::clicked, this, [this] {
                if (OnChange)
                    OnChange();
            });
        }
        ++row;
    };
    group(ShowWireIdTag, "ShowWireIdTag", "Wires...", &ShowWireId, "ShowWireId", &ShowWireTag,
          "ShowWireTag");
    group(ShowVoltIdTag, "ShowVoltIdTag", "Voltage sources...", &ShowVoltId, "ShowVoltId",
          &ShowVoltTag, "ShowVoltTag");
    group(ShowCurrIdTag, "ShowCurrIdTag", "Current sources id numbers...", nullptr, nullptr,
          nullptr, nullptr);
    group(ShowImpIdTag, "ShowImpIdTag", "Impedance elements...", &ShowImpId, "ShowImpId",
          &ShowImpTag, "ShowImpTag");
    auto* close = forms::Make<QPushButton>(this, "CloseBtn", "Close");
    grid->addWidget(close, row, 1, Qt::AlignRight);
    // Hiding keeps the choices, and Read still works on the hidden window.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// Only the id button of a pair is read, since its being off means tags. A disabled pair still
// reports its choice: with "Wires..." off and "Id numbers" on, wires is false and wireIds true, so
// the first flag has to be tested before the second.
void TShowTagOptions::Read(LabelChoice& c) const {
    c.wires = ShowWireIdTag->isChecked();
    c.wireIds = ShowWireId->isChecked();
    c.volt = ShowVoltIdTag->isChecked();
    c.voltIds = ShowVoltId->isChecked();
    c.curr = ShowCurrIdTag->isChecked();
    c.imp = ShowImpIdTag->isChecked();
    c.impIds = ShowImpId->isChecked();
}

} // namespace quill
