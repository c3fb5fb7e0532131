// Radar lines against the Fourier series of a pulse-modulated carrier, and the
// merging of radars and transmitters.
#include "environment/yrlarad/Assessments.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using namespace yrlarad;
constexpr double kPi = std::numbers::pi;

Radar MakeRadar(double fB, double fP, double tau, double A = 1) { return {fB, fP, tau, A}; }

bool Ascending(const Eigen::VectorXd& f) {
    for (Eigen::Index i = 1; i < f.size(); ++i)
        if (f[i] < f[i - 1])
            return false;
    return true;
}

TEST(Radar, LinesAreTheFourierSeriesOfThePulseTrain) {
    // A 1 V/m, carrier 1 MHz, 1 kHz repetition, 250 µs pulses: duty cycle 1/4.
    const Curve c = radarpulsfrek(MakeRadar(1e6, 1e3, 250e-6), 200);
    ASSERT_EQ(c.size(), 41);
    ASSERT_TRUE(Ascending(c.f));
    const Eigen::Index carrier = 20;
    EXPECT_EQ(c.f[carrier], 1e6);
    const double expected[] = {0.25, 0.225079, 0.159155, 0.075026, 0};
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(c.v[carrier + n], expected[n], 1e-6);
        EXPECT_NEAR(c.v[carrier - n], expected[n], 1e-6);
        EXPECT_DOUBLE_EQ(c.f[carrier + n] - c.f[carrier - n], 2 * n * 1e3);
    }
    // Power: A²D/2 less the orders beyond 20 that the list leaves out.
    double tail = 0;
    for (int n = 21; n < 2000000; ++n)
        tail += std::pow(std::sin(n * kPi / 4) / (n * kPi), 2);
    const double power = c.v.squaredNorm() / 2;
    EXPECT_NEAR(power, 0.125 - tail, 1e-7);
    EXPECT_NEAR(power, 0.122472, 1e-6);

    // The sampled pulse train's DFT: |c_n| two-sided is the sideband amplitude.
    const int M = 100000, on = M / 4;
    for (int n = 0; n <= 20; ++n) {
        std::complex<double> sum = 0;
        for (int m = 0; m < on; ++m)
            sum += std::polar(1.0, -2 * kPi * n * m / M);
        EXPECT_NEAR(std::abs(sum) / M, c.v[carrier + n], 1e-3) << n;
    }
}

TEST(Radar, LineBudgetThinsTheOrders) {
    // D = 0.001: N = 5000 orders, nR 200 gives every 50th: 1, 51, ..., 4951.
    const Curve c = radarpulsfrek(MakeRadar(1e9, 1e3, 1e-6), 200);
    ASSERT_EQ(c.size(), 201);
    EXPECT_DOUBLE_EQ(c.f[0], 1e9 - 4951e3);
    EXPECT_DOUBLE_EQ(c.f[1], 1e9 - 4901e3);
    EXPECT_DOUBLE_EQ(c.f[200], 1e9 + 4951e3);
    EXPECT_NEAR(c.v[100], 0.001, 1e-15);

    Immunity d;
    d.nR = 200;
    d.radars = {MakeRadar(1e9, 1e3, 1e-6)};
    const Curve withGuards = ImmunitySpectrum(d);
    ASSERT_EQ(withGuards.size(), 203);
    EXPECT_EQ(withGuards.v[0], 0);
    EXPECT_EQ(withGuards.v[202], 0);
    EXPECT_LT(withGuards.f[0], c.f[0]);
    EXPECT_GT(withGuards.f[202], c.f[200]);
}

TEST(Radar, FullDutyCycleIsTheCarrier) {
    const Curve c = radarpulsfrek(MakeRadar(1e6, 1e3, 1e-3, 2), 200);
    ASSERT_EQ(c.size(), 11);
    EXPECT_DOUBLE_EQ(c.v[5], 2);
    for (Eigen::Index i = 0; i < c.size(); ++i) {
        if (i != 5) {
            EXPECT_NEAR(c.v[i], 0, 1e-15);
        }
    }
}

TEST(Radar, SidebandsBelowZeroAreFolded) {
    // fB 1 MHz with lines out to ±4.951 MHz: the lower ones fold to |f|.
    const Curve c = radarpulsfrek(MakeRadar(1e6, 1e3, 1e-6), 200);
    ASSERT_EQ(c.size(), 201);
    EXPECT_TRUE(Ascending(c.f));
    EXPECT_GT(c.f.minCoeff(), 0);
    EXPECT_DOUBLE_EQ(c.f[c.size() - 1], 1e6 + 4951e3);
    // The order-1951 line at 1 MHz − 1.951 MHz = −951 kHz lands on 951 kHz.
    EXPECT_TRUE((c.f.array() == 951e3).any());
    // A line exactly at 0 Hz carries no field and is dropped: 1 MHz − 1000 · 1 kHz.
    const Curve at0 = radarpulsfrek(MakeRadar(1e6, 1e3, 2e-4), 200); // D 0.2: orders 1..25
    EXPECT_EQ(at0.size(), 51);
    const Curve hit = radarpulsfrek(MakeRadar(25e3, 1e3, 2e-4), 200);
    EXPECT_EQ(hit.size(), 50);
    EXPECT_GT(hit.f.minCoeff(), 0);
}

TEST(Immunity, TwoRadarsWithoutTransmitter) {
    Immunity d;
    d.nR = 200;
    d.radars = {MakeRadar(10e6, 1e3, 250e-6), MakeRadar(1e6, 1e3, 250e-6)};
    const Curve c = ImmunitySpectrum(d);
    ASSERT_EQ(c.size(), 2 * 43);
    EXPECT_TRUE(Ascending(c.f));
    EXPECT_EQ(c.v[0], 0);
    EXPECT_EQ(c.v[42], 0);
    EXPECT_DOUBLE_EQ(c.v[21], 0.25);
}

TEST(Immunity, TransmitterRowsFillTheGapsBetweenRadars) {
    Immunity d;
    d.nR = 200;
    // Ranges about 0.98–1.02 MHz and 9.98–10.02 MHz; the second listed first.
    d.radars = {MakeRadar(10e6, 1e3, 250e-6), MakeRadar(1e6, 1e3, 250e-6)};
    Curve radio;
    radio.f = Eigen::Vector4d(0.5e6, 1e6, 5e6, 20e6);
    radio.v = Eigen::Vector4d(1, 2, 3, 4);
    d.radio = radio;
    const Curve c = ImmunitySpectrum(d);
    ASSERT_EQ(c.size(), 2 * 43 + 3);
    EXPECT_TRUE(Ascending(c.f));
    // Below, in the gap and above the radar spectra: the transmitter's own rows.
    EXPECT_EQ(c.f[0], 0.5e6);
    EXPECT_EQ(c.v[0], 1);
    EXPECT_EQ(c.f[44], 5e6);
    EXPECT_EQ(c.v[44], 3);
    EXPECT_EQ(c.f[88], 20e6);
    EXPECT_EQ(c.v[88], 4);
    // Inside a radar range only as the field added to the lines: the 1 MHz row
    // on the first carrier, 3 + (10 − 5)/(20 − 5) on the second.
    EXPECT_DOUBLE_EQ(c.v[1 + 21], 0.25 + 2);
    EXPECT_NEAR(c.v[45 + 21], 0.25 + 3 + 1.0 / 3, 1e-12);
    EXPECT_FALSE((c.f.array() == 1e6).count() > 1);
}

TEST(Immunity, RangeInsideAnotherLeavesNoGap) {
    Immunity d;
    d.nR = 200;
    // A: 1 GHz ± 4.95 MHz; B: 1.001 GHz ± 20 kHz, inside A; C: 1.1 GHz ± 20 kHz.
    d.radars = {MakeRadar(1e9, 1e3, 1e-6), MakeRadar(1.001e9, 1e3, 250e-6),
                MakeRadar(1.1e9, 1e3, 250e-6)};
    Curve radio;
    radio.f = Eigen::Vector2d(1.003e9, 1.05e9);
    radio.v = Eigen::Vector2d(1, 2);
    d.radio = radio;
    const Curve c = ImmunitySpectrum(d);
    // The lines, the guard lines, and in the gap between A and C the
    // transmitter's row with the zero row that closes its band.
    ASSERT_EQ(c.size(), 203 + 2 * 43 + 2);
    EXPECT_FALSE((c.f.array() == 1.003e9).any()); // inside A: only added to A's lines
    EXPECT_TRUE((c.f.array() == 1.05e9).any());
}

TEST(Immunity, TooManyRadarLinesAreRefused) {
    Immunity d;
    d.nR = 100000;
    d.radars.assign(101, MakeRadar(1e9, 1e3, 1e-7)); // about 100 003 lines each
    try {
        ImmunitySpectrum(d);
        ADD_FAILURE() << "accepted";
    } catch (const matrix::ModuleError& e) {
        EXPECT_NE(std::string(e.what()).find("spectral lines"), std::string::npos) << e.what();
    }
}

TEST(Immunity, TransmitterAloneThroughAShell) {
    Immunity d;
    Curve radio;
    radio.f = Eigen::Vector3d(1e6, 2e6, 3e6);
    radio.v = Eigen::Vector3d(1, 2, 3);
    d.radio = radio;
    Shell s;
    s.type = 3;
    s.table.f = Eigen::Vector2d(1e5, 1e9);
    s.table.v = Eigen::Vector2d(20, 20);
    d.shells = {s, s};
    const Curve c = ImmunitySpectrum(d);
    ASSERT_EQ(c.size(), 3);
    EXPECT_NEAR(c.v[2], 0.03, 1e-15);
    EXPECT_TRUE(ImmunitySpectrum(Immunity{}).size() == 0);
}

} // namespace
