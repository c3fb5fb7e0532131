#include "solver/engine/FillSkeleton.h"

#include "solver/engine/Loads.h"
#include "solver/engine/Parallel.h"
#include "solver/engine/Steps.h"

#include <algorithm>

namespace engine::detail {

namespace {

int IndexOf(const Wire& wire) {
    const auto& list = Engine().WireList;
    for (std::size_t a = 0; a < list.size(); ++a)
        if (list[a].get() == &wire)
            return static_cast<int>(a);
    return -1;
}

// The load element of each of the wire's unknowns on its diagonal.
void AddLoads(const Wire& w) {
    EngineState& s = Engine();
    const double basisLength = (w.BasisCount + 1) * w.SegmentLength / w.BasisCount;
    const bool fileForm = s.SweepLoadsFromFiles != 0 || s.LoadsFromFiles != 0;
    for (int m = 1; m <= w.BasisCount; ++m) {
        const int q = w.FirstUnknown + m - 1;
        const LoadEntry load{s.LoadR[q], s.LoadL[q], s.LoadC[q]};
        s.ZMatrix(q, q) += fileForm ? Complex(load.R, load.L)
                                    : LoadImpedance(load, s.Omega, basisLength, w.Radius);
    }
}

// Upper triangle of the wire block from the lower one, in tiles.
void MirrorWireBlock(int threads) {
    CMatrix& z = Engine().ZMatrix;
    const int nw = WireUnknowns();
    constexpr int Tile = 64;
    const int tiles = (nw + Tile - 1) / Tile;
    ParallelFor(tiles, threads, [&](int cb) {
        const int c1 = std::min(nw, (cb + 1) * Tile);
        for (int rb = 0; rb <= cb; ++rb)
            for (int col = cb * Tile; col < c1; ++col)
                for (int row = rb * Tile; row < std::min(col, (rb + 1) * Tile); ++row)
                    z(row, col) = z(col, row);
    });
}

} // namespace

std::vector<Element> AllElements() {
    const EngineState& s = Engine();
    std::vector<Element> all;
    all.reserve(s.ZMatrix.rows());
    for (const auto& w : s.WireList)
        for (int i = 1; i <= w->BasisCount; ++i)
            all.push_back(WireElement(*w, i));
    for (const auto& j : s.JunctionList)
        all.push_back(JunctionElement(*j));
    return all;
}

void FillWith(FillKernel& kernel, int threads) {
    EngineState& s = Engine();
    threads = std::max(threads, 1);
    kernel.Prepare(threads);
    struct Row {
        int wire, m;
    };
    std::vector<Row> rows;
    for (std::size_t a = 0; a < s.WireList.size(); ++a)
        for (int m = 1; m <= s.WireList[a]->BasisCount; ++m)
            rows.push_back({static_cast<int>(a), m});
    // Rows write disjoint cells of the lower triangle, so they run side by side.
    ParallelFor(static_cast<int>(rows.size()), threads, [&](int i) {
        kernel.SelfRow(rows[i].wire, rows[i].m, true);
        kernel.CrossRow(rows[i].wire, rows[i].m, true);
    });
    ParallelFor(static_cast<int>(s.WireList.size()), threads,
                [&](int a) { AddLoads(*s.WireList[a]); });
    MirrorWireBlock(threads);
    // Junction by junction its row and column; the junction block from the
    // rows (row and column fill compute its cells by the same function).
    const std::vector<Element> all = AllElements();
    const int nw = WireUnknowns();
    const int n = static_cast<int>(all.size());
    ParallelFor(n - nw, threads, [&](int j) {
        const int index = nw + j;
        kernel.JunctionRow(index, all);
        kernel.JunctionColumn(index, all);
        for (int col = nw; col < n; ++col)
            s.ZMatrix(index, col) = kernel.JunctionEntry(all[index], all[col]);
    });
}

void FillWireSelfWith(FillKernel& kernel, const Wire& wire) {
    kernel.Prepare(1);
    const int a = IndexOf(wire);
    for (int m = 1; m <= wire.BasisCount; ++m)
        kernel.SelfRow(a, m, false);
    AddLoads(wire);
}

void FillWireCrossWith(FillKernel& kernel, const Wire& wire, int a) {
    kernel.Prepare(1);
    for (int m = 1; m <= wire.BasisCount; ++m)
        kernel.CrossRow(a, m, false);
}

void FillJunctionRowWith(FillKernel& kernel, int j, int wireUnknowns) {
    EngineState& s = Engine();
    const std::vector<Element> all = AllElements();
    const int row = wireUnknowns + j;
    kernel.JunctionRow(row, all);
    for (std::size_t col = wireUnknowns; col < all.size(); ++col)
        s.ZMatrix(row, col) = kernel.JunctionEntry(all[row], all[col]);
}

void FillJunctionColumnWith(FillKernel& kernel, int j, int wireUnknowns) {
    EngineState& s = Engine();
    const std::vector<Element> all = AllElements();
    const int col = wireUnknowns + j;
    kernel.JunctionColumn(col, all);
    for (std::size_t row = wireUnknowns; row < all.size(); ++row)
        s.ZMatrix(row, col) = kernel.JunctionEntry(all[row], all[col]);
}

} // namespace engine::detail
