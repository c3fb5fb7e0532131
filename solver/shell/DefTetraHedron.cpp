/*
 * Makes a tetrahedron mesh from four corner points and a subdivision count. The constructor adds
 * one row per corner, and Generate reads the corners in the same order, giving nullopt at the
 * first unreadable one.
 */
#include "solver/shell/DefTetraHedron.h"

#include "common/NumEdit.h"

#include <QLabel>
#include <QSpinBox>

using forms::Tr;

TDefTetraHedron::TDefTetraHedron(QWidget* parent)
    : TShapeDialog(parent, "DefTetraHedron", Tr("Tetrahedron", "Tetraeder"), "Tetra 1") {
    AddHeadings();
    // The start corners do not lie in one plane; their tetrahedron has a volume of 1/6, so the
    // form opens with a real body.
    const geo::Point start[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    const char* names[4][3] = {
        {"x1t", "y1t", "z1t"}, {"x2t", "y2t", "z2t"}, {"x3t", "y3t", "z3t"}, {"x4t", "y4t", "z4t"}};
    for (std::size_t k = 0; k < 4; ++k)
        corners_[k] = AddPoint(forms::Text("Corner " + std::to_string(k + 1)),
                               {names[k][0], names[k][1], names[k][2]}, start[k]);
    nstt = SubdivisionCounter("nstt", 15);
    AddRow(Tr("Number of triangles on each face", "Antal trianglar på varje sida"), nstt);
    AddStyleRows();
    Finish();
}

std::optional<geo::Mesh> TDefTetraHedron::Generate() {
    std::array<geo::Point, 4> p{};
    for (std::size_t k = 0; k < 4; ++k)
        if (!Read(corners_[k], p[k]))
            return std::nullopt;
    if (!ReadStyle())
        return std::nullopt;
    return geo::Tetrahedron(p, nstt->value());
}
