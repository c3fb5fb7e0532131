/*
 * Collects the shape of an elliptic cylinder or cone and has geo::Cylinder build its wire mesh.
 * The ellipse fields describe end 1, and end 2 follows from a size in percent and a length.
 * Generate fills one geo::CylinderSpec step by step and lets geo::CheckCylinder judge it as a
 * whole before the mesh is made.
 */
#include "solver/shell/DefCylinder.h"

#include "common/NumEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using forms::Tr;

TDefCylinder::TDefCylinder(QWidget* parent)
    : TShapeDialog(parent, "DefCylinder", Tr("Cylinder/Cone", "Cylinder/kon"), "Cyl 1") {
    AddSection(Tr("End 1 of cylinder", "Cylinderns ände 1"));
    axes_ = AddEllipseFields(true);
    arc = forms::Make<QCheckBox>(this, "arc", Tr("Elliptic arc", "Elliptisk båge"));
    arcanglet = Real("arcanglet", "180");
    arcanglet->SetFloatMin(0);
    arcanglet->SetFloatMax(360);
    // The arc angle must be above 0 and may reach 360, so 0 is refused and a full turn accepted.
    arcanglet->SetGreaterThanMin(true);
    arcanglet->SetSmallerThanMax(false);
    arcanglet->SetRangeCheck(true);
    AddRow(arc, arcanglet);
    endcap1 = forms::Make<QCheckBox>(this, "endcap1", Tr("End cap", "Ändlock"));
    noel1t = Counter("noel1t", 1, 100, 1);
    noel1t->setPrefix(Tr("Number of concentric ellipses: ", "Antal koncentriska ellipser: "));
    AddRow(endcap1, noel1t);
    AddSection(Tr("End 2 of cylinder", "Cylinderns ände 2"));
    sizet = Real("sizet", "100");
    sizet->SetFloatMin(0);
    // Zero is allowed here: at 0 % end 2 shrinks to a point and the shape is a cone, at 100 % both
    // ends are equal.
    sizet->SetGreaterThanMin(false);
    sizet->SetRangeCheck(true);
    AddRow(Tr("Size in % of end 1", "Storlek i % av ände 1"), sizet);
    endcap2 = forms::Make<QCheckBox>(this, "endcap2", Tr("End cap", "Ändlock"));
    noel2t = Counter("noel2t", 1, 100, 1);
    noel2t->setPrefix(Tr("Number of concentric ellipses: ", "Antal koncentriska ellipser: "));
    AddRow(endcap2, noel2t);
    AddSection(Tr("Cylinder", "Cylinder"));
    lengtht = Real("lengtht", "1");
    AddRow(Tr("Length in m", "Längd i m"), lengtht);
    lengthdivt = Counter("lengthdivt", 2, 100, 2);
    AddRow(Tr("Number of ellipses along length", "Antal ellipser längs längden"), lengthdivt);
    nwt = Integer("nwt", "21", 3, 999);
    AddRow(Tr("No. of wires on each ellipse", "Antal trådar på varje ellips"), nwt);
    AddStyleRows();
    // The cast makes the first pair hold a QWidget pointer, the type the other two pairs then
    // convert to. Each field starts disabled to match its unchecked box, as toggled fires only on
    // a change.
    for (auto [box, field] :
         {std::pair{arc, static_cast<QWidget*>(arcanglet)}, {endcap1, noel1t}, {endcap2, noel2t}}) {
        field->setEnabled(false);
        connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
    }
    Finish();
}

std::optional<geo::Mesh> TDefCylinder::Generate() {
    geo::CylinderSpec s;
    if (!ReadEllipseFields(axes_, s.centre, s.major, s.minor, &s.majorDir, &s.minorDir))
        return std::nullopt;
    s.arc = arc->isChecked();
    // The angle is read only for an arc; otherwise the spec keeps its default and the disabled
    // field cannot cause a refusal.
    if (s.arc && !Read(arcanglet, s.arcAngle))
        return std::nullopt;
    if (!Read(sizet, s.sizePercent) || !Read(lengtht, s.length))
        return std::nullopt;
    // A zero length is refused before the remaining fields are read. The result is dereferenced
    // directly, so geo::CheckCylinder must keep returning a refusal for length 0, even with the
    // rest of the spec at its defaults.
    if (s.length == 0) {
        Refuse(*geo::CheckCylinder(s));
        return std::nullopt;
    }
    if (!Read(nwt, s.wires) || !ReadStyle())
        return std::nullopt;
    s.endcap1 = endcap1->isChecked();
    s.endcap2 = endcap2->isChecked();
    s.rings1 = noel1t->value();
    s.rings2 = noel2t->value();
    s.ellipses = lengthdivt->value();
    // This check needs the finished spec, so it follows the last assignment.
    if (const auto refusal = geo::CheckCylinder(s)) {
        Refuse(*refusal);
        return std::nullopt;
    }
    return geo::Cylinder(s);
}
