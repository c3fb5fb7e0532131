/*
 * Gathers the data of an ellipse or elliptic arc, possibly repeated concentrically, and makes a
 * wire mesh of it. The constructor builds the rows in display order; Generate moves the widgets'
 * contents into one spec and stops at the first field that fails. Only a spec that
 * geo::CheckEllipse accepts reaches geo::Ellipse.
 */
#include "solver/shell/DefEllipse.h"

#include "common/NumEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using forms::Tr;

TDefEllipse::TDefEllipse(QWidget* parent)
    : TShapeDialog(parent, "DefEllipse", Tr("Ellipse", "Ellips"), "Ellipse 1") {
    axes_ = AddEllipseFields(true);
    arc = forms::Make<QCheckBox>(this, "arc", Tr("Elliptic arc", "Elliptisk båge"));
    arcanglet = Real("arcanglet", "180");
    AddRow(arc, arcanglet);
    noel = Counter("noel", 1, 100, 1);
    AddRow(Tr("Number of concentric ellipses", "Antal koncentriska ellipser"), noel);
    connect_ = forms::Make<QCheckBox>(
        this, "connect", Tr("Connect concentric ellipses", "Förbind koncentriska ellipser"));
    AddRow(forms::Text(""), connect_);
    nwt = Integer("nwt", "21", 3, 999);
    AddRow(Tr("No. of wires on each ellipse", "Antal trådar på varje ellips"), nwt);
    AddStyleRows();
    // toggled fires only on a change, so the state for an unticked box is set by hand here.
    arcanglet->setEnabled(false);
    connect(arc, &QCheckBox::toggled, arcanglet, &QWidget::setEnabled);
    Finish();
}

std::optional<geo::Mesh> TDefEllipse::Generate() {
    geo::EllipseSpec s;
    if (!ReadEllipseFields(axes_, s.centre, s.major, s.minor, &s.majorDir, &s.minorDir))
        return std::nullopt;
    s.arc = arc->isChecked();
    // Read for arcs only, so text left in the disabled field cannot block a full ellipse.
    if (s.arc && !Read(arcanglet, s.arcAngle))
        return std::nullopt;
    if (!Read(nwt, s.wires) || !ReadStyle())
        return std::nullopt;
    s.count = noel->value();
    s.connect = connect_->isChecked();
    if (const auto refusal = geo::CheckEllipse(s)) {
        Refuse(*refusal);
        return std::nullopt;
    }
    return geo::Ellipse(s);
}
