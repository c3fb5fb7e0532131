#include "solver/shell/WireSurface.h"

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

TWireSurface::TWireSurface(QWidget* parent)
    : TWireEditDialog(parent, "WireSurface", Tr("Compute wire surface", "Beräkna trådarnas yta"),
                      Tr("Execute", "Utför"), true) {
    arealabel = forms::Make<QLabel>(this, "arealabel");
    values_->addRow(Tr("Surface area :", "Ytarea :"), arealabel);
    Finish();
}

bool TWireSurface::Apply(const WireGroup& g) {
    const auto rows = Rows(g);
    if (!rows)
        return false;
    std::string text = base::FormatG(quill::WireSurface(Grids->WireGrid, *rows, Mark), 4);
    std::replace(text.begin(), text.end(), '.', Mark);
    arealabel->setText(forms::Q(text));
    return false; // the structure is not changed
}
