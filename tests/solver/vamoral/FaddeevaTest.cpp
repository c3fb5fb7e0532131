/*
 * Tests the complex functions w(z) and erfc(z) in three ways: against tabulated values, against
 * the standard library's erfc on the real axis, and through identities that need no reference
 * values. The identities reach points outside the table, such as those where the method changes.
 */
#include "solver/vamoral/Faddeeva.h"

#include <gtest/gtest.h>

#include <cmath>

using vamoral::Complex;

namespace {

struct WCase {
    Complex z, w;
};

// w(z) = exp(-z^2) erfc(-iz) evaluated to 30 digits by arbitrary-precision
// arithmetic; w(1) and w(3i) agree with the printed tables.
const WCase WTable[] = {
    {{0, 0}, {1.0, 0.0}},
    {{0.5, 0.5}, {0.53315670791217491, 0.23048823138445841}},
    {{1, 0}, {0.36787944117144232, 0.60715770584139373}},
    {{2.5, 0.01}, {0.0032305576565929813, 0.25161914586681914}},
    {{3.9, 0.002}, {8.3370787781492413e-5, 0.14999233373735685}},
    {{0, 3}, {0.17900115118138995, 0.0}},
    {{5, 5}, {0.056965439888176979, 0.055838742775391028}},
    {{11.9, 0.5}, {0.0020098978920371701, 0.047494728375299377}},
    {{12.5, 0.2}, {0.00072901796594659146, 0.045269229631555663}},
    {{-7, 1}, {0.011629963043136758, -0.079732055901375616}},
    {{30, 0.001}, {6.2792502343067086e-7, 0.018816784847694873}},
    {{0.1, 8}, {0.069974636708941339, 0.0008615230181083474}},
    {{1.5, -0.5}, {-0.17748955379745403, 0.60771285142520972}},
    {{-2, -1}, {-0.20532558064658751, -0.14685548503016739}},
};

TEST(Faddeeva, MatchesHighPrecisionValues) {
    for (const WCase& c : WTable) {
        const Complex w = vamoral::Faddeeva(c.z);
        // The error is measured against |w|, not against each part: at z = 30 + 0.001i it may
        // reach 3.8e-16, while the real part is 6.3e-7.
        EXPECT_LT(std::abs(w - c.w), 2e-14 * std::abs(c.w)) << c.z;
    }
}

TEST(Faddeeva, ErfcOfRealArgumentsIsTheRealErfc) {
    for (double x : {-5.0, -2.0, -0.3, 0.0, 1e-8, 0.7, 2.0, 4.5, 9.0, 20.0}) {
        const Complex e = vamoral::Erfc(x);
        // The bound stays relative far into the tail: erfc(20) is about 5e-176, still well above
        // the 1e-300 floor.
        EXPECT_NEAR(e.real(), std::erfc(x), 1e-14 * std::erfc(x) + 1e-300) << x;
        EXPECT_NEAR(e.imag(), 0.0, 1e-14 * std::erfc(x) + 1e-300) << x;
    }
}

// w' = -2 z w + 2i/sqrt(pi) holds everywhere, also where the method changes
// (|Re z| + Im z = 12) and across the real axis.
TEST(Faddeeva, SatisfiesItsDifferentialEquation) {
    // Stepping from 6 + 6i by h either way crosses the sum 12, so a jump J between the methods
    // appears in the quotient as J / 2e-5, or 50000 J.
    const Complex points[] = {{11.99, 0.005}, {0.3, 11.7}, {6, 6}, {2, 1e-3},
                              {2, -1e-3},     {-4, 2},     {0, 0}, {-3, -0.5}};
    // The central difference has an error of order h^2 = 1e-10, which leaves room below the 1e-8
    // limit.
    const double h = 1e-5;
    for (Complex z : points) {
        const Complex d = (vamoral::Faddeeva(z + h) - vamoral::Faddeeva(z - h)) / (2 * h);
        const Complex rhs = -2.0 * z * vamoral::Faddeeva(z) + Complex(0, 2 / std::sqrt(M_PI));
        EXPECT_LT(std::abs(d - rhs), 1e-8 * (1 + std::abs(rhs))) << z;
    }
}

TEST(Faddeeva, ErfcReflectionAndConjugation) {
    for (Complex z : {Complex(0.4, 2.5), Complex(-1.2, 0.7), Complex(3, -3), Complex(-6, -0.1)}) {
        // The two terms can be large and cancel to 2: at 0.4 + 2.5i each is about 100 in size, so
        // the bound grows with erfc(z). The constant covers a small erfc(z), where the rounding of
        // the 2 dominates.
        EXPECT_LT(std::abs(vamoral::Erfc(z) + vamoral::Erfc(-z) - 2.0),
                  1e-13 * std::abs(vamoral::Erfc(z)) + 1e-14)
            << z;
        EXPECT_LT(std::abs(vamoral::Erfc(std::conj(z)) - std::conj(vamoral::Erfc(z))),
                  1e-13 * std::abs(vamoral::Erfc(z)))
            << z;
    }
}

} // namespace
