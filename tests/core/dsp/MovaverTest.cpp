#include "core/dsp/Signal.h"

#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
using Eigen::Index;
using Eigen::MatrixXcd;
using Eigen::MatrixXd;

MatrixXd column(const std::vector<double>& v) {
    return Eigen::Map<const Eigen::VectorXd>(v.data(), Index(v.size()));
}

// 1, 2, …, n scaled by h: xi(j) = j·h.
MatrixXd grid(Index n, double h = 1.0) {
    return Eigen::VectorXd::LinSpaced(n, h, double(n) * h);
}

// Time mode; the result must be real.
Eigen::VectorXd timeMode(const std::vector<double>& x, const std::vector<double>& y,
                         const MatrixXd& xi) {
    const MatrixXcd r = dsp::movaver(column(x), column(y), xi, 1);
    EXPECT_EQ(r.rows(), xi.rows());
    EXPECT_EQ(r.cols(), xi.cols());
    EXPECT_EQ(r.imag().cwiseAbs().maxCoeff(), 0.0);
    return r.real().reshaped();
}

void expectValues(const Eigen::VectorXd& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), Index(want.size()));
    for (Index j = 0; j < got.size(); ++j)
        EXPECT_NEAR(got[j], want[std::size_t(j)], tol) << "at xi(" << j + 1 << ")";
}

std::string errorText(const std::vector<double>& x, const std::vector<double>& y,
                      const MatrixXd& xi, double tf) {
    try {
        dsp::movaver(column(x), column(y), xi, tf);
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Movaver, FewerThanThreeOutputPositionsIsAnError) {
    const std::vector<double> x{0, 1, 2}, y{1, 2, 3};
    const std::string message = "Antalet tidpunkter måste var minst 3";
    EXPECT_EQ(errorText(x, y, grid(2), 1), message);
    EXPECT_EQ(errorText(x, y, MatrixXd(0, 1), 1), message);
    // Two frequencies give a time grid of two points.
    EXPECT_EQ(errorText(x, y, column({0, 1}), 2), message);
    EXPECT_EQ(errorText(x, y, grid(3), 1), "no error");
}

TEST(Movaver, InputThatCannotBeResampledIsAnError) {
    const std::vector<double> x{0, 1, 2}, y{1, 2, 3};
    EXPECT_NE(errorText(x, {1, 2}, grid(4), 1), "no error");      // a value missing
    EXPECT_NE(errorText({}, {}, grid(4), 1), "no error");         // no signal
    EXPECT_NE(errorText(x, y, column({0}), 2), "no error");       // no frequency step
    EXPECT_NE(errorText(x, y, column({0, 0, 0}), 2), "no error"); // zero step
    EXPECT_NE(errorText(x, y, column({0, 20, 10}), 2), "no error"); // falling
    EXPECT_NE(errorText({0, NAN, 2}, y, grid(4), 1), "no error"); // position not a number
    EXPECT_NE(errorText(x, y, column({1, INFINITY, 3}), 1), "no error");
}

// A rectangle of area 1 over [a, b] (the repeated positions make its edges
// vertical) on the grid xi(j) = j·h, j = 1 … 8.
TEST(Movaver, PulseBetweenTwoPositionsKeepsItsArea) {
    const double h = 0.5;
    const struct {
        const char* name;
        double a, b;              // in units of h
        std::vector<double> want; // in units of 1/h
    } cases[] = {
        {"centroid in the middle", 4.4, 4.6, {0, 0, 0, 0.5, 0.5, 0, 0, 0}},
        {"centroid in the last quarter", 4.8, 4.9, {0, 0, 0, 0, 2, 0, 0, 0}},
        {"centroid in the first quarter", 4.05, 4.15, {0, 0, 0, 2, 0, 0, 0, 0}},
        {"between the first two", 1.4, 1.6, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"between the last two", 7.4, 7.6, {0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double a = c.a * h, b = c.b * h, height = 1 / (b - a);
        std::vector<double> want;
        for (double w : c.want)
            want.push_back(w / h);
        expectValues(timeMode({a, a, b, b}, {0, height, height, 0}, grid(8, h)), want, 1e-9);
    }
}

TEST(Movaver, SignalOutsideThePositionsGivesZeros) {
    const std::vector<double> x{10, 11, 12}, y{1, 5, 1};
    const MatrixXd row = grid(5).transpose();
    EXPECT_EQ(timeMode(x, y, row), Eigen::VectorXd::Zero(5));                 // wholly after
    EXPECT_EQ(timeMode({-3, -2}, {1, 1}, grid(5)), Eigen::VectorXd::Zero(5)); // before

    // Frequency mode: 0 … 4 Hz gives the times 0 … 1 s; the signal is later.
    const MatrixXd freqs = Eigen::VectorXd::LinSpaced(5, 0, 4);
    const MatrixXcd asColumn = dsp::movaver(column(x), column(y), freqs, 2);
    EXPECT_EQ(asColumn.rows(), 5);
    EXPECT_EQ(asColumn.cols(), 1);
    EXPECT_EQ(asColumn.cwiseAbs().maxCoeff(), 0.0);
    const MatrixXcd asRow = dsp::movaver(column(x), column(y), freqs.transpose(), 2);
    EXPECT_EQ(asRow.rows(), 1);
    EXPECT_EQ(asRow.cols(), 5);
}

TEST(Movaver, EndsOfTheSignal) {
    // Starting exactly at xi(1): the first sample value is kept there.
    EXPECT_EQ(timeMode({1, 2, 20}, {7, 3, 3}, grid(6))[0], 7.0);
    // Starting between xi(3) and xi(4): the signal ramps from (3, 0); the
    // cell of xi(4), 3 … 4.5, holds 0.5 + 2 = 2.5; v is the value for which the
    // line through (3, 0) and (4, v), continued to 4.5, has that integral:
    // 2.5/(1/2 + 1/2 + 1/8). v is then a maximum beside 0 and 2 and is
    // sharpened by dy = (0.5·v/2 + 0.5·(v − 2)/2)/2.
    const double v = 2.5 / 1.125;
    const double peak = v + (v / 2 + (v - 2) / 2) / 4;
    expectValues(timeMode({3.5, 20}, {2, 2}, grid(10)), {0, 0, 0, peak, 2, 2, 2, 2, 2, 2}, 1e-12);
    // Mirrored at the end of the signal.
    expectValues(timeMode({-5, 7.5}, {2, 2}, grid(10)), {2, 2, 2, 2, 2, 2, peak, 0, 0, 0}, 1e-12);
}

TEST(Movaver, ConstantSignal) {
    const std::vector<double> x{-1, 100}, y{3, 3};
    // Four or more positions, also unevenly spaced: the constant everywhere.
    expectValues(timeMode(x, y, grid(4)), {3, 3, 3, 3}, 1e-12);
    expectValues(timeMode(x, y, column({0, 0.5, 2, 2.2, 7, 50})), {3, 3, 3, 3, 3, 3}, 1e-12);
    // Exactly three: the single cell is a triangle on zero ends.
    expectValues(timeMode(x, y, grid(3)), {3, 6, 3}, 1e-12);
}

TEST(Movaver, ExtremaAreSharpenedNotFlattened) {
    // A triangle of height ±1 over 3.5 … 4.5 on zeros: the cell of xi(4) has
    // the mean ±0.5; the extremum correction with neighbours 0 at 3 and 5 adds
    // dy = (0.5·a + 0.5·b)/(2·1), a = b = ±0.25.
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        expectValues(timeMode({0, 3.5, 4, 4.5, 8}, {0, 0, sign, 0, 0}, grid(7)),
                     {0, 0, 0, sign * 0.625, 0, 0, 0}, 1e-12);
    }
}

TEST(Movaver, TwoPositionsInsideTheSignal) {
    const struct {
        const char* name;
        std::vector<double> x, y, want;
    } cases[] = {
        // Extended by (3, 0) and (6, 0): area 1.5, centroid 4.5, so both get
        // 2·1.5/(1 + 3).
        {"centroid in the middle", {3.5, 4, 5, 5.5}, {0, 1, 1, 0}, {0, 0, 0, 0.75, 0.75, 0, 0, 0}},
        // Area 1 concentrated at 5: all of it on xi(5) as 2·1/(6 − 4).
        {"centroid in the last quarter",
         {3.9, 4.9, 5, 5.1},
         {0, 0, 10, 0},
         {0, 0, 0, 0, 1, 0, 0, 0}},
        {"centroid in the first quarter",
         {3.9, 4, 4.1, 5.1},
         {0, 10, 0, 0},
         {0, 0, 0, 1, 0, 0, 0, 0}},
        // From xi(1): its value 2, then 2·3.5/(3 − 1) − 2 (area 3.5 with (3, 0) added).
        {"at the first position", {1, 2.5}, {2, 2}, {2, 1.5, 0, 0, 0, 0, 0, 0}},
        {"at the last position", {6.5, 8}, {2, 2}, {0, 0, 0, 0, 0, 0, 1.5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectValues(timeMode(c.x, c.y, grid(8)), c.want, 1e-12);
    }
}

TEST(Movaver, SamplesInAnyOrderAndTheResultInTheOrderOfXi) {
    // A ramp y = x is reproduced exactly on an even grid.
    std::vector<double> x, y;
    for (int i = 0; i <= 40; ++i) {
        x.push_back(0.25 * i);
        y.push_back(0.25 * i);
    }
    std::vector<std::size_t> order(x.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(4));
    std::vector<double> xs, ys;
    for (std::size_t i : order) {
        xs.push_back(x[i]);
        ys.push_back(y[i]);
    }
    const MatrixXd xi = column({5, 1, 3, 7, 9});
    expectValues(timeMode(xs, ys, xi), {5, 1, 3, 7, 9}, 1e-12);
    // Row inputs and a row xi: the same values as a row.
    const MatrixXcd r =
        dsp::movaver(column(xs).transpose(), column(ys).transpose(), xi.transpose(), 1);
    ASSERT_EQ(r.rows(), 1);
    EXPECT_LT((r.real().transpose() - xi).norm(), 1e-12);
}

TEST(Movaver, FrequencyModeIsTheSpectrumOfTheSignal) {
    // A triangle of height 1 over 0 … 2τ: X(f) = τ·sinc²(fτ)·e^(−2πjfτ).
    const double tau = 1e-6, df = 1e4;
    const Index n = 1001;
    const MatrixXd freqs = Eigen::VectorXd::LinSpaced(n, 0, double(n - 1) * df);
    const MatrixXcd got = dsp::movaver(column({0, tau, 2 * tau}), column({0, 1, 0}), freqs, 2);
    ASSERT_EQ(got.rows(), n);
    ASSERT_EQ(got.cols(), 1);
    for (Index k = 0; k < n; k += 25) {
        const double f = freqs(k);
        const double u = std::numbers::pi * f * tau;
        const double sinc = u == 0 ? 1.0 : std::sin(u) / u;
        const Complex want = tau * sinc * sinc * std::polar(1.0, -2 * std::numbers::pi * f * tau);
        EXPECT_LT(std::abs(got(k) - want), 2e-3 * tau) << "f = " << f;
    }
    const MatrixXcd asRow =
        dsp::movaver(column({0, tau, 2 * tau}), column({0, 1, 0}), freqs.transpose(), 2);
    ASSERT_EQ(asRow.rows(), 1);
    ASSERT_EQ(asRow.cols(), n);
    EXPECT_LT((asRow.transpose() - got).norm(), 1e-20);
}

TEST(Movaver, FrequencyModeOnAnyListIsTheTransformAtEachFrequency) {
    // A triangle of height 2 over 1 … 3 µs: X(f) = 2τ·sinc²(fτ)·e^(−2πjf·2τ), τ = 1 µs,
    // at frequencies that are no bins of one FFT (a logarithmic list, a column
    // and a row).
    const double tau = 1e-6;
    const std::vector<double> fs = {0, 3e3, 1.7e5, 2.5e5, 1e6, 1.5e6, 7.3e6};
    for (const bool asRow : {false, true}) {
        MatrixXd freqs = column(fs);
        if (asRow)
            freqs.transposeInPlace();
        const MatrixXcd got =
            dsp::movaver(column({3 * tau, tau, 2 * tau}), column({0, 0, 2}), freqs, 2);
        ASSERT_EQ(got.rows(), freqs.rows());
        ASSERT_EQ(got.cols(), freqs.cols());
        for (Index k = 0; k < freqs.size(); ++k) {
            const double u = std::numbers::pi * fs[size_t(k)] * tau;
            const double sinc = u == 0 ? 1.0 : std::sin(u) / u;
            const Complex want = 2 * tau * sinc * sinc *
                                 std::polar(1.0, -2 * std::numbers::pi * fs[size_t(k)] * 2 * tau);
            EXPECT_LT(std::abs(got(k) - want), 1e-12 * tau) << "f = " << fs[size_t(k)];
        }
    }
}

TEST(Movaver, FrequencyModeBinsLieOnTheAskedFrequencies) {
    // 0 … 10 kHz in 1 kHz steps: one period of 1 ms in 20 samples, 50 µs apart.
    // A Gaussian (σ 100 µs) at 500 µs keeps its delay: X(f) = σ√(2π)·e^(−2π²σ²f²)·e^(−jω·500 µs)
    // within the cell averaging (about 1 %), where a period one sample too long
    // would turn the phase by 0.16 rad per kHz.
    const double sigma = 100e-6, t0 = 500e-6;
    std::vector<double> xs, ys;
    for (int m = 0; m <= 1000; ++m) {
        xs.push_back(m * 1e-6);
        ys.push_back(std::exp(-0.5 * std::pow((m * 1e-6 - t0) / sigma, 2)));
    }
    const MatrixXd freqs = Eigen::VectorXd::LinSpaced(11, 0, 1e4);
    const MatrixXcd got = dsp::movaver(column(xs), column(ys), freqs, 2);
    for (const Index k : {0, 1, 2, 3}) {
        const double f = freqs(k);
        const Complex want = sigma * std::sqrt(2 * std::numbers::pi) *
                             std::exp(-2 * std::pow(std::numbers::pi * sigma * f, 2)) *
                             std::polar(1.0, -2 * std::numbers::pi * f * t0);
        EXPECT_LT(std::abs(got(k) - want), 0.02 * std::abs(want)) << "f = " << f;
    }
}

} // namespace
