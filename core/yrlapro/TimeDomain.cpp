// Time-domain stepping: backward Euler with a fixed step, diodes settled by
// re-solving, switches acting after the step that triggers them.
#include "core/yrlapro/Analyses.h"
#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/ReducedSolver.h"
#include "core/yrlapro/Solver.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/Parallel.h"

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

using RowMajorSparse = Eigen::SparseMatrix<double, Eigen::RowMajor>;

// Current-generator terminals: −I at the first node, +I at the second.
struct Terminal {
    Eigen::Index node;
    double coef;
    Eigen::Index gen;
};

std::vector<Terminal> CurrentTerminals(const Ystrct& Y) {
    std::vector<Terminal> terminals;
    for (Eigen::Index j = 0; j < Eigen::Index(Y.Idata.size()); ++j)
        for (int p = 0; p < 2; ++p)
            if (Y.inods[j][p] != 0)
                terminals.push_back({Eigen::Index(Y.inods[j][p] - 1), 2.0 * (p + 1) - 3.0, j});
    return terminals;
}

// One column per generator: its value at every time.
Eigen::MatrixXd Waveforms(const Eigen::VectorXd& t, const std::vector<GenRow>& data,
                          const RunContext& ctx) {
    Eigen::MatrixXd H(t.size(), Eigen::Index(data.size()));
    for (Eigen::Index i = 0; i < H.cols(); ++i)
        H.col(i) = tgenerator(t, data[size_t(i)], ctx.files, ctx.sveng);
    return H;
}

// History rows: capacitor rows over the node voltages, inductor rows over
// the inductor currents; fixed after preparation.
struct History {
    std::vector<Eigen::Index> Crows, Lrows;
    // Row-major, so each history term is one row times U, written in place.
    RowMajorSparse Crader, Lrader;
};

RowMajorSparse HistoryRows(const RowMajorSparse& rowsY, const std::vector<Eigen::Index>& rows,
                           bool nodesOnly, Eigen::Index n) {
    std::vector<Eigen::Triplet<double>> tr;
    for (size_t i = 0; i < rows.size(); ++i)
        for (RowMajorSparse::InnerIterator it(rowsY, rows[i]); it; ++it)
            if (nodesOnly ? it.col() < n
                          : std::find(rows.begin(), rows.end(), it.col()) != rows.end())
                tr.emplace_back(Eigen::Index(i), it.col(), it.value());
    SparseMatrixD h(Eigen::Index(rows.size()), rowsY.cols());
    h.setFromTriplets(tr.begin(), tr.end());
    RowMajorSparse out = h;
    out.makeCompressed();
    return out;
}

History PrepareHistory(const NetworkMatrices& m, const SparseMatrixD& Yw) {
    History h;
    for (Eigen::Index k = 0; k < m.nY; ++k) {
        if (m.ICflag(k) != 0)
            h.Crows.push_back(k);
        if (m.ILflag(k) != 0)
            h.Lrows.push_back(k);
    }
    const RowMajorSparse rowsY = Yw;
    h.Crader = HistoryRows(rowsY, h.Crows, true, m.n);
    h.Lrader = HistoryRows(rowsY, h.Lrows, false, m.n);
    return h;
}

void WriteHistory(const RowMajorSparse& h, const std::vector<Eigen::Index>& rows,
                  const Eigen::VectorXd& U, Eigen::VectorXd& to) {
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
}

// Diodes start blocking (state 1), as the matrices were built; 2 conducts,
// 3 is the zener branch.
struct Diodes {
    std::vector<int> state;
    std::vector<double> U0, zener;
    std::vector<char> nok; // not yet settled in this step
};

Diodes PrepareDiodes(const Ystrct& Y) {
    const size_t dn = Y.Ddata.size();
    Diodes d{std::vector<int>(dn, 1), std::vector<double>(dn), std::vector<double>(dn),
             std::vector<char>(dn)};
    for (size_t k = 0; k < dn; ++k) {
        const Eigen::MatrixXd& D = Y.Ddata[k];
        d.zener[k] = D.cols() > 2 ? D(1, 2) * (1 - D(0, 2) / D(0, 0)) : 0.0;
        d.U0[k] = D(1, 0) * (1 - D(0, 1) / D(0, 0));
    }
    return d;
}

struct Switches {
    std::vector<bool> closed;
    // Timed switches: the step they act after, and whether they still will.
    std::vector<std::array<Eigen::Index, 2>> timed;
};

Switches PrepareSwitches(const Ystrct& Y, const Eigen::VectorXd& t) {
    const Eigen::Index nt = t.size();
    const size_t sw = Y.Sdata.size();
    Switches s{std::vector<bool>(sw), std::vector<std::array<Eigen::Index, 2>>(sw, {0, 0})};
    for (size_t i = 0; i < sw; ++i) {
        s.closed[i] = Y.Sdata[i][0] != 0;
        if (Y.Sdata[i][1] == 1) {
            Eigen::Index k = 1;
            while (k <= nt && !(t(k - 1) > Y.Sdata[i][2]))
                ++k;
            s.timed[i] = {std::min(k, nt), 1};
        }
    }
    return s;
}

// What the steps change: the system matrix (diodes and switches), the
// sources, the solution.
struct StepState {
    SparseMatrixD Yw;
    Eigen::VectorXd I0, Iin, U;
    bool refactor = false;
};

// The sources of step k: constant terms, generators, history.
void SetSources(Eigen::Index k, const Eigen::MatrixXd& HV, const Eigen::MatrixXd& HI,
                const std::vector<Terminal>& terminals, const History& history, Eigen::Index n,
                StepState& s) {
    s.Iin = s.I0;
    if (HV.cols() > 0)
        s.Iin.segment(n, HV.cols()) = HV.row(k - 1).transpose();
    for (const Terminal& term : terminals)
        s.Iin(term.node) += term.coef * HI(k - 1, term.gen);
    if (k > 1) {
        WriteHistory(history.Crader, history.Crows, s.U, s.Iin);
        WriteHistory(history.Lrader, history.Lrows, s.U, s.Iin);
    }
}

// The line cables' end voltages of the last step.
void GatherEnds(const NetworkMatrices& m, const StepState& s, Eigen::VectorXd& u) {
    // An end on the reference node (grounded, or cut off from the
    // network) has no row: its voltage is zero.
    for (Eigen::Index j = 0; j < u.size(); ++j) {
        const Eigen::Index row = m.trado0rader[size_t(j)];
        u(j) = row > 0 ? s.U(row - 1) : 0.0;
    }
}

// The line cables' delayed waves into the sources.
void ScatterWaves(const NetworkMatrices& m, const Eigen::VectorXd& V, StepState& s) {
    for (size_t j = 0; j < m.tradrader.size(); ++j)
        s.Iin(m.tradrader[j][1] - 1) = V(Eigen::Index(j));
}

// The line delays of a step in slices of cables, for the threads of a run.
// Slices of about equal work (a cable's products grow with its ends
// squared), a few per thread so that uneven ones even out.
std::vector<size_t> CableSlices(const LineStepData& lines, int threads) {
    std::vector<double> work;
    double total = 0;
    for (const std::array<int, 2>& ends : lines.ntrad) {
        work.push_back(double(ends[1]) * ends[1] + ends[0] + ends[1]);
        total += work.back();
    }
    const int slices = threads > 1 ? 4 * threads : 1;
    std::vector<size_t> at{0};
    double done = 0;
    for (size_t c = 0; c < work.size(); ++c) {
        done += work[c];
        if (done >= total * double(at.size()) / slices && c + 1 < work.size())
            at.push_back(c + 1);
    }
    at.push_back(work.size());
    return at;
}

bool OwnLineDelays() {
    using Routine = void (*)(int, std::vector<kabeldata>&, const Eigen::VectorXd&,
                             const LineStepData&, Eigen::VectorXd&);
    const Routine* r = Vfrdrj().target<Routine>();
    return r && *r == &LineDelaysInto;
}

// Diode iteration: at most ten passes, eleven solves.
void SettleDiodes(const NetworkMatrices& m, const Ystrct& Y, ReducedSolver& lu,
                  const ReducedSolver::Where& where, Diodes& diodes, StepState& s) {
    const size_t dn = diodes.state.size();
    std::vector<char>& nok = diodes.nok;
    std::fill(nok.begin(), nok.end(), 1);
    int istop = 0;
    auto anyNok = [&]() { return std::find(nok.begin(), nok.end(), 1) != nok.end(); };
    while (dn > 0 && anyNok() && istop < 10) {
        bool changed = false;
        for (size_t i = 0; i < dn; ++i) {
            const Eigen::Index row = m.ID[i][0];
            const Eigen::MatrixXd& d = Y.Ddata[i];
            const double UD = At(s.U, m.ID[i][2]) - At(s.U, m.ID[i][1]);
            const double dd = d(1, 1), Uf = d(1, 0), Uz = d.cols() > 2 ? d(1, 2) : 0.0;
            auto go = [&](int state) {
                const double R = state == 1 ? d(0, 0) : state == 2 ? d(0, 1) : d(0, 2);
                const double src = state == 1 ? 0.0 : state == 2 ? diodes.U0[i] : diodes.zener[i];
                s.Yw.coeffRef(row, row) = -R;
                diodes.state[i] = state;
                s.I0(row) = src;
                s.Iin(row) = src;
                changed = true;
            };
            if (diodes.state[i] == 1) {
                if ((dd > 0 && UD <= Uf) || (dd == 0 && UD >= Uf))
                    go(2);
                else if (diodes.zener[i] != 0 && ((dd > 0 && UD >= Uz) || (dd == 0 && UD <= Uz)))
                    go(3);
                else
                    nok[i] = 0;
            } else if (diodes.state[i] == 2) {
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
            lu.Factor(s.Yw, where);
        lu.SolveInto(s.Iin, s.U, where);
    }
}

// Switches act on this step's solution, for the following steps.
void ActSwitches(Eigen::Index k, const NetworkMatrices& m, const Ystrct& Y, Switches& switches,
                 StepState& s) {
    for (size_t i = 0; i < switches.closed.size(); ++i) {
        const SwitchRow& sr = m.IS[i];
        auto set = [&](bool close) {
            for (size_t q = 0; q < sr.nodes.size(); ++q)
                s.Yw.coeffRef(sr.row, Eigen::Index(sr.nodes[q] - 1)) =
                    close ? 2.0 * sr.positions[q] - 3.0 : 0.0;
            s.Yw.coeffRef(sr.row, sr.row) = close ? 0.0 : -1.0;
            s.refactor = true;
        };
        std::vector<bool>::reference closed = switches.closed[i];
        std::array<Eigen::Index, 2>& timed = switches.timed[i];
        if (timed[0] == k && timed[1] == 1) {
            timed[1] = 0;
            set(!closed);
        }
        const double kind = Y.Sdata[i][1];
        const double Isw = std::fabs(s.U(sr.row));
        if (kind == 2) {
            double US = sr.nodes.empty() ? 0.0 : At(s.U, sr.nodes[0]);
            if (sr.nodes.size() > 1)
                US -= At(s.U, sr.nodes[1]);
            if (closed && Isw < Y.Sdata[i][2]) {
                set(false);
                closed = false;
            } else if (!closed && std::fabs(US) > Y.Sdata[i][3]) {
                set(true);
                closed = true;
            }
        } else if (kind == 3) {
            if (closed && Isw > Y.Sdata[i][2])
                set(false);
        }
    }
}

// The result's rows, gathered a block of steps at a time. Written straight
// into the column-major result, a step's row puts one value on each of
// thousands of pages (a column is nt values long); a block goes in column by
// column, a short run of values per column.
class ResultRows {
public:
    static constexpr Eigen::Index kSteps = 32;
    explicit ResultRows(TimeResult& r)
        : r_(r), U_(kSteps, r.Uut.cols()), I_(kSteps, r.Iut.cols()) {}

    // Row k of the result: the current points, then the voltage columns.
    void Record(Eigen::Index k, const NetworkMatrices& m, const std::vector<PointRow>& bernoder,
                const PointMasks& masks, const Eigen::VectorXd& U) {
        const Eigen::Index row = (k - 1) % kSteps;
        for (size_t i = 0; i < m.berIrader.size(); ++i)
            I_(row, Eigen::Index(i)) = U(m.berIrader[i]);
        Eigen::Index c = 0;
        for (size_t i = 0; i < bernoder.size(); ++i) {
            const PointRow& p = bernoder[i];
            if (masks.zn0[i])
                U_(row, c++) = At(U, p[0]) - At(U, p[1]);
            else if (masks.znH[i])
                U_(row, c++) = At(U, p[0]);
            else if (masks.znV[i])
                U_(row, c++) = -At(U, p[1]);
        }
        if (row + 1 == kSteps || k == r_.Uut.rows())
            Flush(k - row - 1, row + 1);
    }

private:
    // A result without columns has no storage to take a block of.
    void Flush(Eigen::Index first, Eigen::Index n) {
        if (U_.cols() > 0)
            r_.Uut.middleRows(first, n) = U_.topRows(n);
        if (I_.cols() > 0)
            r_.Iut.middleRows(first, n) = I_.topRows(n);
    }

    TimeResult& r_;
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> U_, I_;
};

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
    const Eigen::Index nt = t.size(), nY = m.nY;
    const double dt = t(1);
    TimeResult r;
    // Every step writes its row: the result's storage is not cleared first
    // (it is the run's largest, and clearing it cost as much as filling it).
    r.Uut.resize(nt, masks.Columns());
    r.Iut.resize(nt, Eigen::Index(m.berIrader.size()));
    const int threads = matrix::ResolvedWorkerThreads();
    matrix::PreparePages(r.Uut.data(), size_t(r.Uut.size()), threads);
    matrix::PreparePages(r.Iut.data(), size_t(r.Iut.size()), threads);

    StepState s;
    s.I0 = (m.ICval + m.ILval) / dt;
    s.U = Eigen::VectorXd::Zero(nY);
    const std::vector<Terminal> terminals = CurrentTerminals(Y);
    const Eigen::MatrixXd HV = Waveforms(t, Y.Vdata, ctx);
    const Eigen::MatrixXd HI = Waveforms(t, Y.Idata, ctx);
    s.Yw = m.YR + m.YLC / dt;
    s.Yw.makeCompressed();
    const History history = PrepareHistory(m, s.Yw);
    Diodes diodes = PrepareDiodes(Y);
    Switches switches = PrepareSwitches(Y, t);

    LineStepData lines;
    if (!cables.empty()) {
        if (!Vfrdrj())
            Fail("Cable " + cables[0].name + ": the transmission-line model is not available yet");
        lines = PrepareLines(cables, m, tradonoll, dt);
    }
    Eigen::VectorXd u(Eigen::Index(m.trado0rader.size())), V(Eigen::Index(m.tradrader.size()));
    ResultRows rows(r);

    // The capacitor rows hold one current each and never change: they are
    // eliminated before the factorisation. No step reads those currents (the
    // history terms take the node voltages), so they stay out of U.
    ReducedSolver lu(ctx.sveng, s.Yw, history.Crows);
    lu.Factor(s.Yw, [&]() { return TimeText(ctx.sveng, 0.0); });
    // Everything the steps write into is sized here: a step allocates nothing.
    s.Iin.resize(nY);
    Eigen::Index k = 1;
    const std::function<std::string()> where = [&]() { return TimeText(ctx.sveng, t(k - 1)); };

    // Between two solves, the cables' delays and the last step's row of the
    // result are independent tasks for the run's threads: task 0 records the
    // row, the others each take a slice of the cables. Every value is computed
    // as one thread computes it, so the result does not depend on the threads.
    const bool own = OwnLineDelays();
    const std::vector<size_t> slices =
        cables.empty() ? std::vector<size_t>{} : own ? CableSlices(lines, threads)
                                                     : std::vector<size_t>{0, cables.size()};
    const int tasks = int(std::max<size_t>(slices.size(), 1));
    matrix::WorkerTeam team(cables.empty() ? 1 : std::min(threads, tasks));
    const std::function<void(int)> step = [&](int task) {
        if (task == 0) {
            if (k > 1)
                rows.Record(k - 1, m, bernoder, masks, s.U);
        } else if (own) {
            LineDelaysOf(int(k), cables, slices[size_t(task - 1)], slices[size_t(task)], u, lines,
                         V);
        } else {
            Vfrdrj()(int(k), cables, u, lines, V);
        }
    };
    for (; k <= nt; ++k) {
        SetSources(k, HV, HI, terminals, history, m.n, s);
        if (!cables.empty()) {
            GatherEnds(m, s, u);
            V.setZero();
        }
        team.Run(tasks, step);
        if (!cables.empty())
            ScatterWaves(m, V, s);
        if (s.refactor) {
            lu.Factor(s.Yw, where);
            s.refactor = false;
        }
        lu.SolveInto(s.Iin, s.U, where);
        SettleDiodes(m, Y, lu, where, diodes, s);
        ActSwitches(k, m, Y, switches, s);
    }
    if (nt > 0)
        rows.Record(nt, m, bernoder, masks, s.U);
    return r;
}

} // namespace yrlapro
