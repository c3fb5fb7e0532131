// Current colouring from a hand-written current file, the colour index, the
// colour-map file and the radiation-pattern mesh.
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/view3d/Projection.h"
#include "solver/view3d/ColorMap.h"
#include "solver/view3d/CurrentFile.h"
#include "solver/view3d/PatternMesh.h"
#include "solver/view3d/Projection.h"
#include "solver/view3d/StructureScene.h"
#include "tests/solver/project/GridRows.h"
#include "tests/solver/view3d/fuzz/ColorMapCheck.h"
#include "tests/solver/view3d/fuzz/CurrentFileCheck.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

using view3d::Primitive;

namespace {

const std::vector<int> kDefault{0, 16711680, 32768, 255, 65535};

// Wires of 3 and 1 basis functions: points 0-4 and 5-7.
quill::SolverProject TwoWires() {
    quill::SolverProject p{quill::InputGrids(10, 4, 4, 4)};
    gridrows::Row(p.grids.WireGrid, 0, {"0", "0", "0", "0", "0", "1", "0.001", "3"}, 1);
    gridrows::Row(p.grids.WireGrid, 1, {"0", "1", "0", "0", "1", "1", "0.001", "1"}, 1);
    return p;
}

std::string PointRow(int n, int wire, double abs) {
    return std::to_string(n) + " " + std::to_string(wire) + " 0 0 0 " + std::to_string(abs) +
           " 0 " + std::to_string(abs) + " 0\n";
}

// Blocks with the given markers; block b holds |I| = (b + 1) * (n + 1) / 8.
std::string CurrentText(std::vector<double> markers) {
    std::string text = std::string(engine::CurrentHeader) + "\n";
    for (std::size_t b = 0; b < markers.size(); ++b) {
        text += engine::BlockMarker(engine::ResultKind::Current, markers[b], 6);
        for (int n = 0; n < 8; ++n)
            text += PointRow(n, n < 5 ? 1 : 2, double(b + 1) * (n + 1) / 8);
    }
    return text;
}

} // namespace

TEST(SolverViewColors, IndexOnLinearAndLogarithmicScales) {
    const struct {
        double value, low, high;
        bool log;
        int index;
    } cases[] = {{0.2, 0, 1, false, 0},  {0.203, 0, 1, false, 1},   {0.5, 0, 1, false, 2},
                 {0.8, 0, 1, false, 3},  {1, 0, 1, false, 4},       {-3, 0, 1, false, 0},
                 {9, 0, 1, false, 4},    {0.01, 0.001, 1, true, 1}, {1, 0.001, 1, true, 4},
                 {0, 0.001, 1, true, 0}, {NAN, 0, 1, false, 0},     {0.5, 0, 0, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(quill::ColorIndex(c.value, c.low, c.high, 5, c.log), c.index)
            << c.value << " " << c.low << ".." << c.high << (c.log ? " log" : "");
    // The span 1.01 H - L is zero: the first colour.
    EXPECT_EQ(quill::ColorIndex(0.5, 1.01, 1, 5, false), 0);
    double low = 0, high = -1;
    quill::LogScaleRange(low, high);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0.001);
}

TEST(SolverViewCurrents, BlockTakenByIndexColoursEverySegment) {
    std::string message;
    quill::CurrentFile file;
    ASSERT_TRUE(quill::ScanCurrentText(CurrentText({1e6, 2e6, 3e6}), file, message)) << message;
    EXPECT_EQ(file.entries, (std::vector<std::string>{"1", "2", "3"}));
    const quill::SolverProject p = TwoWires();
    const quill::StructureCount count = quill::CountStructure(p, '.');
    EXPECT_EQ(count.points, 8);
    EXPECT_EQ(quill::CheckCurrentsMatch(file, count), "");

    quill::CurrentDisplay d;
    d.colors = kDefault;
    quill::TakeCurrentBlock(file, 1, count, d.values, d.min, d.max); // 2 MHz
    EXPECT_EQ(d.min, 0.25);
    EXPECT_EQ(d.max, 2);
    quill::StructureStyle s;
    s.showaxis = false;
    s.plotcurrent = true;
    const auto scene = quill::StructureScene(p, s, 1, 400, 300, {}, d, '.');
    ASSERT_EQ(scene.Items.size(), 8u);
    // I = (n + 1)/4, index trunc(5 (I - 0.25)/(2.02 - 0.25)) by hand.
    const int byHand[8] = {0, 0, 1, 2, 2, 3, 4, 4};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(scene.Items[std::size_t(n)].Stroke.Color, kDefault[std::size_t(byHand[n])]) << n;
    // Segments: the wire's start, its basis functions, its end.
    view3d::Point3 a;
    ASSERT_TRUE(quill::MetresToCanvas(0, 0, 0.5 / 4, 1, 400, 300, a));
    EXPECT_EQ(scene.Items[0].B, a);
    EXPECT_EQ(scene.Items[1].A, a);

    // A sweep's markers 0.001, 0.002, 0.003: the third entry, the third block.
    ASSERT_TRUE(quill::ScanCurrentText(CurrentText({0.001, 0.002, 0.003}), file, message));
    quill::TakeCurrentBlock(file, 2, count, d.values, d.min, d.max);
    EXPECT_EQ(d.max, 3);

    // Wires added since the load are drawn plain.
    quill::SolverProject more = TwoWires();
    gridrows::Row(more.grids.WireGrid, 2, {"1", "1", "0", "1", "1", "1", "0.001", "1"}, 1);
    const auto grown = quill::StructureScene(more, s, 1, 400, 300, {}, d, '.');
    ASSERT_EQ(grown.Items.size(), 11u);
    EXPECT_EQ(grown.Items[10].Stroke.Color, s.colors.Wire);
}

TEST(SolverViewCurrents, FilesThatCannotBeShown) {
    quill::CurrentFile file;
    std::string message;
    const quill::StructureCount count = quill::CountStructure(TwoWires(), '.');
    // A point number far beyond the structure: the mismatch, nothing sized by it.
    std::string text = std::string(engine::CurrentHeader) + "\n-1 -1 1e6 0 0 0 0 0 0\n" +
                       PointRow(2147483647, 2, 1);
    ASSERT_TRUE(quill::ScanCurrentText(text, file, message));
    EXPECT_EQ(quill::CheckCurrentsMatch(file, count), quill::kCurrentMismatch);
    // One wire fewer than the structure.
    ASSERT_TRUE(quill::ScanCurrentText(std::string(engine::CurrentHeader) +
                                           "\n-1 -1 1e6 0 0 0 0 0 0\n" + PointRow(0, 1, 1),
                                       file, message));
    EXPECT_EQ(quill::CheckCurrentsMatch(file, count), quill::kCurrentMismatch);
    const struct {
        std::string text;
        const char* message;
    } bad[] = {
        {std::string(engine::CurrentHeader) + " \n", quill::kCurrentHeaderWrong},
        {"", quill::kCurrentHeaderWrong},
        {std::string(engine::CurrentHeader) + "\n0 1 0 0 0 1 0 1 0\n", quill::kCurrentReadError},
        {std::string(engine::CurrentHeader) + "\n-1 -1 1e6 0 0 0 0 0 0\n1 1 x\n",
         quill::kCurrentReadError},
        {std::string(engine::CurrentHeader) + "\n-1 -1 1e6 0 0 0 0 0 0\n1e300 1 0 0 0 1 0 1 0\n",
         quill::kCurrentReadError},
        // Point and wire numbers are whole: 20.5 names no point.
        {std::string(engine::CurrentHeader) + "\n-1 -1 1e6 0 0 0 0 0 0\n20.5 1 0 0 0 1 0 1 0\n",
         quill::kCurrentReadError},
        {std::string(engine::CurrentHeader) + "\n-1 -1 1e6 0 0 0 0 0 0\n1 1.5 0 0 0 1 0 1 0\n",
         quill::kCurrentReadError}};
    for (const auto& b : bad) {
        EXPECT_FALSE(quill::ScanCurrentText(b.text, file, message)) << b.text;
        // The message, then the reader's reason on a line of its own.
        EXPECT_EQ(message.substr(0, message.find('\n')), b.message) << b.text;
        EXPECT_GT(message.size(), std::strlen(b.message) + 1) << b.text;
    }
    EXPECT_FALSE(quill::ScanCurrentFile("/nonexistent/current.txt", file, message));
    EXPECT_EQ(message, quill::kCurrentFileMissing);
}

// A file cut at a line end inside its last block, or whose block names other
// wires, is refused naming the file and the block, not coloured in part; one
// cut inside a number or inside its header names the file and the line.
TEST(SolverViewCurrents, BlocksUnlikeTheFirstAreNamed) {
    TempDir dir;
    const std::string whole = CurrentText({1e6, 2e6, 3e6});
    std::string otherWire = whole;
    otherWire.replace(otherWire.rfind(" 2 0 0 0 "), 3, " 1 ");
    const std::string read = std::string(quill::kCurrentReadError) + "\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {whole.substr(0, whole.size() - 3 * PointRow(7, 2, 3).size()),
         read + "Block 3 of \"{}\" (frequency 3e+06 Hz): 5 current lines, 8 in the first block"},
        {otherWire,
         read + "Block 3 of \"{}\" (frequency 3e+06 Hz): the wires differ from the first block's"},
        {whole.substr(0, whole.size() - 4), read + "\"{}\": Line 28: " + engine::kCutLine},
        {whole.substr(0, 9), std::string(quill::kCurrentHeaderWrong) + "\n\"{}\": Line 1: " +
                                 engine::kCutLine},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / "cut.current.dat").string();
        std::ofstream(path, std::ios::binary) << c.text;
        quill::CurrentFile file;
        std::string message;
        EXPECT_FALSE(quill::ScanCurrentFile(path, file, message));
        std::string want = c.message;
        want.replace(want.find("{}"), 2, path);
        EXPECT_EQ(message, want);
    }
}

namespace {

// The N + 2 lines of a wire from (0, y, 0) to (0, y, 1), numbered from `first`,
// with |I| = a + b t at the fraction t along it.
std::string WireLines(int first, int wire, int basis, double y, double a, double b) {
    std::string text;
    for (int i = 0; i < basis + 2; ++i) {
        const double t = double(i) / (basis + 1), abs = a + b * t;
        text += std::to_string(first + i) + " " + std::to_string(wire) + " 0 " +
                base::FormatShortest(y) + " " + base::FormatShortest(t) + " " +
                base::FormatShortest(abs) + " 0 " + base::FormatShortest(abs) + " 0\n";
    }
    return text;
}

// A sweep of the basis count of wire 1 (3, then 5 and 7 basis functions) on
// the two wires of TwoWires, the currents linear along each wire.
std::string BasisSweep() {
    std::string text = std::string(engine::CurrentHeader) + "\n";
    for (int step = 0; step < 3; ++step) {
        const int basis = 3 + 2 * step;
        text += engine::BlockMarker(engine::ResultKind::Current, 2 * step, 6);
        text += WireLines(0, 1, basis, 0, 1, 2) + WireLines(basis + 2, 2, 1, 1, 4, -1);
    }
    return text;
}

} // namespace

// A sweep of basis counts writes each block with its own lines per wire: it
// is read whole, and a block of other counts is placed wire by wire on the
// structure as drawn (currents linear along the wires: exact at every segment).
TEST(SolverViewCurrents, BasisSweepBlocksArePlacedWireByWire) {
    quill::CurrentFile file;
    std::string message;
    ASSERT_TRUE(quill::ScanCurrentText(BasisSweep(), file, message)) << message;
    EXPECT_EQ(file.entries, (std::vector<std::string>{"0", "2e-06", "4e-06"}));
    const quill::StructureCount count = quill::CountStructure(TwoWires(), '.');
    EXPECT_EQ(quill::CheckCurrentsMatch(file, count), "");
    for (std::size_t block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        std::vector<double> values;
        double low = 0, high = 0;
        quill::TakeCurrentBlock(file, block, count, values, low, high);
        ASSERT_EQ(values.size(), 8u);
        // Wire 1 (3 basis functions): 1 + 2 k / 4; wire 2 (1): 4 - k / 2.
        for (int k = 0; k < 5; ++k)
            EXPECT_DOUBLE_EQ(values[std::size_t(k)], 1 + 2.0 * k / 4) << k;
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(values[std::size_t(5 + k)], 4 - k / 2.0) << k;
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 4);
    }

    // Cut inside the last block's first wire, or at the line end after it,
    // the file is refused: its wires are not whole.
    const std::string whole = BasisSweep();
    const std::size_t last = whole.rfind("-1 -1");
    const std::size_t wire2 = whole.find(" 2 0 1 0 ", last);
    for (const std::size_t end : {whole.find('\n', last + 60) + 1, whole.rfind('\n', wire2) + 1}) {
        EXPECT_FALSE(quill::ScanCurrentText(whole.substr(0, end), file, message));
        EXPECT_NE(message.find("Block 3 (frequency 4 Hz): "), std::string::npos) << message;
    }
}

TEST(SolverViewColorMapFile, DefaultTableRoundTripsByteForByte) {
    TempDir dir;
    const auto path = dir.path() / "map.col";
    EXPECT_EQ(quill::DefaultColorMap(), kDefault);
    ASSERT_EQ(quill::WriteColorMapFile(path, kDefault), "");
    const std::string first = fuzzseeds::Bytes(path);
    EXPECT_EQ(base::SplitLines(first),
              (std::vector<std::string>{"Quillex color map file", "5", "0", "16711680", "32768",
                                        "255", "65535"}));
    std::vector<int> table{1};
    std::string message;
    ASSERT_TRUE(quill::ReadColorMapFile(path, table, message)) << message;
    EXPECT_EQ(table, kDefault);
    ASSERT_EQ(quill::WriteColorMapFile(path, table), "");
    EXPECT_EQ(fuzzseeds::Bytes(path), first);

    // A write under a regular file names it and the reason.
    const std::string failed = quill::WriteColorMapFile(path / "x.col", kDefault);
    EXPECT_NE(failed.find((path / "x.col").string()), std::string::npos) << failed;
}

TEST(SolverViewColorMapFile, CountsOutsideTheTableAreRefused) {
    for (const char* count : {"0", "-1", "1000000000", "", "1025", "x"}) {
        std::vector<int> table{7};
        std::string message;
        EXPECT_FALSE(quill::ReadColorMapText(std::string("Quillex color map file\n") + count +
                                                 (*count ? "\n1\n" : ""),
                                             table, message))
            << count;
        EXPECT_EQ(message, quill::kNotAColorMap);
        EXPECT_EQ(table, std::vector<int>{7});
    }
    // Colours that do not read stay black; LF or CR LF, blanks separate too.
    std::vector<int> table;
    std::string message;
    ASSERT_TRUE(
        quill::ReadColorMapText("Quillex color map file\r\n4\r\n5 6\r\nx 9\n", table, message));
    EXPECT_EQ(table, (std::vector<int>{5, 6, 0, 0}));
    // The stored table: a count outside 1..1024 or no key keeps the default.
    for (const std::optional<int> stored : {std::optional<int>(0), std::optional<int>(-5),
                                            std::optional<int>(1000000000), std::optional<int>()})
        EXPECT_EQ(quill::StoredColorMap([&](const std::string& name) {
                      return name == "NoColors" ? stored : std::optional<int>(1);
                  }),
                  kDefault);
    std::map<std::string, int> key;
    for (const auto& [name, value] : quill::ColorMapValues({3, 4}))
        key[name] = value;
    EXPECT_EQ(quill::StoredColorMap([&](const std::string& name) -> std::optional<int> {
                  auto i = key.find(name);
                  return i == key.end() ? std::nullopt : std::optional<int>(i->second);
              }),
              (std::vector<int>{3, 4}));
    EXPECT_EQ(key.size(), 3u);
}

TEST(SolverViewColorMapFile, EverySeedPassesTheFuzzCheck) {
    const auto files = fuzzseeds::Files("solver/view3d", "solver_color_map");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(colormapfuzz::Check(fuzzseeds::Bytes(file)), "") << file;
}

TEST(SolverViewCurrents, EverySeedPassesTheFuzzCheck) {
    const auto files = fuzzseeds::Files("solver/view3d", "solver_current_file");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(currentfilefuzz::Check(fuzzseeds::Bytes(file)), "") << file;
}

// A short dipole's gain 1.5 sin^2(theta), theta 0..180 by 5, phi 0..360 by 10.
TEST(SolverViewPattern, ShortDipoleSurface) {
    std::vector<double> thetas, phis, r;
    for (int t = 0; t <= 180; t += 5)
        thetas.push_back(t);
    for (int f = 0; f <= 360; f += 10)
        phis.push_back(f);
    for (double t : thetas)
        for (std::size_t j = 0; j < phis.size(); ++j)
            r.push_back(1.5 * std::pow(std::sin(t * M_PI / 180), 2));
    const quill::PatternMesh m = quill::MeshFromAmplitudes(thetas, phis, r);
    EXPECT_NEAR(m.Scale, 1.5, 1e-12);
    EXPECT_NEAR(m.MaxRadius, 1.5, 1e-12);
    EXPECT_NEAR(m.MinRadius, 0, 1e-12);
    EXPECT_NEAR(m.x(18, 0), 1.5, 1e-12); // broadside, theta 90

    quill::PatternStyle s;
    s.colors = kDefault;
    s.low = m.MinRadius;
    s.high = m.MaxRadius;
    s.showaxis = false;
    const view3d::Scene scene = quill::PatternScene(m, s, 400, 300);
    EXPECT_EQ(scene.Items.size(), 2u * 36 * 36);
    // Equator lines (theta 90 along phi) take the top colour, polar ones colour 0.
    const std::size_t equator = 2 * (18 * 36), pole = 0;
    EXPECT_EQ(scene.Items[equator].Stroke.Color, kDefault[4]);
    EXPECT_EQ(scene.Items[pole].Stroke.Color, kDefault[0]);

    // At rotation and elevation 360 the view looks along x: the lobe spans
    // 400 +- 200 across and 300 +- 1.5 (2/3)/sqrt(3) * 200/1.5 = 77 up and down.
    const view3d::Projector projector({360, 360, 0, 100, 0, 0}, 400, 300);
    int left = 1000, right = -1000, top = 1000, bottom = -1000;
    for (const Primitive& i : scene.Items)
        for (const auto& c : {i.A, i.B}) {
            const auto px = projector.Project(c.X, c.Y, c.Z);
            ASSERT_TRUE(px);
            left = std::min(left, px->X), right = std::max(right, px->X);
            top = std::min(top, px->Y), bottom = std::max(bottom, px->Y);
        }
    EXPECT_NEAR(left, 200, 1);
    EXPECT_NEAR(right, 600, 1);
    EXPECT_NEAR(top, 300 - 77, 1);
    EXPECT_NEAR(bottom, 300 + 77, 1);

    // The direction vector at theta 0: 200 units straight up; an empty range
    // draws nothing.
    s.dirvector = true;
    const view3d::Scene up = quill::PatternScene(m, s, 400, 300);
    EXPECT_EQ(up.Items.back().A, (view3d::Point3{400, 300, 0}));
    EXPECT_EQ(up.Items.back().B, (view3d::Point3{400, 100, 0}));
    EXPECT_EQ(up.Items.back().Stroke.Width, 2);
    s.low = s.high;
    EXPECT_TRUE(quill::PatternScene(m, s, 400, 300).Items.empty());
}
