#include "core/yrlapro/Matrices.h"

#include "core/kinds/ElementKinds.h"

#include <Eigen/LU>

#include <algorithm>
#include <map>

namespace yrlapro {

namespace {

constexpr double kGmin = 1e-9;

using Triplets = std::vector<Eigen::Triplet<double>>;

// Node coefficient 2p − 3 at the nonzero nodes of a pair.
void Stamp(Triplets& t, Eigen::Index row, const NodePair& nodes, bool intoColumn, bool intoRow,
           double scale = 1.0) {
    for (int p = 0; p < 2; ++p) {
        const Node v = nodes[p];
        if (v == 0)
            continue;
        const double coef = (2.0 * (p + 1) - 3.0) * scale;
        if (intoColumn)
            t.emplace_back(Eigen::Index(v - 1), row, coef);
        if (intoRow)
            t.emplace_back(row, Eigen::Index(v - 1), coef);
    }
}

std::vector<size_t> Positions(const std::vector<char>& ctyp, char c) {
    std::vector<size_t> pos;
    for (size_t r = 0; r < ctyp.size(); ++r)
        if (ctyp[r] == c)
            pos.push_back(r);
    return pos;
}

template <class T>
Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>
Fill(Eigen::Index n, const std::vector<Eigen::Index>& yind, const std::vector<T>& val) {
    using M = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;
    M Y = M::Zero(n, n);
    for (size_t k = 0; k < yind.size(); ++k) {
        const Eigen::Index p = yind[k] - 1;
        if (p < 0 || p >= n * n)
            Fail("fyllY: branch position " + std::to_string(yind[k]) + " outside the matrix");
        Y(p % n, p / n) += val[k];
    }
    M upper = Y.template triangularView<Eigen::StrictlyUpper>();
    M lower = Y.template triangularView<Eigen::StrictlyLower>();
    Y += upper.transpose() + lower.transpose();
    Eigen::Matrix<T, Eigen::Dynamic, 1> d = Y.rowwise().sum() + Y.diagonal();
    Y = -Y;
    Y.diagonal() += d;
    return Y;
}

// The conductor ends of the line cables, the last rows of the time-domain
// system: V(end) − V(zone) − (Zc·I of the cable end) = the line's history term.
void LineEndRows(std::vector<kabeldata>& lines, Eigen::Index n, NetworkMatrices& m, Triplets& R) {
    Eigen::Index ntr = 0;
    for (const kabeldata& k : lines)
        ntr += Eigen::Index(k.tradnr.size());
    const Eigen::Index base = m.nY - ntr;
    Eigen::Index pos = 0;
    for (kabeldata& k : lines) {
        k.tradpos.clear();
        for (Node v : k.tradnr) {
            if (v < 0 || v > n)
                Fail("Cable " + k.name + ": node " + std::to_string(v) +
                     " lies outside the numbered network");
            m.tradrader.push_back({Eigen::Index(v), base + pos + 1});
            k.tradpos.push_back(int(++pos));
        }
        for (Node v : k.tradnr)
            if (v != k.zon)
                m.trado0rader.push_back(Eigen::Index(v));
    }
    for (const auto& tr : m.tradrader)
        m.trado0rader.push_back(tr[1]);
    for (const auto& tr : m.tradrader)
        if (tr[0] != 0) {
            R.emplace_back(tr[1] - 1, tr[0] - 1, 1.0);
            R.emplace_back(tr[0] - 1, tr[1] - 1, 1.0);
        }
    for (const kabeldata& k : lines) {
        const Eigen::Index N2 = Eigen::Index(k.tradnr.size()), N = N2 / 2;
        if (k.Zc.rows() != N || k.Zc.cols() != N)
            Fail("Cable " + k.name + ": its characteristic impedance does not fit its conductors");
        const Eigen::Index first = base + k.tradpos[0] - 1;
        for (int end = 0; end < 2; ++end)
            for (Eigen::Index r = 0; r < N; ++r)
                for (Eigen::Index c = 0; c < N; ++c)
                    R.emplace_back(first + end * N + r, first + end * N + c, -k.Zc(r, c));
        // Added, not set: an end on the zone node then reads V(zone) − V(zone).
        if (k.zon != 0)
            for (Eigen::Index r = 0; r < N2; ++r) {
                R.emplace_back(first + r, Eigen::Index(k.zon - 1), -1.0);
                R.emplace_back(Eigen::Index(k.zon - 1), first + r, -1.0);
            }
    }
}

// What BuildMatrices fills, handed from block to block of branch rows.
struct Assembly {
    Assembly(Ystrct& Y, NetworkMatrices& m, std::vector<NodePair> measure)
        : Y(Y), m(m), measure(std::move(measure)) {}
    Ystrct& Y;
    NetworkMatrices& m;
    std::vector<NodePair> measure; // the measuring branches' nodes
    Triplets R, LC;
    Triplets C;           // the capacitors' entries of LC / 100
    Eigen::Index row = 0; // the next branch row
};

// The current points whose nodes differ: each gets a measuring branch.
std::vector<NodePair> MeasuringBranches(const std::vector<PointRow>& bernoder,
                                        std::vector<bool>& logIber) {
    std::vector<NodePair> measure;
    // Two zero-voltage branches between the same nodes leave the share of
    // each undetermined: the system would be singular at every frequency.
    std::map<std::pair<Node, Node>, size_t> pointOf;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        if (logIber[i] && bernoder[i][0] == bernoder[i][2])
            logIber[i] = false;
        if (!logIber[i])
            continue;
        const Node a = bernoder[i][0], b = bernoder[i][2];
        const auto [at, fresh] = pointOf.emplace(std::minmax(a, b), i);
        if (!fresh)
            Fail("Computation points " + std::to_string(at->second + 1) + " and " +
                 std::to_string(i + 1) +
                 " measure their currents on terminals joined to each other and led to the "
                 "same cable end, so the current divides between them in no definite way. "
                 "Compute the current at one of them only.");
        measure.push_back({a, b});
    }
    return measure;
}

void CheckTables(const Ystrct& Y, Eigen::Index n) {
    if (Positions(Y.ctyp, 'D').size() != Y.Ddata.size() ||
        Positions(Y.ctyp, 'S').size() != Y.Sdata.size() ||
        Positions(Y.ctyp, 'V').size() != Y.vnods.size())
        Fail("The network tables are out of step (diodes, switches or voltage sources)");
    for (const NodePair& p : Y.nods)
        for (Node v : p)
            if (v < 0 || v > n)
                Fail("Node " + std::to_string(v) + " lies outside the numbered network");
}

Eigen::Index LineEndCount(const std::vector<kabeldata>* lines) {
    Eigen::Index ends = 0;
    if (lines)
        for (const kabeldata& k : *lines)
            ends += Eigen::Index(k.tradnr.size());
    return ends;
}

bool InBlock(const Ystrct& Y, size_t r, kinds::BranchBlock block) {
    const kinds::ElementKind* kind = kinds::FindElement(Y.ctyp[r]);
    return kind && kind->branch == block;
}

// The rows of the network whose kind has its branch rows in `block`.
Eigen::Index ElementCount(const Assembly& a, kinds::BranchBlock block) {
    Eigen::Index count = 0;
    for (size_t r = 0; r < a.Y.Rows(); ++r)
        count += InBlock(a.Y, r, block);
    return count;
}

// One element's branch row at a.row: `r` is its row in the network's tables,
// `k` its rank among the rows of its kind.
using ElementStamp = void (*)(Assembly& a, size_t r, size_t k);

template <ElementStamp stamp> void EachElement(Assembly& a, kinds::BranchBlock block) {
    size_t k = 0;
    for (size_t r = 0; r < a.Y.Rows(); ++r)
        if (InBlock(a.Y, r, block)) {
            stamp(a, r, k++);
            ++a.row;
        }
}

void StampVoltageSource(Assembly& a, size_t, size_t k) {
    Stamp(a.R, a.row, a.Y.vnods[k], true, true);
}

void StampCapacitor(Assembly& a, size_t r, size_t) {
    const ValPair& v = a.Y.val[r];
    Stamp(a.R, a.row, a.Y.nods[r], true, false);
    a.R.emplace_back(a.row, a.row, -1.0);
    const size_t first = a.LC.size();
    Stamp(a.LC, a.row, a.Y.nods[r], false, true, v[0]);
    for (size_t t = first; t < a.LC.size(); ++t)
        a.C.emplace_back(a.LC[t].row(), a.LC[t].col(), a.LC[t].value() / 100);
    a.m.ICflag(a.row) = 1;
    a.m.ICval(a.row) = v[0] * v[1];
}

// A diode starts blocking.
void StampDiode(Assembly& a, size_t r, size_t k) {
    const NodePair& p = a.Y.nods[r];
    Stamp(a.R, a.row, p, true, true);
    a.R.emplace_back(a.row, a.row, -a.Y.Ddata[k](0, 0));
    a.m.ID.push_back({a.row, Eigen::Index(p[0]), Eigen::Index(p[1])});
}

// A switch starts as drawn, open or closed.
void StampSwitch(Assembly& a, size_t r, size_t k) {
    const NodePair& p = a.Y.nods[r];
    const bool closed = a.Y.Sdata[k][0] != 0;
    Stamp(a.R, a.row, p, true, false);
    // Both states' entries stay in the pattern so a switch never changes it.
    Stamp(a.R, a.row, p, false, true, closed ? 1.0 : 0.0);
    a.R.emplace_back(a.row, a.row, closed ? 0.0 : -1.0);
    SwitchRow s;
    s.row = a.row;
    for (int q = 0; q < 2; ++q)
        if (p[q] != 0) {
            s.nodes.push_back(p[q]);
            s.positions.push_back(q + 1);
        }
    a.m.IS.push_back(s);
}

void StampInductor(Assembly& a, size_t r, size_t) {
    const ValPair& v = a.Y.val[r];
    Stamp(a.R, a.row, a.Y.nods[r], true, true);
    a.LC.emplace_back(a.row, a.row, -v[0]);
    a.m.ILflag(a.row) = 1;
    a.m.ILval(a.row) = v[0] * v[1];
}

Eigen::Index MeasuringCount(const Assembly& a, kinds::BranchBlock) {
    return Eigen::Index(a.measure.size());
}

void MeasuringRows(Assembly& a, kinds::BranchBlock) {
    for (const NodePair& p : a.measure) {
        a.m.berIrader.push_back(a.row);
        Stamp(a.R, a.row++, p, true, true);
    }
}

// Two rows per coupled pair, numbered by their windings.
Eigen::Index PairCount(const Assembly& a, kinds::BranchBlock) {
    int nM = 0;
    for (const Kpair& k : a.Y.Kdata)
        nM = std::max({nM, k.num[0], k.num[1]});
    return nM;
}

// A pair with no path of its own to the rest gets a tiny conductance.
void TieCoupledPair(const Kpair& k, std::map<std::pair<Eigen::Index, Eigen::Index>, double>& gmin) {
    auto grounded = [&](int w) { return k.nodes[w][0] == 0 || k.nodes[w][1] == 0; };
    const bool g1 = grounded(0), g2 = grounded(1);
    if (!g1 && !g2) {
        const Eigen::Index a = k.nodes[0][0] - 1, b = k.nodes[1][0] - 1;
        gmin[{a, a}] = kGmin;
        gmin[{b, b}] = kGmin;
        gmin[{a, b}] = -kGmin;
        gmin[{b, a}] = -kGmin;
    } else if (g1 != g2) {
        const int gw = g1 ? 0 : 1;
        const int pos = k.nodes[gw][0] == 0 ? 0 : 1;
        const Node other = k.nodes[1 - gw][pos];
        if (other != 0)
            gmin[{other - 1, other - 1}] = kGmin;
    }
}

void CoupledPairRows(Assembly& a, kinds::BranchBlock block) {
    std::map<std::pair<Eigen::Index, Eigen::Index>, double> gmin;
    for (const Kpair& k : a.Y.Kdata) {
        const Eigen::Index r1 = a.row + k.num[0] - 1, r2 = a.row + k.num[1] - 1;
        TieCoupledPair(k, gmin);
        for (int w = 0; w < 2; ++w) {
            const Eigen::Index r = w == 0 ? r1 : r2;
            Stamp(a.R, r, k.nodes[w], true, true);
            a.LC.emplace_back(r, r, -k.vals[w][0]);
            a.m.ILflag(r) = 1;
            a.m.ILval(r) = -k.vals[w][0] * k.vals[w][1];
        }
        a.LC.emplace_back(r1, r2, -k.M);
        a.LC.emplace_back(r2, r1, -k.M);
    }
    for (const auto& [rc, v] : gmin)
        a.R.emplace_back(rc.first, rc.second, v);
    a.row += PairCount(a, block);
}

Eigen::Index NoRows(const Assembly&, kinds::BranchBlock) {
    return 0;
}

// Resistors have no rows of their own: the nodal fill. A row's node 0 takes
// its other node.
void ResistorFill(Assembly& a, kinds::BranchBlock) {
    Ystrct& Y = a.Y;
    for (NodePair& p : Y.nods) {
        if (p[0] == 0)
            p[0] = p[1];
        else if (p[1] == 0)
            p[1] = p[0];
    }
    for (size_t r = 0; r < Y.Rows(); ++r) {
        if (Y.ctyp[r] != 'R')
            continue;
        const Eigen::Index i = Y.nods[r][0] - 1, j = Y.nods[r][1] - 1;
        const double g = 1.0 / Y.val[r][0];
        a.R.emplace_back(i, i, g);
        if (i != j) {
            a.R.emplace_back(j, j, g);
            a.R.emplace_back(i, j, -g);
            a.R.emplace_back(j, i, -g);
        }
    }
}

// Output current into its nodes; the row relates it to the control: a
// voltage between nodes or the current of a component (its branch row, or a
// resistor's voltage over its value).
void StampControlledSource(Assembly& a, const Ysource& y) {
    Triplets& R = a.R;
    const Eigen::Index row = a.row;
    const double A = y.A;
    Stamp(R, row, y.utnod, true, false);
    auto controlPart = [&]() {
        if (y.ctyp == 'R') {
            Stamp(R, row, y.styrnod, false, true, 1.0 / y.val);
        } else {
            R.emplace_back(row, stromrad(y, a.m.ncds, a.Y.ctyp, a.Y.Kdata) - 1, 1.0);
        }
    };
    switch (y.Typ) {
    case 1:
        Stamp(R, row, y.styrnod, false, true);
        Stamp(R, row, y.utnod, false, true, -1.0 / A);
        break;
    case 2:
        Stamp(R, row, y.utnod, false, true, y.ctyp == 'R' ? -1.0 / A : 1.0 / A);
        controlPart();
        break;
    case 3:
        Stamp(R, row, y.styrnod, false, true);
        R.emplace_back(row, row, 1.0 / A);
        break;
    case 4:
        R.emplace_back(row, row, 1.0 / A);
        controlPart();
        break;
    }
}

Eigen::Index SourceCount(const Assembly& a, kinds::BranchBlock) {
    return Eigen::Index(a.Y.Ydata.size());
}

// One row per controlled source; a kind outside 1-4 keeps an empty row.
void ControlledSourceRows(Assembly& a, kinds::BranchBlock) {
    for (const Ysource& y : a.Y.Ydata) {
        if (y.Typ >= 1 && y.Typ <= 4)
            StampControlledSource(a, y);
        ++a.row;
    }
}

using B = kinds::BranchBlock;

// The blocks of rows after the nodes', in row order; ncds holds where each
// kind's block starts. A kind with branch rows gets its row here.
struct BranchRows {
    kinds::BranchBlock block; // None: rows of no element kind
    Eigen::Index (*count)(const Assembly&, kinds::BranchBlock);
    void (*stamp)(Assembly&, kinds::BranchBlock);
};

// clang-format off
constexpr BranchRows kBranchRows[] = {
//   block             rows            stamp
    {B::VoltageSource, ElementCount,   EachElement<StampVoltageSource>},
    {B::None,          MeasuringCount, MeasuringRows},
    {B::Capacitor,     ElementCount,   EachElement<StampCapacitor>},
    {B::Diode,         ElementCount,   EachElement<StampDiode>},
    {B::Switch,        ElementCount,   EachElement<StampSwitch>},
    {B::CoupledPair,   PairCount,      CoupledPairRows},
    {B::Inductor,      ElementCount,   EachElement<StampInductor>},
    {B::None,          NoRows,         ResistorFill},
    {B::None,          SourceCount,    ControlledSourceRows},
};
// clang-format on

} // namespace

Eigen::MatrixXd fyllY(Eigen::Index n, const std::vector<Eigen::Index>& yind,
                      const std::vector<double>& val) {
    return Fill<double>(n, yind, val);
}

Eigen::MatrixXcd fyllY(Eigen::Index n, const std::vector<Eigen::Index>& yind,
                       const std::vector<std::complex<double>>& val) {
    return Fill<std::complex<double>>(n, yind, val);
}

Eigen::Index stromrad(const Ysource& y, const std::array<Eigen::Index, 6>& ncds,
                      const std::vector<char>& ctyp, const std::vector<Kpair>& Kdata) {
    auto rankOf = [&](char c) -> Eigen::Index {
        if (y.nodsrad < 1 || y.nodsrad > int(ctyp.size()) || ctyp[y.nodsrad - 1] != c)
            Fail("Controlled source " + y.utnamn + ": its control component " + y.styrnamn +
                 " is no longer in the network");
        Eigen::Index k = 0;
        for (int r = 0; r < y.nodsrad; ++r)
            if (ctyp[r] == c)
                ++k;
        return k;
    };
    const kinds::ElementKind* kind = kinds::FindElement(y.ctyp);
    const kinds::BranchBlock block = kind ? kind->branch : kinds::BranchBlock::None;
    if (block == kinds::BranchBlock::CoupledPair) {
        // A winding by its name: two rows per coupled pair.
        for (size_t p = 0; p < Kdata.size(); ++p)
            for (int w = 0; w < 2; ++w)
                if (Kdata[p].names[w] == y.styrnamn)
                    return ncds[3] + (w + 1) + 2 * Eigen::Index(p);
    } else if (block != kinds::BranchBlock::None) {
        // A voltage source counts at the control row itself, not by a guess from nodes.
        return ncds[size_t(block)] + rankOf(y.ctyp);
    }
    Fail("Controlled source " + y.utnamn + ": the current of " + y.styrnamn +
         " cannot control a source");
}

double cofinv(const Eigen::MatrixXd& y, Eigen::Index i, Eigen::Index k) {
    const Eigen::Index n = y.rows();
    Eigen::MatrixXd m(n - 1, n - 1);
    for (Eigen::Index r = 0, rr = 0; r < n; ++r) {
        if (r == k - 1)
            continue;
        for (Eigen::Index c = 0, cc = 0; c < n; ++c) {
            if (c == i - 1)
                continue;
            m(rr, cc++) = y(r, c);
        }
        ++rr;
    }
    const double sign = ((i + k) % 2 == 0) ? 1.0 : -1.0;
    return m.determinant() * sign / y.determinant();
}

NetworkMatrices BuildMatrices(Ystrct& Y, Eigen::Index n, const std::vector<PointRow>& bernoder,
                              std::vector<bool>& logIber, std::vector<kabeldata>* lines) {
    NetworkMatrices m;
    m.n = n;
    CheckTables(Y, n);
    Assembly a(Y, m, MeasuringBranches(bernoder, logIber));
    m.nY = n + LineEndCount(lines);
    for (const BranchRows& b : kBranchRows)
        m.nY += b.count(a, b.block);
    m.ICflag = m.ICval = m.ILflag = m.ILval = Eigen::VectorXd::Zero(m.nY);
    a.row = n;
    for (const BranchRows& b : kBranchRows) {
        if (b.block != kinds::BranchBlock::None)
            m.ncds[size_t(b.block)] = a.row;
        b.stamp(a, b.block);
    }
    if (lines)
        LineEndRows(*lines, n, m, a.R);
    if (a.row != m.nY - Eigen::Index(m.tradrader.size()))
        Fail("The network equations do not add up (" + std::to_string(a.row) + " of " +
             std::to_string(m.nY) + " rows)");
    if (ElementCount(a, kinds::BranchBlock::Capacitor) > 0) {
        m.YC.resize(m.nY, m.nY);
        m.YC.setFromTriplets(a.C.begin(), a.C.end());
    }
    m.YR.resize(m.nY, m.nY);
    m.YR.setFromTriplets(a.R.begin(), a.R.end());
    m.YLC.resize(m.nY, m.nY);
    m.YLC.setFromTriplets(a.LC.begin(), a.LC.end());
    return m;
}

} // namespace yrlapro
