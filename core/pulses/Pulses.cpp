// Pulse relations of the DEXP and QEXP generators and the damped sine/cosine.
#include "core/pulses/Pulses.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace pulses {

namespace {

// Evaluates pulse shapes scaled to a peak of 1 and converts between their two rates and their
// 10–90 % rise and half-value times. Rates to times goes by root finding: alfbet2trth brackets
// each level crossing and dexpzero narrows it on the unit pulse. Times to rates repeats that
// conversion, correcting the rates until both times fit. A complex rate stands for a damped sine,
// its real part the decay and its imaginary part the angular frequency. No state is kept between
// calls.
constexpr double kEqualRatio = 4.29100163575112;

// The pulse at the times τ (no delay).
double UnitPulse(double tau, cd al, cd be, int q) {
    if (q == 0) {
        if (al.imag() == 0) {
            const double a = al.real(), b = be.real();
            if (a == b)
                return a * tau * std::exp(1 - a * tau);
            // The divisor is the value at the peak time ln(b/a)/(b − a): rates 1 and 2 give 0.5 −
            // 0.25 = 0.25. Swapping the rates turns the sign of both numerator and divisor, so
            // their order does not matter. Equal rates would give 0/0, hence the limit form above.
            const double lr = std::log(b / a);
            const double peak = std::exp(a * lr / (a - b)) - std::exp(b * lr / (a - b));
            return (std::exp(-a * tau) - std::exp(-b * tau)) / peak;
        }
        // `be` is not read here. The sine peaks at τ = atan(r)/y, which gives the divisor.
        const double x = al.real(), y = std::fabs(al.imag()), r = y / x;
        return std::exp(-x * tau) * std::sin(y * tau) /
               (std::exp(-std::atan(r) / r) * r / std::sqrt(r * r + 1));
    }
    const double a = al.real(), b = be.real();
    // Moves the time origin ahead of the peak so that exp(−a·s) is 1000 at τ = 0. The pulse
    // therefore starts near zero, not at it: equal rates give about 2/1000.
    const double tk = std::log(100 / 0.1) / a;
    const double s = tau - tk;
    return (std::pow(b / a, a / (a + b)) * (a + b) / b) / (std::exp(-a * s) + std::exp(b * s));
}

// A delayed pulse starts on the first time point at or after its delay td:
// the index of that point (0-based) and its time, 0 and 0 without a delay.
std::pair<Eigen::Index, double> DelayStart(const Eigen::VectorXd& t, double td) {
    // With steps of 1 and td = 2.3 the pulse starts at 3, and its own time counts from there, so
    // its first sample is the value at τ = 0.
    if (td == 0)
        return {0, 0.0};
    for (Eigen::Index k = 0; k < t.size(); ++k)
        if (t(k) >= td)
            return {k, t(k)};
    matrix::mlfError("delay > repetition period");
}

} // namespace

Eigen::VectorXd dqxp(const Eigen::VectorXd& t, cd al, cd be, double td, int q, double y0) {
    Eigen::VectorXd y = Eigen::VectorXd::Zero(t.size());
    const auto [first, t0] = DelayStart(t, td);
    for (Eigen::Index k = first; k < t.size(); ++k)
        y(k) = UnitPulse(t(k) - t0, al, be, q);
    // The level is taken from the points before the delay too, which then hold −y0.
    if (y0 != 0)
        y.array() -= y0;
    return y;
}

double dexpzero(double x1, double x2, cd al, cd be, double q0, int qx) {
    auto g = [&](double tau) { return UnitPulse(tau, al, be, qx) - q0; };
    const double tol = std::numeric_limits<double>::epsilon();
    double a = x1, b = x2, fa = g(a), fb = g(b);
    if (!std::isfinite(x1) && !std::isfinite(x2))
        matrix::mlfError("x must be finite.");
    if (!std::isfinite(fa) || !std::isfinite(fb))
        matrix::mlfError("Function values at interval endpoints must be finite and real.");
    // A bracket without a sign change has no zero to find.
    if (fa != 0 && fb != 0 && (fa > 0) == (fb > 0))
        matrix::mlfError("The function values at the interval endpoints must differ in sign. "
                         "(pulse level " + base::FormatShortest(q0) + " between " +
                         base::FormatShortest(x1) + " and " + base::FormatShortest(x2) + " s)");
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    // Giving fc the sign of fb makes the first pass set c, d and e from the bracket. From then on
    // b is the best estimate, a the one before it, and c the end on the other side of the zero.
    double c = a, fc = fb, d = b - a, e = d;
    fc = fb;
    for (int step = 0; step < 1000; ++step) {
        if (fb == 0)
            return b;
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Keeps the smaller residual at b, the value that is returned.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double m = (c - b) / 2;
        // Relative to b above 1, but a fixed 4.4e-16 for smaller times.
        const double toler = 2 * tol * std::max(std::fabs(b), 1.0);
        if (std::fabs(m) <= toler || fb == 0)
            return b;
        // Halves the bracket when the last steps were tiny or did not reduce the residual.
        if (std::fabs(e) < toler || std::fabs(fa) <= std::fabs(fb)) {
            d = e = m;
        } else {
            double s = fb / fa, p, qq;
            // With two distinct points only a secant step is possible; with three, inverse
            // quadratic interpolation is used.
            if (a == c) {
                p = 2 * m * s;
                qq = 1 - s;
            } else {
                qq = fa / fc;
                const double r = fb / fc;
                p = s * (2 * m * qq * (qq - r) - (b - a) * (r - 1));
                qq = (qq - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                qq = -qq;
            else
                p = -p;
            // Accepts the interpolated step only if it stays within three quarters of the way to c
            // and is under half the step before last; otherwise it bisects, so convergence cannot
            // stall.
            if (2 * p < 3 * m * qq - std::fabs(toler * qq) && p < std::fabs(e * qq / 2)) {
                e = d;
                d = p / qq;
            } else {
                d = e = m;
            }
        }
        a = b;
        fa = fb;
        // Moves by at least the tolerance, towards c, so that b changes on each pass.
        if (std::fabs(d) > toler)
            b += d;
        else
            b += (b > c ? -toler : toler);
        fb = g(b);
        if (!std::isfinite(fb))
            break;
    }
    matrix::mlfError("Pulse parameters: no level crossing found for the level " +
                     base::FormatShortest(q0));
}

PulseTimes alfbet2trth(cd alf, cd bet, int q) {
    double tmax = 0, t50max = 0, k1 = 0.1;
    if (alf.imag() == 0 && bet.imag() == 0) {
        double a = alf.real(), b = bet.real();
        // The formulas below need a as the larger rate, so the order of two real rates does not
        // affect the result.
        if (a < b)
            std::swap(a, b);
        alf = a;
        bet = b;
        const double x = a / b;
        double depq = 0;
        if (q != 0) {
            depq = 1 / (std::pow(x, 1 / (1 + x)) * (1 + x));
            tmax = std::log(a / b) / (a + b) + std::log(1000.0) / a;
            // The QEXP rise starts out flat, so its 10 % point is sought over the whole rise. The
            // other shapes are concave up to the peak and have passed 10 % at a tenth of the peak
            // time.
            k1 = 1;
        } else if (x < 1.000000006) {
            // Nearly equal rates would divide by a vanishing difference; the times of the
            // equal-rate pulse are returned directly.
            return {0.57012004298663 / a, 2.44638603703013 / a};
        } else {
            depq = std::pow(x, 1 / (1 - x)) * (1 - 1 / x);
            tmax = std::log(a / b) / (a - b);
        }
        t50max = (2 / b) * std::log(2 / depq);
    } else {
        if (q == 1)
            matrix::mlfError("Inverse exponential pulse function cannot take complex alfa and beta");
        const double x = alf.real(), y = std::fabs(alf.imag());
        tmax = std::atan(y / x) / y;
        t50max = std::numbers::pi / y;
    }
    // The order matters: t10 opens the next two brackets and t90 closes the third.
    const double t10 = dexpzero(0, tmax * k1, alf, bet, 0.1, q);
    const double t90 = dexpzero(t10, tmax, alf, bet, 0.9, q);
    const double t50r = dexpzero(t10, t90, alf, bet, 0.5, q);
    // The lower end mirrors t90 about the peak, so it lies on the falling side and the rising 50 %
    // crossing stays outside the bracket.
    const double t50f = dexpzero(2 * tmax - t90, 3 * t50max, alf, bet, 0.5, q);
    return {t90 - t10, t50f - t50r};
}

PulseRates trth2alfbet(double taur, double tau50, double ac, int iterat, int q) {
    // Written as a negation so that NaN is refused as well.
    if (!(taur > 0) || !(tau50 > 0))
        matrix::mlfError("Pulse parameters: rise time and half-value time must be above 0");
    const double z = tau50 / taur;
    PulseRates r;
    // Two real DEXP rates cannot give a half-value to rise time ratio below that of equal rates,
    // kEqualRatio; smaller ratios need the damped sine further down. QEXP takes this branch for
    // every ratio.
    if (z > kEqualRatio || q == 1) {
        // The ratios start at 2 only to enter the loop.
        double alf = 1 / tau50, bet = 1 / taur, dr = 2, d50 = 2;
        while (std::fabs(std::log(dr)) + std::fabs(std::log(d50)) > std::log(1 + ac) &&
               r.n < iterat) {
            ++r.n;
            const PulseTimes pt = alfbet2trth(alf, bet, q);
            d50 = pt.t50 / tau50;
            dr = pt.tr / taur;
            // A time that is too long raises its rate. The worse one gets the stronger correction:
            // t50 at twice its target multiplies alf by 2^0.75 ≈ 1.68. Reaching `iterat` returns
            // the last rates without a message, with n equal to the limit.
            if (std::fabs(std::log(d50)) > std::fabs(std::log(dr))) {
                alf *= std::pow(d50, 0.75);
                bet *= std::pow(dr, 0.25);
            } else {
                alf *= std::pow(d50, 0.25);
                bet *= std::pow(dr, 0.75);
            }
        }
        r.alf = alf;
        r.bet = bet;
        return r;
    }
    if (z == kEqualRatio) {
        r.alf = r.bet = 0.57012004298663 / taur;
        return r;
    }
    // Fitted estimate of k = y/x, angular frequency over decay, from the time ratio: 2 gives about
    // 12.6, and near kEqualRatio it approaches 0.
    auto P = [](double v) {
        return -1.2747444 * std::pow(v, 5) + 22.222883 * std::pow(v, 4) -
               154.79229 * std::pow(v, 3) + 539.04154 * v * v - 940.58982 * v + 661.16218;
    };
    double k = P(z);
    double y = (std::atan(k) + std::numbers::pi / 2) / tau50, x = y / k;
    PulseTimes pt = alfbet2trth(cd(x, y), cd(x, -y));
    while (std::fabs(std::log(pt.tr / taur)) + std::fabs(std::log(pt.t50 / tau50)) >
               std::log(1 + ac) &&
           r.n < iterat) {
        // Overshoots against the remaining error: a target ratio of 3 with 3.2 reached evaluates P
        // at 2.9. The decay x is then scaled by the half-value error, and y follows from k.
        k = P(1.5 * tau50 / taur - 0.5 * pt.t50 / pt.tr);
        x = pt.t50 * x / tau50;
        y = x * k;
        pt = alfbet2trth(cd(x, y), cd(x, -y));
        ++r.n;
    }
    r.alf = cd(x, y);
    r.bet = cd(x, -y);
    return r;
}

Eigen::VectorXd dcsn(const Eigen::VectorXd& t, double f0, double Q, double td, int cs) {
    Eigen::VectorXd y = Eigen::VectorXd::Zero(t.size());
    const auto [first, t0] = DelayStart(t, td);
    const double pi = std::numbers::pi;
    // Peak of the undivided damped sine, as in UnitPulse with r = 2Q. The cosine is not divided by
    // it, since it already starts at 1.
    const double norm = std::exp(-std::atan(2 * Q) / (2 * Q)) * 2 * Q / std::sqrt(4 * Q * Q + 1);
    for (Eigen::Index k = first; k < t.size(); ++k) {
        const double tau = t(k) - t0;
        const double damp = std::exp(-pi * f0 * tau / Q);
        y(k) = cs == 0 ? damp * std::sin(2 * pi * f0 * tau) / norm
                       : damp * std::cos(2 * pi * f0 * tau);
    }
    return y;
}

} // namespace pulses
