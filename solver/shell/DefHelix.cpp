/*
 * Turns a radius, a number of turns, a spacing, an axis and a base point into a helix of wires.
 * The constructor builds the rows, and Generate reads them back into one spec, testing it as it
 * grows, so the first bad field ends the run with nullopt.
 */
#include "solver/shell/DefHelix.h"

#include "common/NumEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using forms::Tr;

TDefHelix::TDefHelix(QWidget* parent)
    : TShapeDialog(parent, "DefHelix", Tr("Helix", "Helix"), "Helix 1") {
    helixrt = Real("helixrt", "0.1");
    helixnot = Real("helixnot", "8");
    helixspt = Real("helixspt", "0.25");
    AddRow(Tr("Helix radius [m]", "Helixradie [m]"), helixrt);
    AddRow(Tr("Number of turns", "Antal varv"), helixnot);
    AddRow(Tr("Spacing between turns [m]", "Avstånd mellan varv [m]"), helixspt);
    cw = forms::Make<QRadioButton>(this, "cw", Tr("Clockwise", "Medurs"));
    ccw = forms::Make<QRadioButton>(this, "ccw", Tr("Counter´clockwise", "Moturs"));
    cw->setChecked(true);
    // The layout makes this widget the parent of both buttons, and Qt keeps radio buttons of one
    // parent mutually exclusive.
    auto* turning = new QWidget(this);
    auto* radios = new QHBoxLayout(turning);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->addWidget(cw);
    radios->addWidget(ccw);
    AddRow(Tr("Rotation direction", "Rotationsriktning"), turning);
    AddHeadings({"x-dir.", "y-dir.", "z-dir."});
    axis_ = AddPoint(Tr("Helix axis direction", "Helixaxelns riktning"), {"axt", "ayt", "azt"},
                     {0, 0, 1});
    AddHeadings({"x [m]", "y [m]", "z [m]"});
    base_ = AddPoint(Tr("Base centre", "Bascentrum"), {"x0t", "y0t", "z0t"}, {0, 0, 0});
    nwt = Integer("nwt", "21", 3, 999);
    AddRow(Tr("No. of wires on each turn", "Antal trådar per varv"), nwt);
    AddStyleRows();
    Finish();
}

std::optional<geo::Mesh> TDefHelix::Generate() {
    geo::HelixSpec s;
    // Runs CheckHelix on the spec as filled so far and reports a refusal. Members not yet read
    // still hold their starting values, so these must pass the check too, or the first field would
    // be refused whatever was typed.
    const auto check = [&] {
        if (const auto refusal = geo::CheckHelix(s)) {
            Refuse(*refusal);
            return false;
        }
        return true;
    };
    // Each own check right after its field, as the fields are read.
    if (!Read(helixrt, s.radius) || !check() || !Read(helixnot, s.turns) || !check() ||
        !Read(helixspt, s.spacing) || !check() || !Read(axis_, s.axis) || !check() ||
        !Read(base_, s.base) || !Read(nwt, s.wires) || !Read(radiust, s.wireRadius) || !check() ||
        !ReadStyle())
        return std::nullopt;
    s.clockwise = cw->isChecked();
    return geo::Helix(s);
}
