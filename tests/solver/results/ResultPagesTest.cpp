// The result pages' data without a display: hand-written result files, the
// lists they give and the curves drawn from them, checked against the files'
// own numbers and closed forms.
#include "solver/results/ResultPages.h"

#include "platform/base/Files.h"
#include "tests/solver/results/fuzz/ResultPagesCheck.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace solres;

namespace {

// Gives each test a folder of its own, since the framework builds a new fixture object for every
// test. Write puts text into a file there, and Load takes it through LoadResultFile, so that the
// tests pass through the file reading as well as the parser.
class ResultPages : public ::testing::Test {
protected:
    // Binary mode keeps the line ends as given on every platform. The stream is a temporary that
    // closes at the end of its statement, so the file is complete when the path is returned.
    // Writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // For texts that should load; a failure is recorded with the reader's detail. The check is an
    // EXPECT because the ASSERT macros cannot be used in a function that returns a value, so after
    // a failure the caller still gets whatever is in `data`. The empty last argument means that no
    // progress is reported.
    ResultData Load(const std::string& text, ResultKind kind) {
        ResultData data;
        const auto outcome = LoadResultFile(Write("f.dat", text), kind, data, {});
        EXPECT_EQ(outcome.status, LoadStatus::Loaded) << outcome.detail;
        return data;
    }
    TempDir dir;
};

// Three blocks; the second and third values differ only in the 17th digit.
const std::string CurrentFile = "n wire x y z re im abs arg\n"
                                "-1 -1 250000000 0 0 0 0 0 0\n"
                                "0 1 0 0 -0.1 1 0 1 0\n"
                                "1 2 0 0 0 3 4 5 53.13\n"
                                "2 5 0 0 0.1 0 0 0 0\n"
                                "-1 -1 300000000.00000001 0 0 0 0 0 0\n"
                                "0 1 0 0 -0.1 2 0 2 0\n"
                                "1 2 0 0 0 6 8 10 53.13\n"
                                "2 5 0 0 0.1 0 0 0 0\n"
                                "-1 -1 300000000.0000001 0 0 0 0 0 0\n"
                                "0 1 0 0 -0.1 4 0 4 0\n"
                                "1 2 0 0 0 0 0 0 0\n"
                                "2 5 0 0 0.1 0 0 0 0\n";

} // namespace

TEST_F(ResultPages, LoadOutcomesAndMessages) {
    // One text for each way to fail: a header with a blank too many at its end, a header alone, a
    // row that comes before any \"-1 -1\" block line, a block line with eight values instead of
    // nine, and a value that is not a number. The second and third both count as empty, because
    // neither holds a block.
    const struct {
        const char* text;
        LoadStatus status;
        const char* message;
    } cases[] = {
        {"n wire x y z re im abs arg \n-1 -1 1 0 0 0 0 0 0\n", LoadStatus::WrongHeader,
         "The specified file is not a current data file"},
        {"n wire x y z re im abs arg\n", LoadStatus::Empty, "The file is empty!"},
        {"n wire x y z re im abs arg\n1 1 0 0 0 0 0 0 0\n", LoadStatus::Empty,
         "The file is empty!"},
        {"n wire x y z re im abs arg\n-1 -1 1 0 0 0 0 0\n", LoadStatus::Unreadable,
         "Error reading current data file"},
        {"n wire x y z re im abs arg\n-1 -1 1 0 0 0 0 0 x\n", LoadStatus::Unreadable,
         "Error reading current data file"},
    };
    for (const auto& c : cases) {
        ResultData data;
        const auto outcome = LoadResultFile(Write("c.dat", c.text), ResultKind::Current, data, {});
        EXPECT_EQ(outcome.status, c.status) << c.text;
        EXPECT_EQ(LoadMessage(outcome.status, ResultKind::Current), c.message);
        // Whatever the failure, no block may be left in the result.
        EXPECT_TRUE(data.blocks.empty());
    }
    ResultData data;
    EXPECT_EQ(LoadResultFile((dir / "none.dat").string(), ResultKind::NearField, data, {}).status,
              LoadStatus::Missing);
    // The last argument supplies the verb of the message, here "list".
    EXPECT_EQ(LoadMessage(LoadStatus::Missing, ResultKind::NearField, "list"),
              "Unable to list data, file doesn't exist");
}

// A file cut inside its last line is refused, the line named as in the file
// also when it is parsed in slices.
TEST_F(ResultPages, ACutFileNamesItsLastLine) {
    std::string text = "n wire x y z re im abs arg\n";
    int lines = 1;
    for (int b = 0; b < 40; ++b, ++lines) {
        text += "-1 -1 " + std::to_string(1e8 + b) + " 0 0 0 0 0 0\n";
        for (int k = 0; k < 50; ++k, ++lines)
            text += std::to_string(k) + " 1 0 0 0 0.5 0 0.5 0\n";
    }
    // Only the final line end is removed. All nine values of the last line are still there, yet it
    // counts as cut, because a number broken off at its end could look whole.
    text.pop_back();
    // The first slice size takes the whole text at once. The second is smaller than one block of
    // more than a thousand bytes, so the line number has to be carried on from slice to slice.
    for (const std::size_t slice : {std::size_t(1) << 20, std::size_t(512)}) {
        ResultData data;
        const auto outcome = ParseResultText(text, ResultKind::Current, data, {}, 0, slice);
        EXPECT_EQ(outcome.status, LoadStatus::Unreadable) << slice;
        EXPECT_EQ(outcome.detail, "Line " + std::to_string(lines) + ": " + engine::kCutLine)
            << slice;
        EXPECT_TRUE(data.blocks.empty());
    }
}

// A file cut at a line end inside its last block, or one whose block lists
// other wires, directions or near-field points, is refused naming the block,
// also when parsed in slices; a header cut short names its line.
TEST_F(ResultPages, BlocksUnlikeTheFirstAreRefused) {
    std::string current = "n wire x y z re im abs arg\n";
    // Blocks have 83 rows on wires 1 to 3, but the last has only 22. Each of its lines is
    // complete, so only the comparison with the first block's row count shows that the rest is
    // missing.
    for (int b = 0; b < 15; ++b) {
        current += "-1 -1 " + std::to_string(1e8 * (b + 1)) + " 0 0 0 0 0 0\n";
        for (int k = 0; k < (b == 14 ? 22 : 83); ++k)
            current +=
                std::to_string(k) + " " + std::to_string(1 + k / 40) + " 0 0 0 0.5 0 0.5 0\n";
    }
    std::string far = "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n";
    // Both blocks have 12 directions. In the second, the phi values at theta = 90 are 1, 91, 181
    // and 271, so the count agrees and only the values give the difference away.
    for (int b = 0; b < 2; ++b) {
        far += "-1 -1 " + std::to_string(2e8 + b) + " 1 0 0 0 0\n";
        for (int theta = 0; theta <= 180; theta += 90)
            for (int phi = 0; phi < 360; phi += 90)
                far += std::to_string(theta) + " " +
                       std::to_string(b == 1 && theta == 90 ? phi + 1 : phi) + " 1 0 1 0 0 0\n";
    }
    // Near fields: 8 points a block; one cut after its first point, one whose
    // second block moves a point.
    std::string near = std::string(engine::NearFieldHeader) + "\n";
    // The eight points are the corners of a unit cube, with x changing fastest and z slowest. The
    // fourteenth block stops after its first corner.
    for (int b = 0; b < 14; ++b) {
        near += engine::BlockMarker(ResultKind::NearField, 2e8 + 1e7 * b, 6);
        for (int k = 0; k < (b == 13 ? 1 : 8); ++k)
            near += std::to_string(k % 2) + " " + std::to_string(k / 2 % 2) + " " +
                    std::to_string(k / 4) + " 1 0 0 0 0 0 0 0 0 0 0 0\n";
    }
    // Cutting before the third block's marker leaves two complete blocks, so the moved point is
    // the only thing wrong with this text.
    std::string moved = near.substr(0, near.find("-1 -1 2.2e+08"));
    // The search from the end finds the second block's last corner, 1 1 1. Adding 1 steps over the
    // line end, and the five characters replaced are its coordinates, so z goes from 1 to 2.
    moved.replace(moved.rfind("\n1 1 1 1 0 ") + 1, 5, "1 1 2");
    // The details count blocks from 1 and print the frequency shortened: the second far-field
    // block is at 200000001 Hz and is named as 2e+08. The last two cases tell a header that breaks
    // off without a line end from a complete line that is the wrong header.
    const struct {
        std::string text;
        ResultKind kind;
        LoadStatus status;
        std::string detail;
    } cases[] = {
        {current, ResultKind::Current, LoadStatus::Unreadable,
         "Block 15 (frequency 1.5e+09 Hz): 22 current lines, 83 in the first block"},
        {near, ResultKind::NearField, LoadStatus::Unreadable,
         "Block 14 (frequency 3.3e+08 Hz): 1 point lines, 8 in the first block"},
        {moved, ResultKind::NearField, LoadStatus::Unreadable,
         "Block 2 (frequency 2.1e+08 Hz): the points differ from the first block's"},
        {far, ResultKind::FarField, LoadStatus::Unreadable,
         "Block 2 (frequency 2e+08 Hz): the directions differ from the first block's"},
        {"Theta Phi EThetaAmp EThe", ResultKind::FarField, LoadStatus::WrongHeader,
         std::string("Line 1: ") + engine::kCutLine},
        {"Theta Phi\n-1 -1 1 0 0 0 0 0\n", ResultKind::FarField, LoadStatus::WrongHeader,
         "Line 1: not the header \"" + std::string(engine::FarFieldHeader) + "\""},
    };
    for (const auto& c : cases)
        for (const std::size_t slice : {std::size_t(1) << 20, std::size_t(512)}) {
            SCOPED_TRACE(c.detail);
            ResultData data;
            const auto outcome = ParseResultText(c.text, c.kind, data, {}, 0, slice);
            EXPECT_EQ(outcome.status, c.status) << slice;
            EXPECT_EQ(outcome.detail, c.detail) << slice;
            // The good blocks before the bad one are not handed out either.
            EXPECT_TRUE(data.blocks.empty());
        }
}

// Read and parsed in slices, the file gives the whole-file reader's blocks;
// the bar only moves forward and ends full; "Abort" stops either stage.
TEST_F(ResultPages, ProgressAbortAndSlicesAgreeWithTheWholeFile) {
    std::string text = "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n";
    // The shift binds before the comparison, so blocks are added until the text has at least 3
    // MiB, enough for the work to be reported in several steps.
    for (int b = 0; text.size() < 3u << 20; ++b) {
        text += "-1 -1 " + std::to_string(1e8 + b) + " 1 0 0 0 0\n";
        // The last column holds the block's number, so rows that a slice boundary put into the
        // wrong block would differ from the reference.
        for (int k = 0; k < 997; ++k)
            text += std::to_string(k) + " 0 1.5 0 0 0 2.15 " + std::to_string(b) + "\n";
    }
    const std::string path = Write("big.dat", text);
    ResultData whole, data;
    std::string error;
    // The reference result, parsed from the whole text in one go without a file.
    ASSERT_TRUE(engine::ReadResultText(text, ResultKind::FarField, whole, error));
    std::uint64_t last = 0, calls = 0;
    EXPECT_EQ(LoadResultFile(path, ResultKind::FarField, data,
                             [&](std::uint64_t done, std::uint64_t total) {
                                 // The total is twice the size of the text, since its bytes count
                                 // once for reading and once for parsing.
                                 EXPECT_EQ(total, 2 * text.size());
                                 EXPECT_GE(done, last);
                                 last = done;
                                 ++calls;
                                 // Returning true lets the load go on; the calls further down
                                 // return false to stop it.
                                 return true;
                             })
                  .status,
              LoadStatus::Loaded);
    // The last report must be the full total, or the bar would stop short of its end.
    EXPECT_EQ(last, 2 * text.size());
    EXPECT_GE(calls, 6u);
    ASSERT_EQ(data.blocks.size(), whole.blocks.size());
    for (std::size_t b = 0; b < whole.blocks.size(); ++b) {
        EXPECT_EQ(data.blocks[b].marker, whole.blocks[b].marker);
        EXPECT_EQ(data.blocks[b].rows, whole.blocks[b].rows) << b;
    }
    // One quarter of the total falls into the reading half and three quarters into the parsing
    // half, so both stages are stopped once.
    for (const double stopAt : {0.25, 0.75}) {
        EXPECT_EQ(LoadResultFile(path, ResultKind::FarField, data,
                                 [&](std::uint64_t done, std::uint64_t total) {
                                     return double(done) < stopAt * double(total);
                                 })
                      .status,
                  LoadStatus::Aborted);
        // `data` still held the blocks of the successful load before the first of these calls, so
        // this also shows that an aborted load clears what was there.
        EXPECT_TRUE(data.blocks.empty());
    }
}

TEST_F(ResultPages, CurrentListsKeepEachBlockByOrdinal) {
    const ResultData data = Load(CurrentFile, ResultKind::Current);
    const auto items = FrequencyItems(data);
    ASSERT_EQ(items.size(), 3u);
    // The file has hertz, the list shows megahertz: 250000000 becomes "250".
    EXPECT_EQ(items[0].text, "250");
    // Blocks whose texts look alike still list their own rows.
    for (int b = 0; b < 3; ++b) {
        // An item carries the ordinal of its block. Finding the block again by its frequency text
        // would mix up the second and third, which look the same when shortened.
        EXPECT_EQ(items[static_cast<std::size_t>(b)].block, b);
        const auto rows = CurrentRows(data, b, 1);
        ASSERT_EQ(rows.size(), 1u);
        // Column 5 is the real part, which is 1, 2 and 4 for wire 1 in the three blocks, so the
        // value tells which block was read.
        EXPECT_EQ(rows[0][5], double(1 << b));
    }
    EXPECT_EQ(WireNumbers(data), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(BasisIds(data), (std::vector<int>{0, 1, 2}));

    const auto rows = CurrentRows(data, 0, 2);
    // Wire 2 has one row, with basis number 1, but its x is 0: the index counts along the wire
    // from 0 and is not the basis number. The wire and frequency texts only go into the title.
    const Curve byIndex = CurrentAlongWire(rows, CurrentX::Index, CurrentPart::Abs, "2", "250");
    EXPECT_EQ(byIndex.title, "abs, w2, 250 MHz");
    EXPECT_EQ(byIndex.x, (std::vector<double>{0}));
    EXPECT_EQ(byIndex.y, (std::vector<double>{5}));
    const auto wire1 = CurrentRows(data, 0, 1);
    EXPECT_EQ(CurrentAlongWire(wire1, CurrentX::Z, CurrentPart::Re, "1", "250").x,
              (std::vector<double>{-0.1}));
}

TEST_F(ResultPages, CurrentAgainstFrequencyAndItsReciprocal) {
    const ResultData data = Load(CurrentFile, ResultKind::Current);
    const Curve re = CurrentAgainstFrequency(data, 1, CurrentPart::Re, false);
    EXPECT_EQ(re.title, "re-part, bas. id. 1");
    EXPECT_EQ(re.y, (std::vector<double>{3, 6, 0}));
    // 1/(3+4j) = 0.12 - 0.16j; 1/(6+8j) = 0.06 - 0.08j; a zero current 1e20.
    const Curve inv = CurrentAgainstFrequency(data, 1, CurrentPart::Re, true);
    ASSERT_EQ(inv.size(), 3u);
    EXPECT_NEAR(inv.y[0], 0.12, 1e-15);
    EXPECT_NEAR(inv.y[1], 0.06, 1e-15);
    // Equality is right here, because 1e20 is put in for a zero current and does not come from a
    // division.
    EXPECT_EQ(inv.y[2], 1e20);
    // The four values are real part, imaginary part, magnitude and argument of the reciprocal, so
    // v[2] is 1/5. The argument is the given one with its sign changed: computed anew from 3 and 4
    // it would be -53.1301..., not exactly -53.13.
    const auto v = CurrentValues(3, 4, 5, 53.13, true);
    EXPECT_NEAR(v[1], -0.16, 1e-15);
    EXPECT_NEAR(v[2], 0.2, 1e-15);
    EXPECT_EQ(v[3], -53.13);
    EXPECT_EQ(CurrentValues(0, 0, 0, 0, true), (std::vector<double>{1e20, 0, 1e20, 0}));
}

// A point whose x repeats the one before is dropped once the curve has two points. Of three points
// at 5 the first two stay, and of two at 6 only the first, so even a curve that starts with equal
// x values has two points.
TEST(ResultCurve, RuleADropsRepeatsFromTheSecondPointOn) {
    Curve c;
    for (double x : {5.0, 5.0, 5.0, 6.0, 6.0, 7.0})
        c.Add(x, x);
    EXPECT_EQ(c.x, (std::vector<double>{5, 5, 6, 7}));
}

TEST_F(ResultPages, FarFieldCutsAndCurves) {
    std::string text = "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n";
    // Each block has 20 directions. The gain is theta + phi and the radar cross-section the
    // frequency in units of 1e8 Hz, so a curve's values show which rows it was taken from.
    for (double f : {1e8, 2e8}) {
        text += "-1 -1 " + ListText(f) + " 0.5 0 0 0 0\n";
        for (int th = 0; th <= 90; th += 30)
            for (int ph = 0; ph <= 360; ph += 90)
                text += std::to_string(th) + " " + std::to_string(ph) + " 3 10 4 20 " +
                        std::to_string(th + ph) + " " + ListText(f * 1e-8) + "\n";
    }
    const ResultData data = Load(text, ResultKind::FarField);
    const auto cuts = FarFieldCuts(data);
    EXPECT_EQ(cuts.theta, (std::vector<double>{0, 30, 60, 90}));
    EXPECT_EQ(cuts.phi, (std::vector<double>{0, 90, 180, 270, 360}));
    // With false the angle given is theta and the curve runs along phi: at theta = 90 the gain is
    // 90 + phi, from 90 to 450. With true the angle is phi and the curve runs along theta.
    const Curve alongPhi = FarFieldCut(data, 1, FarQuantity::Gain, false, 90, "200");
    EXPECT_EQ(alongPhi.title, "gain [dBi], theta=90, 200 MHz");
    EXPECT_EQ(alongPhi.x, (std::vector<double>{0, 90, 180, 270, 360}));
    EXPECT_EQ(alongPhi.y, (std::vector<double>{90, 180, 270, 360, 450}));
    const Curve etot = FarFieldCut(data, 0, FarQuantity::EtotAbs, true, 0, "100");
    EXPECT_EQ(etot.size(), 4u);
    // The total field joins both amplitudes: the root of 3 * 3 + 4 * 4 is 5.
    EXPECT_EQ(etot.y[0], 5);
    const Curve rcs = FarFieldAgainstFrequency(data, FarQuantity::Rcs, 30, 90);
    EXPECT_EQ(rcs.title, "rcs [dB], th=30, ph=90");
    // Curves against frequency keep hertz on the x axis, while the titles of the cuts name
    // megahertz.
    EXPECT_EQ(rcs.x, (std::vector<double>{1e8, 2e8}));
    EXPECT_EQ(rcs.y, (std::vector<double>{1, 2}));
}

namespace {

// Near field on y = 0.1 over x, z in {-0.5 ... 0.5 by 0.5}; Ex = x + 2z + 1j,
// Hz = 0; two blocks.
std::string NearFile() {
    std::string text = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n";
    for (double f : {1e8, 3e8}) {
        // A block's marker line has 15 values, as many as a point line.
        text += "-1 -1 " + ListText(f) + " 0 0 0 0 0 0 7 7 7 7 7 7\n";
        // z changes fastest, so row k has x number k / 3 and z number k % 3; the map test below
        // counts on this order.
        for (double x : {-0.5, 0.0, 0.5})
            for (double z : {-0.5, 0.0, 0.5})
                text += ListText(x) + " 0.1 " + ListText(z) + " " + ListText(x + 2 * z) +
                        " 1 0 0 0 0 0 0 0 0 0 0\n";
    }
    return text;
}

} // namespace

TEST_F(ResultPages, NearFieldLinesAndFrequencyCurves) {
    const ResultData data = Load(NearFile(), ResultKind::NearField);
    ASSERT_EQ(data.blocks.size(), 2u);
    const auto lists = CoordinateLists(data.blocks[1].rows);
    EXPECT_EQ(lists[0], (std::vector<double>{-0.5, 0, 0.5}));
    EXPECT_EQ(lists[1], (std::vector<double>{0.1}));
    // Only x and z take more than one value, so the xz-plane, at index 1, is the only one that can
    // be drawn.
    EXPECT_EQ(MapPlanes(lists), (std::array<bool, 3>{false, true, false}));

    const NearQuantity re{false, 0, CurrentPart::Re};
    // The line runs along axis 0 and takes all x values, so the 0 given for x plays no part. At z
    // = 0.5 the real part is x + 1, which gives 0.5, 1 and 1.5.
    const Curve line = NearAlongLine(data, 1, re, 0, {0, 0.1, 0.5}, "300");
    EXPECT_EQ(line.title, "re-part(Ex), y=0.1, z=0.5, 300 MHz");
    EXPECT_EQ(line.x, (std::vector<double>{-0.5, 0, 0.5}));
    EXPECT_EQ(line.y, (std::vector<double>{0.5, 1, 1.5}));
    const Curve f = NearAgainstFrequency(data, {false, 0, CurrentPart::Arg}, 0.5, 0.1, -0.5);
    EXPECT_EQ(f.title, "arg(Ex), (0.5;0.1;-0.5)");
    EXPECT_EQ(f.x, (std::vector<double>{1e8, 3e8}));
    // At x = 0.5 and z = -0.5 the field is 0.5 - 1 + 1j = -0.5 + 1j. It lies in the second
    // quadrant, so the angle is about 116.6 degrees and needs atan2 instead of a plain arc
    // tangent.
    EXPECT_NEAR(f.y[0], std::atan2(1, -0.5) * 180 / M_PI, 1e-12);
    // This picks the third component of the magnetic field, which is zero; its argument is defined
    // as 0.
    EXPECT_EQ(NearValue(data.blocks[0].rows[0], {true, 2, CurrentPart::Arg}), 0);
}

TEST_F(ResultPages, NearMapPlacesTheLatticeAndSpreadsLevels) {
    const ResultData data = Load(NearFile(), ResultKind::NearField);
    const auto lists = CoordinateLists(data.blocks[1].rows);
    NearMap map;
    ASSERT_TRUE(BuildNearMap(data, 1, {false, 0, CurrentPart::Re}, 1, lists, 0.1, "300", map));
    EXPECT_EQ(map.title, "re-part(Ex), xz-plane, y=0.1, 300 MHz");
    EXPECT_EQ(map.bottomTitle, "x-position (-0.5 - 0.5)");
    EXPECT_EQ(map.leftTitle, "z-position (-0.5 - 0.5)");
    ASSERT_EQ(map.value.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        // i is the column along x and j the row along z. Point 5 has i = 1 and j = 2, so x = 0, z
        // = 0.5 and the value is 1.
        EXPECT_EQ(map.i[k], int(k / 3));
        EXPECT_EQ(map.j[k], int(k % 3));
        EXPECT_DOUBLE_EQ(map.value[k], -0.5 + 0.5 * map.i[k] + 2 * (-0.5 + 0.5 * map.j[k]));
    }
    // Sixteen levels span the values from -1.5 to 1.5 with both ends included, which makes 15
    // steps of 0.2.
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(map.levels[k], -1.5 + k * 3.0 / 15, 1e-12);
    // A cut holding no point, or one off the lattice, places nothing.
    EXPECT_FALSE(BuildNearMap(data, 1, {}, 1, lists, 0.2, "300", map));
    const std::string off = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
                            "-1 -1 1e8 0 0 0 0 0 0 0 0 0 0 0 0\n"
                            "0 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n"
                            "1 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n"
                            "0.5 0 1 1 0 0 0 0 0 0 0 0 0 0 0\n"
                            "0.5 0 1 1 0 0 0 0 0 0 0 0 0 0 0\n";
    const ResultData offData = Load(off, ResultKind::NearField);
    const auto offLists = CoordinateLists(offData.blocks[0].rows);
    // The z-lattice is {0, 1} and x {0, 1}: the points at x = 0.5 fit no column.
    ASSERT_TRUE(BuildNearMap(offData, 0, {}, 1, offLists, 0, "100", map));
    // The two points at z = 0 are placed and the two at x = 0.5 are left out; the map still counts
    // as built because something could be placed.
    EXPECT_EQ(map.value.size(), 2u);
}

TEST_F(ResultPages, SParameterParts) {
    // The second line is the number of ports. Two ports make four parameters, so each row has a
    // frequency and eight values. Only S21, at index 2, is filled in, and reading a neighbouring
    // pair would give zeros.
    const std::string text = "freq s11Re s11Im s12Re s12Im...\n2\n"
                             "1e8 0 0 0 0 0.6 0.8 0 0\n"
                             "2e8 0 0 0 0 0 -0.1 0 0\n"
                             "3e8 0 0 0 0 -1 0 0 0\n"
                             "4e8 0 0 0 0 0 0 0 0\n";
    const ResultData data = Load(text, ResultKind::SParameters);
    EXPECT_EQ(SParameterNames(2), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    const Curve abs = SParameterCurve(data, 2, CurrentPart::Abs, false);
    EXPECT_EQ(abs.title, "abs(S21)");
    ASSERT_EQ(abs.size(), 4u);
    const double absWant[] = {1, 0.1, 1, 0};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(abs.y[k], absWant[k], 1e-15);
    const Curve dB = SParameterCurve(data, 2, CurrentPart::Abs, true);
    EXPECT_EQ(dB.title, "abs(S21) [dB]");
    // The zero in the last row has no logarithm, so its point is left out in decibels, although
    // the plain magnitude curve keeps it.
    ASSERT_EQ(dB.size(), 3u);
    EXPECT_NEAR(dB.y[0], 0, 1e-12);
    // A magnitude of 0.1 is 20 * log10(0.1) = -20 dB.
    EXPECT_NEAR(dB.y[1], -20, 1e-12);
    const Curve arg = SParameterCurve(data, 2, CurrentPart::Arg, false);
    // The four arguments cover 0.6 + 0.8j, a negative imaginary value, a negative real one, which
    // gives 180 and not -180, and zero, which gives 0.
    EXPECT_NEAR(arg.y[0], 53.13010235415598, 1e-10);
    EXPECT_EQ(arg.y[1], -90);
    EXPECT_EQ(arg.y[2], 180);
    EXPECT_EQ(arg.y[3], 0);
    // Port counts of 0 and -3 are refused, and so is a billion, which would ask for 2e18 values in
    // a row. In the last text one port needs three numbers a line, but the second row has four.
    for (const char* bad :
         {"freq s11Re s11Im s12Re s12Im...\n0\n", "freq s11Re s11Im s12Re s12Im...\n-3\n1 0 0\n",
          "freq s11Re s11Im s12Re s12Im...\n1000000000\n1 0 0\n",
          "freq s11Re s11Im s12Re s12Im...\n1\n1 0 0\n2 0 0 0\n"}) {
        ResultData d;
        const auto outcome = LoadResultFile(Write("s.dat", bad), ResultKind::SParameters, d, {});
        EXPECT_EQ(outcome.status, LoadStatus::Unreadable) << bad;
        EXPECT_EQ(LoadMessage(outcome.status, ResultKind::SParameters),
                  "The specified file is not a S-parameter file");
    }
}

TEST(SavedWires, DigitRunsAreTheNumbers) {
    // Anything but a digit separates, so the sign of "-5" is lost and "2.5" gives two numbers. The
    // texts are kept as typed: "007" keeps its zeros and is not merged with "7". A run of digits
    // too large for an int is left out, while the 12 after it stays.
    const struct {
        const char* typed;
        std::vector<std::string> want;
    } cases[] = {
        {"1 2 3\n3, 4\nx7y", {"1", "2", "3", "4", "7"}},
        {"-5", {"5"}},
        {"2.5", {"2", "5"}},
        {"007 7", {"007", "7"}},
        {"99999999999 12", {"12"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedWireTexts(c.typed), c.want) << c.typed;
}

TEST(ResultPagesFuzzSeeds, EverySeedHoldsTogether) {
    const auto files = fuzzseeds::Files("solver/results", "result_pages");
    // An empty or misplaced seed folder must fail here; otherwise the loop would run over nothing
    // and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = fuzzseeds::Bytes(file);
        // The check takes unsigned bytes and a length, as a fuzz target does, hence the cast.
        // `bytes` owns the memory and lives until the call is over.
        EXPECT_TRUE(fuzzcheck::ResultPagesHoldTogether(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << file;
    }
}
