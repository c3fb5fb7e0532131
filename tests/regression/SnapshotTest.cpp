// The net itself: the expected files keep every number exactly, and the
// comparison lets through rounding only.
#include "tests/regression/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace regression {
namespace {

// The tests below reach these quantities by position, so their order matters: 0 is the real
// matrix, 1 the complex one, 2 the text rows and 3 the matrix without rows.
Snapshot Sample() {
    Snapshot s;
    Eigen::MatrixXd r(2, 3);
    // The stream fills row by row while a Quantity holds its values column by column, so they are
    // stored as 1/3, inf, -0.0, nan, 1e-300, 5e307.
    r << 1.0 / 3, -0.0, 1e-300, std::numeric_limits<double>::infinity(), std::nan(""), 5e307;
    s.AddReal("r", r);
    Eigen::MatrixXcd c(1, 2);
    c << std::complex<double>(0.1, -2.5e-17), std::complex<double>(-7, 1.0 / 7);
    s.AddComplex("c", c);
    // Rows that a careless reader would damage: a trailing blank, an empty row, and a bar inside a
    // row, where only the leading bar is the marker.
    s.AddText("names", {"a b ", "", "å|ö"});
    // Without rows there are no value lines, so the 4 columns survive only through the header
    // line.
    s.AddReal("empty", Eigen::MatrixXd(0, 4));
    return s;
}

TEST(Snapshot, TextKeepsEveryBitAndCompareFindsNothing) {
    const Snapshot s = Sample();
    Snapshot back;
    std::string error;
    ASSERT_TRUE(ReadSnapshotText(SnapshotText(s, "title"), back, error)) << error;
    ASSERT_EQ(back.quantities.size(), s.quantities.size());
    for (size_t q = 0; q < s.quantities.size(); ++q) {
        const Quantity &a = s.quantities[q], &b = back.quantities[q];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.cols, b.cols);
        EXPECT_EQ(a.text, b.text);
        // Asserted, not expected: the loop below indexes both lists by the size of the first.
        ASSERT_EQ(a.values.size(), b.values.size());
        for (size_t k = 0; k < a.values.size(); ++k) {
            const double x = a.values[k].real(), y = b.values[k].real();
            // A nan is unequal even to itself and needs its own branch; the sign bit is compared
            // too because -0.0 == 0.0 would hide a lost sign.
            if (std::isnan(x))
                EXPECT_TRUE(std::isnan(y));
            else
                EXPECT_TRUE(x == y && std::signbit(x) == std::signbit(y)) << a.name << k;
            EXPECT_EQ(a.values[k].imag(), b.values[k].imag());
        }
    }
    // Exact equality was shown above; this adds that inf, nan and the empty matrix do not count as
    // differences when both sides hold them.
    EXPECT_EQ(CompareSnapshots("d", s, back), "");
}

TEST(Snapshot, DifferencesBeyondTheToleranceAreEachNamed) {
    struct Case {
        const char* what;
        // Both sides hold it unchanged as the second value, so with 1 the floor is 1e-2 * 1 =
        // 0.01.
        double expected, got, scale; // scale: another value of the quantity
        bool differs;
    };
    // Below the floor an error is measured against 0.01: 1e-17 against -3e-17 gives 4e-15 and
    // passes, while an error of 2e-14 on 1e-3 gives 2e-12, above 1e-12, and is reported.
    const Case cases[] = {
        {"rounding", 1.0, 1.0 + 4e-16, 1, false},
        {"just inside", 2.0, 2.0 * (1 + 0.9e-12), 1, false},
        {"just outside", 2.0, 2.0 * (1 + 1.1e-12), 1, true},
        {"zero beside its quantity's scale", 1e-17, -3e-17, 1, false},
        {"small value checked on the floor", 1e-3, 1e-3 + 2e-14, 1, true},
        {"sign of a value", 0.5, -0.5, 1, true},
        {"inf for a number", 1.0, std::numeric_limits<double>::infinity(), 1, true},
        {"nan for nan", std::nan(""), std::nan(""), 1, false},
        {"nan for a number", 1.0, std::nan(""), 1, true},
    };
    for (const Case& c : cases) {
        Snapshot e, g;
        e.AddReal("q", Eigen::Vector2d(c.expected, c.scale));
        g.AddReal("q", Eigen::Vector2d(c.got, c.scale));
        const std::string diff = CompareSnapshots("deck", e, g);
        EXPECT_EQ(!diff.empty(), c.differs) << c.what << ": " << diff;
        // rfind from position 0 matches only at the start, so the changed value must be the first
        // one named; indices in the report count from 1.
        if (c.differs)
            EXPECT_EQ(diff.rfind("deck: q (1,1) expected ", 0), 0u) << diff;
    }
}

TEST(Snapshot, ShapeTextAndMissingQuantitiesAreDifferences) {
    const Snapshot s = Sample();
    Snapshot other = s;
    // 2x3 and 3x2 both hold six values, so a comparison of counts alone would miss this.
    other.quantities[0].rows = 3, other.quantities[0].cols = 2; // same count, other shape
    other.quantities[2].text[1] = "x";
    // Erased after the edits by index, since this moves the text rows from position 2 to 1.
    other.quantities.erase(other.quantities.begin() + 1);
    other.AddReal("extra", Eigen::MatrixXd::Zero(1, 1));
    const std::string diff = CompareSnapshots("d", s, other);
    EXPECT_NE(diff.find("d: r expected 2x3 real, got 3x2 real"), std::string::npos) << diff;
    EXPECT_NE(diff.find("d: c is missing from the results"), std::string::npos) << diff;
    EXPECT_NE(diff.find("d: names row 2 expected \"\" got \"x\""), std::string::npos) << diff;
    EXPECT_NE(diff.find("d: extra is in the results but not expected"), std::string::npos) << diff;
}

TEST(Snapshot, LongDiffsStopAtTheLimit) {
    Snapshot e, g;
    e.AddReal("q", Eigen::VectorXd::Ones(30));
    g.AddReal("q", Eigen::VectorXd::Constant(30, 2));
    const std::string diff = CompareSnapshots("d", e, g, {}, 5);
    // Five differences and the line counting the other 30 - 5 = 25, each with its line end.
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 6) << diff;
    EXPECT_NE(diff.find("and 25 more differences"), std::string::npos) << diff;
}

TEST(Snapshot, DamagedExpectedFilesAreRefusedWithTheLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"# t\nq 2 1 real\n1\n", "line 3: q ends early"},
        {"q 1 1 real\n1 2\n", "line 2: not 1 number(s)"},
        {"q 1 1 complex\n1 x\n", "line 2: not 2 number(s)"},
        {"q 1 1 blob\n", "line 1: unknown kind \"blob\""},
        {"q one 1 real\n", "line 1: expected \"name rows cols kind\""},
        {"q 1 1 text\nno bar\n", "line 2: a text row starts with \"|\""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left from the case before cannot pass for this one.
        Snapshot s;
        std::string error;
        EXPECT_FALSE(ReadSnapshotText(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.says) << c.text;
    }
}

// The solver's blocks are judged by what their columns stand for: rounding
// residue of a null may take any phase and any dB level, but a real change
// of a current, a field or a gain is seen, on whichever processor.
TEST(Snapshot, SolverBlocksJudgePhasesByTheirMagnitudesAndDecibelsAsPowers) {
    // A dipole's pattern: on its axis E-theta is at rounding level, at
    // broadside it peaks with a gain of 2.15 dBi; RCS alike.
    Eigen::MatrixXd farfield(3, 8);
    // Columns 2 and 3, and 4 and 5, are magnitude and phase; 6 and 7 are in dB. The gain of
    // -309.36 dB is a power near 1e-31 beside 1.64 at the peak, so moving it by 5 dB changes
    // nothing measurable.
    farfield << 0, 0, 3e-17, -10.09, 0, 0, -309.36, -290.1, //
        45, 0, 0.7, 180, 0, 0, -0.86, -12.3,                //
        90, 0, 1.0, 12.5, 1e-18, 40, 2.15, -9.2;
    // Currents: the largest 10 mA, a wire tip at a thousandth of it and a
    // basis function at rounding level.
    Eigen::MatrixXd current(3, 9);
    // Column 4 is the position, 5 and 6 the real and imaginary part, 7 and 8 magnitude and phase.
    // The tip lies below the floor of about 1e-4, yet an error of 1e-14 there is still 1e-10 of it
    // and is seen.
    current << 1, 1, 0, 0, -0.25, 1e-5, -2e-6, 1.02e-5, -11.3, //
        2, 1, 0, 0, 0, 0.01, 0.002, 0.0102, 11.3,              //
        3, 2, 0, 0, 0.25, 1e-19, 1e-19, 1.41e-19, 45;
    // The matrix is taken by value, so the tables stay intact for the next case; r and c count
    // from 0.
    const auto change = [](Eigen::MatrixXd m, int r, int c, double to) {
        m(r, c) = to;
        return m;
    };
    // Each case changes a single number. A step of 0.01 dB is about 0.23 % in power, far beyond
    // the tolerance, while 180 and -180 degrees make the same complex value.
    const struct Case {
        const char* what;
        const char* block;
        Eigen::MatrixXd got;
        bool differs;
    } cases[] = {
        {"phase of a null", "farfield", change(farfield, 0, 3, -7.06), false},
        {"phase of the peak's null component", "farfield", change(farfield, 2, 5, -170), false},
        {"gain of a null", "farfield", change(farfield, 0, 6, -304.46), false},
        {"cross-section of a null", "farfield", change(farfield, 0, 7, -280), false},
        {"gain at the peak by 0.01 dB", "farfield", change(farfield, 2, 6, 2.16), true},
        {"gain off the peak by 0.01 dB", "farfield", change(farfield, 1, 6, -0.85), true},
        {"field at the peak by 1e-9", "farfield", change(farfield, 2, 2, 1.0 + 1e-9), true},
        {"phase at the peak by 1e-7 degrees", "farfield", change(farfield, 2, 3, 12.5 + 1e-7),
         true},
        {"phase across +-180 degrees", "farfield", change(farfield, 1, 3, -180), false},
        {"largest current by 1e-9", "current", change(current, 1, 5, 0.01 * (1 + 1e-9)), true},
        {"tip current by 1e-9", "current", change(current, 0, 5, 1e-5 * (1 + 1e-9)), true},
        {"its magnitude by 1e-9", "current", change(current, 0, 7, 1.02e-5 * (1 + 1e-9)), true},
        {"phase of a current at rounding level", "current", change(current, 2, 8, -135), false},
        {"a current at rounding level", "current", change(current, 2, 5, -3e-19), false},
        {"a position by 1e-9", "current", change(current, 2, 4, 0.25 * (1 + 1e-9)), true},
    };
    for (const Case& c : cases) {
        Snapshot e, g;
        // The index is there to show that the layout is found by the name without it.
        const std::string name = std::string(c.block) + "[2]";
        e.AddReal(name, std::string(c.block) == "farfield" ? farfield : current);
        g.AddReal(name, c.got);
        const std::string diff = CompareSnapshots("deck", e, g, SolverResultLayouts());
        EXPECT_EQ(!diff.empty(), c.differs) << c.what << ": " << diff;
    }
    // A phase names both numbers of its field.
    Snapshot e, g;
    e.AddReal("farfield[1]", farfield);
    // Only the phase changes, at (2,3) from 0, which is (3,4) in the report; the magnitude beside
    // it is printed as well.
    g.AddReal("farfield[1]", change(farfield, 2, 3, 13));
    EXPECT_EQ(CompareSnapshots("d", e, g, SolverResultLayouts())
                  .rfind("d: farfield[1] (3,3)+(3,4) expected 1 12.5 got 1 13 relative error ", 0),
              0u);
}

TEST(Snapshot, LayoutsFitTheirBlocksOnlyByName) {
    // Judged as plain numbers, the scale is 3e8 and the floor 3e6, so a step of 5 is an error of
    // about 1.7e-6 and is reported. Read as a level in dB it would vanish.
    Eigen::MatrixXd marker(1, 4);
    marker << -1, -1, 3e8, -309; // a marker line is plain numbers
    Snapshot e, g;
    e.AddReal("farfield[1].marker", marker);
    g.AddReal("farfield[1].marker", marker);
    // With a single row, the position in the column order is the column itself.
    g.quantities[0].values[3] = -304;
    EXPECT_NE(CompareSnapshots("d", e, g, SolverResultLayouts()), "");
    // Two ports: frequency and four complex S-parameters; a column too few is
    // a difference of its own.
    Snapshot s2, s2got;
    // One frequency and four pairs of numbers make 1 + 4 * 2 = 9 columns.
    s2.AddReal("sparam[1]", Eigen::RowVectorXd::LinSpaced(9, 1, 9));
    s2got = s2;
    EXPECT_EQ(CompareSnapshots("d", s2, s2got, SolverResultLayouts()), "");
    Snapshot bad;
    bad.AddReal("sparam[1]", Eigen::RowVectorXd::LinSpaced(8, 1, 8));
    // Both sides are the same object, so no value differs and the report can come only from the
    // column count.
    EXPECT_NE(CompareSnapshots("d", bad, bad, SolverResultLayouts()).find("does not fit"),
              std::string::npos);
}

} // namespace
} // namespace regression
