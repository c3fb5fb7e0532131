/*
 * Turns a group of wires about a typed point by typed angles around the three axes. The
 * constructor builds six number fields, ReadValues copies them into v_, and Apply turns the point
 * into grid units and calls the routine for a tag or for a range of wire numbers.
 */
#include "solver/shell/RotateWires.h"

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

TRotateWires::TRotateWires(QWidget* parent)
    : TWireEditDialog(parent, "RotateWires", Tr("Rotate wires", "Rotera trådar"),
                      Tr("Rotate", "Rotera"), true) {
    values_->addRow(new QLabel(Tr("Rotate around point:", "Rotera kring punkt:"), this));
    // The order fixes the meaning of v_: 0 to 2 are the point and 3 to 5 the angles, as Apply
    // expects.
    const char* names[6] = {"xt", "yt", "zt", "rxt", "ryt", "rzt"};
    const Tr labels[6] = {Tr("x [m]", "x [m]"),
                          Tr("y [m]", "y [m]"),
                          Tr("z [m]", "z [m]"),
                          Tr("Rotation around x-axis [deg]", "Rotation kring x-axeln [grader]"),
                          Tr("Rotation around y-axis [deg]", "Rotation kring y-axeln [grader]"),
                          Tr("Rotation around z-axis [deg]", "Rotation kring z-axeln [grader]")};
    for (std::size_t k = 0; k < 6; ++k) {
        fields_[k] = Real(names[k], "0");
        values_->addRow(labels[k], fields_[k]);
    }
    Finish();
}

bool TRotateWires::ReadValues() {
    // Stops at the first field that Read rejects, so v_ is complete only after a true result.
    for (std::size_t k = 0; k < 6; ++k)
        if (!Read(fields_[k], v_[k]))
            return false;
    return true;
}

bool TRotateWires::Apply(const WireGroup& g) {
    // The point is typed in metres; the operation takes the grid's unit.
    const double u = Grids->WireGridUnit;
    // Only the point is scaled: with a unit of 1000, 0.5 m becomes 500. The angles stay in
    // degrees.
    const double x = v_[0] * u, y = v_[1] * u, z = v_[2] * u;
    if (g.byTag)
        quill::RotateWiresByTag(*Grids, g.tag, x, y, z, v_[3], v_[4], v_[5], Mark);
    else
        quill::RotateWiresByNumber(*Grids, g.first, g.last, x, y, z, v_[3], v_[4], v_[5], Mark);
    return true;
}
