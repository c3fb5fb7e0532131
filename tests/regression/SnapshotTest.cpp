// The net itself: the expected files keep every number exactly, and the
// comparison lets through rounding only.
#include "tests/regression/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace regression {
namespace {

Snapshot Sample() {
    Snapshot s;
    Eigen::MatrixXd r(2, 3);
    r << 1.0 / 3, -0.0, 1e-300, std::numeric_limits<double>::infinity(), std::nan(""), 5e307;
    s.AddReal("r", r);
    Eigen::MatrixXcd c(1, 2);
    c << std::complex<double>(0.1, -2.5e-17), std::complex<double>(-7, 1.0 / 7);
    s.AddComplex("c", c);
    s.AddText("names", {"a b ", "", "å|ö"});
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
        ASSERT_EQ(a.values.size(), b.values.size());
        for (size_t k = 0; k < a.values.size(); ++k) {
            const double x = a.values[k].real(), y = b.values[k].real();
            if (std::isnan(x))
                EXPECT_TRUE(std::isnan(y));
            else
                EXPECT_TRUE(x == y && std::signbit(x) == std::signbit(y)) << a.name << k;
            EXPECT_EQ(a.values[k].imag(), b.values[k].imag());
        }
    }
    EXPECT_EQ(CompareSnapshots("d", s, back), "");
}

TEST(Snapshot, DifferencesBeyondTheToleranceAreEachNamed) {
    struct Case {
        const char* what;
        double expected, got, scale; // scale: another value of the quantity
        bool differs;
    };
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
        if (c.differs)
            EXPECT_EQ(diff.rfind("deck: q (1,1) expected ", 0), 0u) << diff;
    }
}

TEST(Snapshot, ShapeTextAndMissingQuantitiesAreDifferences) {
    const Snapshot s = Sample();
    Snapshot other = s;
    other.quantities[0].rows = 3, other.quantities[0].cols = 2; // same count, other shape
    other.quantities[2].text[1] = "x";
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
    const std::string diff = CompareSnapshots("d", e, g, 5);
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
        Snapshot s;
        std::string error;
        EXPECT_FALSE(ReadSnapshotText(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.says) << c.text;
    }
}

} // namespace
} // namespace regression
