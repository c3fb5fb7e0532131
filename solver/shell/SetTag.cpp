/*
 * Writes the typed tag into the wire grid for the rows of the chosen group, as the one step added
 * to the shared wire edit dialog.
 */
#include "solver/shell/SetTag.h"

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

TSetTag::TSetTag(QWidget* parent)
    : TWireEditDialog(parent, "SetTag", Tr("Set tag", "Sätt etikett"), Tr("Execute", "Utför"),
                      false) {
    Finish();
}

bool TSetTag::Apply(const WireGroup& g) {
    const auto rows = Rows(g);
    // Without rows, false is returned before the grid is touched.
    if (!rows)
        return false;
    quill::SetWireColumn(Grids->WireGrid, *rows, 9, forms::S(tagt->text()));
    return true;
}
