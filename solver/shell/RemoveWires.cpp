/*
 * Deletes a group of wires from the grids, chosen either by tag or by a range of wire numbers; the
 * base dialog hands the group to Apply.
 */
#include "solver/shell/RemoveWires.h"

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

TRemoveWires::TRemoveWires(QWidget* parent)
    : TWireEditDialog(parent, "RemoveWires", Tr("Delete wires", "Ta bort trådar"),
                      Tr("Delete", "Ta bort"), true) {
    Finish();
}

bool TRemoveWires::Apply(const WireGroup& g) {
    if (g.byTag)
        quill::DeleteWiresByTag(*Grids, g.tag, Mark);
    else
        quill::DeleteWiresByNumber(*Grids, g.first, g.last, Mark);
    // True on both paths, whether or not a wire matched.
    return true;
}
