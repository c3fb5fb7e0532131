/*
 * Turns saved system and circuit results into curves over time, written to V.dat and I.dat, and
 * compares them with closed-form values. Constants, sinusoid phasors, spectra and time runs are
 * fed in by setting a few variables of an otherwise empty result. When something is written, the
 * returned pair counts voltages and currents, a node without a computed value included. The
 * circuit converter takes both kinds in one matrix and splits them by flag.
 */
#include "results/timefile/TimeFile.h"

#include "tests/results/common/ResultFixture.h"

#include "platform/matrix/Module.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace results::test {
namespace {

using matrix::MatValue;
using cd = std::complex<double>;
constexpr double pi = std::numbers::pi;

class TimeFile : public ResultFiles {
protected:
    Eigen::RowVector2d Convert(const matrix::MatVariables& vars) {
        return mlfMat2timefile(Save(vars), Path("V.dat"), Path("I.dat"));
    }
    Eigen::RowVector2d ConvertCircuit(const matrix::MatVariables& vars) {
        return mlfMatsom2timefile(Save(vars), Path("V.dat"), Path("I.dat"));
    }
};

// A row is one frequency and a column one node, so this builds the phasors of a single-frequency
// result.
MatValue ComplexRow(std::vector<cd> values) {
    Eigen::MatrixXcd m(1, Eigen::Index(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        m(0, Eigen::Index(i)) = values[i];
    return MatValue::Complex(m);
}

TEST_F(TimeFile, SinusoidPhasorIsCosineWithItsPhase) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("fsinus", Column({50}));
    vars.Set("Vsinus", ComplexRow({std::polar(3.0, pi / 6)}));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(1, 0));
    const auto rows = Table("V.dat");
    ASSERT_EQ(rows.size(), 200u); // ratio 1: 100 points per period over two periods
    EXPECT_NEAR(rows.front()[1], 2.598, 1e-3);
    // The time read back is rounded to seven figures, off by up to 5e-9 s near 0.04 s. At 50 Hz
    // and amplitude 3 that moves the cosine by up to 3·314·5e-9, about 5e-6, so the tolerance
    // cannot be much tighter than 1e-5.
    for (const auto& row : rows)
        EXPECT_NEAR(row[1], 3 * std::cos(2 * pi * 50 * row[0] + pi / 6), 1e-5);
    EXPECT_NEAR(rows.back()[0], 0.04, 1e-9);
    EXPECT_FALSE(std::filesystem::exists(Path("I.dat")));
}

// The real part of (1 + j)·e^{jωt} is cos ωt − sin ωt. This pins the sign of the imaginary part: a
// conjugated phasor would give a plus.
TEST_F(TimeFile, OneHertzPhasorOnePlusJ) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("fsinus", Column({1}));
    vars.Set("Vsinus", ComplexRow({cd(1, 1)}));
    Convert(vars);
    for (const auto& row : Table("V.dat"))
        EXPECT_NEAR(row[1], std::cos(2 * pi * row[0]) - std::sin(2 * pi * row[0]), 1e-5);
}

// The axis ends after two periods of the lowest frequency: 2/50 = 0.04 s, 2/1 = 2 s. The highest
// one sets the number of points: 50 and 1000 Hz give 800, which is 20 for each of the 40 periods
// of 1000 Hz. A ratio of 2 stays at the 200 points of a single frequency, and a ratio of a million
// gets just 10000.
TEST_F(TimeFile, SinusoidAxisLength) {
    struct Case {
        std::vector<double> f;
        size_t points;
        double tend;
    };
    for (const Case& c :
         {Case{{50, 1000}, 800, 0.04}, Case{{50, 100}, 200, 0.04}, Case{{1, 1e6}, 10000, 2.0}}) {
        auto vars = EmptySystemResult();
        vars.Set("nollber", Flags({0}));
        vars.Set("fsinus", Column(c.f));
        // Zero phasors will do, as only the time axis is checked.
        vars.Set("Vsinus", MatValue::Complex(Eigen::MatrixXcd::Zero(Eigen::Index(c.f.size()), 1)));
        Convert(vars);
        const auto rows = Table("V.dat");
        ASSERT_EQ(rows.size(), c.points) << c.f.back();
        EXPECT_NEAR(rows.back()[0], c.tend, 1e-9);
    }
}

// V_DC has values for the two nodes whose nollber flag is 0 only; the middle node becomes a bare 0
// column. With no frequency to set the axis, the constants are repeated on 100 points from 0 to 1
// s.
TEST_F(TimeFile, DcOnlyAndNodeNotComputed) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0, 1, 0}));
    vars.Set("logIber", Flags({1}));
    vars.Set("V_DC", MatValue::Double(Eigen::RowVector2d(1.5, -2)));
    vars.Set("I_DC", MatValue::Scalar(0.25));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(3, 1));
    const std::string text = Read("V.dat");
    const auto lines = base::SplitLines(text);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(lines.front(), "   0.000000e+00   1.500000e+00  0  -2.000000e+00");
    EXPECT_EQ(lines.back(), "   1.000000e+00   1.500000e+00  0  -2.000000e+00");
    EXPECT_EQ(Table("I.dat").back()[1], 0.25);
}

TEST_F(TimeFile, SpectrumIsInverseTransformed) {
    // Frequencies 0, 10, 20 Hz: a 10 Hz line of spectral density 1 becomes
    // 2·Re(e^{j2π·10t})·df: 20, 0, −20, 0 at 0, 1/30, 2/30, 0.1 s.
    struct Case {
        const char* name;
        bool periodic;
    };
    for (const Case& c : {Case{"sweep", false}, Case{"periodic", true}}) {
        auto vars = EmptySystemResult();
        vars.Set("nollber", Flags({0}));
        vars.Set("f", Column({0, 10, 20}));
        Eigen::MatrixXcd line(3, 1);
        line << 0, 1, 0;
        if (c.periodic) {
            // Vf is zero here and the 10 Hz line sits in Vper, so the expected 20 can come only
            // from the periodic part.
            vars.Set("Vf", MatValue::Complex(Eigen::MatrixXcd::Zero(3, 1)));
            vars.Set("fper", MatValue::Scalar(10));
            vars.Set("Vper", MatValue::CellRow({MatValue::Complex(line)}));
        } else {
            vars.Set("Vf", MatValue::Complex(line));
        }
        Convert(vars);
        const auto rows = Table("V.dat");
        ASSERT_EQ(rows.size(), 4u) << c.name;
        const double t[] = {0, 1.0 / 30, 2.0 / 30, 0.1}, v[] = {20, 0, -20, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(rows[size_t(i)][0], t[i], 1e-8) << c.name;
            EXPECT_NEAR(rows[size_t(i)][1], v[i], 1e-5) << c.name;
        }
    }
}

// The 0 Hz value is multiplied by the 10 Hz step but not doubled as the 10 Hz line above is:
// 2.5·10 = 25 at every time.
TEST_F(TimeFile, DcSpectrumValue) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("f", Column({0, 10, 20}));
    Eigen::MatrixXcd s(3, 1);
    s << 2.5, 0, 0;
    vars.Set("Vf", MatValue::Complex(s));
    Convert(vars);
    for (const auto& row : Table("V.dat"))
        EXPECT_NEAR(row[1], 25, 1e-9); // [a;0;0] → 10a
}

TEST_F(TimeFile, SweepAndTimeRun) {
    auto sweep = EmptySystemResult();
    sweep.Set("Svep", MatValue::Scalar(1));
    sweep.Set("nollber", Flags({0}));
    EXPECT_EQ(Convert(sweep), Eigen::RowVector2d(0, 0));
    // Must be checked before the time run below, which writes V.dat in the same folder.
    EXPECT_FALSE(std::filesystem::exists(Path("V.dat")));

    auto run = EmptySystemResult();
    run.Set("nollber", Flags({0}));
    run.Set("t", Column({0, 1e-3}));
    run.Set("Vt", Column({1, 2}));
    run.Set("V_DC", MatValue::Scalar(100)); // not added to a time run
    Convert(run);
    EXPECT_EQ(Table("V.dat"), (std::vector<std::vector<double>>{{0, 1}, {1e-3, 2}}));
}

TEST_F(TimeFile, NothingToConvertAndErrors) {
    auto nothing = EmptySystemResult();
    nothing.Set("nollber", Flags({0}));
    EXPECT_EQ(Convert(nothing), Eigen::RowVector2d(0, 0));

    auto missing = EmptySystemResult();
    missing.Set("nollber", Flags({0}));
    matrix::MatVariables partial;
    for (const auto& [name, value] : missing)
        if (name != "fsinus")
            partial.Set(name, value);
    // An empty fsinus converts, as the case above shows, but a result that lacks the variable
    // altogether is refused.
    EXPECT_THROW(Convert(partial), matrix::ModuleError);

    auto wide = EmptySystemResult();
    wide.Set("nollber", Flags({0}));
    wide.Set("V_DC", MatValue::Double(Eigen::RowVector2d(1, 2)));
    EXPECT_THROW(Convert(wide), matrix::ModuleError);
}

// A 1 in vilog sends a column of VIsinus to the voltages, a 0 to the currents. The 0 Hz row adds
// constants: the voltage is 1 plus the real part of j·e^{jωt}, that is 1 − sin ωt, and the current
// stays at 2. The 200 points are what 50 Hz alone gives, so 0 Hz does not count as the lowest
// frequency.
TEST_F(TimeFile, CircuitDcRowAndSplit) {
    auto vars = EmptyCircuitResult();
    vars.Set("vilog", Flags({1, 0}));
    vars.Set("fsinus", Column({0, 50}));
    Eigen::MatrixXcd s(2, 2);
    s << 1, 2, cd(0, 1), 0;
    vars.Set("VIsinus", MatValue::Complex(s));
    EXPECT_EQ(ConvertCircuit(vars), Eigen::RowVector2d(1, 1));
    const auto v = Table("V.dat"), i = Table("I.dat");
    ASSERT_EQ(v.size(), 200u);
    for (const auto& row : v)
        EXPECT_NEAR(row[1], 1 - std::sin(2 * pi * 50 * row[0]), 1e-5);
    EXPECT_NEAR(i.front()[1], 2, 1e-12);

    auto voltages = EmptyCircuitResult();
    voltages.Set("vilog", Flags({1}));
    voltages.Set("t", Column({0, 1}));
    voltages.Set("VIt", Column({3, 4}));
    // The first conversion left an I.dat here, which would make the final check fail.
    std::filesystem::remove(Path("I.dat"));
    EXPECT_EQ(ConvertCircuit(voltages), Eigen::RowVector2d(1, 0));
    EXPECT_FALSE(std::filesystem::exists(Path("I.dat")));
}

} // namespace
} // namespace results::test
