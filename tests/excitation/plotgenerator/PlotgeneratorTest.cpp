// The plotted waveforms against their closed forms, and the file they go to.
#include "excitation/plotgenerator/Plotgenerator.h"

#include "excitation/alfabeta1ut/Alfabeta1ut.h"
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace plotgenerator {
namespace {

constexpr double kPi = std::numbers::pi;

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return "";
}

class PlotFile : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("plotgenerator-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Read(const std::filesystem::path& p) {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
        return text;
    }
};

TEST_F(PlotFile, ThousandLinesOfFixedWidthPairsWithoutFinalLineEnd) {
    const auto f = dir / "wave.dat";
    EXPECT_EQ(plotgenerator(13, {2.5, 0, 0, 0, 0, 0}, 1e-3, 1000, f), 0);
    const std::string text = Read(f);
    const auto lines = base::SplitLines(text);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(lines.front(), "   0.0000e+00   2.5000e+00");
    EXPECT_EQ(lines.back(), "   1.0000e-03   2.5000e+00");
    char expected[64];
    std::snprintf(expected, sizeof expected, "%13.4e%13.4e", 500 * 1e-3 / 999, 2.5);
    EXPECT_EQ(lines[500], expected);
}

TEST_F(PlotFile, UnplottableTypeGivesMinusOneAndNoFile) {
    for (const double type : {10.0, 11.0, 12.0, 14.0, 15.0, -1.0, 1.5}) {
        const auto f = dir / "none.dat";
        EXPECT_EQ(plotgenerator(type, {1, 1, 1, 1, 1, 0}, 1, 1000, f), -1) << type;
        EXPECT_FALSE(std::filesystem::exists(f)) << type;
    }
}

TEST_F(PlotFile, RefusalsWriteNoFile) {
    const auto f = dir / "bad.dat";
    struct Case {
        double type;
        std::array<double, 6> p;
        double tmax, nt;
        const char* text;
    };
    const Case cases[] = {
        {0, {1, 1e-6, 2e-3, 1e-6, 0, 1e3}, 1e-2, 1000, "Repetitionsfrekvensen är för hög"},
        {1, {1, 1e-9, 1e-8, 0, 0, -1e3}, 1e-6, 1000, "Repetition must be larger or equal to zero"},
        {5, {1, 1e-9, 0, 0, 0, 1e12}, 1e-6, 1000, "shorter than two time steps"},
        {13, {1, 0, 0, 0, 0, 0}, 0, 1000, "must end above 0"},
        {13, {1, 0, 0, 0, 0, 0}, 1, 1, "points"},
        {1, {1, 1e-9, 1e-8, 2, 0, 0}, 1e-6, 1000, "delay"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(MessageOf([&] { plotgenerator(c.type, c.p, c.tmax, c.nt, f); }).find(c.text),
                  std::string::npos)
            << c.text;
        EXPECT_FALSE(std::filesystem::exists(f)) << c.text;
    }
}

TEST_F(PlotFile, UnwritableFileIsAnErrorNamingIt) {
    const auto f = dir / "missing-folder" / "wave.dat";
    const std::string text = MessageOf([&] { plotgenerator(13, {1, 0, 0, 0, 0, 0}, 1, 10, f); });
    EXPECT_NE(text.find(f.string()), std::string::npos) << text;
}

Samples Of(double type, const std::array<double, 6>& p, double tmax, double nt = 1000) {
    return *Sample(type, p, tmax, nt);
}

TEST(PlotWaveforms, HempDexpIsTheDoubleExponentialOverItsPeak) {
    // Times of e^(−4e7 t) − e^(−6e8 t), whose peak is 0.769184.
    const auto times = alfabeta1ut::alfabeta1ut(4e7, 6e8, 1, 0);
    const double p1 = 50e3;
    const Samples s = Of(1, {p1, times[0].real(), times[1].real(), 0, 0, 0}, 200e-9, 2001);
    double worst = 0;
    for (Eigen::Index k = 0; k < s.t.size(); ++k) {
        const double t = s.t(k);
        const double ref = p1 * (std::exp(-4e7 * t) - std::exp(-6e8 * t)) / 0.769184029;
        worst = std::max(worst, std::fabs(s.z(k) - ref));
    }
    EXPECT_LT(worst, 1e-5 * p1);
}

TEST(PlotWaveforms, GaussHasItsWidthAndPeakDGaussItsLobes) {
    const double p1 = 3, p2 = 1e-6, p3 = 2e-6, tmax = 10e-6;
    const double fs = 2 * std::sqrt(std::log(2.0)) / p2;
    const Samples g = Of(5, {p1, p2, p3, 0, 0, 0}, tmax, 100001);
    Eigen::Index top;
    EXPECT_NEAR(g.z.maxCoeff(&top), p1, 1e-6 * p1);
    EXPECT_NEAR(g.t(top), p3 + 2.55 / fs, tmax / 100000);
    // Full width at half maximum p2.
    double first = -1, last = -1;
    for (Eigen::Index k = 0; k < g.z.size(); ++k)
        if (g.z(k) >= p1 / 2) {
            last = g.t(k);
            if (first < 0)
                first = g.t(k);
        }
    EXPECT_NEAR(last - first, p2, 2 * tmax / 100000);
    const Samples d = Of(6, {p1, p2, p3, 0, 0, 0}, tmax, 100001);
    Eigen::Index hi, lo;
    EXPECT_NEAR(d.z.maxCoeff(&hi), p1, 1e-6 * p1);
    EXPECT_NEAR(d.z.minCoeff(&lo), -p1, 1e-6 * p1);
    EXPECT_LT(hi, lo);
}

TEST(PlotWaveforms, DampedSinePeaksAtUnityAndTheImpulseKeepsItsArea) {
    const double f0 = 1e6, Q = 3;
    const Samples s = Of(3, {2, f0, Q, 0, 0, 0}, 3e-6, 30001);
    Eigen::Index top;
    EXPECT_NEAR(s.z.maxCoeff(&top), 2, 1e-6);
    EXPECT_NEAR(s.t(top), std::atan(2 * Q) / (2 * kPi * f0), 1e-10);
    const Samples d = Of(7, {4e-9, 3e-7, 0, 0, 0, 0}, 1e-6, 1001);
    const double dt = d.t(1);
    EXPECT_NEAR(d.z.sum() * dt, 4e-9, 1e-21);
    Eigen::Index at;
    d.z.maxCoeff(&at);
    EXPECT_NEAR(d.t(at), 3e-7, dt / 2);
}

TEST(PlotWaveforms, ShortTailDexpIsTheUnitPeakDampedSine) {
    // 8/20 µs has no real double exponential: the damped sine of its
    // conjugate rates x ± iy, whose negative lobe is −e^(−πx/y) of the peak.
    const Samples s = Of(1, {1, 6.4e-6, 16.95e-6, 0, 0, 0}, 80e-6, 80001);
    EXPECT_NEAR(s.z.maxCoeff(), 1, 1e-6);
    const auto rates = alfabeta1ut::alfabeta1ut(6.4e-6, 16.95e-6, 0, 0);
    const double x = rates[0].real(), y = std::fabs(rates[0].imag());
    EXPECT_NEAR(s.z.minCoeff(), -std::exp(-kPi * x / y), 1e-6);
    EXPECT_NEAR(s.z.minCoeff(), -0.318, 0.001);
}

TEST(PlotWaveforms, RepeatedDexpIsTheSumOfShiftedPulses) {
    // Period shorter than the tail: the steady train is Σ pulse(t + iT), cut
    // where a tail falls to 0.0015, so within 0.0015·p1/(1 − e^(−αT)).
    const double p1 = 2, tr = 1e-7, t50 = 2e-6, frep = 1e6, tmax = 5e-6;
    const double nt = 5001;
    const Samples s = Of(1, {p1, tr, t50, 0, 0, frep}, tmax, nt);
    const auto rates = alfabeta1ut::alfabeta1ut(tr, t50, 0, 0);
    const double a = rates[0].real(), b = rates[1].real();
    const double peak =
        std::exp(-a * std::log(b / a) / (b - a)) - std::exp(-b * std::log(b / a) / (b - a));
    const double dt = tmax / (nt - 1);
    // A period is nT = idx(1/frep) samples long (1-based), one step more than 1/frep.
    const double T = (std::round(1 / frep / dt) + 1) * dt;
    auto pulse = [&](double t) { return (std::exp(-a * t) - std::exp(-b * t)) / peak; };
    double worst = 0;
    for (Eigen::Index k = 0; k < s.t.size(); ++k) {
        const double tau = std::fmod(s.t(k), T);
        double sum = 0;
        for (int i = 0; i < 200; ++i)
            sum += pulse(tau + i * T);
        worst = std::max(worst, std::fabs(s.z(k) - p1 * sum));
    }
    EXPECT_LT(worst, 0.0015 * p1 / (1 - std::exp(-a * T)));
    EXPECT_GT(s.z(0), 0.1 * p1); // the tails of the earlier pulses from the first sample on
}

TEST(PlotWaveforms, TrapezoidAndStepEdgeCases) {
    // p2 = p4 = 0: a rectangle from the sample after the delay to the sample
    // before its end; the sample at the delay is 0.
    const Samples r = Of(0, {1, 0, 3e-4, 0, 2e-4, 0}, 1e-3, 1001);
    EXPECT_EQ(r.z(200), 0);
    EXPECT_EQ(r.z(201), 1);
    EXPECT_EQ(r.z(499), 1);
    EXPECT_EQ(r.z(500), 0);
    EXPECT_EQ(r.z.sum(), 299);
    // A rise that ends beyond tmax follows the slope p1/p2 and never reaches p1.
    const Samples slow = Of(0, {1, 2e-3, 1e-3, 1e-3, 0, 0}, 1e-3, 1001);
    EXPECT_NEAR(slow.z(1000), 0.5, 1e-12);
    // A step at tmax leaves every value 0; a repeated step is a staircase.
    EXPECT_EQ(Of(8, {1, 1e-3, 0, 0, 0, 0}, 1e-3, 1001).z.cwiseAbs().sum(), 0);
    const Samples stairs = Of(8, {1, 1e-4, 0, 0, 0, 5e3}, 1e-3, 1001);
    EXPECT_EQ(stairs.z(99), 0);
    EXPECT_EQ(stairs.z(100), 1);
    EXPECT_EQ(stairs.z(300), 1); // nd + nT samples on (1-based 101 + 201)
    EXPECT_EQ(stairs.z(301), 2);
    // COS and DC never repeat.
    EXPECT_NEAR(Of(9, {1, 1e3, 0, 0, 0, 1e5}, 1e-3, 1001).z(500), -1, 1e-12);
}

} // namespace
} // namespace plotgenerator
