/*
 * Moves wires by three offsets read from the dialog's fields: ReadValues puts them in d_, and
 * Apply hands them on with either a tag or a number range, so it relies on a read that succeeded.
 */
#include "solver/shell/MoveWires.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "solver/project/WireEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

using forms::Tr;

TMoveWires::TMoveWires(QWidget* parent)
    : TWireEditDialog(parent, "MoveWires", Tr("Move wires", "Flytta trådar"), Tr("Move", "Flytta"),
                      true) {
    const auto offsets = AddOffsets();
    dxt = offsets[0];
    dyt = offsets[1];
    dzt = offsets[2];
    Finish();
}

bool TMoveWires::ReadValues() {
    // Stops at the first field that fails, and d_ may then be partly updated.
    return Read(dxt, d_[0]) && Read(dyt, d_[1]) && Read(dzt, d_[2]);
}

bool TMoveWires::Apply(const WireGroup& g) {
    if (g.byTag)
        quill::MoveWiresByTag(*Grids, g.tag, d_[0], d_[1], d_[2], Mark);
    else
        quill::MoveWiresByNumber(*Grids, g.first, g.last, d_[0], d_[1], d_[2], Mark);
    return true;
}
