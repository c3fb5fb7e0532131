// Generator waveforms and spectra against closed forms, and the pulse relations.
#include "core/yrlapro/Generators.h"
#include "core/dsp/Signal.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace yrlapro::generators_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAlpha = 4e7, kBeta = 6e8, kPeak = 0.769184;

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return "";
}

Eigen::RowVectorXcd Jw(const Eigen::VectorXd& f) {
    return (cd(0, 2 * kPi) * f.cast<cd>()).transpose();
}

TEST(PulseTest, HempRatesAndTimesAgree) {
    // Closed form of the HEMP pulse: rise 2.4694 ns, half-value time 22.981 ns.
    const PulseTimes pt = alfbet2trth(kAlpha, kBeta, 0);
    EXPECT_NEAR(pt.tr, 2.4694e-9, 1e-13);
    EXPECT_NEAR(pt.t50, 22.981e-9, 1e-12);
    const PulseRates r = trth2alfbet(pt.tr, pt.t50, 2.220446049250313e-16, 40, 0);
    EXPECT_NEAR(r.alf.real() / kAlpha, 1, 1e-6);
    EXPECT_NEAR(r.bet.real() / kBeta, 1, 1e-6);
    EXPECT_EQ(r.alf.imag(), 0);
}

TEST(PulseTest, RateRelationsEdgeCases) {
    const PulseRates equal = trth2alfbet(1, 4.29100163575112);
    EXPECT_EQ(equal.n, 0);
    EXPECT_DOUBLE_EQ(equal.alf.real(), 0.57012004298663);
    EXPECT_DOUBLE_EQ(equal.bet.real(), 0.57012004298663);
    const PulseRates pair = trth2alfbet(1, 3);
    EXPECT_NE(pair.alf.imag(), 0);
    EXPECT_EQ(pair.bet, std::conj(pair.alf));
    const PulseRates q = trth2alfbet(1, 3, 0.02, 20, 1);
    EXPECT_EQ(q.alf.imag(), 0);
    // Equal rates peak at 1 when τ = 1/α.
    Eigen::VectorXd t(3);
    t << 0, 0.5, 1;
    EXPECT_NEAR(dqxp(t, 1.0, 1.0, 0, 0)(2), 1.0, 1e-15);
    EXPECT_NEAR(dqxp(t, 1.0, 1.0, 0, 0, 0.5)(2), 0.5, 1e-15);
    // A delayed pulse starts on the first point at or after its delay.
    const Eigen::VectorXd d = dqxp(t, 1.0, 1.0, 0.4, 0);
    EXPECT_EQ(d(0), 0);
    EXPECT_EQ(d(1), 0);
    EXPECT_NEAR(d(2), 0.5 * std::exp(0.5), 1e-15);
}

TEST(PulseTest, LevelSearchNeedsASignChange) {
    // The 90 % instant of the rising edge, and a bracket without a crossing.
    const double peakTime = std::log(kBeta / kAlpha) / (kBeta - kAlpha);
    const double t90 = dexpzero(0, peakTime, kAlpha, kBeta, 0.9, 0);
    Eigen::VectorXd t(1);
    t << t90;
    EXPECT_NEAR(dqxp(t, kAlpha, kBeta, 0, 0)(0), 0.9, 1e-7);
    EXPECT_NE(ErrorOf([&] { dexpzero(0, peakTime, kAlpha, kBeta, 1.5, 0); }).find("level 1.5"),
              std::string::npos);
}

TEST(GeneratorTest, HempWaveformAndSpectrum) {
    const PulseTimes pt = alfbet2trth(kAlpha, kBeta, 0);
    const GenRow row = {1, 50e3, pt.tr, pt.t50, 0, 0, 0};
    const Eigen::Index N = 1 << 16;
    const double tmax = 1e-6;
    const Eigen::VectorXd t = matrix::linspace(0, tmax, double(N));
    const Eigen::VectorXd z = tgenerator(t, row, {}, -1);
    for (Eigen::Index k = 0; k < N; k += 97)
        ASSERT_NEAR(z(k), 50e3 * (std::exp(-kAlpha * t(k)) - std::exp(-kBeta * t(k))) / kPeak, 0.5)
            << t(k);
    // The spectrum: closed form, and the FFT of the waveform to 300 MHz.
    const Eigen::MatrixXcd F = dsp::ffft(z, tmax);
    Eigen::VectorXd f(300);
    for (int k = 0; k < 300; ++k)
        f(k) = (k + 1) * 1e6;
    const Spectrum s = fgenerator(Jw(f), row, {});
    for (int k = 0; k < 300; ++k) {
        const cd jw(0, 2 * kPi * f(k));
        const cd closed = 50e3 * (kBeta - kAlpha) / (kPeak * (kAlpha + jw) * (kBeta + jw));
        EXPECT_LT(std::abs(s.z(k) - closed) / std::abs(closed), 2e-6) << f(k);
        EXPECT_LT(std::abs(F(k + 1, 0) - closed) / std::abs(closed), 1e-3) << f(k);
    }
}

TEST(GeneratorTest, DGaussSameWidthInBothDomains) {
    const double tw = 5e-9;
    const GenRow row = {6, 2, tw, 1e-8, 0, 0, 0};
    const Eigen::Index N = 1 << 14;
    const double tmax = 1e-7;
    const Eigen::VectorXd t = matrix::linspace(0, tmax, double(N));
    const Eigen::VectorXd z = tgenerator(t, row, {}, -1);
    EXPECT_NEAR(z.maxCoeff(), 2, 1e-3);
    EXPECT_NEAR(z.minCoeff(), -2, 1e-3);
    const Eigen::MatrixXcd F = dsp::ffft(z, tmax);
    Eigen::VectorXd f(100);
    for (int k = 0; k < 100; ++k)
        f(k) = (k + 1) * 1e7;
    const Spectrum s = fgenerator(Jw(f), row, {});
    const double largest = s.z.cwiseAbs().maxCoeff();
    for (int k = 0; k < 100; ++k)
        EXPECT_LT(std::abs(F(k + 1, 0) - s.z(k)), 1e-3 * largest) << f(k);
}

TEST(GeneratorTest, WaveformEdgeCases) {
    const Eigen::VectorXd t = matrix::linspace(0, 1e-8, 11); // dt = 1 ns
    const double dt = 1e-9;
    const Eigen::VectorXd trap = tgenerator(t, {0, 1, 2 * dt, 3 * dt, 2 * dt, dt, 0}, {}, -1);
    const double want[] = {0, 0, 0.5, 1, 1, 1, 1, 0.5, 0, 0, 0};
    for (int k = 0; k < 11; ++k)
        EXPECT_NEAR(trap(k), want[k], 1e-12) << k;
    EXPECT_NE(ErrorOf([&] {
                  tgenerator(t, {0, 1, dt, 3 * dt, dt, 0, 1 / (3 * dt)}, {}, -1);
              }).find("Repetitionsfrekvensen"),
              std::string::npos);
    const Eigen::VectorXd dirac = tgenerator(t, {7, 1, 3.4e-9, 0, 0, 0, 0}, {}, -1);
    EXPECT_DOUBLE_EQ(dirac.sum(), 1 / dt);
    EXPECT_DOUBLE_EQ(dirac(3), 1 / dt);
    // A repeated step climbs by A every period: the period's nearest index is
    // 4 (t = 3 ns), so the steps fall on indices 2, 6 and 10.
    const Eigen::VectorXd stair = tgenerator(t, {8, 2, 1e-9, 0, 0, 0, 1 / 3e-9}, {}, -1);
    const double levels[] = {0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6};
    for (int k = 0; k < 11; ++k)
        EXPECT_DOUBLE_EQ(stair(k), levels[k]) << k;
    EXPECT_DOUBLE_EQ(tgenerator(t, {9, 3, 1e8, 0, 0, 0, 0}, {}, -1)(0), 3);
    EXPECT_EQ(ErrorOf([&] {
                  tgenerator(t, {14, 1, 0, 1e6, 0, 0, 0}, {}, -1);
              }),
              "Funktionen är inte implementerad");
}

TEST(GeneratorTest, SpectrumEdgeCases) {
    Eigen::VectorXd f(5);
    f << 0.5e6, 2e6, 5e6, 20e6, 50e6;
    const Spectrum band = fgenerator(Jw(f), {14, 3, 1e6, 10e6, 0, 0, 0}, {});
    const double want[] = {3, 3, 3, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(band.z(k), cd(want[k])) << k;
    Eigen::VectorXd f0(2);
    f0 << 0, 1e6;
    const Spectrum trap = fgenerator(Jw(f0), {0, 2, 1e-9, 3e-9, 1e-9, 0, 0}, {});
    EXPECT_DOUBLE_EQ(trap.z(0).real(), 2 * 4e-9);
    EXPECT_NEAR(std::abs(trap.z(1)), 2 * 4e-9, 1e-12);
    EXPECT_NEAR(std::abs(fgenerator(Jw(f), {7, 2, 1e-6, 0, 0, 0, 0}, {}).z(3)), 2, 1e-12);
    EXPECT_EQ(ErrorOf([&] {
                  fgenerator(Jw(f), {13, 1, 0, 0, 0, 0, 0}, {});
              }),
              "Begärd tidsfuntion för generator är inte implementerad");
}

TEST(GeneratorTest, FrequencyDataBelowTheTableGetAZeroHertzPoint) {
    // Data from 1 MHz in steps of 1 MHz: a 0 Hz point is put in front, as in the
    // time domain, instead of leaving NaN below the table.
    Eigen::VectorXd fd(3);
    fd << 1e6, 2e6, 3e6;
    Eigen::MatrixXcd U0(3, 1);
    U0 << 4.0, 3.0, 2.0;
    Eigen::VectorXd f(3);
    f << 0.5e6, 2.5e6, 4e6;
    const Spectrum s = FdatSpectrum(Jw(f), {16, 1, 0, 0, 0, 1, 0}, fd, U0, "gen.fdat");
    EXPECT_NEAR(s.z(0).real(), 4.5, 1e-12); // 0 Hz extrapolated to 5
    // Above the data the spectrum falls to 0 over the last data interval.
    EXPECT_NEAR(s.z(1).real(), 1.5, 1e-12);
    EXPECT_NEAR(s.z(2).real(), 0.0, 1e-12);
    // Data that still start above the analysis: a message naming them.
    Eigen::VectorXd fd2(2);
    fd2 << 1e6, 20e6;
    EXPECT_NE(ErrorOf([&] {
                  FdatSpectrum(Jw(f), {16, 1, 0, 0, 0, 1, 0}, fd2, U0.topRows(2), "gen.fdat");
              }).find("gen.fdat"),
              std::string::npos);
}

TEST(GeneratorTest, FrequencyDataBackToTheTimeFunction) {
    // The one-sided spectrum of a Gauss pulse, stored as U0/nf/fmax, must give
    // the pulse again on another time grid (scaled by the amplitude 2).
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "yrlapro-fdat-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const Eigen::Index N = 1 << 12;
    const double tmax = 1e-7;
    const GenRow gauss = {5, 1, 5e-9, 0, 0, 0, 0};
    const Eigen::VectorXd ts = matrix::linspace(0, tmax, double(N));
    const Eigen::MatrixXcd U0 = dsp::ffft(tgenerator(ts, gauss, {}, -1), tmax);
    matrix::SaveMat(dir / "pulse.mat",
                    {{"U0", matrix::MatValue::Complex(U0)},
                     {"nf", matrix::MatValue::Scalar(double(U0.rows()))},
                     {"fmax", matrix::MatValue::Scalar(double(U0.rows() - 1) / tmax)}},
                    matrix::MatSaveMode::Write);
    const std::vector<std::string> names = {"pulse.mat"};
    const GeneratorFiles files{&names, dir};
    const Eigen::VectorXd t = matrix::linspace(0, 5e-8, 501);
    const Eigen::VectorXd z = tgenerator(t, {16, 2, 0, 0, 0, 1, 0}, files, -1);
    const Eigen::VectorXd want = 2 * tgenerator(t, gauss, {}, -1);
    EXPECT_LT((z - want).cwiseAbs().maxCoeff(), 2e-3);
    EXPECT_EQ(ErrorOf([&] {
                  const std::vector<std::string> missing = {"none.fdat"};
                  tgenerator(t, {16, 1, 0, 0, 0, 1, 0}, {&missing, dir}, -1);
              }),
              "Filen none.fdat kunde inte öppnas");
    fs::remove_all(dir);
}

} // namespace
} // namespace yrlapro::generators_test
