// A listed far-field block turned into the pattern surface, and the colour-map
// editor's list edits, range checks and Cancel.
#include "solver/view3d/ColorMapEditor.h"
#include "solver/view3d/PatternMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using Rows = std::vector<std::vector<double>>;

// Far-field rows (theta, phi, |Etheta|, arg, |Ephi|, arg, gain dBi, rcs) of
// the lattice, theta outer and phi inner as the engine writes them.
Rows Lattice(const std::vector<double>& thetas, const std::vector<double>& phis, double etheta = 1,
             double ephi = 0, double gainDb = 0) {
    Rows rows;
    for (const double t : thetas)
        for (const double p : phis)
            rows.push_back({t, p, etheta, 0, ephi, 0, gainDb, 0});
    return rows;
}

} // namespace

// Four theta and five phi values: 4 x 5 matrices; theta 90, phi 90 at r = 2
// lies on the y axis.
TEST(SolverPatternLaunch, ListedBlockBecomesTheLattice) {
    Rows rows = Lattice({0, 30, 60, 90}, {0, 90, 180, 270, 360});
    rows[3 * 5 + 1][2] = 2;
    quill::PatternMesh m;
    std::string message;
    ASSERT_TRUE(quill::PatternFromFarField(rows, quill::PatternAmplitude::Etheta, m, message));
    EXPECT_EQ(m.rows, 4);
    EXPECT_EQ(m.cols, 5);
    EXPECT_NEAR(m.x(3, 1), 0, 1e-12);
    EXPECT_NEAR(m.y(3, 1), 2, 1e-12);
    EXPECT_NEAR(m.z(3, 1), 0, 1e-12);
    EXPECT_NEAR(m.Scale, 2, 1e-12);
    EXPECT_NEAR(m.MaxRadius, 2, 1e-12);
    EXPECT_NEAR(m.MinRadius, 1, 1e-12);
    EXPECT_NEAR(m.z(0, 4), 1, 1e-12); // theta 0 points up whatever phi
}

// The amplitude of each choice; an isotropic pattern's extents all equal r.
TEST(SolverPatternLaunch, AmplitudeOfEachChoice) {
    const struct {
        quill::PatternAmplitude choice;
        double etheta, ephi, gainDb, r;
    } cases[] = {
        {quill::PatternAmplitude::Etheta, 3, 4, 0, 3},
        {quill::PatternAmplitude::Ephi, 3, 4, 0, 4},
        {quill::PatternAmplitude::Etot, 3, 4, 0, 5},
        {quill::PatternAmplitude::Gain, 3, 4, 3, std::pow(10.0, 0.3)}, // about 1.995
        {quill::PatternAmplitude::Gain, 3, 4, -10, 0.1},
    };
    for (const auto& c : cases) {
        quill::PatternMesh m;
        std::string message;
        ASSERT_TRUE(quill::PatternFromFarField(
            Lattice({0, 45, 90}, {0, 90, 180}, c.etheta, c.ephi, c.gainDb), c.choice, m, message));
        EXPECT_NEAR(m.MaxRadius, c.r, 1e-12 * c.r) << int(c.choice) << " " << c.gainDb;
        EXPECT_NEAR(m.MinRadius, c.r, 1e-12 * c.r);
        EXPECT_NEAR(m.Scale, c.r, 1e-12 * c.r); // theta reaches 0 and 90
    }
}

// A cut, a missing row, phi outer or a repeated angle: refused, the mesh kept.
TEST(SolverPatternLaunch, BlocksThatAreNoLatticeAreRefused) {
    Rows phiOuter;
    for (const double p : {0.0, 90.0})
        for (const double t : {0.0, 90.0})
            phiOuter.push_back({t, p, 1, 0, 0, 0, 0, 0});
    Rows missing = Lattice({0, 45, 90}, {0, 90, 180});
    missing.erase(missing.begin() + 4);
    Rows extra = Lattice({0, 90}, {0, 90});
    extra.push_back({90, 90, 1, 0, 0, 0, 0, 0});
    Rows swapped = Lattice({0, 45, 90}, {0, 90, 180});
    std::swap(swapped[4][1], swapped[5][1]);
    const struct {
        const char* what;
        Rows rows;
        const char* message;
    } cases[] = {
        {"nothing listed", {}, quill::kTooFewPatternPoints},
        {"a phi cut", Lattice({0, 45, 90, 135}, {0}), quill::kPatternNeedsPhiRange},
        {"a theta cut", Lattice({90}, {0, 90, 180}), quill::kPatternNeedsThetaRange},
        {"one direction", Lattice({90}, {0}), quill::kPatternNeedsPhiRange},
        {"phi outer", phiOuter, quill::kNotAPatternLattice},
        {"a row missing", missing, quill::kNotAPatternLattice},
        {"a row too many", extra, quill::kNotAPatternLattice},
        {"phi out of order", swapped, quill::kNotAPatternLattice},
    };
    for (const auto& c : cases) {
        quill::PatternMesh m;
        m.rows = 7;
        std::string message;
        EXPECT_FALSE(
            quill::PatternFromFarField(c.rows, quill::PatternAmplitude::Etheta, m, message))
            << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(m.rows, 7) << c.what;
    }
    // A gain too large for a double is no surface either.
    quill::PatternMesh m;
    std::string message;
    EXPECT_FALSE(quill::PatternFromFarField(Lattice({0, 90}, {0, 90}, 1, 0, 4000),
                                            quill::PatternAmplitude::Gain, m, message));
    EXPECT_EQ(m.rows, 0);
}

// Lattices of two or three angles each, half of them with one angle changed
// at random (NaN among the values), a row dropped or cut short: whatever is
// accepted is the whole lattice, every point read from its own row.
TEST(SolverPatternLaunch, DisturbedLatticesAreReadOnlyWhenWhole) {
    const double values[] = {0, 30, 60, std::nan("")};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    int accepted = 0, refused = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        Rows rows = Lattice(next(2) ? std::vector<double>{0, 30} : std::vector<double>{0, 30, 60},
                            next(2) ? std::vector<double>{0, 30} : std::vector<double>{0, 30, 60});
        for (auto& row : rows)
            row[2] = double(next(3));
        switch (next(6)) {
        case 0:
            rows[next(std::uint32_t(rows.size()))][next(2)] = values[next(4)];
            break;
        case 1:
            rows.erase(rows.begin() + next(std::uint32_t(rows.size())));
            break;
        case 2: {
            // The rows of a block are all of one width.
            const std::size_t width = next(8);
            for (auto& row : rows)
                row.resize(width);
            break;
        }
        default:
            break;
        }
        quill::PatternMesh m;
        std::string message;
        if (!quill::PatternFromFarField(rows, quill::PatternAmplitude::Etheta, m, message)) {
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_EQ(std::size_t(m.rows) * std::size_t(m.cols), rows.size());
        for (int i = 0; i < m.rows; ++i)
            for (int j = 0; j < m.cols; ++j) {
                const auto& row = rows[std::size_t(i * m.cols + j)];
                EXPECT_EQ(row[0], rows[std::size_t(i * m.cols)][0]);
                EXPECT_EQ(row[1], rows[std::size_t(j)][1]);
                EXPECT_NEAR(m.z(i, j), row[2] * std::cos(row[0] * std::numbers::pi / 180), 1e-12);
            }
    }
    EXPECT_GT(accepted, 2000);
    EXPECT_GT(refused, 1000);
}

// Row r of the list shows colour N-1-r; moving, deleting and dragging.
TEST(SolverColorMapEditor, ListEdits) {
    quill::ColorMapEditor e;
    e.colors = {10, 11, 12, 13};
    e.Show();
    EXPECT_EQ(e.ColorAt(0), 13); // the highest beside "High"
    EXPECT_EQ(e.ColorAt(3), 10);
    EXPECT_FALSE(e.MoveUp()); // the top row goes no higher
    EXPECT_TRUE(e.MoveDown());
    EXPECT_EQ(e.colors, (std::vector<int>{10, 11, 13, 12}));
    EXPECT_EQ(e.row, 1);
    e.row = 3;
    EXPECT_FALSE(e.MoveDown());
    EXPECT_TRUE(e.MoveUp());
    EXPECT_EQ(e.colors, (std::vector<int>{11, 10, 13, 12}));
    EXPECT_TRUE(e.Drag(0, 3)); // the top onto the bottom: the lowest colour
    EXPECT_EQ(e.colors, (std::vector<int>{12, 11, 10, 13}));
    EXPECT_TRUE(e.Drag(3, 0));
    EXPECT_EQ(e.colors, (std::vector<int>{11, 10, 13, 12}));
    EXPECT_FALSE(e.Drag(0, 4));
    EXPECT_FALSE(e.Drag(2, 2));
    e.row = 0;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(e.Delete());
    EXPECT_EQ(e.colors, (std::vector<int>{11}));
    EXPECT_FALSE(e.Delete()); // the last colour stays
    EXPECT_TRUE(e.Add(5));
    EXPECT_EQ(e.colors, (std::vector<int>{5, 11}));
    EXPECT_EQ(e.row, 1); // the new bottom row
}

// OK's checks without "Auto scale", in their order; with it the data range.
TEST(SolverColorMapEditor, OkChecksTheRange) {
    using F = quill::ColorMapEditor::Field;
    const std::optional<double> none;
    const struct {
        bool log;
        std::optional<double> low, high;
        bool ok;
        const char* message;
        F focus;
    } cases[] = {
        {false, 0, 1, true, "", F::None},
        {false, none, 1, false, "low error", F::Low},
        {false, 0, none, false, "high error", F::High},
        {false, 2, 2, false, "High value should be larger than low", F::High},
        {false, 3, 2, false, "High value should be larger than low", F::High},
        {true, 0, 2, false, "Low value should be larger than zero when logarithmic scale is used",
         F::Low},
        {true, 0.5, 2, true, "", F::None},
    };
    for (const auto& c : cases) {
        quill::ColorMapEditor e;
        e.autoscale = false;
        e.logscale = c.log;
        const auto v = e.CheckOk(c.low, "low error", c.high, "high error");
        EXPECT_EQ(v.ok, c.ok) << c.message;
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.focus, c.focus) << c.message;
    }
    quill::ColorMapEditor e;
    e.dataMin = 0.25;
    e.dataMax = 4;
    e.minText = "9";
    EXPECT_TRUE(e.CheckOk(none, "x", none, "x").ok);
    EXPECT_EQ(e.minText, "0.25");
    EXPECT_EQ(e.maxText, "4");
    // With "Log scale" a low end of 0 is 0.001 of the high end for the caller.
    EXPECT_EQ(quill::ColorMapEditor::CallerRange(0, 4, true), std::make_pair(0.004, 4.0));
    EXPECT_EQ(quill::ColorMapEditor::CallerRange(0, 4, false), std::make_pair(0.0, 4.0));
}

// Cancel brings back the boxes and fields as shown; "Auto scale" then shows
// the data range. The pattern view's default carries its background.
TEST(SolverColorMapEditor, CancelRestoresAndDefaultsFollowTheCaller) {
    quill::ColorMapEditor e;
    e.autoscale = false;
    e.minText = "1";
    e.maxText = "2";
    e.Show();
    e.autoscale = true;
    e.minText = "7";
    e.Close(false);
    EXPECT_FALSE(e.autoscale);
    EXPECT_EQ(e.minText, "1");
    EXPECT_EQ(e.maxText, "2");
    e.Show();
    e.autoscale = true;
    e.dataMin = 0;
    e.dataMax = 3;
    e.Close(true);
    EXPECT_EQ(e.minText, "0");
    EXPECT_EQ(e.maxText, "3");

    e.colors = {1, 2};
    e.background = 99;
    e.caller = quill::kPatternCaller;
    EXPECT_STREQ(e.DefaultSection(), "PatternColor");
    EXPECT_EQ(e.DefaultValues(),
              (std::vector<std::pair<std::string, int>>{
                  {"Background", 99}, {"NoColors", 2}, {"Color0", 1}, {"Color1", 2}}));
    e.caller = quill::kStructureCaller;
    EXPECT_STREQ(e.DefaultSection(), "View3DPatternColor");
    EXPECT_EQ(e.DefaultValues().front(), (std::pair<std::string, int>{"NoColors", 2}));
}
