#include "core/bessel/Bessel.h"

#include <cmath>
#include <type_traits>

namespace bessel {

namespace {

using Complex = std::complex<double>;

// Up to this modulus J0 and J1 come from the backward recurrence, above it from
// Hankel's expansion, whose smallest term there is about e^(−2|x|) ≈ 2e-22.
constexpr double kRecurrenceLimit = 25.0;

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
template <typename T> constexpr bool kIsComplex = !std::is_floating_point_v<T>;

// J0 and J1 scaled alike: the values f0, f1 of Miller's backward recurrence
// f(n−1) = (2n/x)·f(n) − f(n+1) and the sum they are normalized by. J(n) is the
// minimal solution for n > |x|, so the recurrence is stable from any start well
// beyond |x|. On the real axis the sum is J0 + 2·ΣJ(2k) = 1; off it
// e^(∓jx) = J0 + 2·Σ(∓j)^n·J(n), the sign taken where e^(∓jx) is as large as
// the J(n) themselves, so that the sum never cancels.
template <typename T> struct Recurrence {
    T f0, f1, norm;
};

// |re| + |im|: a cheap size for the rescaling test.
template <typename T> double roughSize(T v) {
    if constexpr (kIsComplex<T>)
        return std::abs(v.real()) + std::abs(v.imag());
    else
        return std::abs(v);
}

template <typename T> Recurrence<T> recurrence(T x) {
    // J(n)(x) falls like (e|x|/2n)^n past n = |x|: from this start its share
    // is far below double precision.
    const double m = std::abs(x);
    const int start = 2 * int((m + 24.0 + 6.0 * std::cbrt(m)) / 2);
    const T twoOverX = 2.0 / x;
    T next = 0.0, cur = 1e-30;
    // The sum's terms by n mod 4, whose factors (∓j)^n are 1, ∓j, −1, ±j.
    T byClass[4] = {0.0, 0.0, 0.0, 0.0};
    for (int n = start; n > 0; --n) {
        byClass[n % 4] += cur;
        const T prev = double(n) * twoOverX * cur - next;
        next = cur;
        cur = prev;
        if (roughSize(cur) > 1e250) { // rescale before anything overflows
            cur *= 1e-250;
            next *= 1e-250;
            for (T& c : byClass)
                c *= 1e-250;
        }
    }
    Recurrence<T> r{cur, next, cur};
    if constexpr (kIsComplex<T>) {
        const Complex unit = std::imag(x) < 0.0 ? Complex(0, 1) : Complex(0, -1);
        const Complex sum =
            cur + 2.0 * (byClass[0] - byClass[2]) + 2.0 * unit * (byClass[1] - byClass[3]);
        r.norm = sum / std::exp(unit * x);
    } else {
        r.norm = cur + 2.0 * (byClass[0] + byClass[2]);
    }
    return r;
}

// Hankel's expansion J(ν)(x) = sqrt(2/(πx))·(P·cos χ − Q·sin χ), χ = x − (ν/2 +
// 1/4)·π, for Re x ≥ 0 and |x| above the recurrence limit. With `scaled` cos χ
// and sin χ are multiplied by e^(−|Im x|), which keeps them finite.
template <typename T> T hankel(T x, int nu, bool scaled) {
    const double mu = 4.0 * nu * nu;
    const T invX = 1.0 / x;
    T term = 1.0, p = 1.0, q = 0.0;
    double size = 1.0; // |term|²
    for (int k = 1; k < 60; ++k) {
        const T nextTerm = term * ((mu - (2.0 * k - 1) * (2.0 * k - 1)) / (8.0 * k)) * invX;
        const double nextSize = std::norm(nextTerm);
        if (nextSize > size)
            break; // the expansion starts to diverge
        term = nextTerm;
        size = nextSize;
        // Terms 1, 2, 3, 4, … go to Q, −P, −Q, P, …
        switch (k % 4) {
        case 1: q += term; break;
        case 2: p -= term; break;
        case 3: q -= term; break;
        default: p += term; break;
        }
        if (size < 1e-34)
            break;
    }
    // Both orders from the phase x − π/4 (cos(χ − π/2) = sin χ, sin(χ − π/2) =
    // −cos χ), so that J0/J1 keeps no rounding of two separate phases.
    const T chi = x - kQuarterPi;
    T c, s;
    if constexpr (kIsComplex<T>) {
        if (scaled) {
            // e^(∓jχ) with both exponents' real parts ≤ 0 after the scaling.
            const double b = std::abs(chi.imag());
            const Complex ep = std::exp(Complex(0, 1) * chi - b),
                          em = std::exp(Complex(0, -1) * chi - b);
            c = (ep + em) / 2.0;
            s = (ep - em) / Complex(0, 2);
        } else {
            c = std::cos(chi);
            s = std::sin(chi);
        }
    } else {
        c = std::cos(chi);
        s = std::sin(chi);
    }
    if (nu == 1) {
        const T sinChi = s;
        s = -c;
        c = sinChi;
    }
    return std::sqrt(2.0 / (3.141592653589793 * x)) * (p * c - q * s);
}

// Below this modulus two terms of the power series are exact to double precision.
constexpr double kSeriesLimit = 1e-5;

template <typename T> T j0(T x) {
    if (std::abs(x) < kSeriesLimit)
        return 1.0 - x * x / 4.0;
    if (std::abs(x) <= kRecurrenceLimit) {
        const Recurrence<T> r = recurrence(x);
        return r.f0 / r.norm;
    }
    return hankel(std::real(x) < 0.0 ? T(-x) : x, 0, false);
}

template <typename T> T j1(T x) {
    if (std::abs(x) < kSeriesLimit)
        return x / 2.0 * (1.0 - x * x / 8.0);
    if (std::abs(x) <= kRecurrenceLimit) {
        const Recurrence<T> r = recurrence(x);
        return r.f1 / r.norm;
    }
    if (std::real(x) < 0.0)
        return -hankel(T(-x), 1, false);
    return hankel(x, 1, false);
}

// sqrt(1/(2πx))·2·cos(x − θ)·exp(−|Im x|), with both exponents' real parts ≤ 0.
Complex scaledLeadingTerm(Complex x, double theta) {
    const double b = x.imag();
    const double phi = x.real() - theta;
    const Complex s = b > 0.0 ? std::exp(Complex(-2.0 * b, phi)) + std::exp(Complex(0.0, -phi))
                              : std::exp(Complex(2.0 * b, -phi)) + std::exp(Complex(0.0, phi));
    return std::sqrt(1.0 / (6.283185307179586 * x)) * s;
}

} // namespace

double besj0(double x) {
    return j0(x);
}
double besj1(double x) {
    return j1(x);
}
Complex besj0(Complex x) {
    return j0(x);
}
Complex besj1(Complex x) {
    return j1(x);
}

Complex besj0j1(Complex x) {
    if (std::abs(x) < kSeriesLimit)
        return 2.0 / x * (1.0 - x * x / 8.0);
    if (std::abs(x) <= kRecurrenceLimit) {
        const Recurrence<Complex> r = recurrence(x);
        return r.f0 / r.f1;
    }
    // J0 is even and J1 odd.
    const double sign = x.real() < 0.0 ? -1.0 : 1.0;
    const Complex y = sign * x;
    return sign * hankel(y, 0, true) / hankel(y, 1, true);
}

Complex besj0asy(Complex x) {
    return scaledLeadingTerm(x.real() < 0.0 ? -x : x, kQuarterPi);
}
Complex besj1asy(Complex x) {
    return x.real() < 0.0 ? -scaledLeadingTerm(-x, kThreeQuarterPi)
                          : scaledLeadingTerm(x, kThreeQuarterPi);
}
double besj0asy(double x) {
    return besj0asy(Complex(x)).real();
}
double besj1asy(double x) {
    return besj1asy(Complex(x)).real();
}

} // namespace bessel
