/*
 * Collects four corner points and two wire counts and has geo::Plate make the wire mesh of a plate
 * from them.
 */
#include "solver/shell/DefBilinearSurface.h"

#include "common/NumEdit.h"

#include <QLabel>
#include <QSpinBox>

using forms::Tr;

TDefBilinearSurface::TDefBilinearSurface(QWidget* parent)
    : TShapeDialog(parent, "DefBilinearSurface",
                   Tr("Bilinear surface (plate)", "Bilinjär yta (platta)"), "Plate 1") {
    AddHeadings();
    // The start values are a unit square at z = 0. The corners run around its edge, so neighbours
    // in the list share a side.
    const geo::Point start[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const char* names[4][3] = {
        {"x1t", "y1t", "z1t"}, {"x2t", "y2t", "z2t"}, {"x3t", "y3t", "z3t"}, {"x4t", "y4t", "z4t"}};
    for (std::size_t k = 0; k < 4; ++k)
        corners_[k] = AddPoint(forms::Text("Corner " + std::to_string(k + 1)),
                               {names[k][0], names[k][1], names[k][2]}, start[k]);
    npt = Integer("npt", "5", 2, 999);
    nst = Integer("nst", "5", 2, 999);
    AddRow(Tr("No. of wires in p-dir.", "Antal trådar i p-riktn."), npt);
    AddRow(Tr("No. of wires in s-dir.", "Antal trådar i s-riktn."), nst);
    AddStyleRows();
    Finish();
}

// The first field that cannot be read ends the attempt with no mesh, so geo::Plate gets only
// complete input.
std::optional<geo::Mesh> TDefBilinearSurface::Generate() {
    std::array<geo::Point, 4> p{};
    for (std::size_t k = 0; k < 4; ++k)
        if (!Read(corners_[k], p[k]))
            return std::nullopt;
    int np = 0, ns = 0;
    if (!Read(npt, np) || !Read(nst, ns) || !ReadStyle())
        return std::nullopt;
    return geo::Plate(p, np, ns);
}
