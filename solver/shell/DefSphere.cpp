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
    const std::array<const char*, 3> heads = {"x-coordinate [m]", "y-coordinate [m]",
                                              "z-coordinate [m]"};
    AddHeadings(heads);
    centre_ = AddPoint(Tr("Center", "Centrum"), {"x0t", "y0t", "z0t"}, {0, 0, 0});
    majort = Real("majort", "1");
    minort = Real("minort", "1");
    AddRow(Tr("Major axis", "Storaxel"), majort);
    AddRow(Tr("Minor axis", "Lillaxel"), minort);
    net = Integer("net", "10", 1, 999);
    nwt = Integer("nwt", "20", 3, 999);
    AddRow(Tr("No. of ellipses", "Antal ellipser"), net);
    AddRow(Tr("No. of wires on each ellipse", "Antal trådar på varje ellips"), nwt);
    AddStyleRows();
    Finish();
}

std::optional<geo::Mesh> TDefSphere::Generate() {
    geo::SphereSpec s;
    if (!Read(centre_, s.centre) || !Read(majort, s.major) || !Read(minort, s.minor) ||
        !Read(net, s.ellipses) || !Read(nwt, s.wires) || !ReadStyle())
        return std::nullopt;
    return geo::Sphere(s);
}
