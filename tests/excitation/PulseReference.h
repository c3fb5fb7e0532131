#pragma once
// Independent reference times of the pulses: the closed-form shapes, their
// level crossings found by plain bisection.
#include <cmath>
#include <functional>
#include <numbers>

namespace excitation::test {

inline double Bisect(const std::function<double(double)>& f, double a, double b) {
    const bool fa = f(a) > 0;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        if ((f(m) > 0) == fa)
            a = m;
        else
            b = m;
    }
    return 0.5 * (a + b);
}

struct Crossings {
    double t10, t30, t90, t50r, t50f, peak;
    double Rise() const { return t90 - t10; }
    double HalfWidth() const { return t50f - t50r; }
};

// The crossings of g/peak, g rising on [from, tp] and falling on [tp, to].
inline Crossings CrossingsOf(const std::function<double(double)>& g, double from, double tp,
                             double to) {
    Crossings c{};
    c.peak = g(tp);
    auto at = [&](double level, double a, double b) {
        return Bisect([&](double t) { return g(t) / c.peak - level; }, a, b);
    };
    c.t10 = at(0.1, from, tp);
    c.t30 = at(0.3, from, tp);
    c.t90 = at(0.9, from, tp);
    c.t50r = at(0.5, from, tp);
    c.t50f = at(0.5, tp, to);
    return c;
}

// e^(−αt) − e^(−βt), peak at ln(β/α)/(β − α).
inline Crossings Dexp(double a, double b) {
    return CrossingsOf([=](double t) { return std::exp(-a * t) - std::exp(-b * t); }, 0,
                       std::log(b / a) / (b - a), 100 / std::min(a, b));
}

// 1/(e^(−αt) + e^(βt)), peak at ln(α/β)/(α + β), α the rise.
inline Crossings Qexp(double a, double b) {
    const double tp = std::log(a / b) / (a + b);
    return CrossingsOf([=](double t) { return 1 / (std::exp(-a * t) + std::exp(b * t)); },
                       tp - 60 / a, tp, tp + 100 / b);
}

// e^(−xt)·sin(yt), peak at atan(y/x)/y, first zero at π/y.
inline Crossings DampedSine(double x, double y) {
    return CrossingsOf([=](double t) { return std::exp(-x * t) * std::sin(y * t); }, 0,
                       std::atan(y / x) / y, std::numbers::pi / y);
}

} // namespace excitation::test
