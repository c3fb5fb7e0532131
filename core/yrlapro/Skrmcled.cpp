// Per-unit-length matrices of a cable cross-section: the outer block over the
// reference (strips, outermost shields, unshielded conductors) and one block
// per shield interior referred to its wall, joined into the complete system.
#include "cable/kabelgeo2ber/CoreKernels.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace yrlapro {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

constexpr double kC2 = 8.987551787368176e16;

// Round objects handed to a kernel: rows (x, y, radius), insulation, εr.
struct Wires {
    MatrixXd yzr = MatrixXd(0, 3);
    VectorXd td = VectorXd(0), epsr = VectorXd(0);
    void Add(double x, double y, double r, double t, double e) {
        const Index n = yzr.rows();
        yzr.conservativeResize(n + 1, 3);
        yzr.row(n) << x, y, r;
        td.conservativeResize(n + 1);
        td(n) = t;
        epsr.conservativeResize(n + 1);
        epsr(n) = e;
    }
};

// How the shields nest: the chain table read into the processing order, the
// shields and conductors directly inside each shield, and the outermost ones.
struct Nesting {
    std::vector<int> nyvek;
    std::vector<std::vector<int>> innerShields, innerWires;
    std::vector<int> outermost, unshielded;
};

Nesting Nest(const tK& t) {
    const int nS = int(t.skrm.rows()), nC = int(t.cled.rows());
    auto X = [&](int s) { return t.skrm(s, 0).real(); };
    auto Y = [&](int s) { return t.skrm(s, 1).real(); };
    auto A = [&](int s) { return t.skrm(s, 2).real(); };
    auto inside = [&](int j, int i) { // j lies inside i
        return std::hypot(X(j) - X(i), Y(j) - Y(i)) < A(i) && A(j) < A(i);
    };
    std::vector<int> depth(size_t(nS), 0);
    for (int j = 0; j < nS; ++j)
        for (int i = 0; i < nS; ++i)
            depth[size_t(j)] += inside(j, i) ? 1 : 0;
    const int D = nS ? *std::max_element(depth.begin(), depth.end()) : 0;
    // Chain table: columns 0..D, −1 for empty.
    std::vector<std::vector<int>> chain;
    if (D == 0) {
        for (int s = 0; s < nS; ++s)
            chain.push_back({s});
    } else {
        std::vector<int> byDepth(static_cast<size_t>(nS), 0);
        for (int s = 0; s < nS; ++s)
            byDepth[size_t(s)] = s;
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [&](int a, int b) { return depth[size_t(a)] < depth[size_t(b)]; });
        std::reverse(byDepth.begin(), byDepth.end());
        for (int s : byDepth)
            if (depth[size_t(s)] == D) {
                std::vector<int> row(size_t(D + 1), -1);
                row[size_t(D)] = s;
                chain.push_back(row);
            }
        for (int level = D - 1; level >= 0; --level) {
            const size_t before = chain.size();
            for (int f = 0; f < nS; ++f) {
                if (depth[size_t(f)] != level)
                    continue;
                bool placed = false;
                for (size_t r = 0; r < before; ++r) {
                    const int q = chain[r][size_t(level + 1)];
                    if (q >= 0 && inside(q, f)) {
                        chain[r][size_t(level)] = f;
                        placed = true;
                    }
                }
                if (!placed) {
                    std::vector<int> row(size_t(D + 1), -1);
                    row[size_t(level)] = f;
                    chain.push_back(row);
                }
            }
        }
    }
    Nesting n;
    n.innerShields.assign(size_t(nS), {});
    n.innerWires.assign(size_t(nS), {});
    for (const auto& row : chain)
        for (size_t j = 1; j < row.size(); ++j)
            if (row[j] >= 0) {
                if (row[j - 1] < 0)
                    Fail("Cable geometry: shields overlap without lying one inside the other");
                auto& list = n.innerShields[size_t(row[j - 1])];
                if (std::find(list.begin(), list.end(), row[j]) == list.end())
                    list.push_back(row[j]);
            }
    for (auto& list : n.innerShields)
        std::sort(list.begin(), list.end());
    for (size_t r = 0; r < chain.size(); ++r)
        for (size_t j = 0; j < chain[r].size(); ++j) {
            const int s = chain[r][j];
            if (s >= 0 && !(r > 0 && chain[r - 1][j] == s))
                n.nyvek.push_back(s);
        }
    // Conductors: the deepest shields claim them first.
    std::vector<int> visit;
    for (size_t j = chain.empty() ? 0 : chain[0].size(); j-- > 0;)
        for (const auto& row : chain)
            if (row[j] >= 0 && std::find(visit.begin(), visit.end(), row[j]) == visit.end())
                visit.push_back(row[j]);
    std::vector<bool> placed(size_t(nC), false);
    for (int s : visit)
        for (int c = 0; c < nC; ++c)
            if (!placed[size_t(c)] && std::hypot(t.cled(c, 0) - X(s), t.cled(c, 1) - Y(s)) < A(s)) {
                placed[size_t(c)] = true;
                n.innerWires[size_t(s)].push_back(c);
            }
    for (int c = 0; c < nC; ++c)
        if (!placed[size_t(c)])
            n.unshielded.push_back(c);
    std::set<int> top;
    for (const auto& row : chain) {
        if (row[0] < 0)
            Fail("Cable geometry: shields overlap without lying one inside the other");
        top.insert(row[0]);
    }
    n.outermost.assign(top.begin(), top.end());
    return n;
}

bool Braided(const tK& t, int s) {
    return t.skrm(s, 10).real() > 0;
}

// A shield seen from outside: a wire of its inner radius plus its wall
// (plus twice the braid wire diameter for a braid), here as inside a parent.
double ShieldWireRadius(const tK& t, int s) {
    const double a = t.skrm(s, 2).real(), c9 = t.skrm(s, 8).real();
    return Braided(t, s) ? a + 2 * c9 : a + c9;
}

void AddShieldWire(Wires& w, const tK& t, int s, double x0, double y0) {
    w.Add(t.skrm(s, 0).real() - x0, t.skrm(s, 1).real() - y0, ShieldWireRadius(t, s),
          t.skrm(s, 3).real(), t.skrm(s, 5).real());
}

void AddRoundWire(Wires& w, const tK& t, int c, double x0, double y0) {
    w.Add(t.cled(c, 0) - x0, t.cled(c, 1) - y0, t.cled(c, 2), t.cled(c, 3), t.cled(c, 4));
}

// Inverse of the rows and columns with a non-zero diagonal, over c²; the
// others stay zero (buried bare wires).
MatrixXd InductanceFromVacuum(const MatrixXd& C0) {
    std::vector<Index> live;
    for (Index i = 0; i < C0.rows(); ++i)
        if (C0(i, i) != 0)
            live.push_back(i);
    MatrixXd L = MatrixXd::Zero(C0.rows(), C0.cols());
    if (!live.empty())
        L(live, live) = matrix::inverse(MatrixXd(C0(live, live))) * kInvC2;
    return L;
}

// Merges each strip group (positions into the strips, 1-based) into one
// conductor, last group first so that the earlier positions stay valid.
// `shift`: positions removed in front (the reference strip of a cable
// without plane); a group holding the reference merges into it.
void MergeGroups(const tK& t, MatrixXd& Ct, MatrixXd& C0, int shift) {
    for (size_t g = t.cnr.size(); g-- > 0;) {
        std::vector<int> cnr;
        for (int p : t.cnr[g])
            cnr.push_back(std::max(p - shift, 0));
        std::sort(cnr.begin(), cnr.end());
        cnr.erase(std::unique(cnr.begin(), cnr.end()), cnr.end());
        Ct = kabel::core::Creduce(cnr, Ct);
        C0 = kabel::core::Creduce(cnr, C0);
    }
}

LineParams Record(const Eigen::MatrixXcd& Ct, const MatrixXd& C0) {
    LineParams p;
    p.Ct = Ct;
    p.Lt = InductanceFromVacuum(C0).cast<cd>();
    return p;
}

Index StripCount(const tK& t) {
    return (t.N.size() == 1 && t.N(0) == 0) ? 0 : t.N.size();
}

} // namespace

MatrixXd avstandsmatris(const MatrixXd& xy) {
    const Index n = xy.rows();
    MatrixXd A(n, n);
    for (Index p = 0; p < n; ++p)
        for (Index q = 0; q < n; ++q)
            A(p, q) =
                p == q ? xy(p, 2) + xy(p, 3) : std::hypot(xy(p, 0) - xy(q, 0), xy(p, 1) - xy(q, 1));
    return A;
}

namespace {

using TableRow = Eigen::Matrix<double, 1, 5>;

// The steps of `skrmcled` for a cable with shields or round conductors.
class ShieldedSystem {
public:
    explicit ShieldedSystem(const tK& t)
        : t(t), nS(int(t.skrm.rows())), K(StripCount(t)), nSC(t.psig.rows()), plane(t.refL == -1),
          shift(plane ? 0 : 1), Nseg(K ? VectorXd(t.N.transpose()) : VectorXd(0)),
          xs(K ? t.x : MatrixXd(0, 2)), ys(K ? t.y : MatrixXd(0, 2)), nest(Nest(t)),
          shieldConductor(size_t(nS), 0) {}

    SkrmcledResult Compute() {
        OuterConductors();
        InteriorBlocks();
        OuterBlock();
        ConductorTable();
        ShieldTable();
        CompleteSystem();
        return std::move(r);
    }

private:
    // Conductor table rows: σ, μr, radius, y, x.
    TableRow ShieldRow(int s) const {
        TableRow row;
        row << t.skrm(s, 7).real(), t.skrm(s, 6).real(), t.skrm(s, 2).real(), t.skrm(s, 1).real(),
            t.skrm(s, 0).real();
        return row;
    }
    TableRow WireRow(int c) const {
        TableRow row;
        row << t.cled(c, 6), t.cled(c, 5), t.cled(c, 2), t.cled(c, 1), t.cled(c, 0);
        return row;
    }

    // The strips, then the outermost shields and the unshielded conductors.
    void OuterConductors() {
        for (Index i = 0; i < nSC; ++i)
            table.push_back(t.psig.row(i).head(5));
        for (int s : nest.outermost) {
            AddShieldWire(outer, t, s, 0, 0);
            table.push_back(ShieldRow(s));
            shieldConductor[size_t(s)] = int(table.size());
        }
        for (int c : nest.unshielded) {
            AddRoundWire(outer, t, c, 0, 0);
            table.push_back(WireRow(c));
        }
        nOuterAll = nSC + outer.yzr.rows();
    }

    // Interior blocks in processing order.
    void InteriorBlocks() {
        for (int s : nest.nyvek) {
            Wires w;
            const double x0 = t.skrm(s, 0).real(), y0 = t.skrm(s, 1).real();
            const size_t first = table.size();
            for (int q : nest.innerShields[size_t(s)]) {
                AddShieldWire(w, t, q, x0, y0);
                table.push_back(ShieldRow(q));
                shieldConductor[size_t(q)] = int(table.size());
            }
            for (int c : nest.innerWires[size_t(s)]) {
                AddRoundWire(w, t, c, x0, y0);
                table.push_back(WireRow(c));
            }
            if (table.size() == first)
                continue; // an empty shield encloses no conductor
            const cd fill = t.skrm(s, 4);
            const double R = t.skrm(s, 2).real();
            Block b;
            if (fill.imag() == 0) {
                const kabel::Capacitances c =
                    kabel::core::ljCtubmom(R, 300, w.yzr, w.td, w.epsr, 8, fill.real());
                b = {s, c.ct.cast<cd>(), c.c0t, c.idiel != 0};
            } else {
                const kabel::LossyCapacitances c =
                    kabel::core::ljCtubmom(R, 300, w.yzr, w.td, w.epsr, 8, fill);
                b = {s, c.ct, c.c0t, c.idiel != 0};
                // A lossy filling of bare conductors scales the vacuum matrix exactly.
                if ((w.td.array() == 0).all())
                    b.ct = fill * c.c0t.cast<cd>();
            }
            blocks.push_back(std::move(b));
        }
    }

    // Outer block.
    void OuterBlock() {
        nOuter = nOuterAll - shift;
        std::vector<bool> buried;
        for (Index i = 0; i < outer.yzr.rows(); ++i)
            buried.push_back(plane && outer.yzr(i, 1) < 0);
        const bool anyBuried = std::find(buried.begin(), buried.end(), true) != buried.end();
        if (nOuter > 0 && !anyBuried) {
            const kabel::Capacitances c = kabel::core::CEcirkmom(
                plane ? -1 : 1, outer.yzr, outer.td, outer.epsr, 6, xs, ys, Nseg);
            Ct0 = c.ct;
            C00 = c.c0t;
            outerDiel = c.idiel != 0;
            MergeGroups(t, Ct0, C00, shift);
            VectorXd h(nOuterAll);
            h << t.psig.col(3), outer.yzr.col(1);
            if (!plane)
                h = VectorXd((h.tail(nOuterAll - 1).array() - h(0)).abs());
            A = h.asDiagonal();
        } else if (nOuter > 0) {
            if (K > 0 || std::find(buried.begin(), buried.end(), false) != buried.end())
                Fail("Cable geometry: buried wires cannot be combined with strips or with wires "
                     "above the ground");
            BuriedWires();
        }
    }

    // Each insulated buried wire is a coaxial line to the surrounding earth.
    void BuriedWires() {
        Ct0 = C00 = MatrixXd::Zero(nOuter, nOuter);
        for (Index i = 0; i < nOuter; ++i) {
            const double rw = outer.yzr(i, 2), tw = outer.td(i);
            if (tw > 0) {
                const double L = 2e-7 * std::log(1 + tw / rw);
                Ct0(i, i) = outer.epsr(i) / (kC2 * L);
                C00(i, i) = 1 / (kC2 * L);
                outerDiel = outerDiel || outer.epsr(i) != 1;
            }
        }
        MatrixXd xy(nOuter, 4);
        xy << outer.yzr, outer.td;
        A = avstandsmatris(xy);
    }

    // Without a plane the reference conductor has no row.
    void ConductorTable() {
        if (shift) {
            table.erase(table.begin());
            for (int& s : shieldConductor)
                s = std::max(s - 1, 0);
        }
        r.p = 0;
        r.sigwR.resize(Index(table.size()), 5);
        for (size_t i = 0; i < table.size(); ++i)
            r.sigwR.row(Index(i)) = table[i];
        r.CtLt = Record(Ct0.cast<cd>(), C00);
        r.A = A;
    }

    // Shield table: conductor number, filling, then the loss data when lossy or braided.
    void ShieldTable() {
        r.skrmdata = Eigen::MatrixXcd::Zero(nS, 8);
        for (int s = 0; s < nS; ++s) {
            r.skrmdata(s, 0) = double(shieldConductor[size_t(s)]);
            r.skrmdata(s, 1) = t.skrm(s, 4);
            if (t.skrm(s, 7).real() < 1e8 || Braided(t, s))
                r.skrmdata.row(s).tail(6) = t.skrm.row(s).tail(6);
        }
    }

    // Complete system: the blocks joined, each coupled to its shield.
    void CompleteSystem() {
        Eigen::MatrixXcd Ct = Ct0.cast<cd>();
        MatrixXd C0 = C00;
        std::vector<double> ends;
        std::vector<Eigen::RowVector2d> idiel;
        if (nOuter > 0) {
            ends.push_back(double(nOuter));
            idiel.push_back(Eigen::RowVector2d(outerDiel ? 1 : 0, 1));
        }
        std::vector<int> owner;
        for (const Block& b : blocks) {
            const Index m = Ct.rows();
            const int s = JoinBlock(b, Ct, C0);
            if (!ends.empty())
                owner.push_back(s);
            ends.push_back(double(m + b.ct.rows()));
            idiel.push_back(Eigen::RowVector2d(b.diel ? 1 : 0, 1));
        }
        r.strcYc = Record(Ct, C0);
        r.blkend = Eigen::Map<const VectorXd>(ends.data(), Index(ends.size()));
        r.idiel.resize(Index(idiel.size()), 2);
        for (size_t i = 0; i < idiel.size(); ++i)
            r.idiel.row(Index(i)) = idiel[i];
        if (nOuter == 0 && !blocks.empty()) {
            // The single outer conductor is the reference: the first interior
            // takes the outer block's place.
            const Index n1 = blocks[0].ct.rows();
            r.CtLt = Record(Ct.topLeftCorner(n1, n1), C0.topLeftCorner(n1, n1));
        }
        if (r.strcYc.Ct.rows() == 0)
            Fail("Cable geometry: a single conductor needs a reference plane or a second "
                 "conductor");
        r.blockShield = owner;
    }

    struct Block {
        int shield;
        Eigen::MatrixXcd ct;
        MatrixXd c0;
        bool diel;
    };

    // Appends block b to the system and couples it to its shield; the
    // shield's conductor number (0 when none).
    int JoinBlock(const Block& b, Eigen::MatrixXcd& Ct, MatrixXd& C0) const {
        const Index m = Ct.rows(), nb = b.ct.rows();
        Eigen::MatrixXcd grown = Eigen::MatrixXcd::Zero(m + nb, m + nb);
        grown.topLeftCorner(m, m) = Ct;
        grown.bottomRightCorner(nb, nb) = b.ct;
        Ct = grown;
        C0 = matrix::blkdiag(C0, b.c0);
        const int s = shieldConductor[size_t(b.shield)];
        if (s > 0) {
            const Eigen::VectorXcd g = b.ct.rowwise().sum();
            const VectorXd g0 = b.c0.rowwise().sum();
            Ct.block(m, s - 1, nb, 1) = -g;
            Ct.block(s - 1, m, 1, nb) = -g.transpose();
            Ct(s - 1, s - 1) += g.sum();
            C0.block(m, s - 1, nb, 1) = -g0;
            C0.block(s - 1, m, 1, nb) = -g0.transpose();
            C0(s - 1, s - 1) += g0.sum();
        }
        return s;
    }

    const tK& t;
    const int nS;
    const Index K, nSC;
    const bool plane;
    const int shift; // without a plane the first conductor is the reference
    const VectorXd Nseg;
    const MatrixXd xs, ys;
    const Nesting nest;

    SkrmcledResult r;
    std::vector<TableRow> table;
    std::vector<int> shieldConductor; // row in the table, 1-based
    Wires outer;
    Index nOuterAll = 0, nOuter = 0;
    std::vector<Block> blocks;
    MatrixXd Ct0, C00, A;
    bool outerDiel = false;
};

// A cable of strips alone.
SkrmcledResult StripsOnly(const tK& t) {
    SkrmcledResult r;
    const Index K = StripCount(t);
    const Index nSC = t.psig.rows();
    const bool plane = t.refL == -1;
    const int shift = plane ? 0 : 1;
    if (K == 0)
        Fail("Cable geometry: the cross-section holds no conductor");
    const kabel::Capacitances c =
        kabel::core::CEcirkmom(plane ? -1 : 1, MatrixXd(0, 3), VectorXd(0), VectorXd(0), 6, t.x,
                               t.y, VectorXd(t.N.transpose()));
    MatrixXd Ct = c.ct, C0 = c.c0t;
    MergeGroups(t, Ct, C0, shift);
    r.CtLt = Record(Ct.cast<cd>(), C0);
    r.sigwR = t.psig.bottomRows(nSC - shift);
    r.p = 1;
    r.idiel = Eigen::RowVector2d(c.idiel != 0 ? 1 : 0, 1);
    r.blkend = VectorXd::Constant(1, double(Ct.rows()));
    VectorXd h = t.psig.col(3);
    if (!plane)
        h = VectorXd((h.tail(nSC - 1).array() - h(0)).abs());
    r.A = h.asDiagonal();
    return r;
}

} // namespace

SkrmcledResult skrmcled(const tK& t) {
    if (t.cled.rows() == 0 && t.skrm.rows() == 0)
        return StripsOnly(t);
    return ShieldedSystem(t).Compute();
}

} // namespace yrlapro
