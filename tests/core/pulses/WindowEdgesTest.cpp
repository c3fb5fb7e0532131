// The edges of a time run's window: a waveform's samples do not depend on
// where the window ends (its last sample included), and a repeated pulse's
// delay counts as its remainder in one period, a negative one too.
#include "core/pulses/Generators.h"
#include "tests/core/pulses/TrapezoidTrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace pulses {
namespace {

// n points 10 ns apart from 0.
Eigen::VectorXd Grid(Eigen::Index n, double dt = 10e-9) {
    return Eigen::VectorXd::LinSpaced(n, 0, double(n - 1)) * dt;
}

struct EdgeCase {
    const char* name;
    GenRow row;
    // The closed form at the last point (1 µs) of the short window; NaN: none.
    double last;
};

// Every code with a time function, single and repeated, over 1 µs.
const EdgeCase kEdgeCases[] = {
    // The width lasts far beyond the window: the last point is on the top.
    {"TrapezoidLongWidth", {0, 1, 1e-9, 1, 0, 0, 0}, 1},
    {"TrapezoidLongWidthRepeated", {0, 1, 1e-9, 1, 0, 0, 0.5}, 1},
    {"TrapezoidFallBeyond", {0, 2, 100e-9, 1.1e-6, 1e-9, 0, 0}, 2},
    // Falling through the last point: 1 − (1000 − 950)/200.
    {"TrapezoidFallingAtTheEnd", {0, 1, 100e-9, 850e-9, 200e-9, 0, 0}, 0.75},
    // Rising through the last point: 1000/2000.
    {"TrapezoidRisingAtTheEnd", {0, 1, 2e-6, 1, 0, 0, 0}, 0.5},
    {"TrapezoidRepeatedInside", {0, 1, 50e-9, 100e-9, 50e-9, 20e-9, 4e6}, NAN},
    {"DEXP", {1, 1, 20e-9, 400e-9, 0, 0, 0}, NAN},
    {"DEXPRepeatedLongPeriod", {1, 1, 20e-9, 400e-9, 0, 0, 0.5}, NAN},
    {"QEXP", {2, 1, 20e-9, 400e-9, 0, 0, 0}, NAN},
    {"DSIN", {3, 1, 3e6, 5, 0, 0, 0}, NAN},
    {"DCOSRepeated", {4, 1, 30e6, 5, 0, 0, 2e6}, NAN},
    {"Gauss", {5, 1, 2e-6, 0, 0, 0, 0}, NAN},
    {"DGauss", {6, 1, 2e-6, 0, 0, 0, 0}, NAN},
    // An impulse after the window leaves every point of it at 0.
    {"DiracAfterTheWindow", {7, 1, 1, 0, 0, 0, 0}, 0},
    {"DiracRepeatedLongPeriod", {7, 1, 1.5e-6, 0, 0, 0, 0.25}, 0},
    {"Step", {8, 3, 200e-9, 0, 0, 0, 0}, 3},
    {"StepAfterTheWindow", {8, 3, 1, 0, 0, 0, 0}, 0},
    {"StepRepeatedLongPeriod", {8, 3, 200e-9, 0, 0, 0, 0.5}, 3},
    {"COS", {9, 2, 1.25e6, 0, 0, 0, 0}, 2 * std::cos(2 * 3.14159265358979323846 * 1.25)},
    {"DC", {13, 4, 0, 0, 0, 0, 0}, 4},
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowEnd : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WindowEnd, LastSampleIsTheSampleOfALongerWindow) {
    const EdgeCase& c = GetParam();
    for (const Variant v : {Variant::Core, Variant::Circuit}) {
        const Eigen::VectorXd shortRun = tgenerator(Grid(101), c.row, {}, v);
        const Eigen::VectorXd longRun = tgenerator(Grid(301), c.row, {}, v);
        for (Eigen::Index k = 0; k < 101; ++k)
            ASSERT_NEAR(shortRun(k), longRun(k), 1e-12 * (1 + std::fabs(longRun(k))))
                << "point " << k;
        if (!std::isnan(c.last))
            EXPECT_NEAR(shortRun(100), c.last, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCode, WindowEnd, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowEnd, TimeDataLastSampleIsTheSampleOfALongerWindow) {
    // A ramp from 0 to 2 over 10 µs from a data file, single and repeated
    // with a period longer than the run: at 1 µs it stands at 0.2.
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pulses-edge-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "ramp.txt") << "0 0\n1e-5 2\n";
    const std::vector<std::string> names = {"ramp.txt"};
    const GeneratorFiles files{&names, dir};
    for (const double frep : {0.0, 0.5}) {
        const GenRow row = {15, 1, 0, 0, 0, 1, frep};
        const Eigen::VectorXd shortRun = tgenerator(Grid(101), row, files, Variant::Circuit);
        const Eigen::VectorXd longRun = tgenerator(Grid(301), row, files, Variant::Circuit);
        EXPECT_LT((shortRun - longRun.head(101)).cwiseAbs().maxCoeff(), 1e-12) << frep;
        EXPECT_NEAR(shortRun(100), 0.2, 1e-9) << frep;
    }
    fs::remove_all(dir);
}

TEST(RepeatedDelay, NegativeDelayIsItsRemainderInAPeriod) {
    // 1 kHz, 0.1 ms rise, 0.2 ms top, 0.1 ms fall, sampled every µs.
    const Eigen::VectorXd t = Grid(3001, 1e-6);
    for (const Variant v : {Variant::Core, Variant::Circuit})
        for (const double td : {-0.5e-3, -1.5e-3, 0.5e-3, 1.5e-3}) {
            const Eigen::VectorXd z = tgenerator(t, {0, 2, 1e-4, 2e-4, 1e-4, td, 1e3}, {}, v);
            for (Eigen::Index k = 0; k < t.size(); ++k)
                ASSERT_NEAR(z(k), 2 * test::TrapezoidTrain(t(k), 1e-4, 2e-4, 1e-4, 0.5e-3, 1e-3),
                            1e-9)
                    << "delay " << td << ", point " << k;
        }
}

TEST(RepeatedDelay, EveryCodeWithADelayTakesItsRemainder) {
    // The same samples for −0.3 µs, +0.7 µs and +1.7 µs at a period of 1 µs.
    const Eigen::VectorXd t = Grid(401);
    const GenRow rows[] = {
        {1, 1, 20e-9, 100e-9, 0, 0, 1e6}, {2, 1, 20e-9, 100e-9, 0, 0, 1e6},
        {3, 1, 10e6, 5, 0, 0, 1e6},       {4, 1, 10e6, 5, 0, 0, 1e6},
        {5, 1, 50e-9, 0, 0, 0, 1e6},      {6, 1, 50e-9, 0, 0, 0, 1e6},
        {7, 1, 0, 0, 0, 0, 1e6},
    };
    for (GenRow row : rows) {
        const size_t delay = row[0] <= 4 ? 4 : row[0] <= 6 ? 3 : 2;
        row[delay] = 0.7e-6;
        const Eigen::VectorXd want = tgenerator(t, row, {}, Variant::Core);
        EXPECT_GT(want.cwiseAbs().maxCoeff(), 0.1) << row[0];
        for (const double td : {-0.3e-6, 1.7e-6}) {
            row[delay] = td;
            const Eigen::VectorXd z = tgenerator(t, row, {}, Variant::Core);
            EXPECT_LT((z - want).cwiseAbs().maxCoeff(), 1e-9 * want.cwiseAbs().maxCoeff())
                << "code " << row[0] << ", delay " << td;
        }
    }
}

} // namespace
} // namespace pulses
