#include "solver/engine/FillSkeleton.h"

#include "solver/engine/Loads.h"
#include "solver/engine/Parallel.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Stop.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <new>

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

// The kernel at a block's points from every charge point. Where two points
// coincide (Near) the entry asks the kernel.
struct Table {
    std::vector<int> points;
    std::vector<int> slot; // per point its place in `points`, or -1
    std::vector<Complex> rows[2];
};

// The threads' tables, kept from one block and one frequency to the next.
std::vector<Table>& Tables() {
    static std::vector<Table> tables;
    return tables;
}

// The junction rows and columns by segment pairs. The charge points are the
// wire segments' centres (shared by neighbouring basis functions and the
// junctions at a wire's end), the mirror points of ground junctions and the
// wall points of cavity junctions. The junctions go in blocks of consecutive
// ones, which share most of their points: a block first computes the kernel
// between its junctions' points and every point once, in a small table,
// then each entry of its rows and columns adds up its four potentials from
// there.
class JunctionFill {
public:
    explicit JunctionFill(const FillKernel& kernel)
        : kernel_(kernel), all_(AllElements()), images_(kernel.Images()),
          reciprocal_(kernel.Reciprocal()) {
        BuildSites();
    }

    // Every junction's row and column up to the diagonal; the blocks of the
    // longest rows first, so that the threads end together.
    void Run(int threads) {
        const int junctions = static_cast<int>(all_.size()) - WireUnknowns();
        const int blocks = (junctions + BlockSize - 1) / BlockSize;
        std::vector<Table>& tables = Tables();
        tables.resize(std::max<std::size_t>(tables.size(), std::min(threads, blocks)));
        ParallelForWorkers(blocks, threads, [&](int i, int worker) {
            SafePoint();
            const int first = WireUnknowns() + (blocks - 1 - i) * BlockSize;
            FillBlock(first, std::min(first + BlockSize, static_cast<int>(all_.size())),
                      tables[worker]);
        });
    }

private:
    // Each thread's table holds its block's points against every point: 32
    // junctions keep it near a megabyte at 4000 unknowns, as quick as 128.
    static constexpr int BlockSize = 32;

    struct Ends {
        int minus, plus;
    };

    void BuildSites() {
        const EngineState& s = Engine();
        std::map<std::array<double, 5>, int> known;
        auto key = [](Vec3 p, double length, double radius) {
            return std::array<double, 5>{p.x, p.y, p.z, length, radius};
        };
        for (const auto& w : s.WireList) {
            const int first = static_cast<int>(sites_.size());
            for (int k = 0; k <= w->BasisCount; ++k)
                sites_.push_back({w->PointAt(k + 0.5), w->SegmentLength, w->Radius});
            for (int i = 1; i <= w->BasisCount; ++i)
                ends_.push_back({first + i - 1, first + i});
            // Junctions meet a wire only in its end segments.
            for (int k : {0, w->BasisCount}) {
                const ChargeSite& site = sites_[first + k];
                known.emplace(key(site.point, site.length, site.radius), first + k);
            }
        }
        auto siteOf = [&](Vec3 p, double length, double radius) {
            const auto [at, added] =
                known.emplace(key(p, length, radius), static_cast<int>(sites_.size()));
            if (added)
                sites_.push_back({p, length, radius});
            return at->second;
        };
        for (std::size_t j = ends_.size(); j < all_.size(); ++j) {
            const Element& e = all_[j];
            ends_.push_back(
                {siteOf(e.qMinus, e.dMinus, e.rMinus), siteOf(e.qPlus, e.dPlus, e.rPlus)});
        }
        const bool pec = s.Simul.PecGroundPlane != 0;
        imaged_.resize(all_.size());
        testWeight_.resize(all_.size());
        for (std::size_t i = 0; i < all_.size(); ++i) {
            // A ground junction under PEC already holds its image; as a test
            // function it sees the field on both halves, twice the real one.
            const bool grounded = images_ && pec && all_[i].terminal;
            imaged_[i] = images_ && !grounded;
            testWeight_[i] = grounded ? 2.0 : 1.0;
        }
    }

    Complex Value(int test, int source, int plane) const {
        const ChargeSite& q = sites_[source];
        const Vec3 p = sites_[test].point;
        if (q.length <= 0 && !reciprocal_)
            return 0; // no charge, never read
        if (Distance(q.point, plane ? Mirror(p) : p) < NearTolerance)
            return Near;
        return kernel_.PointKernel(p, q.point, plane != 0);
    }

    void BuildTable(int first, int last, Table& t) const {
        const std::size_t count = sites_.size();
        t.points.clear();
        t.slot.assign(count, -1);
        for (int j = first; j < last; ++j)
            for (int site : {ends_[j].minus, ends_[j].plus})
                if (t.slot[site] < 0) {
                    t.slot[site] = static_cast<int>(t.points.size());
                    t.points.push_back(site);
                }
        const std::size_t np = t.points.size();
        // The block's rows and columns reach the points of unknowns 0 .. last - 1.
        std::vector<char> reached(count, 0);
        for (int c = 0; c < last; ++c)
            reached[ends_[c].minus] = reached[ends_[c].plus] = 1;
        const int planes = images_ ? 2 : 1;
        for (int plane = 0; plane < planes; ++plane) {
            std::vector<Complex>& rows = t.rows[plane];
            // Only grown: the cells a block reads it writes first.
            if (rows.size() < np * count)
                rows.resize(np * count);
            for (std::size_t r = 0; r < np; ++r) {
                // A block of a large system takes a good part of a second:
                // abort points within it.
                SafePoint();
                for (std::size_t source = 0; source < count; ++source) {
                    if (!reached[source])
                        continue;
                    // A reciprocal kernel's pairs of the block's points once.
                    const int other = t.slot[source];
                    rows[r * count + source] =
                        reciprocal_ && other >= 0 && static_cast<std::size_t>(other) < r
                            ? rows[other * count + t.points[r]]
                            : Value(t.points[r], static_cast<int>(source), plane);
                }
            }
        }
    }

    // Kernel at the block's test point `test` from charge point `source`.
    static const Complex& Kernel(const Table& t, std::size_t count, int test, int source,
                                 int plane) {
        return t.rows[plane][t.slot[test] * count + source];
    }

    // Potential of source charge `source` of basis function s at test point
    // `test` of basis function t, its image included when s is imaged.
    Complex Potential(const Table& table, int test, int source, const Element& t, const Element& s,
                      bool imaged) const {
        const std::size_t count = sites_.size();
        const double d = sites_[source].length;
        const Complex& k = Kernel(table, count, test, source, 0);
        Complex v = IsNear(k) ? NearPotential(test, source, t, s, 0) : d * k;
        if (imaged) {
            const Complex& ki = Kernel(table, count, test, source, 1);
            v += kernel_.Coeffs().chargeSign *
                 (IsNear(ki) ? NearPotential(test, source, t, s, 1) : d * ki);
        }
        return v;
    }

    [[gnu::noinline]] Complex NearPotential(int test, int source, const Element& t,
                                            const Element& s, int plane) const {
        return kernel_.NearCharge(sites_[test].point, t.dir, sites_[source], s.dir, plane != 0);
    }

    // Scalar-potential part of the entry test ti, source si, without its
    // factor: each source charge (1/d, -1/d on the minus and plus segments)
    // seen at the test's plus point less at its minus point.
    Complex Scalar(const Table& table, int ti, int si) const {
        const Element& t = all_[ti];
        const Element& s = all_[si];
        const Ends te = ends_[ti], se = ends_[si];
        const bool img = imaged_[si];
        if (!img && s.dMinus > 0 && s.dPlus > 0) {
            // Most entries: four charges and no image, none near.
            const std::size_t count = sites_.size();
            const Complex& mp = Kernel(table, count, te.plus, se.minus, 0);
            const Complex& mm = Kernel(table, count, te.minus, se.minus, 0);
            const Complex& pp = Kernel(table, count, te.plus, se.plus, 0);
            const Complex& pm = Kernel(table, count, te.minus, se.plus, 0);
            if (!IsNear(mp) && !IsNear(mm) && !IsNear(pp) && !IsNear(pm)) {
                const double dm = sites_[se.minus].length, dp = sites_[se.plus].length;
                return (dm * mp - dm * mm) / s.dMinus - (dp * pp - dp * pm) / s.dPlus;
            }
        }
        Complex minus = 0, plus = 0;
        if (s.dMinus > 0)
            minus = (Potential(table, te.plus, se.minus, t, s, img) -
                     Potential(table, te.minus, se.minus, t, s, img)) /
                    s.dMinus;
        if (s.dPlus > 0)
            plus = (Potential(table, te.plus, se.plus, t, s, img) -
                    Potential(table, te.minus, se.plus, t, s, img)) /
                   s.dPlus;
        return minus - plus;
    }

    // Rows and columns of junctions first .. last - 1 up to the diagonal,
    // column by column: the block's cells of a column lie side by side.
    void FillBlock(int first, int last, Table& table) const {
        try {
            BuildTable(first, last, table);
        } catch (const std::bad_alloc&) {
            throw base::Exception("Not enough memory for the matrix fill");
        }
        CMatrix& z = Engine().ZMatrix;
        const Complex cphi = kernel_.Coeffs().cphi;
        for (int c = 0; c < last; ++c) {
            if (c % 1024 == 0)
                SafePoint();
            for (int j = std::max(first, c); j < last; ++j) {
                z(j, c) =
                    kernel_.Current(all_[j], all_[c], imaged_[c]) + cphi * Scalar(table, j, c);
                // Reciprocity (of the cavity too, to its series' accuracy):
                // the transposed entry is the same up to the test weights, a
                // power of two, so the matrix is symmetric to the bit after
                // them (the solver relies on it).
                if (c != j)
                    z(c, j) = z(j, c) * (testWeight_[c] / testWeight_[j]);
            }
        }
    }

    static bool IsNear(Complex v) { return std::isnan(v.imag()); }
    static inline const Complex Near{0, std::numeric_limits<double>::quiet_NaN()};

    const FillKernel& kernel_;
    const std::vector<Element> all_;
    const bool images_, reciprocal_;
    std::vector<ChargeSite> sites_;
    std::vector<Ends> ends_; // charge points of each unknown
    std::vector<char> imaged_;
    std::vector<double> testWeight_;
};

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
        SafePoint();
        kernel.SelfRow(rows[i].wire, rows[i].m, true);
        kernel.CrossRow(rows[i].wire, rows[i].m, true);
    });
    ParallelFor(static_cast<int>(s.WireList.size()), threads,
                [&](int a) { AddLoads(*s.WireList[a]); });
    MirrorWireBlock(threads);
    if (!s.JunctionList.empty())
        JunctionFill(kernel).Run(threads);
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

} // namespace engine::detail

namespace engine {

void ReleaseFillWorkspace() {
    detail::Tables() = {};
}

} // namespace engine
