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
    // 1. Current points.
    std::vector<NodePair> measure;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        if (logIber[i] && bernoder[i][0] == bernoder[i][2])
            logIber[i] = false;
        if (logIber[i])
            measure.push_back({bernoder[i][0], bernoder[i][2]});
    }
    const auto C = Positions(Y.ctyp, 'C'), L = Positions(Y.ctyp, 'L');
    const auto D = Positions(Y.ctyp, 'D'), S = Positions(Y.ctyp, 'S');
    if (D.size() != Y.Ddata.size() || S.size() != Y.Sdata.size() ||
        Positions(Y.ctyp, 'V').size() != Y.vnods.size())
        Fail("The network tables are out of step (diodes, switches or voltage sources)");
    int nM = 0;
    for (const Kpair& k : Y.Kdata)
        nM = std::max({nM, k.num[0], k.num[1]});
    const Eigen::Index vrader = Eigen::Index(Y.vnods.size());
    const Eigen::Index LbIr = Eigen::Index(measure.size());
    m.nY = n + vrader + LbIr + Eigen::Index(C.size() + D.size() + S.size()) + nM +
           Eigen::Index(L.size() + Y.Ydata.size());
    if (lines)
        for (const kabeldata& k : *lines)
            m.nY += Eigen::Index(k.tradnr.size());
    for (const NodePair& p : Y.nods)
        for (Node v : p)
            if (v < 0 || v > n)
                Fail("Node " + std::to_string(v) + " lies outside the numbered network");

    Triplets R, LC;
    m.ICflag = m.ICval = m.ILflag = m.ILval = Eigen::VectorXd::Zero(m.nY);
    m.ncds[5] = n;
    Eigen::Index row = n;
    // 3. Voltage sources, then the measuring branches.
    for (const NodePair& p : Y.vnods)
        Stamp(R, row++, p, true, true);
    for (const NodePair& p : measure) {
        m.berIrader.push_back(row);
        Stamp(R, row++, {p[0], p[1]}, true, true);
    }
    m.ncds[0] = row;
    // 5. Capacitors.
    for (size_t r : C) {
        Stamp(R, row, Y.nods[r], true, false);
        R.emplace_back(row, row, -1.0);
        Stamp(LC, row, Y.nods[r], false, true, Y.val[r][0]);
        m.ICflag(row) = 1;
        m.ICval(row) = Y.val[r][0] * Y.val[r][1];
        ++row;
    }
    if (!C.empty()) {
        m.YC.resize(m.nY, m.nY);
        Triplets scaled;
        for (const auto& t : LC)
            scaled.emplace_back(t.row(), t.col(), t.value() / 100);
        m.YC.setFromTriplets(scaled.begin(), scaled.end());
    }
    m.ncds[1] = row;
    // 6. Diodes (blocking) and switches (as drawn).
    for (size_t k = 0; k < D.size(); ++k) {
        const NodePair& p = Y.nods[D[k]];
        Stamp(R, row, p, true, true);
        R.emplace_back(row, row, -Y.Ddata[k](0, 0));
        m.ID.push_back({row, Eigen::Index(p[0]), Eigen::Index(p[1])});
        ++row;
    }
    m.ncds[2] = row;
    for (size_t k = 0; k < S.size(); ++k) {
        const NodePair& p = Y.nods[S[k]];
        const bool closed = Y.Sdata[k][0] != 0;
        Stamp(R, row, p, true, false);
        // Both states' entries stay in the pattern so a switch never changes it.
        Stamp(R, row, p, false, true, closed ? 1.0 : 0.0);
        R.emplace_back(row, row, closed ? 0.0 : -1.0);
        SwitchRow s;
        s.row = row;
        for (int q = 0; q < 2; ++q)
            if (p[q] != 0) {
                s.nodes.push_back(p[q]);
                s.positions.push_back(q + 1);
            }
        m.IS.push_back(s);
        ++row;
    }
    m.ncds[3] = row;
    // 7. Coupled pairs.
    std::map<std::pair<Eigen::Index, Eigen::Index>, double> gmin;
    for (const Kpair& k : Y.Kdata) {
        const Eigen::Index r1 = row + k.num[0] - 1, r2 = row + k.num[1] - 1;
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
        for (int w = 0; w < 2; ++w) {
            const Eigen::Index r = w == 0 ? r1 : r2;
            Stamp(R, r, k.nodes[w], true, true);
            LC.emplace_back(r, r, -k.vals[w][0]);
            m.ILflag(r) = 1;
            m.ILval(r) = -k.vals[w][0] * k.vals[w][1];
        }
        LC.emplace_back(r1, r2, -k.M);
        LC.emplace_back(r2, r1, -k.M);
    }
    for (const auto& [rc, v] : gmin)
        R.emplace_back(rc.first, rc.second, v);
    row += nM;
    m.ncds[4] = row;
    // 8. Inductors.
    for (size_t r : L) {
        Stamp(R, row, Y.nods[r], true, true);
        LC.emplace_back(row, row, -Y.val[r][0]);
        m.ILflag(row) = 1;
        m.ILval(row) = Y.val[r][0] * Y.val[r][1];
        ++row;
    }
    // 9. Resistors: the nodal fill.
    for (NodePair& p : Y.nods) {
        if (p[0] == 0)
            p[0] = p[1];
        else if (p[1] == 0)
            p[1] = p[0];
    }
    for (size_t r = 0; r < Y.Rows(); ++r) {
        if (Y.ctyp[r] != 'R')
            continue;
        const Eigen::Index a = Y.nods[r][0] - 1, b = Y.nods[r][1] - 1;
        const double g = 1.0 / Y.val[r][0];
        if (a == b) {
            R.emplace_back(a, a, g);
        } else {
            R.emplace_back(a, a, g);
            R.emplace_back(b, b, g);
            R.emplace_back(a, b, -g);
            R.emplace_back(b, a, -g);
        }
    }
    // 10. Controlled sources.
    for (const Ysource& y : Y.Ydata) {
        if (y.Typ < 1 || y.Typ > 4) {
            ++row;
            continue;
        }
        const double A = y.A;
        Stamp(R, row, y.utnod, true, false);
        auto controlPart = [&]() {
            if (y.ctyp == 'R') {
                Stamp(R, row, y.styrnod, false, true, 1.0 / y.val);
            } else {
                R.emplace_back(row, stromrad(y, m.ncds, Y.ctyp, Y.Kdata) - 1, 1.0);
            }
        };
        switch (y.Typ) {
        case 1:
            Stamp(R, row, y.styrnod, false, true);
            Stamp(R, row, y.utnod, false, true, -1.0 / A);
            break;
        case 2:
            if (y.ctyp == 'R') {
                Stamp(R, row, y.utnod, false, true, -1.0 / A);
                controlPart();
            } else {
                Stamp(R, row, y.utnod, false, true, 1.0 / A);
                controlPart();
            }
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
        ++row;
    }
    if (lines)
        LineEndRows(*lines, n, m, R);
    if (row != m.nY - Eigen::Index(m.tradrader.size()))
        Fail("The network equations do not add up (" + std::to_string(row) + " of " +
             std::to_string(m.nY) + " rows)");
    m.YR.resize(m.nY, m.nY);
    m.YR.setFromTriplets(R.begin(), R.end());
    m.YLC.resize(m.nY, m.nY);
    m.YLC.setFromTriplets(LC.begin(), LC.end());
    return m;
}

} // namespace yrlapro
