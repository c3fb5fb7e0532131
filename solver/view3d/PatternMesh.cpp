/*
 * Turns listed far-field rows into a surface and the surface into coloured lines.
 * PatternFromFarField first has CheckPatternLattice prove that the rows form a full grid, since it
 * then picks the angles out by index, and hands the chosen amplitudes to MeshFromAmplitudes.
 * PatternScene projects the finished mesh with the mesh's own Scale as the extent, so the surface
 * fills the same canvas space whatever its amplitudes.
 */
#include "solver/view3d/PatternMesh.h"

#include "solver/view3d/ColorMap.h"
#include "solver/view3d/Projection.h"

#include <cmath>
#include <numbers>

namespace quill {

PatternMesh MeshFromAmplitudes(const std::vector<double>& thetas, const std::vector<double>& phis,
                               const std::vector<double>& r) {
    PatternMesh m;
    m.rows = int(thetas.size());
    m.cols = int(phis.size());
    const std::size_t n = thetas.size() * phis.size();
    // An amplitude list of the wrong length gives an empty mesh with 0 rows, not a partly filled
    // one.
    if (r.size() != n)
        return PatternMesh{};
    m.X.resize(n);
    m.Y.resize(n);
    m.Z.resize(n);
    const double rad = std::numbers::pi / 180;
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j) {
            const std::size_t at = std::size_t(i * m.cols + j);
            const double t = thetas[std::size_t(i)] * rad, p = phis[std::size_t(j)] * rad;
            // Theta is measured from the z axis and phi from x towards y, so r = 2 at theta 90,
            // phi 0 lands at (2, 0, 0) apart from rounding.
            const double x = r[at] * std::sin(t) * std::cos(p);
            const double y = r[at] * std::sin(t) * std::sin(p);
            const double z = r[at] * std::cos(t);
            m.X[at] = x;
            m.Y[at] = y;
            m.Z[at] = z;
            // Scale follows single coordinates and the radii follow distance: the point (1, 1, 0)
            // gives a Scale of 1 but a radius of about 1.414.
            m.Scale = std::max({m.Scale, std::fabs(x), std::fabs(y), std::fabs(z)});
            const double rho = std::hypot(x, y, z);
            m.MaxRadius = std::max(m.MaxRadius, rho);
            m.MinRadius = std::min(m.MinRadius, rho);
        }
    return m;
}

std::string CheckPatternLattice(const engine::ResultRows& rows, int& thetaCount,
                                int& phiCount) {
    thetaCount = phiCount = 0;
    if (rows.empty())
        return kTooFewPatternPoints;
    // Column 6, the gain, is the last one read from a row, hence at least 7 columns.
    for (const auto& row : rows)
        if (row.size() < 7)
            return kNotAPatternLattice;
    // A value is counted only when it exceeds all before it. The rows (0, 0), (0, 90), (10, 0),
    // (10, 90) give two thetas and two phis, as phi falling back to 0 adds nothing.
    double thetaMax = rows[0][0], phiMax = rows[0][1];
    int nt = 1, np = 1;
    for (const auto& row : rows) {
        if (row[0] > thetaMax) {
            thetaMax = row[0];
            ++nt;
        }
        if (row[1] > phiMax) {
            phiMax = row[1];
            ++np;
        }
    }
    if (np < 2)
        return kPatternNeedsPhiRange;
    if (nt < 2)
        return kPatternNeedsThetaRange;
    // Read by index, the rows must be the whole lattice in order.
    if (rows.size() != std::size_t(nt) * std::size_t(np))
        return kNotAPatternLattice;
    // The counts alone can fit rows in the wrong order, so each row is compared with the theta
    // that starts its group and the phi at its place in the first group. Equality is exact, and a
    // NaN angle fails because it differs from itself.
    for (int i = 0; i < nt; ++i)
        for (int j = 0; j < np; ++j) {
            const auto& row = rows[std::size_t(i) * std::size_t(np) + std::size_t(j)];
            const double theta = rows[std::size_t(i) * std::size_t(np)][0];
            const double phi = rows[std::size_t(j)][1];
            if (row[0] != theta || row[1] != phi)
                return kNotAPatternLattice;
            if ((i > 0 && !(theta > rows[std::size_t(i - 1) * std::size_t(np)][0])) ||
                (j > 0 && !(phi > rows[std::size_t(j - 1)][1])))
                return kNotAPatternLattice;
        }
    thetaCount = nt;
    phiCount = np;
    return {};
}

bool PatternFromFarField(const engine::ResultRows& rows, PatternAmplitude amplitude,
                         PatternMesh& out, std::string& message) {
    int nt = 0, np = 0;
    message = CheckPatternLattice(rows, nt, np);
    if (!message.empty())
        return false;
    std::vector<double> thetas, phis, r;
    for (int i = 0; i < nt; ++i)
        thetas.push_back(rows[std::size_t(i) * std::size_t(np)][0]);
    for (int j = 0; j < np; ++j)
        phis.push_back(rows[std::size_t(j)][1]);
    for (const auto& row : rows) {
        switch (amplitude) {
        case PatternAmplitude::Etheta:
            r.push_back(row[2]);
            break;
        case PatternAmplitude::Ephi:
            r.push_back(row[4]);
            break;
        case PatternAmplitude::Etot:
            r.push_back(std::sqrt(row[2] * row[2] + row[4] * row[4]));
            break;
        case PatternAmplitude::Gain:
            // The power ratio keeps the radius from going negative: -10 dBi becomes 0.1 and 20 dBi
            // becomes 100.
            r.push_back(std::pow(10.0, row[6] / 10));
            break;
        }
        // This also catches finite input that overflows on the way, such as a field of 1e200 when
        // squared. `out` is assigned only after the last row has passed.
        if (!std::isfinite(r.back())) {
            message = "Unable to plot, a listed value is out of range";
            return false;
        }
    }
    out = MeshFromAmplitudes(thetas, phis, r);
    return true;
}

view3d::Scene PatternScene(const PatternMesh& mesh, const PatternStyle& style, int cx, int cy) {
    view3d::Scene scene;
    // Written as a negation so that a NaN limit is refused too. The scene then stays empty,
    // without axes or direction vector.
    if (!(style.low < style.high) || style.colors.empty())
        return scene;
    const int count = int(style.colors.size());
    auto line = [&](int i, int j, int k, int l) {
        view3d::Point3 a, b;
        if (!MetresToCanvas(mesh.x(i, j), mesh.y(i, j), mesh.z(i, j), mesh.Scale, cx, cy, a) ||
            !MetresToCanvas(mesh.x(k, l), mesh.y(k, l), mesh.z(k, l), mesh.Scale, cx, cy, b))
            return;
        // The radius is that of the chord's midpoint, not the mean of the two radii: ends of
        // radius 1 at right angles give about 0.707.
        const double r =
            std::hypot((mesh.x(i, j) + mesh.x(k, l)) / 2, (mesh.y(i, j) + mesh.y(k, l)) / 2,
                       (mesh.z(i, j) + mesh.z(k, l)) / 2);
        const int index = ColorIndex(r, style.low, style.high, count, style.logarithmic);
        scene.Line(a, b, view3d::Pen{style.colors[std::size_t(index)], 1});
    };
    // Each cell draws two edges from its (i, j) corner, so shared edges are not drawn twice. A
    // mesh of 3 by 4 points has 2 * 3 cells and gives 12 lines.
    for (int i = 0; i + 1 < mesh.rows; ++i)
        for (int j = 0; j + 1 < mesh.cols; ++j) {
            line(i, j, i, j + 1);
            line(i, j, i + 1, j);
        }
    const int red = 0x0000FF;
    if (style.showaxis) {
        // The axes have a fixed length of 50 and follow the directions of MetresToCanvas: y to the
        // right, z up, x towards negative depth.
        const view3d::Point3 o{cx, cy, 0};
        const std::pair<view3d::Point3, const char*> ends[]{
            {{cx + 50, cy, 0}, "y"}, {{cx, cy - 50, 0}, "z"}, {{cx, cy, -50}, "x"}};
        for (const auto& [end, name] : ends) {
            scene.Line(o, end, view3d::Pen{red, 1});
            scene.Text(end, name, red);
        }
    }
    if (style.dirvector) {
        const double rad = std::numbers::pi / 180;
        // The vector is as long as the mesh's Scale, so it keeps its drawn length for any
        // amplitude. With a Scale of 0 the projection fails and no vector is drawn.
        const double t = style.theta * rad, p = style.phi * rad, s = mesh.Scale;
        view3d::Point3 o, tip;
        if (MetresToCanvas(0, 0, 0, s, cx, cy, o) &&
            MetresToCanvas(s * std::sin(t) * std::cos(p), s * std::sin(t) * std::sin(p),
                           s * std::cos(t), s, cx, cy, tip))
            scene.Line(o, tip, view3d::Pen{red, 2});
    }
    return scene;
}

} // namespace quill
