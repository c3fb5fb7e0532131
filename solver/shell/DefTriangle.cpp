/*
 * Makes a flat triangle mesh from three corners and a subdivision count. The constructor builds
 * the rows; Generate reads the corners, then the style rows, and calls geo::Triangle only if both
 * succeed.
 */
#include "solver/shell/DefTriangle.h"

#include "common/NumEdit.h"

#include <QSpinBox>

using forms::Tr;

TDefTriangle::TDefTriangle(QWidget* parent)
    : TShapeDialog(parent, "DefTriangle", Tr("Triangle", "Triangel"), "Triang 1") {
    AddHeadings();
    corners_[0] = AddPoint(Tr("Corner 1", "Hörn 1"), {"x1t", "y1t", "z1t"}, {0, 0, 0});
    corners_[1] = AddPoint(Tr("Corner 2", "Hörn 2"), {"x2t", "y2t", "z2t"}, {1, 0, 0});
    corners_[2] = AddPoint(Tr("Corner 3", "Hörn 3"), {"x3t", "y3t", "z3t"}, {1, 1, 0});
    AddStyleRows();
    nstt = SubdivisionCounter("nstt", 15);
    AddRow(Tr("Number of triangles", "Antal trianglar"), nstt);
    Finish();
}

std::optional<geo::Mesh> TDefTriangle::Generate() {
    // Filled in order, so the first unreadable corner stops the loop.
    std::array<geo::Point, 3> p{};
    for (std::size_t k = 0; k < 3; ++k)
        if (!Read(corners_[k], p[k]))
            return std::nullopt;
    if (!ReadStyle())
        return std::nullopt;
    return geo::Triangle(p, nstt->value());
}
