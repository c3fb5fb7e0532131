#include "platform/chart/Isolines.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace chart {

namespace {

// A crossing sits on a lattice edge; each edge is named once, and its point
// is always interpolated from its lower corner, so the two cells sharing an
// edge give the very same point and the pieces join exactly.
class Lattice {
public:
    Lattice(const std::vector<std::vector<double>>& v, double level)
        : v_(v), level_(level), n1_(v.size()), n2_(n1_ ? v[0].size() : 0) {}

    double At(std::size_t i, std::size_t j) const {
        return i < n1_ && j < v_[i].size() ? v_[i][j] : NAN;
    }
    std::size_t EdgeCount() const { return n1_ * n2_ * 2; }
    // Horizontal edge (i, j)-(i+1, j) or vertical edge (i, j)-(i, j+1).
    std::size_t Edge(std::size_t i, std::size_t j, bool vertical) const {
        return (i * n2_ + j) * 2 + (vertical ? 1 : 0);
    }
    IsoPoint Point(std::size_t edge) const {
        const bool vertical = edge % 2 == 1;
        const std::size_t i = edge / 2 / n2_, j = edge / 2 % n2_;
        const double a = At(i, j), b = vertical ? At(i, j + 1) : At(i + 1, j);
        const double t = (level_ - a) / (b - a);
        return vertical ? IsoPoint{double(i), double(j) + t} : IsoPoint{double(i) + t, double(j)};
    }
    // Calls piece(edgeA, edgeB) for each piece of the isoline.
    template <class Piece> void Pieces(Piece piece) const {
        if (n1_ < 2 || n2_ < 2)
            return;
        for (std::size_t i = 0; i + 1 < n1_; ++i)
            for (std::size_t j = 0; j + 1 < n2_; ++j)
                Cell(i, j, piece);
    }

private:
    template <class Piece> void Cell(std::size_t i, std::size_t j, Piece& piece) const {
        // Corners counter-clockwise: (i,j) (i+1,j) (i+1,j+1) (i,j+1); edge k
        // runs from corner k to corner k+1.
        const double cv[4] = {At(i, j), At(i + 1, j), At(i + 1, j + 1), At(i, j + 1)};
        for (double c : cv)
            if (!std::isfinite(c))
                return;
        const std::size_t edges[4] = {Edge(i, j, false), Edge(i + 1, j, true),
                                      Edge(i, j + 1, false), Edge(i, j, true)};
        int mask = 0;
        for (int k = 0; k < 4; ++k)
            if (cv[k] >= level_)
                mask |= 1 << k;
        if (mask == 0 || mask == 15)
            return;
        int cut[4], n = 0;
        for (int k = 0; k < 4; ++k)
            if (((mask >> k) & 1) != ((mask >> ((k + 1) % 4)) & 1))
                cut[n++] = k;
        if (n == 2) {
            piece(edges[cut[0]], edges[cut[1]]);
            return;
        }
        // Saddle: when the mean is high the high corners join, so the pieces
        // cut off the low corners, and the other way round.
        const bool high = (cv[0] + cv[1] + cv[2] + cv[3]) / 4 >= level_;
        const bool corner0High = (mask & 1) != 0;
        if (corner0High == high) { // cut off corners 1 and 3
            piece(edges[0], edges[1]);
            piece(edges[2], edges[3]);
        } else { // cut off corners 0 and 2
            piece(edges[3], edges[0]);
            piece(edges[1], edges[2]);
        }
    }

    const std::vector<std::vector<double>>& v_;
    double level_;
    std::size_t n1_, n2_;
};

} // namespace

std::vector<Segment> Isolines(const std::vector<std::vector<double>>& v, double level) {
    std::vector<Segment> out;
    const Lattice lattice(v, level);
    lattice.Pieces([&](std::size_t a, std::size_t b) {
        const IsoPoint p = lattice.Point(a), q = lattice.Point(b);
        out.push_back({p.x, p.y, q.x, q.y});
    });
    return out;
}

std::vector<std::vector<IsoPoint>> IsolinePaths(const std::vector<std::vector<double>>& v,
                                                double level) {
    const Lattice lattice(v, level);
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    lattice.Pieces([&](std::size_t a, std::size_t b) { pieces.emplace_back(a, b); });
    // Every edge belongs to two cells at most and each cell uses it once, so
    // an edge ends one or two pieces: the pieces at each edge, by edge.
    constexpr std::size_t none = std::size_t(-1);
    std::vector<std::array<std::size_t, 2>> at(lattice.EdgeCount(), {none, none});
    const auto link = [&](std::size_t edge, std::size_t piece) {
        at[edge][at[edge][0] == none ? 0 : 1] = piece;
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        link(pieces[k].first, k);
        link(pieces[k].second, k);
    }
    std::vector<bool> used(pieces.size(), false);
    std::vector<std::vector<IsoPoint>> paths;
    const auto follow = [&](std::size_t k, std::size_t edge) {
        std::vector<IsoPoint> path{lattice.Point(edge)};
        while (k != none && !used[k]) {
            used[k] = true;
            edge = pieces[k].first == edge ? pieces[k].second : pieces[k].first;
            path.push_back(lattice.Point(edge));
            const auto [a, b] = at[edge];
            k = a != none && !used[a] ? a : b != none && !used[b] ? b : none;
        }
        paths.push_back(std::move(path));
    };
    // Open lines start at an edge of the lattice's border (an end of one
    // piece only); what is left then are closed lines.
    for (std::size_t k = 0; k < pieces.size(); ++k)
        for (std::size_t end : {pieces[k].first, pieces[k].second})
            if (!used[k] && at[end][1] == none)
                follow(k, end);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (!used[k])
            follow(k, pieces[k].first);
    return paths;
}

} // namespace chart
