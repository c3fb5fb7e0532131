/*
 * Copies a group of wires a given number of times with an offset in x, y and z. ReadValues must
 * succeed before Apply runs, because Apply takes the offset from d_ and not from the fields.
 */
#include "solver/shell/CopyWires.h"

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

TCopyWires::TCopyWires(QWidget* parent)
    : TWireEditDialog(parent, "CopyWires", Tr("Copy wires", "Kopiera trådar"),
                      Tr("Copy", "Kopiera"), true) {
    nocopiest = forms::Make<QSpinBox>(this, "nocopiest");
    nocopiest->setRange(1, 1000);
    values_->addRow(Tr("Numer of copies:", "Antal kopior:"), nocopiest);
    values_->addRow(new QLabel(Tr("Move each copy:", "Flytta varje kopia:"), this));
    const auto offsets = AddOffsets();
    dxt = offsets[0];
    dyt = offsets[1];
    dzt = offsets[2];
    Finish();
}

// An offset of zero on all three axes is refused, since the copies would lie on top of the
// originals; 0, 0, 0.5 is enough.
bool TCopyWires::ReadValues() {
    if (!Read(dxt, d_[0]) || !Read(dyt, d_[1]) || !Read(dzt, d_[2]))
        return false;
    if (d_[0] == 0 && d_[1] == 0 && d_[2] == 0) {
        forms::ErrorBox(Tr("Copy must be moved", "Kopian måste flyttas"));
        dxt->setFocus();
        return false;
    }
    return true;
}

// The group is either one tag or a number range from first to last. A refusal is shown and
// reported as false.
bool TCopyWires::Apply(const WireGroup& g) {
    const int copies = nocopiest->value();
    const auto refusal =
        g.byTag
            ? quill::CopyWiresByTag(*Grids, copies, g.tag, d_[0], d_[1], d_[2], Mark)
            : quill::CopyWiresByNumber(*Grids, copies, g.first, g.last, d_[0], d_[1], d_[2], Mark);
    if (refusal) {
        forms::ErrorBox(forms::Text(*refusal));
        return false;
    }
    return true;
}
