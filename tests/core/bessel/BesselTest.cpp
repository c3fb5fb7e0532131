#include "core/bessel/Bessel.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Complex = std::complex<double>;
using bessel::besj0;
using bessel::besj0asy;
using bessel::besj1;
using bessel::besj1asy;

constexpr double kPi = std::numbers::pi;

// Abramowitz & Stegun, table 9.1 (ten decimals).
TEST(Bessel, TextbookValuesOnTheRealAxis) {
    const struct {
        double x, j0, j1;
    } table[] = {
        {1, 0.7651976866, 0.4400505857},   {2, 0.2238907791, 0.5767248078},
        {5, -0.1775967713, -0.3275791376}, {10, -0.2459357645, 0.0434727462},
        {20, 0.1670246643, 0.0668331242},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.x);
        EXPECT_NEAR(besj0(row.x), row.j0, 1e-7);
        EXPECT_NEAR(besj1(row.x), row.j1, 1e-7);
        // The same through the complex path, and odd/even in x.
        EXPECT_NEAR(std::abs(besj0(Complex(row.x)) - row.j0), 0.0, 1e-7);
        EXPECT_NEAR(besj0(-row.x), row.j0, 1e-7);
        EXPECT_NEAR(besj1(-row.x), -row.j1, 1e-7);
        EXPECT_NEAR(std::abs(besj1(Complex(-row.x)) + row.j1), 0.0, 1e-7);
    }
}

// Abramowitz & Stegun 9.9.1 and table 9.12: J0(x·e^(3πj/4)) = ber x + j·bei x.
TEST(Bessel, KelvinFunctions) {
    const struct {
        double x, ber, bei, tol;
    } table[] = {
        {1, 0.98438178, 0.24956604, 1e-7},
        {2, 0.75173418, 0.97229163, 1e-6},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.x);
        const Complex j0 = besj0(std::polar(row.x, 3 * kPi / 4));
        EXPECT_NEAR(j0.real(), row.ber, row.tol);
        EXPECT_NEAR(j0.imag(), row.bei, row.tol);
    }
}

struct Reference {
    Complex x, j0, j1;
};

double parse(std::string_view field) {
    double v = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(field.data(), field.data() + field.size(), v);
    return v;
}

// The lines of numbers a reference script beside this test prints now.
std::vector<std::vector<double>> scriptRows(const char* script) {
    const std::string command =
        std::string("/usr/bin/python3 '" YRLA_SOURCE_DIR "/tests/core/bessel/") + script + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    if (::pclose(pipe) != 0) {
        ADD_FAILURE() << "the reference script failed:\n" << text;
        return {};
    }
    std::vector<std::vector<double>> rows;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::vector<double> v;
        while (!line.empty()) {
            const std::size_t blank = line.find(' ');
            v.push_back(parse(line.substr(0, blank)));
            line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        }
        rows.push_back(std::move(v));
    }
    return rows;
}

// J0 and J1 from scipy, computed now by the script beside this test.
std::vector<Reference> scipyReferences() {
    std::vector<Reference> refs;
    for (const std::vector<double>& v : scriptRows("scipy_bessel.py"))
        if (v.size() == 6)
            refs.push_back({{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}});
    return refs;
}

// The error, absolute on the real axis and relative to the size of J near x,
// e^|Im x|/sqrt(|x|), off it: the same few parts in 1e15 everywhere, also
// where the rational form of a real-axis fit lost up to 1e-3 off the axis.
TEST(Bessel, AgreesWithScipyOverTheComplexPlane) {
    const std::vector<Reference> refs = scipyReferences();
    ASSERT_GT(refs.size(), 900u);
    for (const Reference& r : refs) {
        const double m = std::abs(r.x);
        const double scale = r.x.imag() == 0 ? 1.0
                                             : std::exp(std::abs(r.x.imag())) / std::max(1.0, std::sqrt(m));
        EXPECT_LT(std::abs(besj0(r.x) - r.j0), 1e-13 * scale) << r.x;
        EXPECT_LT(std::abs(besj1(r.x) - r.j1), 1e-13 * scale) << r.x;
        if (r.x.imag() == 0) { // the real functions are the complex ones on the axis
            EXPECT_LT(std::abs(besj0(r.x.real()) - r.j0.real()), 1e-13) << r.x;
            EXPECT_LT(std::abs(besj1(r.x.real()) - r.j1.real()), 1e-13) << r.x;
        }
    }
}

// Against 40-digit values on both sides of every modulus where a method ends
// (8, 25), from 1e-7 to 400 and on the skin-effect ray up to |Im x| = 1e6
// (the ratio alone): 1e-12 relative, no step. On the real axis, whose J have
// zeros, relative to the size of J there.
TEST(Bessel, HighPrecisionValuesOnBothSidesOfEverySwitch) {
    const std::vector<std::vector<double>> rows = scriptRows("mpmath_bessel.py");
    ASSERT_GT(rows.size(), 80u);
    int ratios = 0;
    for (const std::vector<double>& v : rows) {
        ASSERT_EQ(v.size(), 8u);
        const Complex x(v[0], v[1]), j0(v[2], v[3]), j1(v[4], v[5]), ratio(v[6], v[7]);
        SCOPED_TRACE(x);
        const bool axis = x.imag() == 0 && x.real() > 1;
        const double size = std::max(std::abs(j0), std::abs(j1));
        if (std::abs(x.imag()) <= 700) {
            EXPECT_LT(std::abs(besj0(x) - j0), 1e-12 * (axis ? size : std::abs(j0)));
            EXPECT_LT(std::abs(besj1(x) - j1), 1e-12 * (axis ? size : std::abs(j1)));
        }
        if (!axis) {
            EXPECT_LT(std::abs(bessel::besj0j1(x) / ratio - 1.0), 1e-12);
            ++ratios;
        }
    }
    EXPECT_GT(ratios, 60);
    EXPECT_EQ(besj0(0.0), 1.0);
    EXPECT_EQ(besj1(0.0), 0.0);
    EXPECT_EQ(besj0(Complex(0)), 1.0);
}

TEST(Bessel, EvenAndOddInTheArgument) {
    for (Complex x :
         {Complex(3, 2), Complex(-1, 7), Complex(9, -4), Complex(-30, 0.5), Complex(0.5, -20)}) {
        SCOPED_TRACE(x);
        EXPECT_LT(std::abs(besj0(-x) - besj0(x)), 1e-12 * std::abs(besj0(x)));
        EXPECT_LT(std::abs(besj1(-x) + besj1(x)), 1e-12 * std::abs(besj1(x)));
    }
    // On the imaginary axis beyond 8 the argument is not mirrored, yet both
    // signs give I0(9) = 1093.5883545 (A&S table 9.8).
    EXPECT_NEAR(besj0(Complex(0, 9)).real(), 1093.5883545, 1e-3);
    EXPECT_NEAR(besj0(Complex(0, -9)).real(), 1093.5883545, 1e-3);
}

TEST(Bessel, ArraysKeepTheirShapeEmptyAndNaN) {
    Eigen::ArrayXXcd x(2, 3);
    x << Complex(1, 0), Complex(5, 0), Complex(10, 0), Complex(0, 1), Complex(20, -20),
        Complex(-3, 0.5);
    const Eigen::ArrayXXcd j0 = besj0(x);
    ASSERT_EQ(j0.rows(), 2);
    ASSERT_EQ(j0.cols(), 3);
    for (Eigen::Index i = 0; i < x.size(); ++i)
        EXPECT_EQ(j0(i), besj0(x(i))) << i;
    const Eigen::RowVectorXd real = Eigen::RowVectorXd::LinSpaced(4, 1, 16);
    const Eigen::RowVectorXd j1 = besj1(real);
    EXPECT_EQ(j1(3), besj1(16.0));
    EXPECT_EQ(besj1asy(Eigen::MatrixXcd(0, 3)).cols(), 3);
    EXPECT_EQ(besj0(Eigen::ArrayXd()).size(), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(besj0(nan)));
    EXPECT_TRUE(std::isnan(besj1(Complex(nan, 1)).real()));
    EXPECT_TRUE(std::isnan(besj0asy(Complex(2, nan)).real()));
}

TEST(Bessel, ScaledFormsAreTheLeadingAsymptoticTerm) {
    // Real arguments: the unscaled leading terms.
    for (double x : {0.5, 3.0, 12.0, 250.0}) {
        SCOPED_TRACE(x);
        const double amplitude = std::sqrt(2 / (kPi * x));
        EXPECT_NEAR(besj0asy(x), amplitude * std::cos(x - kPi / 4), 1e-14);
        EXPECT_NEAR(besj1asy(x), amplitude * std::cos(x - 3 * kPi / 4), 1e-14);
        EXPECT_NEAR(besj0asy(-x), besj0asy(x), 1e-14);
        EXPECT_NEAR(besj1asy(-x), -besj1asy(x), 1e-14);
    }
    // Complex arguments of either sign of Im x: J·exp(−|Im x|) to the order
    // of the first neglected term, 1/(8|x|) and 3/(8|x|).
    for (Complex x : {Complex(40, -40), Complex(30, 60), Complex(100, -3), Complex(-50, 50)}) {
        SCOPED_TRACE(x);
        const double scale = std::exp(-std::abs(x.imag()));
        EXPECT_LT(std::abs(besj0asy(x) / (besj0(x) * scale) - 1.0), 0.2 / std::abs(x));
        EXPECT_LT(std::abs(besj1asy(x) / (besj1(x) * scale) - 1.0), 0.5 / std::abs(x));
    }
}

TEST(Bessel, RatioOfScaledFormsStaysFiniteForLargeImaginaryParts) {
    for (double a : {300.0, 1e3, 1e5, 1e8}) {
        SCOPED_TRACE(a);
        const Complex x(a, -a);
        const Complex ratio = besj0asy(x) / besj1asy(x);
        ASSERT_TRUE(std::isfinite(ratio.real()) && std::isfinite(ratio.imag()));
        if (a < 700) // cos itself does not overflow yet
            EXPECT_LT(std::abs(ratio - std::cos(x - kPi / 4) / std::cos(x - 3 * kPi / 4)), 1e-12);
        else // cos(x − θ) → e^(j(x − θ))/2 for Im x → −∞: the ratio is e^(jπ/2)
            EXPECT_LT(std::abs(ratio - Complex(0, 1)), 1e-12 + 4e-16 * a); // phase a − θ rounded
    }
    // The unscaled functions overflow there.
    EXPECT_FALSE(std::isfinite(std::abs(besj0(Complex(1e3, -1e3)))));
}

// J0/J1 changes from the full to the scaled forms where the callers switch
// (|ka| > 100 for the skin effect, > 1000 for the shield damping). The step
// is the next term of the expansion, J0/J1·(1 − j/(2x) + …) for Im x < 0,
// so about 1/(2|x|).
TEST(Bessel, RatioIsContinuousAcrossTheAsymptoticSwitch) {
    for (double modulus : {100.0, 1000.0}) {
        // |Im x| < 710, where J itself is finite.
        for (double angle : {-kPi / 4, -kPi / 6, 0.0}) {
            const Complex x = std::polar(modulus, angle);
            SCOPED_TRACE(x);
            const Complex full = besj0(x) / besj1(x);
            const Complex scaled = besj0asy(x) / besj1asy(x);
            const double step = std::abs(scaled / full - 1.0);
            if (angle != 0.0) { // on the real axis the cosines may be near their zeros
                EXPECT_NEAR(step * modulus, 0.5, 0.05);
            }
            const Complex justAbove = std::polar(std::nextafter(modulus, 2 * modulus), angle);
            EXPECT_LT(std::abs(besj0asy(justAbove) / besj1asy(justAbove) - scaled),
                      1e-9 * std::abs(scaled));
        }
    }
}

} // namespace
