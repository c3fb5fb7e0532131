// Waveforms, spectra and repeated pulses checked against each other and
// against closed forms.
#include "core/dsp/Signal.h"
#include "core/pulses/Generators.h"
#include "platform/matrix/Module.h"
#include "tests/core/pulses/ModuleMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace pulses {
namespace {

constexpr double kPi = std::numbers::pi;

using test::MessageOf;

Eigen::RowVectorXcd Jw(const Eigen::VectorXd& f) {
    return (cd(0, 2 * kPi) * f.cast<cd>()).transpose();
}

double Sinc(double x) {
    return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
}

struct PulseCase {
    const char* name;
    GenRow row;
};

// Pulses resolved by 1 ns sampling, each over by 2 µs.
const PulseCase kPulses[] = {
    {"Trapets", {0, 2, 40e-9, 100e-9, 60e-9, 20e-9, 0}},
    {"DEXP", {1, 1, 20e-9, 200e-9, 10e-9, 0, 0}},
    {"DEXP pair", {1, 1, 30e-9, 60e-9, 0, 0, 0}},
    {"QEXP", {2, 1, 30e-9, 150e-9, 0, 0, 0}},
    {"DSIN", {3, 1, 20e6, 4, 5e-9, 0, 0}},
    {"Gauss", {5, 3, 30e-9, 10e-9, 0, 0, 0}},
    {"DGauss", {6, 1, 30e-9, 0, 0, 0, 0}},
    {"Dirac", {7, 1e-8, 37e-9, 0, 0, 0, 0}},
};

TEST(Excitation, SampledWaveformHasTheSpectrum) {
    // ffft of the waveform against the closed-form spectrum below a tenth of
    // the sampling rate, for both modules' forms.
    const Eigen::Index N = 4096;
    const double dt = 1e-9;
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(N, 0, double(N - 1)) * dt;
    const Eigen::Index kTop = Eigen::Index(0.1 / dt * N * dt);
    Eigen::VectorXd f(kTop + 1);
    for (Eigen::Index k = 0; k <= kTop; ++k)
        f(k) = double(k) / (double(N) * dt);
    for (const Variant v : {Variant::Core, Variant::Circuit})
        for (const PulseCase& c : kPulses) {
            const Eigen::VectorXd z = tgenerator(t, c.row, {}, v);
            const Eigen::MatrixXcd F = dsp::ffft(z, double(N) * dt);
            Eigen::RowVectorXcd jw = Jw(f);
            jw(0) = cd(0, 1e-9); // the closed forms at (nearly) 0 Hz
            const Spectrum s = fgenerator(jw, c.row, {}, v);
            const double largest = s.z.cwiseAbs().maxCoeff();
            for (Eigen::Index k = 0; k <= kTop; ++k)
                ASSERT_LT(std::abs(F(k, 0) - s.z(k)), 1e-3 * largest)
                    << c.name << " at " << f(k) << " Hz";
        }
}

// A damped cosine of negative frequency warns through the running module and
// still gives its spectrum; a positive frequency does not warn.
TEST(Excitation, DampedCosineOfNegativeFrequencyWarns) {
    const Eigen::RowVectorXcd jw = Jw(Eigen::Vector2d(1e6, 2e6));
    for (const double f0 : {-10e6, 10e6}) {
        std::vector<std::string> printed;
        Spectrum s;
        EXPECT_TRUE(matrix::RunModule(
            [] {}, [&] { s = fgenerator(jw, {4, 1, f0, 5, 0, 0, 0}, {}, Variant::Circuit); },
            [] {}, [&](const std::string& text) { printed.push_back(text); }));
        ASSERT_EQ(s.z.size(), 2) << f0;
        if (f0 < 0)
            EXPECT_EQ(printed, std::vector<std::string>{
                                   "Warning: b bör väljas större för att första \"halvperioden\" "
                                   "ska få den största amplituden"});
        else
            EXPECT_TRUE(printed.empty()) << printed.front();
    }
}

TEST(Excitation, RepeatedTrapezoidHarmonics) {
    // 1 kHz, 200 samples, 100/200/100 µs: |z_k| = A(ta+tb)|sinc(k fr (ta+tb)) sinc(k fr ta)|.
    const double fr = 1e3, ta = 100e-6, tb = 200e-6;
    const Eigen::RowVectorXcd z = reppulsgenerator(fr, 200, {0, 1, ta, tb, ta, 0, fr}, {});
    ASSERT_EQ(z.size(), 101);
    const struct {
        int k;
        double want;
    } lines[] = {{1, 2.53303e-4}, {2, 1.41601e-4}, {3, 2.8145e-5}, {5, 4.0529e-5}};
    for (const auto& l : lines) {
        const double closed = (ta + tb) * std::fabs(Sinc(l.k * fr * (ta + tb)) * Sinc(l.k * fr * ta));
        EXPECT_NEAR(closed / l.want, 1, 2e-5) << l.k; // the table itself
        EXPECT_NEAR(std::abs(z(l.k)) / l.want, 1, 3e-3) << l.k;
    }
    EXPECT_NEAR(z(0).real(), (ta + tb) / 1, 1e-12); // the mean over a period times T
}

TEST(Excitation, RepeatedPulseLinesAreTheSingleSpectrum) {
    // Poisson: the line k·fr of a pulse train, times T, is the single pulse's
    // spectrum there, when every tail of earlier pulses is folded in. Long
    // tails (DEXP, trapezoid beyond the period) and delays of more than one
    // period included.
    const double fr = 2e6; // T = 500 ns
    const double nt = 1000;
    const PulseCase cases[] = {
        {"Trapets beyond the period", {0, 2, 100e-9, 600e-9, 100e-9, 50e-9, fr}},
        {"DEXP, tail of many periods", {1, 1, 20e-9, 800e-9, 10e-9, 0, fr}},
        {"QEXP", {2, 1, 30e-9, 150e-9, 0, 0, fr}},
        {"DSIN", {3, 1, 20e6, 10, 5e-9, 0, fr}},
        {"Gauss delayed by 1.5 periods", {5, 3, 30e-9, 750e-9, 0, 0, fr}},
        {"DGauss", {6, 1, 30e-9, 480e-9, 0, 0, fr}},
        {"Dirac", {7, 1e-8, 37e-9, 0, 0, 0, fr}},
        // A negative delay is the same train shifted back: on a sample, off
        // one, of more than a period, and reaching back over the period's start.
        {"Trapets, delay -0.5 periods on a sample", {0, 2, 100e-9, 200e-9, 100e-9, -250e-9, fr}},
        {"Trapets, delay off a sample", {0, 2, 100e-9, 200e-9, 100e-9, -123.3e-9, fr}},
        {"Trapets, delay -2.3 periods", {0, 1, 50e-9, 100e-9, 50e-9, -1150e-9, fr}},
        {"Trapets straddling the start", {0, 1, 100e-9, 100e-9, 100e-9, -150e-9, fr}},
        {"DEXP, delay -0.5 periods", {1, 1, 20e-9, 100e-9, -250e-9, 0, fr}},
        {"DSIN, delay -1 period", {3, 1, 20e6, 10, -500e-9, 0, fr}},
        {"Gauss, delay -0.25 periods", {5, 3, 30e-9, -125e-9, 0, 0, fr}},
        {"Dirac, delay -37 ns", {7, 1e-8, -37e-9, 0, 0, 0, fr}},
    };
    for (const PulseCase& c : cases) {
        const Eigen::RowVectorXcd z = reppulsgenerator(fr, nt, c.row, {});
        ASSERT_EQ(z.size(), 501);
        const Eigen::Index K = 50; // up to 100 MHz, a tenth of the sampling rate
        Eigen::VectorXd f(K);
        for (Eigen::Index k = 0; k < K; ++k)
            f(k) = double(k + 1) * fr;
        const Spectrum s = fgenerator(Jw(f), c.row, {}, Variant::Circuit);
        const double largest = std::max(s.z.cwiseAbs().maxCoeff(), std::abs(z(0)));
        for (Eigen::Index k = 0; k < K; ++k)
            EXPECT_LT(std::abs(z(k + 1) - s.z(k)), 3e-3 * largest) << c.name << " line " << k + 1;
    }
}

TEST(Excitation, RepeatedDiracHasFlatLines) {
    const Eigen::RowVectorXcd z = reppulsgenerator(1e3, 64, {7, 2.5, 0.25e-3, 0, 0, 0, 1e3}, {});
    for (Eigen::Index k = 0; k < z.size(); ++k) {
        EXPECT_NEAR(std::abs(z(k)), 2.5, 1e-12) << k;
        EXPECT_NEAR(std::arg(z(k) * std::polar(1.0, 2 * kPi * double(k) * 0.25)), 0, 1e-9) << k;
    }
}

TEST(Excitation, RepeatedPulseSizesAndRefusals) {
    EXPECT_EQ(reppulsgenerator(1e3, 1000.4, {5, 1, 1e-5, 0, 0, 0, 0}, {}).size(), 501);
    EXPECT_EQ(reppulsgenerator(1e3, 1001, {5, 1, 1e-5, 0, 0, 0, 0}, {}).size(), 501);
    struct Case {
        double fr, nt;
        GenRow row;
        const char* message;
    };
    const Case cases[] = {
        {1e3, 100, {8, 1, 0, 0, 0, 0, 0}, "Function not implemented"},
        {1e3, 100, {16, 1, 0, 0, 0, 1, 0}, "Function not implemented"},
        {1e3, 100, {4, 1, 0, 3, 0, 0, 0}, "frequency and a Q-value above 0"},
        {1e3, 100, {3, 1, 1e4, -2, 0, 0, 0}, "frequency and a Q-value above 0"},
        {0, 100, {5, 1, 1e-5, 0, 0, 0, 0}, "must be above 0"},
        {1e3, 1, {5, 1, 1e-5, 0, 0, 0, 0}, "samples per period"},
        {1e3, 100, {15, 1, 0, 0, 0, 1, 0}, "no data file"},
        // Rise, width and fall adding up below 0: the pulse would span no period.
        {1, 64, {0, 1, -1, 0.25, 0.25, 0, 1}, "add up to -0.5 s"},
        {1e4, 64, {0, 1, 1e-4, -3e-4, 1e-4, 0, 1e4}, "ends before it starts"},
    };
    for (const Case& c : cases)
        EXPECT_NE(MessageOf([&] { reppulsgenerator(c.fr, c.nt, c.row, {}); }).find(c.message),
                  std::string::npos)
            << c.message;
}

TEST(Excitation, RepeatedPulseWhoseTailsOutlastTheLimitIsRefusedAndOneJustWithinIsNot) {
    // A double exponential falls by e^(−α·P) a period: with α·P of about
    // ln(2)·(1 ms / half-width) its tails reach 0.0015 of the peak after
    // ln(1/0.0015)/(α·P) periods, ~9.4 half-widths per ms.
    const std::string limit = "do not decay within 1e+05 periods";
    for (double halfWidth : {1e8, 16777217.0, 1e10, 255.0}) {
        SCOPED_TRACE(halfWidth);
        const std::string m =
            MessageOf([&] { reppulsgenerator(1e3, 100, {1, 1, 1e-5, halfWidth, 0, 0, 1e3}, {}); });
        EXPECT_NE(m.find(limit), std::string::npos) << m;
    }
    // 5 s: about 47,000 periods, within the limit. The line at 0 Hz is the
    // folded train over one period, the whole pulse's area: with a 10 µs rise
    // e^(−αt), α = ln 2/5 s, 5/ln 2 s, less the 0.15 % beyond the last tail.
    const Eigen::RowVectorXcd z = reppulsgenerator(1e3, 100, {1, 1, 1e-5, 5.0, 0, 0, 1e3}, {});
    ASSERT_GT(z.size(), 0);
    EXPECT_NEAR(z(0).real() / (5 / std::log(2.0)), 1 - 0.0015, 1e-3) << z(0);
}

TEST(Excitation, RepeatedTimeDataKeepItsValues) {
    // A 0.2 V triangle from a data file: no sample is lifted to 1, and the lines
    // are those of the same triangle as a trapezoid without a top.
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pulses-tdat-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        std::ofstream out(dir / "tri.txt");
        out << "* a triangle\n0 0\n100e-6 0.2\n300e-6 0\n";
    }
    const std::vector<std::string> names = {"tri.txt"};
    const GeneratorFiles files{&names, dir};
    const Eigen::RowVectorXcd fromFile = reppulsgenerator(1e3, 200, {15, 1, 0, 0, 0, 1, 1e3}, files);
    const Eigen::RowVectorXcd shape =
        reppulsgenerator(1e3, 200, {0, 0.2, 100e-6, 0, 200e-6, 0, 1e3}, {});
    EXPECT_NEAR(fromFile(0).real() / (0.2 * 150e-6), 1, 1e-4);
    for (Eigen::Index k = 0; k < 20; ++k)
        EXPECT_LT(std::abs(fromFile(k) - shape(k)), 1e-3 * std::abs(shape(0))) << k;
    fs::remove_all(dir);
}

// A data-file name as the network file holds it: one of the Windows form
// has "\" separators; one of this system keeps a "\" of a folder's name.
TEST(Excitation, DataFileNamesResolveAgainstTheFolder) {
    const std::vector<std::string> names;
    const GeneratorFiles files{&names, "/data"};
    const struct {
        const char* written;
        const char* resolved;
    } cases[] = {
        {"gen.fdat", "/data/gen.fdat"},
        {"sub\\gen.fdat", "/data/sub/gen.fdat"},
        {"\\lib\\gen.fdat", "/lib/gen.fdat"},
        {"/home/back\\slash/gen.fdat", "/home/back\\slash/gen.fdat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.Path(c.written).string(), c.resolved) << c.written;
}

TEST(Excitation, CircuitFrequencyData) {
    // The reader's table: 10 Hz steps from 10 Hz get a 0 Hz point; above the
    // data the values fall to 0 at the highest analysis frequency; below them
    // a message naming the file.
    const std::vector<std::string> names = {"gen.fdat"};
    GeneratorFiles files{&names, "/data"};
    std::string seen;
    files.readFdat = [&](const std::filesystem::path& p, const std::string&) {
        seen = p.string();
        FdatData d;
        d.f = Eigen::Vector3d(10, 20, 30);
        d.V = Eigen::Vector3cd(4.0, 3.0, 2.0);
        return d;
    };
    Eigen::VectorXd f(5);
    f << 0, 15, 30, 40, 50;
    const Spectrum s = fgenerator(Jw(f), {16, 2, 0, 0, 0, 1, 0}, files, Variant::Circuit);
    EXPECT_EQ(seen, "/data/gen.fdat");
    const double want[] = {2 * 5, 2 * 3.5, 2 * 2, 2 * 1, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(s.z(k).real(), want[k], 1e-12) << k;
    EXPECT_TRUE(s.fekv.size() == 0);
    files.readFdat = [](const std::filesystem::path&, const std::string&) {
        FdatData d;
        d.f = Eigen::Vector2d(1, 20); // starts near 0 Hz: no 0 Hz point
        d.V = Eigen::Vector2cd(1.0, 1.0);
        return d;
    };
    EXPECT_NE(MessageOf([&] { fgenerator(Jw(f), {16, 1, 0, 0, 0, 1, 0}, files, Variant::Circuit); })
                  .find("gen.fdat"),
              std::string::npos);
}

TEST(Excitation, RawFrequencyDataGiveTheChosenColumn) {
    // Data of two columns taken as they stand: one spectrum, the column of
    // element 5 (1 when 0), whatever the analysis frequencies.
    const Eigen::VectorXd fd = Eigen::Vector3d(10, 20, 30);
    Eigen::MatrixXcd V(3, 2);
    V << 1.0, cd(0, 5), 2.0, cd(0, 6), 3.0, cd(0, 7);
    for (const Variant v : {Variant::Core, Variant::Circuit}) {
        const Spectrum first = FdatSpectrum(Jw(fd), {16, 9, 1, 0, 0, 1, 0}, fd, V, "two.dat", v);
        ASSERT_EQ(first.z.size(), 3);
        EXPECT_EQ(first.z, V.col(0).transpose());
        const Spectrum second = FdatSpectrum(Jw(fd), {16, 9, 1, 0, 2, 1, 0}, fd, V, "two.dat", v);
        EXPECT_EQ(second.z, V.col(1).transpose());
        EXPECT_NE(MessageOf([&] { FdatSpectrum(Jw(fd), {16, 9, 1, 0, 3, 1, 0}, fd, V, "two.dat", v); })
                      .find("two.dat"),
                  std::string::npos);
    }
}

TEST(Excitation, ModulesDifferOnlyInDataCodesAndMessages) {
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(11, 0, 10);
    EXPECT_EQ(MessageOf([&] { tgenerator(t, {16, 1, 0, 0, 0, 1, 0}, {}, Variant::Circuit); }),
              "Function not implemented");
    EXPECT_EQ(MessageOf([&] { tgenerator(t, {14, 1, 0, 1, 0, 0, 0}, {}, Variant::Core); }),
              "Funktionen är inte implementerad");
    EXPECT_EQ(MessageOf([&] { tgenerator(t, {1.5, 1, 0, 1, 0, 0, 0}, {}, Variant::Circuit); }),
              "Function not implemented");
    EXPECT_EQ(MessageOf([&] { fgenerator(Jw(t), {9, 1, 1, 0, 0, 0, 0}, {}, Variant::Circuit); }),
              "function not implemented");
    // A repeated DEXP whose tail outlasts the period is folded in both.
    // The period is the 6 samples up to the point nearest to 1/0.2 = 5.
    const GenRow longTail = {1, 1, 0.2, 8, 0, 0, 1.0 / 5};
    for (const Variant v : {Variant::Core, Variant::Circuit}) {
        const Eigen::VectorXd a = tgenerator(t, longTail, {}, v);
        EXPECT_NEAR(a(0), a(6), 1e-12);
        EXPECT_NEAR(a(4), a(10), 1e-12);
        EXPECT_GT(a(0), 0.3); // the earlier pulses' tails at the start of a period
    }
}

} // namespace
} // namespace pulses
