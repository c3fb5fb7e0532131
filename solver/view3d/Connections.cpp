/*
 * Finds the wire ends that meet something and lists a mark for each contact. The grid rows are
 * first read into plain numbers, and only then is each wire tested against the ground plane, the
 * cavity walls and the wires after it, in that order. The pair tests look up nearby ends in an
 * index sorted by x, so distances are computed only for wires that pass that cheaper test.
 */
#include "solver/view3d/Connections.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {
struct WireRow {
    std::array<double, 3> a, b;
    double radius;
    int basis;
};

// Compared squared: the rebuild runs on every grid edit and tests all pairs.
double SquaredDistance(const std::array<double, 3>& p, const std::array<double, 3>& q) {
    const double x = p[0] - q[0], y = p[1] - q[1], z = p[2] - q[2];
    return x * x + y * y + z * z;
}

ConnectionMark Mark(const WireRow& w, bool atEnd1) {
    // The divisor is at least 1, because a row with a negative basis count never becomes a
    // WireRow. With basis 1 the factor is 0.5 / 2 = 0.25, so the inner point lies a quarter of the
    // wire in from the marked end.
    const double f = 0.5 / (w.basis + 1);
    ConnectionMark m{atEnd1 ? w.a : w.b, {}};
    for (int k = 0; k < 3; ++k)
        m.inner[k] = atEnd1 ? w.a[k] + f * (w.b[k] - w.a[k]) : w.b[k] - f * (w.b[k] - w.a[k]);
    return m;
}

bool OnWall(const std::array<double, 3>& p, const std::array<double, 3>& sides, double r) {
    // Each axis has two walls, at 0 and at sides[k]. The comparison is strict, so a radius of 0
    // touches nothing.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(p[k]) < r || std::fabs(p[k] - sides[k]) < r)
            return true;
    return false;
}
} // namespace

std::vector<ConnectionMark> BuildConnectionMarks(const SolverProject& project, char mark) {
    const CellTable& grid = project.grids.WireGrid;
    // The rows up to the first that does not read, then the pair tests on
    // those: the marks are those a rebuild stopping at that row has found.
    std::vector<WireRow> rows;
    bool stopped = false;
    for (std::size_t r = 0; r < grid.size() && !stopped; ++r) {
        if (CellOf(grid, r, 1).empty())
            continue;
        WireRow w{};
        double v[8];
        for (std::size_t c = 1; c <= 8 && !stopped; ++c) {
            const std::optional<double> n = CellNumber(CellOf(grid, r, c), mark);
            stopped = !n || !std::isfinite(*n);
            if (!stopped)
                v[c - 1] = *n;
        }
        // The upper limit and the whole-number test keep the cast to int below exact.
        if (stopped || v[7] < 0 || v[7] > 1e6 || v[7] != std::trunc(v[7]))
            break;
        w.a = {v[0], v[1], v[2]};
        w.b = {v[3], v[4], v[5]};
        w.radius = v[6];
        w.basis = int(v[7]);
        rows.push_back(w);
    }

    const engine::GreensFunctionSettings& g = project.options.Greens;
    const double unit = project.grids.WireGridUnit;
    const std::array<double, 3> sides{g.CavityLx * unit, g.CavityLy * unit, g.CavityLz * unit};
    struct EndX {
        double x;
        std::size_t wire;
    };
    std::vector<EndX> byX;
    byX.reserve(2 * rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        byX.push_back({rows[k].a[0], k});
        byX.push_back({rows[k].b[0], k});
    }
    // The order is well defined because NaN and infinite cells were refused while reading.
    std::sort(byX.begin(), byX.end(), [](const EndX& a, const EndX& b) { return a.x < b.x; });
    std::vector<std::size_t> candidates;
    std::vector<ConnectionMark> marks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WireRow& w = rows[i];
        if (project.grids.groundplane) {
            if (std::fabs(w.a[2]) < w.radius)
                marks.push_back(Mark(w, true));
            if (std::fabs(w.b[2]) < w.radius)
                marks.push_back(Mark(w, false));
        }
        if (!g.GreenFreeSpace) {
            if (OnWall(w.a, sides, w.radius))
                marks.push_back(Mark(w, true));
            if (OnWall(w.b, sides, w.radius))
                marks.push_back(Mark(w, false));
        }
        // The tolerance comes from the earlier wire of the pair alone: a radius of 2 joins ends
        // less than 0.002 apart. A wire of radius 0 starts no pair tests, though an earlier wire
        // can still find it.
        const double tolerance = 0.001 * w.radius;
        const double tolerance2 = tolerance * tolerance;
        if (!(tolerance > 0))
            continue;
        // Only later wires with an end within the tolerance in x can touch;
        // they are tested in row order, as the marks are listed.
        candidates.clear();
        for (const std::array<double, 3>* end : {&w.a, &w.b}) {
            auto from = std::lower_bound(byX.begin(), byX.end(), (*end)[0] - tolerance,
                                         [](const EndX& e, double x) { return e.x < x; });
            for (; from != byX.end() && from->x <= (*end)[0] + tolerance; ++from)
                if (from->wire > i)
                    candidates.push_back(from->wire);
        }
        std::sort(candidates.begin(), candidates.end());
        // A later wire is pushed once for each match between its ends and this wire's, up to four
        // times; left in, the repeats would list its marks again.
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const std::size_t j : candidates) {
            const WireRow& u = rows[j];
            for (const bool iStart : {true, false})
                for (const bool jStart : {true, false})
                    if (SquaredDistance(iStart ? w.a : w.b, jStart ? u.a : u.b) < tolerance2) {
                        marks.push_back(Mark(w, iStart));
                        marks.push_back(Mark(u, jStart));
                    }
        }
    }
    return marks;
}

} // namespace quill
