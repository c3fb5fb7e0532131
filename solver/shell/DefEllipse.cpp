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
    const std::array<const char*, 3> heads = {"x-coordinate [m]", "y-coordinate [m]",
                                              "z-coordinate [m]"};
    AddHeadings(heads);
    centre_ = AddPoint(Tr("Center", "Centrum"), {"x0t", "y0t", "z0t"}, {0, 0, 0});
    majort = Real("majort", "1");
    minort = Real("minort", "1");
    AddRow(Tr("Major axis", "Storaxel"), majort);
    AddRow(Tr("Minor axis", "Lillaxel"), minort);
    AddHeadings({"x-dir.", "y-dir.", "z-dir."});
    major_ = AddPoint(Tr("Major axis direction", "Storaxelns riktning"), {"maxt", "mayt", "mazt"},
                      {1, 0, 0});
    minor_ = AddPoint(Tr("Minor axis direction", "Lillaxelns riktning"), {"mixt", "miyt", "mizt"},
                      {0, 1, 0});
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
    arcanglet->setEnabled(false);
    connect(arc, &QCheckBox::toggled, arcanglet, &QWidget::setEnabled);
    Finish();
}

std::optional<geo::Mesh> TDefEllipse::Generate() {
    geo::EllipseSpec s;
    if (!Read(centre_, s.centre) || !Read(majort, s.major) || !Read(minort, s.minor) ||
        !Read(major_, s.majorDir) || !Read(minor_, s.minorDir))
        return std::nullopt;
    s.arc = arc->isChecked();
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
