/*
 * Gives the chosen wires a new radius. ReadValues keeps the typed value in radius_, and Apply
 * writes it to the rows that Rows finds for a group; called without a successful read, Apply would
 * write the starting value 0.
 */
#include "solver/shell/EditRadius.h"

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

TEditRadius::TEditRadius(QWidget* parent)
    : TWireEditDialog(parent, "EditRadius", Tr("Edit radius", "Ändra radie"),
                      Tr("Execute", "Utför"), true) {
    radiust = Real("radiust", "1e-3");
    radiust->SetFloatMin(0);
    // Makes the limit strict: 0 itself is refused.
    radiust->SetGreaterThanMin(true);
    radiust->SetRangeCheck(true);
    values_->addRow(Tr("Radius [m]", "Radie [m]"), radiust);
    Finish();
}

bool TEditRadius::ReadValues() {
    return Read(radiust, radius_);
}

bool TEditRadius::Apply(const WireGroup& g) {
    const auto rows = Rows(g);
    if (!rows)
        return false;
    // Typed in metres, written in the grid's unit.
    quill::SetWireColumn(Grids->WireGrid, *rows, 7,
                         quill::CellText(radius_ * Grids->WireGridUnit, Mark));
    return true;
}
