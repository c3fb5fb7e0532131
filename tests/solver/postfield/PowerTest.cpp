// The power of a far-field file against closed forms: a Hertzian dipole's
// radiated power and the rectangle rule's sum for a constant field.
#include "solver/engine/ResultFiles.h"
#include "solver/postfield/FieldFiles.h"
#include "solver/postfield/RadiatedPower.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

using namespace postfield;

// Named apart: the test sources are built as one unit.
namespace powertest {
namespace {

constexpr double kPi = std::numbers::pi;
const double kEta = std::sqrt(4e-7 * kPi / 8.85415e-12);

void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A far-field file whose blocks hold |Eθ| = e in every direction of the grid.
std::string ConstantField(const std::vector<double>& frequencies, double thetaStop, double step,
                          double phiStart, double phiStop, double e = 1) {
    std::string text = std::string(engine::FarFieldHeader) + "\n";
    for (double f : frequencies) {
        text += engine::BlockMarker(engine::ResultKind::FarField, f, 17);
        for (double th = 0; th <= thetaStop + 1e-9; th += step)
            for (double ph = phiStart; ph <= phiStop + 1e-9; ph += step)
                text += engine::ResultNumber(th, 17) + ' ' + engine::ResultNumber(ph, 17) + ' ' +
                        engine::ResultNumber(e, 17) + " 0 0 0 -300 -300\n";
    }
    return text;
}

PowerResult PowerOf(const std::filesystem::path& file, FarFieldCounts& counts) {
    std::string error;
    EXPECT_TRUE(AnalyseFarFieldFile(file.string(), counts, error)) << error;
    return ComputeRadiatedPower(file.string(), counts);
}

} // namespace

// P = (ωμ0Ih)²/(6πη) for the one-segment dipole, from its file at 17 digits
// on a 1° grid over the whole sphere.
TEST(RadiatedPower, HertzianDipole) {
    TempDir dir;
    const double f = 299.8e6, ih = 5e-3;
    std::string current = std::string(engine::CurrentHeader) + "\n-1 -1 299800000 0 0 0 0 0 0\n";
    current += "0 1 0 0 -0.005 0 0 0 0\n1 1 0 0 0 1 0 1 0\n2 1 0 0 0.005 0 0 0 0\n";
    Write(dir / "d.current.dat", current);
    ElementTables t;
    std::string error;
    ASSERT_TRUE(AnalyseCurrentFile((dir / "d.current.dat").string(), t, error));
    FieldRun run;
    run.currentFile = (dir / "d.current.dat").string();
    run.outputFile = (dir / "d.farfield.dat").string();
    run.precision = 17;
    run.threads = 4;
    ASSERT_EQ(ComputeFarFieldFile(t, run, {0, 180, 1}, {0, 360, 1}).end, RunEnd::Done);

    FarFieldCounts counts;
    const PowerResult p = PowerOf(dir / "d.farfield.dat", counts);
    EXPECT_EQ(counts.noTheta, 181);
    EXPECT_EQ(counts.noPhi, 361);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.message, "");
    const double omega = 2 * kPi * f, mu0 = 4e-7 * kPi;
    const double want = std::pow(omega * mu0 * ih, 2) / (6 * kPi * kEta);
    EXPECT_NEAR(want, 0.0197265035, 1e-10);
    EXPECT_NEAR(p.lines[0].power / want, 1, 1e-8);
    EXPECT_EQ(p.lines[0].frequency, f);
}

// |E| = 1 everywhere: (2π/η)·Δθ·cot(Δθ/2), 2.54e-5 below 4π/η; the φ = 360
// rows are left out only when a block starts at φ = 0.
TEST(RadiatedPower, ConstantFieldGivesTheRectangleRulesSum) {
    TempDir dir;
    const double d = kPi / 180;
    Write(dir / "c.farfield.dat", ConstantField({1e8, 2e8}, 180, 1, 0, 360));
    FarFieldCounts counts;
    PowerResult p = PowerOf(dir / "c.farfield.dat", counts);
    ASSERT_EQ(p.lines.size(), 2u);
    const double want = 2 * kPi / kEta * d / std::tan(d / 2);
    EXPECT_NEAR(p.lines[1].power / want, 1, 1e-12);
    EXPECT_NEAR(1 - p.lines[1].power / (4 * kPi / kEta), 2.54e-5, 0.005e-5);
    EXPECT_NEAR(4 * kPi / kEta, 0.0333563383, 1e-10);

    // θ 0-90, φ 3-360 by 3: the φ = 360 rows count, the θ = 90° row whole.
    Write(dir / "h.farfield.dat", ConstantField({1e8}, 90, 3, 3, 360));
    p = PowerOf(dir / "h.farfield.dat", counts);
    EXPECT_EQ(counts.noTheta, 31);
    EXPECT_EQ(counts.noPhi, 120);
    double sum = 0;
    for (int i = 0; i <= 30; ++i)
        sum += std::sin(3 * i * d);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_NEAR(p.lines[0].power, sum * 3 * d * 120 * 3 * d / kEta, 1e-15);
    EXPECT_NEAR(p.lines[0].power / (2 * kPi / kEta), 1.026, 0.001);
}

// A file whose blocks differ is refused when it is analysed; one changed so
// after its analysis gets no power line for its blocks unlike the first.
TEST(RadiatedPower, BlocksOfOtherDirectionsGetNoLine) {
    TempDir dir;
    const std::string path = (dir / "m.farfield.dat").string();
    const std::string block3 = "Block 3 of \"" + path + "\" (frequency 3e+08 Hz): ";
    const struct {
        double step, phiStart;
        std::string why;
    } others[] = {
        {45, 0, "27 direction lines, 52 in the first block"},
        {30, 10, "the directions differ from the first block's"},
    };
    FarFieldCounts counts;
    Write(path, ConstantField({1e8, 2e8, 3e8, 4e8}, 90, 30, 0, 360));
    const PowerResult whole = PowerOf(path, counts);
    EXPECT_EQ(counts.noFrequencies, 4);
    ASSERT_EQ(whole.lines.size(), 4u);
    std::string error;
    for (const auto& o : others) {
        std::string text = ConstantField({1e8, 2e8}, 90, 30, 0, 360);
        text += ConstantField({3e8}, 90, o.step, o.phiStart, o.phiStart + 360)
                    .substr(text.find('\n') + 1);
        Write(path, text);
        FarFieldCounts refused;
        EXPECT_FALSE(AnalyseFarFieldFile(path, refused, error));
        EXPECT_EQ(error, block3 + o.why);
        EXPECT_EQ(refused.noFrequencies, 0);
    }
    std::string text = ConstantField({1e8, 2e8}, 90, 30, 0, 360);
    text += ConstantField({3e8}, 90, 45, 0, 360).substr(text.find('\n') + 1);
    text += ConstantField({4e8}, 90, 30, 0, 360).substr(text.find('\n') + 1);
    Write(path, text);
    const PowerResult p = ComputeRadiatedPower(path, counts);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[2].frequency, 4e8);
    EXPECT_NE(p.message.find("300000000"), std::string::npos) << p.message;
    EXPECT_EQ(PowerTableText({{1e8, 0.5}, {2e8, 1.25e-7}}),
              "100000000 0.5\r\n200000000 1.25E-7\r\n");

    Write(dir / "e.farfield.dat", std::string(engine::FarFieldHeader) + "\n");
    EXPECT_TRUE(AnalyseFarFieldFile((dir / "e.farfield.dat").string(), counts, error));
    EXPECT_EQ(counts.noFrequencies, 0);
    // Angles below the first expected value count no direction; no power, no fault.
    Write(dir / "n.farfield.dat",
          std::string(engine::FarFieldHeader) + "\n-1 -1 1e8 0 0 0 -300 -300\n");
    EXPECT_TRUE(AnalyseFarFieldFile((dir / "n.farfield.dat").string(), counts, error));
    EXPECT_EQ(counts.NoDirections(), 0);
    EXPECT_TRUE(PowerOf(dir / "n.farfield.dat", counts).lines.empty());
    Write(dir / "x.farfield.dat", "Theta Phi\n");
    EXPECT_FALSE(AnalyseFarFieldFile((dir / "x.farfield.dat").string(), counts, error));
    EXPECT_FALSE(IsFarFieldFile((dir / "x.farfield.dat").string()));
    EXPECT_TRUE(IsFarFieldFile((dir / "e.farfield.dat").string()));
}

} // namespace powertest
