// Time-domain stepping: backward Euler with a fixed step, diodes settled by
// re-solving, switches acting after the step that triggers them.
#include "core/yrlapro/Analyses.h"
#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/ReducedSolver.h"
#include "core/yrlapro/Solver.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <cmath>

namespace yrlapro {

PointMasks PointMasks::From(const std::vector<PointRow>& bernoder) {
    PointMasks m;
    for (const PointRow& p : bernoder) {
        m.zn0.push_back(p[0] != 0 && p[1] != 0 && p[0] != p[1]);
        m.znH.push_back(p[1] == 0 && p[0] != 0);
        m.znV.push_back(p[0] == 0 && p[1] != 0);
    }
    return m;
}

Eigen::Index PointMasks::Columns() const {
    Eigen::Index c = 0;
    for (size_t i = 0; i < zn0.size(); ++i)
        c += (zn0[i] || znH[i] || znV[i]) ? 1 : 0;
    return c;
}

namespace {

double At(const Eigen::VectorXd& U, Node v) {
    return v == 0 ? 0.0 : U(Eigen::Index(v - 1));
}

} // namespace

// Prepares the line cables for stepping: doubled impedances, delay buffers and
// the index lists of the line-delay routine.
LineStepData PrepareLines(std::vector<kabeldata>& cables, const NetworkMatrices& m,
                          const std::vector<std::vector<bool>>& tradonoll, double dt) {
    LineStepData d;
    d.tradrader = m.tradrader;
    d.tradonoll = tradonoll;
    Eigen::Index a = 0;
    Eigen::Index b = Eigen::Index(m.trado0rader.size() - m.tradrader.size());
    double room = kMaxDelayValues;
    for (size_t i = 0; i < cables.size(); ++i) {
        kabeldata& k = cables[i];
        const Eigen::Index N2 = Eigen::Index(k.tradnr.size()), N = N2 / 2;
        const Eigen::MatrixXd Zc = k.Zc;
        k.Zc = matrix::blkdiag(Zc, Zc);
        const int nz = int(std::count(tradonoll[i].begin(), tradonoll[i].end(), true));
        d.ntrad.push_back({nz, int(N2)});
        PrepareDelays(k, nz, dt, room);
        std::vector<Eigen::Index> U, I;
        for (Eigen::Index j = 1; j <= nz; ++j)
            U.push_back(a + j);
        for (Eigen::Index j = 1; j <= N2; ++j)
            U.push_back(b + j);
        for (Eigen::Index j = N; j < N2; ++j)
            I.push_back(k.tradpos[size_t(j)]);
        for (Eigen::Index j = 0; j < N; ++j)
            I.push_back(k.tradpos[size_t(j)]);
        d.Ukabeltradar.push_back(U);
        d.Ikabeltradar.push_back(I);
        a += nz;
        b += N2;
        k.langd.resize(0);
    }
    return d;
}

TimeResult TBer(const Eigen::VectorXd& t, const NetworkMatrices& m, const Ystrct& Y,
                const std::vector<PointRow>& bernoder, const PointMasks& masks,
                const RunContext& ctx, std::vector<kabeldata> cables,
                const std::vector<std::vector<bool>>& tradonoll) {
    const Eigen::Index nt = t.size(), n = m.n, nY = m.nY;
    const double dt = t(1);
    const Eigen::Index ltV = Eigen::Index(Y.Vdata.size()), ltI = Eigen::Index(Y.Idata.size());
    TimeResult r;
    r.Uut = Eigen::MatrixXd::Zero(nt, masks.Columns());
    r.Iut = Eigen::MatrixXd::Zero(nt, Eigen::Index(m.berIrader.size()));

    Eigen::VectorXd I0 = (m.ICval + m.ILval) / dt;
    std::vector<Eigen::Index> Crows, Lrows;
    for (Eigen::Index k = 0; k < nY; ++k) {
        if (m.ICflag(k) != 0)
            Crows.push_back(k);
        if (m.ILflag(k) != 0)
            Lrows.push_back(k);
    }
    Eigen::VectorXd U = Eigen::VectorXd::Zero(nY);

    // Current-generator terminals: −I at the first node, +I at the second.
    struct Terminal {
        Eigen::Index node;
        double coef;
        Eigen::Index gen;
    };
    std::vector<Terminal> terminals;
    for (Eigen::Index j = 0; j < ltI; ++j)
        for (int p = 0; p < 2; ++p)
            if (Y.inods[j][p] != 0)
                terminals.push_back({Eigen::Index(Y.inods[j][p] - 1), 2.0 * (p + 1) - 3.0, j});
    Eigen::MatrixXd HV(nt, ltV), HI(nt, ltI);
    for (Eigen::Index i = 0; i < ltV; ++i)
        HV.col(i) = tgenerator(t, Y.Vdata[i], ctx.files, ctx.sveng);
    for (Eigen::Index i = 0; i < ltI; ++i)
        HI.col(i) = tgenerator(t, Y.Idata[i], ctx.files, ctx.sveng);

    SparseMatrixD Yw = m.YR + m.YLC / dt;
    Yw.makeCompressed();
    // History rows: capacitor rows over the node voltages, inductor rows over
    // the inductor currents; fixed after preparation.
    Eigen::SparseMatrix<double, Eigen::RowMajor> rowsY = Yw;
    auto historyRows = [&](const std::vector<Eigen::Index>& rows, bool nodesOnly) {
        std::vector<Eigen::Triplet<double>> tr;
        for (size_t i = 0; i < rows.size(); ++i)
            for (Eigen::SparseMatrix<double, Eigen::RowMajor>::InnerIterator it(rowsY, rows[i]); it;
                 ++it)
                if (nodesOnly ? it.col() < n
                              : std::find(rows.begin(), rows.end(), it.col()) != rows.end())
                    tr.emplace_back(Eigen::Index(i), it.col(), it.value());
        SparseMatrixD h(Eigen::Index(rows.size()), nY);
        h.setFromTriplets(tr.begin(), tr.end());
        return h;
    };
    // Row-major, so each history term is one row times U, written in place.
    Eigen::SparseMatrix<double, Eigen::RowMajor> Crader = historyRows(Crows, true);
    Eigen::SparseMatrix<double, Eigen::RowMajor> Lrader = historyRows(Lrows, false);
    Crader.makeCompressed();
    Lrader.makeCompressed();
    auto history = [&](const Eigen::SparseMatrix<double, Eigen::RowMajor>& h,
                       const std::vector<Eigen::Index>& rows, Eigen::VectorXd& to) {
        const int* p = h.outerIndexPtr();
        const int* c = h.innerIndexPtr();
        const double* v = h.valuePtr();
        const double* u = U.data();
        double* out = to.data();
        for (Eigen::Index i = 0; i < h.outerSize(); ++i) {
            double sum = 0.0;
            for (int q = p[i]; q < p[i + 1]; ++q)
                sum += v[q] * u[c[q]];
            out[rows[size_t(i)]] = sum;
        }
    };

    // Diodes start blocking, as the matrices were built.
    const size_t dn = Y.Ddata.size();
    std::vector<int> Ri(dn, 1);
    std::vector<double> U0(dn), zener(dn);
    for (size_t k = 0; k < dn; ++k) {
        const Eigen::MatrixXd& d = Y.Ddata[k];
        zener[k] = d.cols() > 2 ? d(1, 2) * (1 - d(0, 2) / d(0, 0)) : 0.0;
        U0[k] = d(1, 0) * (1 - d(0, 1) / d(0, 0));
    }
    const size_t sw = Y.Sdata.size();
    std::vector<bool> Sluten(sw);
    std::vector<std::array<Eigen::Index, 2>> St(sw, {0, 0});
    for (size_t i = 0; i < sw; ++i) {
        Sluten[i] = Y.Sdata[i][0] != 0;
        if (Y.Sdata[i][1] == 1) {
            Eigen::Index k = 1;
            while (k <= nt && !(t(k - 1) > Y.Sdata[i][2]))
                ++k;
            St[i] = {std::min(k, nt), 1};
        }
    }

    LineStepData lines;
    if (!cables.empty()) {
        if (!Vfrdrj())
            Fail("Cable " + cables[0].name + ": the transmission-line model is not available yet");
        lines = PrepareLines(cables, m, tradonoll, dt);
    }
    Eigen::VectorXd u(Eigen::Index(m.trado0rader.size()));

    // The capacitor rows hold one current each and never change: they are
    // eliminated before the factorisation. No step reads those currents (the
    // history terms take the node voltages), so they stay out of U.
    ReducedSolver lu(ctx.sveng, Yw, Crows);
    lu.Factor(Yw, [&]() { return TimeText(ctx.sveng, 0.0); });
    bool refactor = false;
    // Everything the steps write into is sized here: a step allocates nothing.
    Eigen::VectorXd Iin(nY);
    std::vector<char> nok(dn);
    Eigen::Index k = 1;
    const std::function<std::string()> where = [&]() { return TimeText(ctx.sveng, t(k - 1)); };
    for (; k <= nt; ++k) {
        Iin = I0;
        if (ltV > 0)
            Iin.segment(n, ltV) = HV.row(k - 1).transpose();
        for (const Terminal& term : terminals)
            Iin(term.node) += term.coef * HI(k - 1, term.gen);
        if (k > 1) {
            history(Crader, Crows, Iin);
            history(Lrader, Lrows, Iin);
        }
        if (!cables.empty()) {
            // An end on the reference node (grounded, or cut off from the
            // network) has no row: its voltage is zero.
            for (Eigen::Index j = 0; j < u.size(); ++j) {
                const Eigen::Index row = m.trado0rader[size_t(j)];
                u(j) = row > 0 ? U(row - 1) : 0.0;
            }
            const Eigen::VectorXd V = Vfrdrj()(int(k), cables, u, lines);
            for (size_t j = 0; j < m.tradrader.size(); ++j)
                Iin(m.tradrader[j][1] - 1) = V(Eigen::Index(j));
        }
        if (refactor) {
            lu.Factor(Yw, where);
            refactor = false;
        }
        lu.SolveInto(Iin, U, where);
        // Diode iteration: at most ten passes, eleven solves.
        std::fill(nok.begin(), nok.end(), 1);
        int istop = 0;
        auto anyNok = [&]() { return std::find(nok.begin(), nok.end(), 1) != nok.end(); };
        while (dn > 0 && anyNok() && istop < 10) {
            bool changed = false;
            for (size_t i = 0; i < dn; ++i) {
                const Eigen::Index row = m.ID[i][0];
                const Eigen::MatrixXd& d = Y.Ddata[i];
                const double UD = At(U, m.ID[i][2]) - At(U, m.ID[i][1]);
                const double dd = d(1, 1), Uf = d(1, 0), Uz = d.cols() > 2 ? d(1, 2) : 0.0;
                auto go = [&](int state) {
                    const double R = state == 1 ? d(0, 0) : state == 2 ? d(0, 1) : d(0, 2);
                    const double src = state == 1 ? 0.0 : state == 2 ? U0[i] : zener[i];
                    Yw.coeffRef(row, row) = -R;
                    Ri[i] = state;
                    I0(row) = src;
                    Iin(row) = src;
                    changed = true;
                };
                if (Ri[i] == 1) {
                    if ((dd > 0 && UD <= Uf) || (dd == 0 && UD >= Uf))
                        go(2);
                    else if (zener[i] != 0 && ((dd > 0 && UD >= Uz) || (dd == 0 && UD <= Uz)))
                        go(3);
                    else
                        nok[i] = 0;
                } else if (Ri[i] == 2) {
                    if ((dd > 0 && UD > Uf) || (dd == 0 && UD < Uf))
                        go(1);
                    else
                        nok[i] = 0;
                } else {
                    if ((dd > 0 && UD < Uz) || (dd == 0 && UD > Uz))
                        go(1);
                    else
                        nok[i] = 0;
                }
            }
            ++istop;
            if (changed)
                lu.Factor(Yw, where);
            lu.SolveInto(Iin, U, where);
        }
        // Switches act on this step's solution, for the following steps.
        for (size_t i = 0; i < sw; ++i) {
            const SwitchRow& s = m.IS[i];
            auto set = [&](bool close) {
                for (size_t q = 0; q < s.nodes.size(); ++q)
                    Yw.coeffRef(s.row, Eigen::Index(s.nodes[q] - 1)) =
                        close ? 2.0 * s.positions[q] - 3.0 : 0.0;
                Yw.coeffRef(s.row, s.row) = close ? 0.0 : -1.0;
                refactor = true;
            };
            if (St[i][0] == k && St[i][1] == 1) {
                St[i][1] = 0;
                set(!Sluten[i]);
            }
            const double kind = Y.Sdata[i][1];
            const double Isw = std::fabs(U(s.row));
            if (kind == 2) {
                double US = s.nodes.empty() ? 0.0 : At(U, s.nodes[0]);
                if (s.nodes.size() > 1)
                    US -= At(U, s.nodes[1]);
                if (Sluten[i] && Isw < Y.Sdata[i][2]) {
                    set(false);
                    Sluten[i] = false;
                } else if (!Sluten[i] && std::fabs(US) > Y.Sdata[i][3]) {
                    set(true);
                    Sluten[i] = true;
                }
            } else if (kind == 3) {
                if (Sluten[i] && Isw > Y.Sdata[i][2])
                    set(false);
            }
        }
        for (size_t i = 0; i < m.berIrader.size(); ++i)
            r.Iut(k - 1, Eigen::Index(i)) = U(m.berIrader[i]);
        Eigen::Index c = 0;
        for (size_t i = 0; i < bernoder.size(); ++i) {
            const PointRow& p = bernoder[i];
            if (masks.zn0[i])
                r.Uut(k - 1, c++) = At(U, p[0]) - At(U, p[1]);
            else if (masks.znH[i])
                r.Uut(k - 1, c++) = At(U, p[0]);
            else if (masks.znV[i])
                r.Uut(k - 1, c++) = -At(U, p[1]);
        }
    }
    return r;
}

} // namespace yrlapro
