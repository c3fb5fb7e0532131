/*
 * Collects eight corner points and three wire counts and has geo::Box make the wire mesh from
 * them.
 */
#include "solver/shell/DefBox.h"

#include "common/NumEdit.h"

#include <QLabel>
#include <QSpinBox>

using forms::Tr;

TDefBox::TDefBox(QWidget* parent) : TShapeDialog(parent, "DefBox", Tr("Box", "Låda"), "Box 1") {
    AddHeadings();
    // The start values are a unit cube: corners 1 to 4 go round the face z = 0, and 5 to 8 repeat
    // that order at z = 1, so corner 5 lies above corner 1.
    const geo::Point start[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (std::size_t k = 0; k < 8; ++k) {
        const std::string n = std::to_string(k + 1);
        // Gives "x3t", "y3t" and "z3t" for k = 2. The strings are named variables so that their
        // c_str() pointers stay valid during AddPoint.
        const std::string x = "x" + n + "t", y = "y" + n + "t", z = "z" + n + "t";
        corners_[k] =
            AddPoint(forms::Text("Corner " + n), {x.c_str(), y.c_str(), z.c_str()}, start[k]);
    }
    npt = Integer("npt", "5", 2, 999);
    nst = Integer("nst", "5", 2, 999);
    ntt = Integer("ntt", "5", 2, 999);
    AddRow(Tr("No. of wires in p-dir.", "Antal trådar i p-riktn."), npt);
    AddRow(Tr("No. of wires in s-dir.", "Antal trådar i s-riktn."), nst);
    AddRow(Tr("No. of wires in t-dir.", "Antal trådar i t-riktn."), ntt);
    AddStyleRows();
    Finish();
}

std::optional<geo::Mesh> TDefBox::Generate() {
    std::array<geo::Point, 8> p{};
    for (std::size_t k = 0; k < 8; ++k)
        if (!Read(corners_[k], p[k]))
            return std::nullopt;
    int np = 0, ns = 0, nt = 0;
    if (!Read(npt, np) || !Read(nst, ns) || !Read(ntt, nt) || !ReadStyle())
        return std::nullopt;
    return geo::Box(p, np, ns, nt);
}
