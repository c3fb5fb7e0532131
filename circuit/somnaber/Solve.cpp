// Time stepping (backward Euler) and the DC and sine steady state.
#include "circuit/somnaber/Circuit.h"
#include "circuit/somnaber/Solve.h"
#include "circuit/somnaber/Sources.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"

#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <complex>
#include <tuple>
#include <vector>

namespace somnaber {

namespace {
constexpr double kTwoPi = 6.283185307179586;
// The start's step, as a part of dt: the reactive elements keep their initial
// values to 1e-9 of dt over their time constants.
constexpr double kStartStep = 1e-9;
using cd = std::complex<double>;
} // namespace

template <class Matrix> Matrix PointColumns(const Circuit& c, const Matrix& x) {
    Matrix out = Matrix::Zero(x.rows(), Index(c.points.size()));
    for (size_t k = 0; k < c.points.size(); ++k) {
        const Point& p = c.points[k];
        if (p.b >= 0)
            out.col(Index(k)) += x.col(p.b);
        if (p.a >= 0)
            out.col(Index(k)) -= x.col(p.a);
        if (p.R != 0)
            out.col(Index(k)) /= p.R;
    }
    return out;
}
template Eigen::MatrixXd PointColumns(const Circuit&, const Eigen::MatrixXd&);
template Eigen::MatrixXcd PointColumns(const Circuit&, const Eigen::MatrixXcd&);

void AddSource(const Circuit& c, bool voltage, size_t s, cd value, Eigen::VectorXcd& rhs) {
    if (voltage) {
        rhs(c.n + Index(s)) += value;
        return;
    }
    const Source& src = c.I[s];
    if (src.measured >= 0) {
        rhs(src.measured) -= value;
        return;
    }
    if (src.nodes[1] > 0)
        rhs(src.nodes[1] - 1) += value;
    if (src.nodes[0] > 0)
        rhs(src.nodes[0] - 1) -= value;
}

void Singular(const Circuit& c, const std::string& where) {
    matrix::mlfError(SvEn(c.swedish, "Kretsens ekvationer är singulära " + where +
                                         ": en nod eller gren saknar väg som bestämmer den",
                          "The circuit's equations are singular " + where +
                              ": a node or branch has nothing that fixes it"));
}

Eigen::VectorXcd SolveComplex(const Circuit& c, const Eigen::SparseMatrix<cd>& Y,
                              const Eigen::VectorXcd& rhs, const std::string& where) {
    Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu;
    lu.compute(Y);
    if (lu.info() != Eigen::Success)
        Singular(c, where);
    Eigen::VectorXcd x = lu.solve(rhs);
    if (!x.allFinite())
        Singular(c, where);
    return x;
}

// A resistor given as frequency data has values at analysis frequencies only:
// refuse the run rather than leave the resistor out of the equations.
void RefuseFileResistors(const Circuit& c) {
    if (c.fileResistors.empty())
        return;
    const std::string what = c.fileResistors[0].name + " ('" + c.fileResistors[0].file + "')";
    matrix::mlfError(SvEn(c.swedish, "Motståndet " + what + " har frekvensdata och kan bara beräknas i ett frekvenssvep",
                          "Resistor " + what + " has frequency data and can only be computed in a frequency sweep"));
}

std::string AtFrequency(double f) {
    return "at " + base::FormatG(f, 6) + " Hz";
}

namespace {

// One column per driven source: its waveform at every time.
Eigen::MatrixXd DrivenWaveforms(const Circuit& c, const Eigen::VectorXd& t,
                                const std::vector<Source>& sources,
                                const std::vector<Index>& driven) {
    Eigen::MatrixXd H(t.size(), Index(driven.size()));
    for (size_t i = 0; i < driven.size(); ++i)
        H.col(Index(i)) = Waveform(c, t, sources[size_t(driven[i])].data);
    return H;
}

// What the steps change: the system matrix (diodes and switches) and its
// factors, the source terms of conducting diodes (I0), the solution.
struct StepState {
    SparseMatrixD Y;
    Eigen::SparseLU<SparseMatrixD> lu;
    Eigen::VectorXd I0, Iin, U;
};

void Factor(const Circuit& c, StepState& s) {
    s.lu.compute(s.Y);
    if (s.lu.info() != Eigen::Success)
        Singular(c, SvEn(c.swedish, "i tidsstegningen", "in the time stepping"));
}

double Volt(const Eigen::VectorXd& U, Index node) {
    return node > 0 ? U(node - 1) : 0.0;
}

// Diode states: 1 blocking, 2 conducting, 3 breakdown.
struct Diodes {
    std::vector<int> Ri;
    std::vector<double> U0, zen;
};

Diodes PrepareDiodes(const Circuit& c) {
    const size_t dn = c.D.size();
    Diodes d{std::vector<int>(dn, 1), std::vector<double>(dn), std::vector<double>(dn)};
    for (size_t m = 0; m < dn; ++m) {
        const Diode& D = c.D[m];
        d.U0[m] = D.Vf * (1 - D.R2 / D.R1);
        d.zen[m] = D.zener ? D.Vz * (1 - D.R3 / D.R1) : 0;
    }
    return d;
}

struct Switches {
    std::vector<bool> closed;
    std::vector<Index> due; // the step after which a timed switch acts, −1 when done
};

Switches PrepareSwitches(const Circuit& c, const Eigen::VectorXd& t) {
    const Index nt = t.size();
    const size_t sw = c.S.size();
    Switches s{std::vector<bool>(sw), std::vector<Index>(sw, -1)};
    for (size_t m = 0; m < sw; ++m) {
        s.closed[m] = c.S[m].closed;
        if (c.S[m].kind == 1) {
            s.due[m] = nt - 1;
            for (Index k = 0; k < nt; ++k)
                if (t(k) > c.S[m].T) {
                    s.due[m] = k;
                    break;
                }
        }
    }
    return s;
}

// The sources of a step of dt to t(k): diode terms, the initial values (a
// step from t = 0) or the history of the step before, the driven sources.
void SetSources(const Circuit& c, Index k, double dt, bool fromStart, const SparseMatrixD& hist,
                const Eigen::MatrixXd& HV, const Eigen::MatrixXd& HI,
                const std::vector<Index>& Vdriven, const std::vector<Index>& Idriven,
                StepState& s) {
    s.Iin = s.I0;
    if (fromStart)
        s.Iin += c.init / dt;
    else
        s.Iin += hist * s.U;
    for (size_t i = 0; i < Vdriven.size(); ++i)
        s.Iin(c.n + Vdriven[i]) += HV(k, Index(i));
    for (size_t i = 0; i < Idriven.size(); ++i) {
        const Source& src = c.I[size_t(Idriven[i])];
        const double v = HI(k, Index(i));
        if (src.measured >= 0)
            s.Iin(src.measured) -= v;
        else {
            if (src.nodes[1] > 0)
                s.Iin(src.nodes[1] - 1) += v;
            if (src.nodes[0] > 0)
                s.Iin(src.nodes[0] - 1) -= v;
        }
    }
}

// Diode iteration: at most ten passes, each ending in a solve.
void SettleDiodes(const Circuit& c, Diodes& diodes, StepState& s) {
    const size_t dn = c.D.size();
    std::vector<bool> nok(dn, true);
    for (int pass = 0; dn > 0 && pass < 10 && std::find(nok.begin(), nok.end(), true) != nok.end();
         ++pass) {
        bool changed = false;
        for (size_t m = 0; m < dn; ++m) {
            const Diode& d = c.D[m];
            const double UD = Volt(s.U, d.nodes[1]) - Volt(s.U, d.nodes[0]);
            const bool fwd = d.s > 0, rev = d.s == 0;
            auto go = [&](int state, double R, double src) {
                diodes.Ri[m] = state;
                s.Y.coeffRef(d.var, d.var) = -R;
                s.I0(d.var) = src;
                s.Iin(d.var) = src;
                changed = true;
            };
            if (diodes.Ri[m] == 1) {
                if ((fwd && UD <= d.Vf) || (rev && UD >= d.Vf))
                    go(2, d.R2, diodes.U0[m]);
                else if (diodes.zen[m] != 0 && ((fwd && UD >= d.Vz) || (rev && UD <= d.Vz)))
                    go(3, d.R3, diodes.zen[m]);
                else
                    nok[m] = false;
            } else if (diodes.Ri[m] == 2) {
                if ((fwd && UD > d.Vf) || (rev && UD < d.Vf))
                    go(1, d.R1, 0);
                else
                    nok[m] = false;
            } else {
                if ((fwd && UD < d.Vz) || (rev && UD > d.Vz))
                    go(1, d.R1, 0);
                else
                    nok[m] = false;
            }
        }
        if (changed)
            Factor(c, s);
        s.U = s.lu.solve(s.Iin);
    }
}

void SetSwitch(const Switch& s, bool close, SparseMatrixD& Y) {
    for (int p = 0; p < 2; ++p)
        if (s.nodes[p] > 0)
            Y.coeffRef(s.var, s.nodes[p] - 1) = close ? double(2 * (p + 1) - 3) : 0.0;
    Y.coeffRef(s.var, s.var) = close ? 0.0 : -1.0;
}

// Switches act on step k's solution, for the following steps; true when
// any of them did.
bool ActSwitches(const Circuit& c, Index k, Switches& switches, StepState& st) {
    std::vector<bool>& closed = switches.closed;
    bool switched = false;
    for (size_t m = 0; m < c.S.size(); ++m) {
        const Switch& s = c.S[m];
        if (switches.due[m] == k) {
            switches.due[m] = -1;
            SetSwitch(s, !closed[m], st.Y);
            switched = true;
        }
        if (s.kind == 2) {
            const double Isw = std::fabs(st.U(s.var));
            const double US = Volt(st.U, s.nodes[0]) - Volt(st.U, s.nodes[1]);
            if (closed[m] && Isw < s.I) {
                SetSwitch(s, false, st.Y);
                closed[m] = false;
                switched = true;
            } else if (!closed[m] && std::fabs(US) > s.U) {
                SetSwitch(s, true, st.Y);
                closed[m] = true;
                switched = true;
            }
        } else if (s.kind == 3 && closed[m] && std::fabs(st.U(s.var)) > s.I) {
            SetSwitch(s, false, st.Y);
            closed[m] = false;
            switched = true;
        }
    }
    return switched;
}

} // namespace

Eigen::MatrixXd TBer(const Circuit& c, double dt, Index nt, const std::vector<Index>& Vdriven,
                     const std::vector<Index>& Idriven) {
    RefuseFileResistors(c);
    const Index N = c.N;
    Eigen::VectorXd t(nt);
    for (Index k = 0; k < nt; ++k)
        t(k) = double(k) * dt;
    const Eigen::MatrixXd HV = DrivenWaveforms(c, t, c.V, Vdriven);
    const Eigen::MatrixXd HI = DrivenWaveforms(c, t, c.I, Idriven);

    StepState s;
    s.Y = c.YR + c.YLC / dt;
    const SparseMatrixD hist = c.YLC / dt;
    s.I0 = Eigen::VectorXd::Zero(N);
    Diodes diodes = PrepareDiodes(c);
    Switches switches = PrepareSwitches(c, t);
    Factor(c, s);

    Eigen::MatrixXd out(nt, Index(c.points.size()));
    auto record = [&](Index k, const Eigen::VectorXd& U) {
        for (size_t p = 0; p < c.points.size(); ++p) {
            const Point& pt = c.points[p];
            double v = (pt.b >= 0 ? U(pt.b) : 0.0) - (pt.a >= 0 ? U(pt.a) : 0.0);
            out(k, Index(p)) = pt.R != 0 ? v / pt.R : v;
        }
    };
    s.Iin.resize(N);
    {
        // Row 0 is the state at t = 0: a step so short that capacitor voltages
        // and inductor currents keep their initial values while the sources
        // take theirs at t = 0 (a forced jump, as across a source, still
        // solves). Its reactive rows are scaled by h to keep the system balanced.
        const double h = dt * kStartStep;
        Eigen::VectorXd scale = Eigen::VectorXd::Ones(N);
        for (Index col = 0; col < c.YLC.outerSize(); ++col)
            for (SparseMatrixD::InnerIterator it(c.YLC, col); it; ++it)
                if (it.value() != 0)
                    scale(it.row()) = h;
        StepState s0;
        s0.Y = scale.asDiagonal() * SparseMatrixD(s.Y + c.YLC * (1 / h - 1 / dt));
        s0.I0 = scale.cwiseProduct(s.I0);
        Factor(c, s0);
        SetSources(c, 0, h, true, hist, HV, HI, Vdriven, Idriven, s0);
        s0.Iin = scale.cwiseProduct(s0.Iin);
        s0.U = s0.lu.solve(s0.Iin);
        SettleDiodes(c, diodes, s0);
        ActSwitches(c, 0, switches, s0);
        record(0, s0.U);
        // The diode and switch states found at t = 0 hold for the steps of dt.
        for (const Diode& d : c.D)
            s.Y.coeffRef(d.var, d.var) = s0.Y.coeff(d.var, d.var);
        for (const Switch& w : c.S) {
            for (Index node : w.nodes)
                if (node > 0)
                    s.Y.coeffRef(w.var, node - 1) = s0.Y.coeff(w.var, node - 1);
            s.Y.coeffRef(w.var, w.var) = s0.Y.coeff(w.var, w.var);
        }
        if (!c.D.empty() || !c.S.empty())
            Factor(c, s);
        for (const Diode& d : c.D)
            s.I0(d.var) = s0.I0(d.var);
        s.U = s0.U;
    }
    // Row k ≥ 1: one backward-Euler step of dt from row k − 1 to t = k·dt, the
    // first from the initial values themselves.
    for (Index k = 1; k < nt; ++k) {
        SetSources(c, k, dt, k == 1, hist, HV, HI, Vdriven, Idriven, s);
        s.U = s.lu.solve(s.Iin);
        SettleDiodes(c, diodes, s);
        if (ActSwitches(c, k, switches, s))
            Factor(c, s);
        record(k, s.U);
    }
    return out;
}

namespace {

// The system at DC: a capacitor is open; where no resistive path fixes a node
// the capacitors divide as their capacitances.
Eigen::SparseMatrix<cd> DcMatrix(const Circuit& c) {
    double Cmax = 0;
    for (Index k = 0; k < c.YC.outerSize(); ++k)
        for (SparseMatrixD::InnerIterator it(c.YC, k); it; ++it)
            Cmax = std::max(Cmax, std::fabs(it.value()));
    const double g = Cmax > 0 && c.Gsmall > 0 ? 1e-9 * c.Gsmall / Cmax : 1.0;
    return SparseMatrixD(c.YR + g * c.YC).cast<cd>();
}

} // namespace

SteadyState berDCsin(const Circuit& c, const std::vector<bool>& VDC, const std::vector<bool>& IDC,
                     const std::vector<bool>& Vsin, const std::vector<bool>& Isin) {
    RefuseFileResistors(c);
    const Index N = c.N;
    const bool dc = std::find(VDC.begin(), VDC.end(), true) != VDC.end() ||
                    std::find(IDC.begin(), IDC.end(), true) != IDC.end();
    std::vector<std::pair<bool, size_t>> sines;
    for (size_t s = 0; s < Vsin.size(); ++s)
        if (Vsin[s])
            sines.push_back({true, s});
    for (size_t s = 0; s < Isin.size(); ++s)
        if (Isin[s])
            sines.push_back({false, s});
    const Index F = (dc ? 1 : 0) + Index(sines.size());
    SteadyState st;
    st.f = Eigen::VectorXd::Zero(F);
    Eigen::MatrixXcd X(F, N);
    Index row = 0;
    if (dc) {
        Eigen::VectorXcd rhs = Eigen::VectorXcd::Zero(N);
        for (size_t s = 0; s < VDC.size(); ++s)
            if (VDC[s])
                AddSource(c, true, s, c.V[s].data[1], rhs);
        for (size_t s = 0; s < IDC.size(); ++s)
            if (IDC[s])
                AddSource(c, false, s, c.I[s].data[1], rhs);
        X.row(row++) = SolveComplex(c, DcMatrix(c), rhs, "at DC").transpose();
    }
    for (const auto& [voltage, s] : sines) {
        const GenRow& d = voltage ? c.V[s].data : c.I[s].data;
        const double f = d[2], w = kTwoPi * f;
        Eigen::VectorXcd rhs = Eigen::VectorXcd::Zero(N);
        AddSource(c, voltage, s, d[1] * std::exp(cd(0, -w * d[3])), rhs);
        const Eigen::SparseMatrix<cd> Y = c.YR.cast<cd>() + cd(0, w) * c.YLC.cast<cd>();
        st.f(row) = f;
        X.row(row++) = SolveComplex(c, Y, rhs, AtFrequency(f)).transpose();
    }
    st.X = PointColumns(c, X);
    return st;
}

namespace {

// Responses to the spectra HV and HI (one column per listed source) at every
// j·ω of `jw`, with the initial values when `withInit`; nf × points. A zero
// frequency is solved as DC when `zeroAsDc`.
Eigen::MatrixXcd SweepResponse(const Circuit& c, const Eigen::VectorXcd& jw, const std::vector<Index>& Vt,
                               const std::vector<Index>& It, const Eigen::MatrixXcd& HV,
                               const Eigen::MatrixXcd& HI, bool withInit, bool zeroAsDc) {
    const Index nf = jw.size();
    const Eigen::SparseMatrix<cd> R = c.YR.cast<cd>(), LC = c.YLC.cast<cd>();
    // Resistors given as data: 1/Z(f) between their nodes, one matrix per frequency.
    std::vector<Eigen::VectorXcd> Z;
    for (const FileResistor& r : c.fileResistors)
        Z.push_back(FileValues(c, r.file, jw));
    // Frequencies are independent: each thread keeps its own factorisation
    // (the pattern is the same at every frequency but DC), each frequency
    // writes its own row.
    struct Workspace {
        Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu;
        bool analysed = false;
    };
    const int threads = int(std::min<Index>(matrix::ResolvedWorkerThreads(), nf));
    std::vector<Workspace> spaces(size_t(std::max(threads, 1)));
    Eigen::MatrixXcd out(nf, Index(c.points.size()));
    matrix::ParallelForWorkers(int(nf), threads, [&](int ki, int worker) {
        const Index k = ki;
        auto& [lu, analysed] = spaces[size_t(worker)];
        const bool dc = zeroAsDc && jw(k) == 0.0;
        Eigen::SparseMatrix<cd> Y = dc ? DcMatrix(c) : Eigen::SparseMatrix<cd>(R + jw(k) * LC);
        if (!c.fileResistors.empty()) {
            std::vector<Eigen::Triplet<cd>> g;
            for (size_t r = 0; r < c.fileResistors.size(); ++r) {
                const Index a = c.fileResistors[r].nodes[0] - 1, b = c.fileResistors[r].nodes[1] - 1;
                const cd y = 1.0 / Z[r](k);
                for (auto [i, j, w] : {std::tuple{a, a, y}, {b, b, y}, {a, b, -y}, {b, a, -y}})
                    if (i >= 0 && j >= 0)
                        g.emplace_back(i, j, w);
            }
            Eigen::SparseMatrix<cd> G(c.N, c.N);
            G.setFromTriplets(g.begin(), g.end());
            Y += G;
        }
        Eigen::VectorXcd rhs = withInit ? Eigen::VectorXcd(c.init.cast<cd>()) : Eigen::VectorXcd::Zero(c.N);
        for (size_t m = 0; m < Vt.size(); ++m)
            AddSource(c, true, size_t(Vt[m]), HV(k, Index(m)), rhs);
        for (size_t m = 0; m < It.size(); ++m)
            AddSource(c, false, size_t(It[m]), HI(k, Index(m)), rhs);
        const std::string where = AtFrequency(jw(k).imag() / kTwoPi);
        Eigen::VectorXcd x;
        if (dc) {
            // Its own pattern: the other frequencies' factorisation stays.
            x = SolveComplex(c, Y, rhs, where);
        } else {
            if (!analysed)
                lu.analyzePattern(Y);
            analysed = true;
            lu.factorize(Y);
            if (lu.info() != Eigen::Success)
                Singular(c, where);
            x = lu.solve(rhs);
            if (!x.allFinite())
                Singular(c, where);
        }
        if (out.cols() > 0) // a row of an empty matrix points at nothing
            out.row(k) = PointColumns(c, Eigen::MatrixXcd(x.transpose()));
    });
    return out;
}

} // namespace

Eigen::MatrixXcd FrequencyTransient(const Circuit& c, const Eigen::VectorXcd& jw,
                                    const std::vector<Index>& Vt, const std::vector<Index>& It) {
    const Index nf = jw.size();
    Eigen::MatrixXcd HV(nf, Index(Vt.size())), HI(nf, Index(It.size()));
    for (size_t m = 0; m < Vt.size(); ++m)
        HV.col(Index(m)) = SourceSpectrum(c, jw, c.V[size_t(Vt[m])].data);
    for (size_t m = 0; m < It.size(); ++m)
        HI.col(Index(m)) = SourceSpectrum(c, jw, c.I[size_t(It[m])].data);
    return SweepResponse(c, jw, Vt, It, HV, HI, true, false);
}

Eigen::MatrixXcd PeriodicResponse(const Circuit& c, double fr, Index nfper, const std::vector<Index>& Vr,
                                  const std::vector<Index>& Ir) {
    const double ntper = 2.0 * double(nfper - 1);
    Eigen::MatrixXcd HV(nfper, Index(Vr.size())), HI(nfper, Index(Ir.size()));
    for (size_t m = 0; m < Vr.size(); ++m)
        HV.col(Index(m)) = RepeatedSpectrum(c, fr, ntper, c.V[size_t(Vr[m])].data).head(nfper);
    for (size_t m = 0; m < Ir.size(); ++m)
        HI.col(Index(m)) = RepeatedSpectrum(c, fr, ntper, c.I[size_t(Ir[m])].data).head(nfper);
    const Eigen::VectorXcd jw =
        cd(0, kTwoPi * fr) * Eigen::VectorXd::LinSpaced(nfper, 0, double(nfper - 1)).cast<cd>();
    return SweepResponse(c, jw, Vr, Ir, HV, HI, false, true);
}

} // namespace somnaber
