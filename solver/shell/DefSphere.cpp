/*
 * Builds a sphere or ellipsoid from a centre, its axes and two counts. Generate reads the fields
 * in order and returns nullopt at the first failure; otherwise the finished spec goes straight to
 * geo::Sphere.
 */
#include "solver/shell/DefSphere.h"

#include "common/NumEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using forms::Tr;

TDefSphere::TDefSphere(QWidget* parent)
    : TShapeDialog(parent, "DefSphere", Tr("Sphere/Ellipsoid", "Sfär/ellipsoid"), "Sphere 1") {
    // False here pairs with Generate, which asks for no axis directions.
    axes_ = AddEllipseFields(false);
    net = Integer("net", "10", 1, 999);
    nwt = Integer("nwt", "20", 3, 999);
    AddRow(Tr("No. of ellipses", "Antal ellipser"), net);
    AddRow(Tr("No. of wires on each ellipse", "Antal trådar på varje ellips"), nwt);
    AddStyleRows();
    Finish();
}

std::optional<geo::Mesh> TDefSphere::Generate() {
    geo::SphereSpec s;
    if (!ReadEllipseFields(axes_, s.centre, s.major, s.minor) || !Read(net, s.ellipses) ||
        !Read(nwt, s.wires) || !ReadStyle())
        return std::nullopt;
    return geo::Sphere(s);
}
