#include "environment/snrbep/Snrbep.h"

#include <cmath>
#include <limits>

namespace snrbep {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinite = 1e17;

// Written so that nothing cancels for small BEP: with P = erfc(x)/2 (the BPSK
// value), MSK is 2P(1 − P), and its inverse solves erfc(x) = 2p/(1 + √(1 − 2p)).
double SnrToBep(int modtyp, double x) {
    switch (modtyp) {
    case 1: {
        const double e = std::erfc(x);
        return e * (1 - e / 2);
    }
    case 2:
        return std::exp(-x * x) / 2;
    case 3:
        return std::erfc(x) / 2;
    default:
        return x;
    }
}

double BepToSnr(int modtyp, double p) {
    // A probability above 0.5 has no SNR (BPSK's formula would give a negative one).
    if (modtyp != 0 && !(p >= 0 && p <= 0.5))
        return kNaN;
    switch (modtyp) {
    case 1:
        return erfcinv(2 * p / (1 + std::sqrt(1 - 2 * p)));
    case 2:
        return std::sqrt(-std::log(2 * p));
    case 3:
        return erfcinv(2 * p);
    default:
        return p;
    }
}

} // namespace

double erfcinv(double q) {
    if (!(q >= 0 && q <= 2))
        return kNaN;
    if (q == 0)
        return std::numeric_limits<double>::infinity();
    if (q == 2)
        return -std::numeric_limits<double>::infinity();
    if (q > 1)
        return -erfcinv(2 - q);
    if (q == 1)
        return 0;
    // Start from the tail form erfc(y) ≈ e^(−y²)/(y√π), then Newton steps on
    // ln erfc(y), which stay accurate however small q is.
    const double t = -std::log(q * std::sqrt(3.141592653589793));
    double y = q > 0.5 ? (1 - q) * 0.886 : std::sqrt(std::max(t - 0.5 * std::log(std::max(t, 1.0)), 0.1));
    for (int i = 0; i < 100; ++i) {
        const double e = std::erfc(y);
        const double slope = -2 / std::sqrt(3.141592653589793) * std::exp(-y * y) / e;
        const double step = (std::log(e) - std::log(q)) / slope;
        y -= step;
        if (std::abs(step) <= 1e-16 * std::max(std::abs(y), 1e-300))
            break;
    }
    return y;
}

Eigen::MatrixXd snrbep(const Eigen::MatrixXd& x, double modtyp, double direction) {
    const int kind = modtyp == 1 ? 1 : modtyp == 2 ? 2 : modtyp == 3 ? 3 : 0;
    const bool toBep = direction == 1;
    return x.unaryExpr([&](double v) {
        const double r = toBep ? SnrToBep(kind, v) : BepToSnr(kind, v);
        return std::isinf(r) ? kInfinite : r;
    });
}

} // namespace snrbep
