/*
 * Sets the number of basis functions of the chosen wires. ReadValues stores the typed number in
 * count_ and Apply writes it to the rows of a group, so ReadValues must succeed before Apply runs.
 */
#include "solver/shell/EditBas.h"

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

TEditBas::TEditBas(QWidget* parent)
    : TWireEditDialog(parent, "EditBas",
                      Tr("Edit number of basis functions", "Ändra antal basfunktioner"),
                      Tr("Execute", "Utför"), true) {
    nobast = Real("nobast", "1");
    nobast->SetPlainIntegers(true);
    nobast->SetIntMin(1);
    nobast->SetIntMax(10000);
    // Together these flags admit 1 but not 10000, so the range is 1 to 9999.
    nobast->SetGreaterThanMin(false);
    nobast->SetSmallerThanMax(true);
    nobast->SetRangeCheck(true);
    values_->addRow(Tr("Number of basis functions", "Antal basfunktioner"), nobast);
    Finish();
}

bool TEditBas::ReadValues() {
    return Read(nobast, count_);
}

bool TEditBas::Apply(const WireGroup& g) {
    const auto rows = Rows(g);
    if (!rows)
        return false;
    quill::SetWireColumn(Grids->WireGrid, *rows, 8, std::to_string(count_));
    return true;
}
