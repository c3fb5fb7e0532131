// The waveform and spectrum of each generator code, and repeated pulses.
#include "core/pulses/Generators.h"

#include "core/dsp/Signal.h"
#include "core/kinds/GeneratorKinds.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace pulses {

namespace {

[[noreturn]] void Fail(const std::string& text) {
    matrix::mlfError(text);
}

// The generator code of a row element; `outside` for values no int holds.
int CodeOf(double value, int outside = -1) {
    return std::fabs(value) <= 1e9 ? int(value) : outside;
}

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 2.220446049250313e-16;
// Tails of earlier pulses below this no longer count.
constexpr double kTailEnd = 0.0015;
// A repeated pulse whose tails outlast this many periods cannot be summed.
constexpr int kMaxTails = 100000;

double P(const GenRow& p, size_t k) {
    return k <= p.size() ? p[k - 1] : 0.0;
}

// 1-based index k minimising |t(k) − s|, the smaller on a tie.
Eigen::Index Nearest(const Eigen::VectorXd& t, double s, Eigen::Index upTo = -1) {
    const Eigen::Index n = upTo < 0 ? t.size() : upTo;
    Eigen::Index best = 0;
    double bestDist = std::fabs(t(0) - s);
    for (Eigen::Index k = 1; k < n; ++k) {
        const double d = std::fabs(t(k) - s);
        if (d < bestDist) {
            best = k;
            bestDist = d;
        }
        if (t(k) > s && d > bestDist)
            break;
    }
    return best + 1;
}

// The nearest index of s on the grid of t continued beyond its last point: an
// instant more than half a step after the window gives an index past nt (so a
// pulse part that starts after the window is not taken as starting on its
// last point). Capped far past any window.
Eigen::Index GridIndex(const Eigen::VectorXd& t, double s) {
    const Eigen::Index nt = t.size(), k = Nearest(t, s);
    if (k < nt || nt < 2)
        return k;
    const double dt = t(1), beyond = (s - t(nt - 1)) / dt;
    if (beyond <= 0.5)
        return k;
    const double more = std::ceil(beyond - 0.5);
    return nt + (more < 1e15 ? Eigen::Index(more) : Eigen::Index(1e15));
}

// Repeats a one-period column to nt values.
Eigen::VectorXd Tile(const Eigen::VectorXd& w, Eigen::Index nt) {
    Eigen::VectorXd z(nt);
    for (Eigen::Index k = 0; k < nt; ++k)
        z(k) = w(k % w.size());
    return z;
}

// One period: its sample times t1 (from 0, step dt) and its length P, the
// shift between a pulse and the one before it.
struct Period {
    Eigen::Index nT = 0;
    Eigen::VectorXd t1;
    double P = 0;
};

// A period longer than the window keeps its length; its samples are needed
// only as far as the window reaches.
Period RepetitionPeriod(const Eigen::VectorXd& t, double frep) {
    Period p;
    const Eigen::Index nt = t.size();
    p.nT = GridIndex(t, 1 / frep);
    if (p.nT < 2)
        Fail("The repetition frequency " + base::FormatShortest(frep) +
             " Hz gives a period shorter than two time steps");
    p.t1 = t.head(std::min(p.nT, nt));
    p.P = p.nT <= nt ? p.t1(p.nT - 1) + p.t1(1) : t(nt - 1) + double(p.nT - nt + 1) * t(1);
    return p;
}

// Adds the tails of earlier pulses while `goOn` holds for the term added last.
// `monotoneBetween` (where given) tells of two terms whether the tested value
// of every term between them lies above the lower of theirs, as it does for a
// pulse that rises once and then decays: then the terms after one period and
// after the last allowed one decide at once whether the tails outlast it, in
// place of adding them up one at a time.
using TailTerm = std::function<Eigen::VectorXd(const Eigen::VectorXd&, int)>;
using TailTest = std::function<bool(const Eigen::VectorXd&)>;
using TailBetween = std::function<bool(const Eigen::VectorXd&, const Eigen::VectorXd&)>;
[[noreturn]] void TailsDoNotDecay() {
    Fail("The tails of a repeated pulse do not decay within " + base::FormatShortest(kMaxTails) +
         " periods");
}
Eigen::VectorXd TailSum(const Period& per, const TailTerm& term, const TailTest& goOn,
                        const TailBetween& monotoneBetween = {}) {
    Eigen::VectorXd last = term(per.t1, 0);
    Eigen::VectorXd sum = last;
    if (monotoneBetween && goOn(last)) {
        const Eigen::VectorXd first = term(per.t1.array() + per.P, 1),
                              end = term(per.t1.array() + double(kMaxTails) * per.P, kMaxTails);
        if (goOn(first) && goOn(end) && monotoneBetween(first, end))
            TailsDoNotDecay();
    }
    for (int i = 1; goOn(last); ++i) {
        if (i > kMaxTails)
            TailsDoNotDecay();
        last = term(per.t1.array() + i * per.P, i);
        sum += last;
    }
    return sum;
}

// Element (1-based) holding the delay of a code, 0 for none: element 1 is
// field 6 of the circuit row.
size_t DelayElement(int code) {
    const kinds::GeneratorKind* kind = kinds::FindGenerator(double(code));
    return kind && kind->delayField != 0 ? size_t(kind->delayField - 5) : 0;
}

// A repeated pulse's delay outside the first period, a negative one too,
// gives the same train as its remainder in [0, T): the delay becomes that
// remainder. A delay on a point of `grid` (step dt), up to rounding, starts
// the pulse on that point; the point after the period is the first of the next.
void PutDelayInPeriod(GenRow& p, double T, const Eigen::VectorXd& grid, double dt) {
    const size_t k = DelayElement(CodeOf(P(p, 1)));
    if (k == 0 || k > p.size() || !std::isfinite(p[k - 1]) || !(T > 0) || !std::isfinite(T))
        return;
    double& td = p[k - 1];
    td = kinds::DelayInPeriod(td, T);
    const double m = std::round(td / dt);
    if (std::fabs(td / dt - m) < 1e-9) {
        if (m < double(grid.size()))
            td = grid(Eigen::Index(m));
        else if (std::fabs(m * dt - T) < 1e-9 * dt)
            td = 0;
    }
}

bool LastSampleAbove(const Eigen::VectorXd& y) {
    return std::fabs(y(y.size() - 1)) > kTailEnd;
}

// The start of a delayed pulse: the first time point at or after td.
double StartTime(const Eigen::VectorXd& t, double td) {
    if (td == 0)
        return 0;
    for (Eigen::Index k = 0; k < t.size(); ++k)
        if (t(k) >= td)
            return t(k);
    Fail("delay > repetition period");
}

// Codes 1 (DEXP) and 2 (QEXP): the unit pulse, or one period of the train
// with the tails of earlier pulses.
Eigen::VectorXd ExponentialUnit(const Eigen::VectorXd& t, const GenRow& pdata,
                                const Period* per) {
    const int kind = CodeOf(P(pdata, 1)) - 1;
    const PulseRates r =
        trth2alfbet(P(pdata, 3), P(pdata, 4), kRateAccuracy, kRateIterations, kind);
    const double td = P(pdata, 5);
    if (!per)
        return dqxp(t, r.bet, r.alf, td, kind);
    const double t0 = StartTime(per->t1, td);
    return TailSum(
        *per,
        [&](const Eigen::VectorXd& tt, int i) {
            return i == 0 ? dqxp(tt, r.bet, r.alf, td, kind)
                          : dqxp(Eigen::VectorXd(tt.array() - t0), r.bet, r.alf, 0, kind);
        },
        LastSampleAbove,
        // Real rates rise once and decay; complex ones ring and may dip.
        kind == 1 || r.alf.imag() == 0
            ? TailBetween([](const Eigen::VectorXd&, const Eigen::VectorXd&) { return true; })
            : TailBetween());
}

// Codes 3 (DSIN) and 4 (DCOS).
Eigen::VectorXd DampedSineUnit(const Eigen::VectorXd& t, const GenRow& pdata,
                               const Period* per) {
    const int kind = CodeOf(P(pdata, 1)) - 3;
    const double f0 = P(pdata, 3), Q = P(pdata, 4), td = P(pdata, 5);
    if (!per)
        return dcsn(t, f0, Q, td, kind);
    // Without decay the tails of earlier pulses never end.
    if (!(f0 > 0) || !(Q > 0) || !std::isfinite(f0) || !std::isfinite(Q))
        Fail("A repeated damped sine or cosine needs a frequency and a Q-value above 0 "
             "(frequency " + base::FormatShortest(f0) + " Hz, Q " + base::FormatShortest(Q) + ")");
    const double t0 = StartTime(per->t1, td);
    const Eigen::Index n = per->t1.size();
    const Eigen::Index k0 = Eigen::Index(matrix::roundHalfAway(0.9 * double(n)));
    return TailSum(
        *per,
        [&](const Eigen::VectorXd& tt, int i) {
            return i == 0 ? dcsn(tt, f0, Q, td, kind)
                          : dcsn(Eigen::VectorXd(tt.array() - t0), f0, Q, 0, kind);
        },
        [&](const Eigen::VectorXd& last) {
            const Eigen::Index from = std::max<Eigen::Index>(k0, 1) - 1;
            return last.segment(from, n - from).cwiseAbs().sum() > kTailEnd;
        });
}

// Codes 5 (Gauss) and 6 (its derivative, extremes ±1).
Eigen::VectorXd GaussUnit(const Eigen::VectorXd& t, const GenRow& pdata, const Period* per) {
    const int code = CodeOf(P(pdata, 1));
    const double tw = P(pdata, 3), td = P(pdata, 4);
    const double fs = 2 * std::sqrt(std::log(2.0)) / tw;
    auto shape = [&](const Eigen::VectorXd& tt) {
        Eigen::VectorXd y(tt.size());
        for (Eigen::Index k = 0; k < tt.size(); ++k) {
            const double x = tt(k) - td - 2.55 / fs;
            y(k) = code == 5 ? std::exp(-(fs * x) * (fs * x))
                             : -2 * fs * fs * x * std::exp(-(fs * x) * (fs * x));
        }
        return y;
    };
    const double norm = code == 5 ? 1.0 : std::exp(-0.5) * std::sqrt(2.0) * fs;
    if (!per)
        return shape(t) / norm;
    return TailSum(
               *per, [&](const Eigen::VectorXd& tt, int) { return shape(tt); },
               [&](const Eigen::VectorXd& last) {
                   const double v = last(last.size() - 1);
                   return code == 5 ? v > kTailEnd : std::fabs(v) > kTailEnd;
               },
               // The derivative's size rises and falls on each side of its zero.
               [&](const Eigen::VectorXd& a, const Eigen::VectorXd& b) {
                   return code == 5 || (a(a.size() - 1) > 0) == (b(b.size() - 1) > 0);
               }) /
           norm;
}

// Code 7: an impulse of unit area on the point nearest to its instant.
Eigen::VectorXd DiracUnit(const Eigen::VectorXd& t, const GenRow& pdata, const Period* per) {
    if (t.size() < 2)
        Fail("An impulse needs at least two time points");
    const Eigen::VectorXd& on = per ? per->t1 : t;
    Eigen::VectorXd z = Eigen::VectorXd::Zero(on.size());
    if (const Eigen::Index k = GridIndex(on, P(pdata, 3)); k <= on.size())
        z(k - 1) = 1 / t(1);
    return z;
}

using UnitShape = Eigen::VectorXd (*)(const Eigen::VectorXd&, const GenRow&, const Period*);

// The shapes whose repeated form is one folded period, tiled.
UnitShape FoldedShape(int code) {
    switch (code) {
    case 1:
    case 2:
        return ExponentialUnit;
    case 3:
    case 4:
        return DampedSineUnit;
    case 5:
    case 6:
        return GaussUnit;
    case 7:
        return DiracUnit;
    default:
        return nullptr;
    }
}

// The trapezoid of unit height on the points t, corners on the nearest
// points. `riseAtOnce`: a rise within one point sets that point to 1.
Eigen::VectorXd TrapezoidUnit(const Eigen::VectorXd& t, const GenRow& p, bool riseAtOnce) {
    const Eigen::Index nt = t.size();
    const double ta = P(p, 3), tb = P(p, 4), tc = P(p, 5), td = P(p, 6);
    const double tmax = t(nt - 1);
    // A corner after the window lies past nt: the parts before it run to the end.
    const Eigen::Index nd = GridIndex(t, td), na = GridIndex(t, ta + td),
                       nb = GridIndex(t, ta + tb + td), nc = GridIndex(t, ta + tb + tc + td);
    Eigen::VectorXd z = Eigen::VectorXd::Zero(nt);
    auto T = [&](Eigen::Index k) { return t(k - 1); };
    auto upTo = [&](Eigen::Index k) { return std::min(k, nt); };
    if (na > nd) {
        const double K = ta + td <= tmax ? T(na) - T(nd) : ta;
        for (Eigen::Index k = nd; k <= upTo(na); ++k)
            z(k - 1) = (T(k) - T(nd)) / K;
    } else if (riseAtOnce && na <= nt) {
        z(na - 1) = 1;
    }
    for (Eigen::Index k = na + 1; k <= upTo(nb - 1); ++k)
        z(k - 1) = 1;
    if (nc > nb) {
        const double fall = ta + tb + tc + td <= tmax ? T(nc) - T(nb) : tc;
        for (Eigen::Index k = nb; k <= upTo(nc); ++k)
            z(k - 1) = 1 - (T(k) - T(nb)) / fall;
    }
    return z;
}

Eigen::VectorXd Trapezoid(const Eigen::VectorXd& t, const GenRow& p) {
    const Eigen::Index nt = t.size();
    const double tb = P(p, 4);
    Eigen::VectorXd z = P(p, 2) * TrapezoidUnit(t, p, false);
    const double frep = P(p, 7);
    if (frep > 0) {
        const double Tp = 1 / frep;
        if (Tp <= tb)
            Fail("Repetitionsfrekvensen är för hög i förhållande till pulsdel med konstant "
                 "amplitud, (ger DC)");
        const Eigen::Index nT = GridIndex(t, Tp);
        if (nT < 3)
            Fail("The repetition frequency " + base::FormatShortest(frep) +
                 " Hz gives a period shorter than two time steps");
        // A period that outlasts the window leaves the single pulse as it is.
        if (nT - 1 < nt)
            z = Tile(Eigen::VectorXd(z.head(nT - 1)), nt);
    }
    return z;
}

std::string FileName(const GenRow& p, const GeneratorFiles& files) {
    const double k = P(p, 6);
    if (!files.filnamn || k < 1 || k > double(files.filnamn->size()) || k != std::floor(k))
        Fail("The generator names no data file (file index " + base::FormatShortest(k) + ")");
    return (*files.filnamn)[size_t(k) - 1];
}

std::filesystem::path Resolve(const std::string& name, const GeneratorFiles& files) {
    return files.Path(name);
}


// A time-function data file: time in column 1, value in column 2.
Eigen::MatrixXd ReadTdat(const GenRow& p, const GeneratorFiles& files) {
    const std::string name = FileName(p, files);
    std::string text, error;
    if (!base::ReadFile(Resolve(name, files), text, error))
        Fail("TDAT file cannot be opened");
    const Eigen::MatrixXd m = DataRows(text, name, false);
    if (m.rows() == 0)
        Fail("Filter data file contains no data");
    if (m.cols() < 2)
        Fail("The TDAT file " + name + " needs a time and a value on every line");
    return m;
}

// Code 16 in the time domain: the stored spectrum back to a time function.
Eigen::VectorXd FdatWaveform(const Eigen::VectorXd& t, const GenRow& p,
                             const GeneratorFiles& files) {
    const std::string name = FileName(p, files);
    const std::filesystem::path path = Resolve(name, files);
    Eigen::VectorXd f;
    Eigen::VectorXcd U0;
    if (files.readFdat) {
        // The caller's reader; element 5 picks the column of a file of several
        // (0 and 1: the first).
        FdatData d = files.readFdat(path, name);
        const int port = P(p, 5) == 0 ? 1 : CodeOf(P(p, 5));
        if (port < 1 || port > d.V.cols())
            Fail("The frequency data " + name + " have no column " + matrix::NumToStr(P(p, 5)));
        f = std::move(d.f);
        U0 = d.V.col(port - 1);
    } else {
        bool isMat = true;
        try {
            const matrix::MatVariables v =
                matrix::LoadMatIfPresent(path, {"U0", "nf", "fmax", "f"});
            const matrix::MatValue* nf = v.Find("nf");
            U0 = v.Get("U0").AsComplex().col(0);
            if (nf && !nf->IsEmpty()) {
                f = matrix::linspace(0, v.Get("fmax").ToScalar(), nf->ToScalar());
            } else {
                const Eigen::MatrixXd fm = v.Get("f").Real();
                f = Eigen::Map<const Eigen::VectorXd>(fm.data(), fm.size());
            }
        } catch (const matrix::ModuleError&) {
            isMat = false;
        }
        if (!isMat) {
            std::string text, error;
            if (!base::ReadFile(path, text, error))
                Fail("Filen " + name + " kunde inte öppnas");
            const Eigen::MatrixXd m = DataRows(text, name, true);
            if (m.rows() == 0 || m.cols() < 3)
                Fail("The FDAT file " + name + " holds no frequency, real and imaginary columns");
            f = m.col(0);
            U0 = m.col(1).cast<cd>() + cd(0, 1) * m.col(2);
        }
    }
    if (f.size() < 2 || U0.size() != f.size())
        Fail("The FDAT file " + name + " needs at least two frequencies, one value each");
    if (f(0) * 10 > f(1)) {
        const double r0 = U0(0).real(), r1 = U0(1).real();
        const double s0 = (r0 > 0) - (r0 < 0), s1 = (r1 > 0) - (r1 < 0);
        Eigen::VectorXd f2(f.size() + 1);
        f2 << 0, f;
        Eigen::VectorXcd u2(U0.size() + 1);
        u2 << (s0 * s1 < 1 ? cd(0) : cd(2 * r0 - r1)), U0;
        f = f2;
        U0 = u2;
    }
    const double tmx = 1 / f(1);
    const Eigen::Index L = f.size();
    Eigen::VectorXd zt = dsp::fifft(Eigen::MatrixXcd(U0), tmx);
    Eigen::VectorXd tg = matrix::linspace(0, tmx, double(2 * (L - 1)));
    const double tmax = t(t.size() - 1);
    if (tmax > tmx) {
        tg.conservativeResize(tg.size() + 1);
        tg(tg.size() - 1) = tmax;
        zt.conservativeResize(zt.size() + 1);
        zt(zt.size() - 1) = 0;
    }
    return dsp::movaver(tg, P(p, 2) * zt, t, 1).real();
}

// The waveforms of the time runs, one per generator code (see kGenerators).

Eigen::VectorXd TrapezoidWave(const Eigen::VectorXd& t, const GenRow& pdata,
                              const GeneratorFiles&) {
    return Trapezoid(t, pdata);
}

// Codes 1 to 7: the unit pulse times A, or its folded period tiled.
Eigen::VectorXd FoldedWave(const Eigen::VectorXd& t, const GenRow& pdata, const GeneratorFiles&) {
    const UnitShape unit = FoldedShape(CodeOf(P(pdata, 1)));
    const double A = P(pdata, 2), frep = P(pdata, 7);
    if (frep == 0)
        return A * unit(t, pdata, nullptr);
    const Period per = RepetitionPeriod(t, frep);
    return A * Tile(unit(t, pdata, &per), t.size());
}

Eigen::VectorXd StepWave(const Eigen::VectorXd& t, const GenRow& pdata, const GeneratorFiles&) {
    const Eigen::Index nt = t.size();
    const double A = P(pdata, 2), frep = P(pdata, 7);
    Eigen::VectorXd z = Eigen::VectorXd::Zero(nt);
    const Eigen::Index nd = Nearest(t, P(pdata, 3));
    if (frep == 0) {
        if (nd < nt)
            z.tail(nt - nd + 1).setConstant(A);
        return z;
    }
    const Period per = RepetitionPeriod(t, frep);
    if (nd < std::min(per.nT, nt))
        z.tail(nt - nd + 1).setConstant(A);
    const Eigen::Index nP = nt / per.nT;
    for (Eigen::Index i = 1; i <= nP; ++i) {
        const Eigen::Index s = std::min(nd + i * per.nT, nt);
        z.tail(nt - s + 1).setConstant(double(i + 1) * A);
    }
    return z;
}

Eigen::VectorXd CosWave(const Eigen::VectorXd& t, const GenRow& pdata, const GeneratorFiles&) {
    const double A = P(pdata, 2);
    return A * (2 * kPi * P(pdata, 3) * (t.array() - P(pdata, 4))).cos().matrix();
}

Eigen::VectorXd DcWave(const Eigen::VectorXd& t, const GenRow& pdata, const GeneratorFiles&) {
    return Eigen::VectorXd::Constant(t.size(), P(pdata, 2));
}

Eigen::VectorXd TimeDataWave(const Eigen::VectorXd& t, const GenRow& pdata,
                             const GeneratorFiles& files) {
    const Eigen::Index nt = t.size();
    const double A = P(pdata, 2), frep = P(pdata, 7);
    const Eigen::MatrixXd d = ReadTdat(pdata, files);
    Eigen::VectorXd z = dsp::movaver(d.col(0), A * d.col(1), t, 1).real();
    if (frep > 0)
        z = Tile(Eigen::VectorXd(z.head(RepetitionPeriod(t, frep).t1.size())), nt);
    return z;
}

// The spectra of the frequency runs, one per generator code, into s.z (zero on entry).

// Sets s.z(k) to f(jw(k), ω) at every frequency.
template <class F> void Each(const Eigen::RowVectorXcd& jw, Spectrum& s, F f) {
    for (Eigen::Index k = 0; k < jw.size(); ++k)
        s.z(k) = f(jw(k), jw(k).imag());
}

void TrapezoidSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                       Spectrum& s) {
    const double A = P(pdata, 2), p6 = P(pdata, 6);
    const cd j(0, 1);
    double ta = P(pdata, 3), tb = P(pdata, 4), tc = P(pdata, 5);
    const double tpl = (ta + tc) / 2 + tb;
    if (ta == 0)
        ta = kEps;
    if (tc == 0)
        tc = kEps;
    Each(jw, s, [&](cd s_, double w) {
        if (s_ == 0.0)
            return cd(A * tpl);
        return (-1.0 / (s_ * s_)) * 2.0 * j * A * std::exp(-s_ * (ta / 2 + p6)) *
               (-std::sin(w * ta / 2) / ta + std::exp(-s_ * tpl) * std::sin(w * tc / 2) / tc);
    });
}

void DexpSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                  Spectrum& s) {
    const double A = P(pdata, 2), p5 = P(pdata, 5);
    const PulseRates r = trth2alfbet(P(pdata, 3), P(pdata, 4), kRateAccuracy, kRateIterations, 0);
    const cd a = r.alf, b = r.bet;
    const cd lr = std::log(b / a);
    const cd peak = std::exp(a * lr / (a - b)) - std::exp(b * lr / (a - b));
    Each(jw, s, [&](cd s_, double) {
        return A * (b - a) / peak / ((s_ + a) * (s_ + b)) * std::exp(-s_ * p5);
    });
}

void QexpSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                  Spectrum& s) {
    const double A = P(pdata, 2), p5 = P(pdata, 5);
    const PulseRates r = trth2alfbet(P(pdata, 3), P(pdata, 4), kRateAccuracy, kRateIterations, 1);
    const double a = r.bet.real(), b = r.alf.real();
    Each(jw, s, [&](cd s_, double) {
        return kPi * A * std::pow(b / a, a / (a + b)) / (b * std::sin(kPi * (a - s_) / (a + b))) *
               std::exp(-s_ * (std::log(100 / 0.1) / a + p5));
    });
}

void DsinSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                  Spectrum& s) {
    const double A = P(pdata, 2), p5 = P(pdata, 5);
    const double Q = P(pdata, 4), f0 = P(pdata, 3);
    const double amp =
        A * std::exp(std::atan(2 * Q) / (2 * Q)) * std::sqrt(4 * Q * Q + 1) / (2 * Q);
    Each(jw, s, [&](cd s_, double) {
        const cd d = kPi * f0 / Q + s_;
        return 2 * kPi * f0 * amp / (d * d + std::pow(2 * kPi * f0, 2)) * std::exp(-s_ * p5);
    });
}

void DcosSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                  Spectrum& s) {
    const double A = P(pdata, 2), p5 = P(pdata, 5);
    const double f0 = P(pdata, 3), Q = P(pdata, 4), b = 500 * f0, a = kPi * f0 / Q,
                 w0 = 2 * kPi * f0;
    // Only a negative frequency gets here; the spectrum is still computed.
    if (b < 26.6 * f0)
        matrix::mlfWarning("b bör väljas större för att första \"halvperioden\" ska få den "
                           "största amplituden");
    double zmax = -INFINITY;
    for (int i = 0; i < 50; ++i) {
        const double tt = (1 / (8 * f0)) * i / 49.0;
        zmax = std::max(zmax, (1 - std::exp(-b * tt)) * std::exp(-a * tt) * std::cos(w0 * tt));
    }
    Each(jw, s, [&](cd s_, double) {
        const cd u = s_ + a, v = s_ + a + b;
        return (u / (u * u + w0 * w0) - v / (v * v + w0 * w0)) * std::exp(-s_ * p5) * A / zmax;
    });
}

// Codes 5 and 6.
void GaussSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                   Spectrum& s) {
    const int code = CodeOf(P(pdata, 1));
    const double A = P(pdata, 2), p3 = P(pdata, 3), p4 = P(pdata, 4);
    // One width rule in both domains: tw is the full width at half maximum.
    const double fs = 2 * std::sqrt(std::log(2.0)) / p3;
    const double zmax = code == 6 ? std::exp(-0.5) * std::sqrt(2.0) * fs : 1.0;
    Each(jw, s, [&](cd s_, double w) {
        const cd g = (A * std::sqrt(kPi) / fs) *
                     std::exp(-std::pow(w / (2 * fs), 2) - s_ * (2.55 / fs + p4));
        return code == 5 ? g : g * s_ / zmax;
    });
}

void DiracSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                   Spectrum& s) {
    const double A = P(pdata, 2), p3 = P(pdata, 3);
    Each(jw, s, [&](cd s_, double) { return A * std::exp(-s_ * p3); });
}

void StepSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                  Spectrum& s) {
    const double A = P(pdata, 2), p3 = P(pdata, 3);
    Each(jw, s, [&](cd s_, double) { return A / s_ * std::exp(-s_ * p3); });
}

void SweepSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, const GeneratorFiles&,
                   Spectrum& s) {
    const Eigen::Index nf = jw.size();
    const double A = P(pdata, 2), p3 = P(pdata, 3), p4 = P(pdata, 4);
    const Eigen::VectorXd f = jw.transpose().imag() / (2 * kPi);
    std::vector<bool> above(nf), below(nf);
    for (Eigen::Index k = 0; k < nf; ++k) {
        above[k] = f(k) >= p3;
        below[k] = f(k) <= p4;
    }
    if (nf > 1 && !below[nf - 1] && below[nf - 2])
        below[nf - 1] = true;
    if (nf > 1 && !above[0] && above[1])
        above[0] = true;
    for (Eigen::Index k = 0; k < nf; ++k)
        s.z(k) = above[k] && below[k] ? A : 0.0;
}

void TimeDataSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                      const GeneratorFiles& files, Spectrum& s) {
    const double A = P(pdata, 2);
    const Eigen::MatrixXd d = ReadTdat(pdata, files);
    const Eigen::VectorXd f = jw.transpose().imag() / (2 * kPi);
    s.z = dsp::movaver(d.col(0), A * d.col(1), f, 2).transpose();
}

using Waveform = Eigen::VectorXd (*)(const Eigen::VectorXd&, const GenRow&, const GeneratorFiles&);
using SpectrumOf = void (*)(const Eigen::RowVectorXcd&, const GenRow&, const GeneratorFiles&,
                            Spectrum&);

// The generator table's excitation columns (core/kinds/GeneratorKinds.h):
// each code's waveform in a time run and spectrum in a frequency run. To add a
// code, add its row here; a code without a waveform or spectrum stops the run.
// `coreOnlyWave` rows have no waveform to the circuit module.
struct GeneratorExcitation {
    int code;
    Waveform wave;
    SpectrumOf spectrum;
    bool coreOnlyWave;
};

// clang-format off
constexpr GeneratorExcitation kGenerators[] = {
    {0,  TrapezoidWave, TrapezoidSpectrum, false},
    {1,  FoldedWave,    DexpSpectrum,      false},
    {2,  FoldedWave,    QexpSpectrum,      false},
    {3,  FoldedWave,    DsinSpectrum,      false},
    {4,  FoldedWave,    DcosSpectrum,      false},
    {5,  FoldedWave,    GaussSpectrum,     false},
    {6,  FoldedWave,    GaussSpectrum,     false},
    {7,  FoldedWave,    DiracSpectrum,     false},
    {8,  StepWave,      StepSpectrum,      false},
    {9,  CosWave,       nullptr,           false},
    {13, DcWave,        nullptr,           false},
    {14, nullptr,       SweepSpectrum,     false},
    {15, TimeDataWave,  TimeDataSpectrum,  false},
    {16, FdatWaveform,  nullptr,           true}, // spectrum: FdatSpectrum
};
// clang-format on

const GeneratorExcitation* FindGenerator(double element1) {
    const int code = CodeOf(element1);
    if (element1 != code)
        return nullptr;
    for (const GeneratorExcitation& g : kGenerators)
        if (g.code == code)
            return &g;
    return nullptr;
}

} // namespace

Eigen::MatrixXd DataRows(std::string_view text, const std::string& name, bool leadingNotesOnly) {
    const std::vector<std::string> lines = base::SplitLines(text);
    const bool ended = !base::LastLineUnended(text);
    std::vector<Eigen::RowVectorXd> rows;
    bool data = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool note = line.empty() || line[0] == '*';
        if (note && (!leadingNotesOnly || !data))
            continue;
        data = true;
        const Eigen::RowVectorXd r = matrix::StrToNumRow(line);
        const std::string where =
            "The data file " + name + ", line " + std::to_string(i + 1) + ": \"" + line + "\"";
        if (r.size() == 0 && leadingNotesOnly) {
            // A line without numbers adds no point; one that holds a number
            // and no line end was cut.
            const std::vector<std::string_view> words = base::SplitFields(line);
            const bool cut = !ended && i + 1 == lines.size() &&
                             std::any_of(words.begin(), words.end(),
                                         [](std::string_view w) { return base::ParseDouble(w); });
            if (cut)
                Fail(where + " is not a row of numbers, and no line end follows it: the file was "
                             "cut inside this line");
            continue;
        }
        if (r.size() == 0 || (!rows.empty() && r.size() != rows[0].size()))
            Fail(where + " is not a row of numbers like the lines before it");
        rows.push_back(r);
    }
    Eigen::MatrixXd m(Eigen::Index(rows.size()), rows.empty() ? 0 : rows[0].size());
    for (size_t i = 0; i < rows.size(); ++i)
        m.row(Eigen::Index(i)) = rows[i];
    return m;
}

std::filesystem::path GeneratorFiles::Path(const std::string& name) const {
    const std::filesystem::path p(base::FromWindowsPath(name));
    return p.is_absolute() ? p : folder / p;
}

std::filesystem::path DataFilePath(const GenRow& pdata, const GeneratorFiles& files,
                                   std::string* name) {
    const std::string n = FileName(pdata, files);
    if (name)
        *name = n;
    return Resolve(n, files);
}

Eigen::VectorXd tgenerator(const Eigen::VectorXd& t, const GenRow& pdata,
                           const GeneratorFiles& files, Variant variant) {
    const GeneratorExcitation* g = FindGenerator(P(pdata, 1));
    if (!g || !g->wave || (g->coreOnlyWave && variant != Variant::Core))
        Fail(variant == Variant::Core ? "Funktionen är inte implementerad"
                                      : "Function not implemented");
    if (t.size() == 0)
        return Eigen::VectorXd();
    const double frep = P(pdata, 7);
    if (frep > 0 && t.size() >= 2) {
        GenRow p = pdata;
        PutDelayInPeriod(p, 1 / frep, t, t(1));
        return g->wave(t, p, files);
    }
    return g->wave(t, pdata, files);
}

Spectrum FdatSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, Eigen::VectorXd fd,
                      Eigen::MatrixXcd U0, const std::string& name, Variant variant) {
    Spectrum s;
    if (fd.size() == 0 || U0.rows() != fd.size())
        Fail("The frequency data " + name + " hold no values");
    if (jw.size() == 0) {
        s.z.resize(0);
        return s;
    }
    const double A = P(pdata, 2);
    const int n = P(pdata, 5) == 0 ? 1 : CodeOf(P(pdata, 5));
    if (n < 1 || n > U0.cols())
        Fail("The frequency data " + name + " have no column " + matrix::NumToStr(P(pdata, 5)));
    Eigen::VectorXcd col = U0.col(n - 1);
    // On its own frequencies (an "fdat" run) each port takes its stored column
    // as it stands; data on other frequencies are interpolated below.
    if (P(pdata, 3) != 0 && fd.size() == jw.size()) {
        s.z = col.transpose();
        return s;
    }
    const Eigen::VectorXd f = jw.transpose().imag() / (2 * kPi);
    // Data that start well above 0 Hz get a 0 Hz point.
    if (fd.size() > 1 && fd(0) * 10 > fd(1)) {
        const double r0 = col(0).real(), r1 = col(1).real();
        const double sgn = (r0 > 0) - (r0 < 0), sgn1 = (r1 > 0) - (r1 < 0);
        const cd v0 = sgn * sgn1 < 1 ? cd(0) : cd(2 * r0 - r1);
        Eigen::VectorXd fd2(fd.size() + 1);
        fd2 << 0, fd;
        Eigen::VectorXcd c2(col.size() + 1);
        c2 << v0, col;
        fd = fd2;
        col = c2;
    }
    if (f.minCoeff() < fd(0))
        Fail("The frequency data " + name + " start above the lowest analysis frequency " +
             base::FormatShortest(f.minCoeff()) + " Hz");
    // Above the data the values fall to 0 at the highest analysis frequency
    // (the core drops the last data value and ends just beyond it).
    const double fmax = f.maxCoeff();
    if (fmax > fd(fd.size() - 1)) {
        if (variant == Variant::Core)
            col(col.size() - 1) = 0;
        Eigen::VectorXd fd2(fd.size() + 1);
        fd2 << fd, variant == Variant::Core ? fmax + 1 : fmax;
        Eigen::VectorXcd c2(col.size() + 1);
        c2 << col, cd(0);
        fd = fd2;
        col = c2;
    }
    s.z = (A * matrix::interp1(fd, Eigen::MatrixXcd(col), f)).transpose();
    if (variant == Variant::Core && P(pdata, 5) == 1)
        s.fekv = fd;
    return s;
}

Spectrum fgenerator(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                    const GeneratorFiles& files, Variant variant) {
    if (P(pdata, 1) == 16) {
        std::string name;
        const std::filesystem::path path = DataFilePath(pdata, files, &name);
        if (!files.readFdat)
            Fail("The frequency-data file " + name + " cannot be read in a frequency-domain run yet");
        FdatData d = files.readFdat(path, name);
        return FdatSpectrum(jw, pdata, std::move(d.f), std::move(d.V), name, variant);
    }
    const GeneratorExcitation* g = FindGenerator(P(pdata, 1));
    if (!g || !g->spectrum)
        Fail(variant == Variant::Core ? "Begärd tidsfuntion för generator är inte implementerad"
                                      : "function not implemented");
    Spectrum s;
    s.z = Eigen::RowVectorXcd::Zero(jw.size());
    g->spectrum(jw, pdata, files, s);
    return s;
}

namespace {

// One period of a repeated trapezoid: the pulse on as many periods as it
// spans, the pieces added into one.
Eigen::VectorXd TrapezoidPeriod(const Period& per, const GenRow& p) {
    const double tmax = per.P, dt = per.P / double(per.nT);
    const double end = P(p, 3) + P(p, 4) + P(p, 5) + P(p, 6);
    const double spans = std::floor(end / tmax) + 1;
    // Below one period the grid would be empty: the pulse ends before it starts.
    if (!(spans >= 1))
        Fail("A repeated trapezoid ends before it starts: its rise, width and fall add up to " +
             base::FormatShortest(P(p, 3) + P(p, 4) + P(p, 5)) + " s");
    if (!(spans <= kMaxTails))
        Fail("A repeated trapezoid longer than " + base::FormatShortest(kMaxTails) +
             " periods cannot be summed");
    const Eigen::Index m = Eigen::Index(spans);
    const Eigen::VectorXd grid = Eigen::VectorXd::LinSpaced(m * per.nT, 0, double(m * per.nT - 1)) * dt;
    const Eigen::VectorXd u = TrapezoidUnit(grid, p, true);
    Eigen::VectorXd z = Eigen::VectorXd::Zero(per.nT);
    for (Eigen::Index i = 0; i < m; ++i)
        z += u.segment(i * per.nT, per.nT);
    return z;
}

} // namespace

Eigen::RowVectorXcd reppulsgenerator(double fr, double nt, const GenRow& pdata,
                                     const GeneratorFiles& files) {
    if (!(fr > 0) || !std::isfinite(fr))
        Fail("The repetition frequency " + base::FormatShortest(fr) + " Hz must be above 0");
    const double ntr = matrix::roundHalfAway(nt);
    if (!(ntr >= 2) || ntr > 1e8)
        Fail("A repeated pulse needs 2 to 1e8 samples per period, not " +
             base::FormatShortest(nt));
    Period per;
    per.nT = Eigen::Index(ntr);
    per.P = 1 / fr;
    // Samples m·T/nt: harmonic k of the transform lies exactly at k·fr.
    per.t1 = Eigen::VectorXd::LinSpaced(per.nT, 0, ntr - 1) * (per.P / ntr);

    const GeneratorExcitation* g = FindGenerator(P(pdata, 1));
    const int code = g ? g->code : -1;
    GenRow p = pdata;
    PutDelayInPeriod(p, per.P, per.t1, per.P / ntr);

    Eigen::VectorXd u;
    if (code == 0) {
        u = TrapezoidPeriod(per, p);
    } else if (const UnitShape unit = FoldedShape(code)) {
        u = unit(per.t1, p, &per);
    } else if (code == 15) {
        const Eigen::MatrixXd d = ReadTdat(p, files);
        u = dsp::movaver(d.col(0), d.col(1), per.t1, 1).real();
    } else {
        Fail("Function not implemented");
    }
    return P(pdata, 2) * dsp::ffft(Eigen::MatrixXd(u.transpose()), per.P);
}

} // namespace pulses
