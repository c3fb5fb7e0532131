/*
 * Checks the curve calculator, from splitting an expression into tokens to the finished curve and
 * its message. Evaluate fills a CalculationInput and runs Calculate, where D1 stands for the first
 * curve handed over, D2 for the second and so on. The status separates refused expressions and
 * curves that do not overlap from computed ones. A point error leaves the status at Done and is
 * told through CalculationMessage, so tests of such errors look at both the values and the text.
 * The last tests call the tokenizer, the postfix conversion and the interpolation directly.
 */
#include "results/curvetools/Calculator.h"

#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace curvetools;

namespace {

CurveData Line(std::vector<double> x, std::vector<double> y) {
    return {std::move(x), std::move(y)};
}

// D1 = 1…5, D2 = 2, D3 = 4…0, D4 = −1…3 on x = 0…4.
std::vector<CurveData> Table() {
    const std::vector<double> x{0, 1, 2, 3, 4};
    // The point-error tests rest on these values: D3 reaches 0 at x = 4, and D4 is -1 and 0 at the
    // first two points. D1 stays above 0, so its logarithm and root exist everywhere.
    return {Line(x, {1, 2, 3, 4, 5}), Line(x, {2, 2, 2, 2, 2}), Line(x, {4, 3, 2, 1, 0}),
            Line(x, {-1, 0, 1, 2, 3})};
}

// The axis fields and the decimal mark keep their defaults. The overlap tests rely on this giving
// an evenly spaced grid.
CalculationResult Evaluate(const std::string& expression, std::span<const CurveData> curves,
                      PlotVariant variant = PlotVariant::Main) {
    CalculationInput in;
    in.expression = expression;
    in.curves = curves;
    in.variant = variant;
    return Calculate(in);
}

} // namespace

// value gets the y of the first three curves at one point and returns what the expression should
// give there.
struct Expected {
    const char* expression;
    std::function<double(double d1, double d2, double d3)> value;
};

class CalculatorValues : public testing::TestWithParam<Expected> {};

TEST_P(CalculatorValues, EvaluatesOnTheCurvesPoints) {
    const auto curves = Table();
    const Expected e = GetParam();
    CalculationResult r = Evaluate(e.expression, curves);
    ASSERT_EQ(r.status, CalculationResult::Status::Done) << e.expression;
    // The curves share the same x, so the result keeps these five points and no grid is generated.
    ASSERT_EQ(r.curve.x, curves[0].x);
    for (std::size_t q = 0; q < 5; ++q)
        EXPECT_NEAR(r.curve.y[q], e.value(curves[0].y[q], curves[1].y[q], curves[2].y[q]), 1e-12)
            << e.expression << " at x = " << q;
    EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'), "");
}

// Names may be written in either case (d1, PI), Ln is the natural logarithm and log the one to
// base 10, and 2,5 is read as 2.5 with the default mark. Division groups from the left: D1/D2/D2
// at x = 3 is 4/2/2 = 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorValues,
    testing::Values(Expected{"D1+D2*D3", [](double a, double b, double c) { return a + b * c; }},
                    Expected{"(D1+D2)*D3", [](double a, double b, double c) { return (a + b) * c; }},
                    Expected{"D1-D2-D3", [](double a, double b, double c) { return a - b - c; }},
                    Expected{"D1*D2+D3*D1", [](double a, double b, double c) { return a * b + c * a; }},
                    Expected{"D1/D2/D2", [](double a, double b, double) { return a / b / b; }},
                    Expected{"Ln(Abs(D1))", [](double a, double, double) { return std::log(a); }},
                    Expected{"log(D1)", [](double a, double, double) { return std::log10(a); }},
                    Expected{"10^(D1)", [](double a, double, double) { return std::pow(10, a); }},
                    Expected{"Exp(D3)", [](double, double, double c) { return std::exp(c); }},
                    Expected{"Sqr(D1-D2)", [](double a, double b, double) { return (a - b) * (a - b); }},
                    Expected{"Sqrt(D1)", [](double a, double, double) { return std::sqrt(a); }},
                    Expected{"d1*pi", [](double a, double, double) { return a * 3.14159265358979; }},
                    Expected{"D1*PI", [](double a, double, double) { return a * 3.14159265358979; }},
                    Expected{"(D1)", [](double a, double, double) { return a; }},
                    Expected{"D1", [](double a, double, double) { return a; }},
                    Expected{"0-D1", [](double a, double, double) { return -a; }},
                    Expected{"1e3*D1", [](double a, double, double) { return 1000 * a; }},
                    Expected{"2,5*D1", [](double a, double, double) { return 2.5 * a; }}));

TEST(Calculator, TableValuesAtTheFirstPoint) {
    const auto curves = Table();
    struct Case {
        const char* expression;
        double atZero;
    };
    // At x = 0 the curves are 1, 2 and 4, so the values are 1 + 2·4 = 9, (1 + 2)·4 = 12, 1 - 2 - 4
    // = -5 and 1/2/4 = 0.125.
    for (const Case& c : {Case{"D1+D2*D3", 9}, Case{"(D1+D2)*D3", 12}, Case{"D1-D2-D3", -5},
                          Case{"D1/D2/D3", 0.125}})
        EXPECT_DOUBLE_EQ(Evaluate(c.expression, curves).curve.y[0], c.atZero) << c.expression;
}

TEST(Calculator, InvalidExpressionsAddNothing) {
    const auto curves = Table();
    const std::span<const CurveData> two(curves.data(), 2);
    // Some of these are close to valid input: a leading minus, a negative exponent and spaces are
    // refused, while 0-D1, 1e3*D1 and D1+D2 are accepted. Curve numbers start at 1, so D0 names no
    // curve.
    for (const char* e : {"-D1", "1e-3*D1", "D1 + D2", "(Abs)(D1+D2)", "Abs", "D1+", "D0",
                          "D1D2", "x", "D1+*D2", "Ln()", ""}) {
        CalculationResult r = Evaluate(e, curves);
        EXPECT_EQ(r.status, CalculationResult::Status::Invalid) << e;
        EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'), base::Msg(827)) << e;
    }
    // Validity depends on the curves handed over: D3 is refused with two curves and accepted with
    // four.
    EXPECT_EQ(Evaluate("D3", two).status, CalculationResult::Status::Invalid);
    EXPECT_EQ(Evaluate("D3", curves).status, CalculationResult::Status::Done);
}

TEST(Calculator, NoCurveOrTooFewPointsDoNotOverlap) {
    std::vector<CurveData> curves = Table();
    // D5 has only two points, which is too few even when it stands alone. D6 runs from 10 to 12,
    // outside D1's 0 to 4, and D7 has no points. 2*3 names no curve and ends in the same status.
    curves.push_back(Line({0, 1}, {1, 1}));
    curves.push_back(Line({10, 11, 12}, {1, 1, 1}));
    curves.push_back({});
    for (const char* e : {"2*3", "D5", "D5*2", "D1+D6", "D7+D1"}) {
        CalculationResult r = Evaluate(e, curves);
        EXPECT_EQ(r.status, CalculationResult::Status::NotOverlapping) << e;
        EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'), base::Msg(828));
        EXPECT_EQ(CalculationMessage(r, PlotVariant::Solver, '.'),
                  "Non overlapping curves in expression");
    }
}

// A logarithm of points not above 0 keeps 0 there; the rest is computed.
TEST(Calculator, LogarithmOfNonPositivePointsKeepsThemAndSays829) {
    const auto curves = Table();
    CalculationResult r = Evaluate("Ln(D4)", curves);
    ASSERT_EQ(r.status, CalculationResult::Status::Done);
    // D4 is -1 here, so this 0 is not the operand left in place. At x = 3 the curve is 2 and the
    // result ln 2.
    EXPECT_EQ(r.curve.y[0], 0);
    EXPECT_EQ(r.curve.y[1], 0);
    EXPECT_DOUBLE_EQ(r.curve.y[3], std::log(2.0));
    EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'), base::Msg(829));
    EXPECT_EQ(CalculationMessage(Evaluate("Sqrt(D4)", curves), PlotVariant::Main, '.'),
              base::Msg(830));
}

// A zero divisor is a point error: the point keeps its value, the curve
// stands and the message names the first x.
TEST(Calculator, DivisionByZeroIsAPointErrorWithItsX) {
    const auto curves = Table();
    CalculationResult r = Evaluate("D1/D3", curves);
    ASSERT_EQ(r.status, CalculationResult::Status::Done);
    // The first four are 1/4, 2/3, 3/2 and 4/1. At x = 4, where D3 is 0, a plain curve as dividend
    // gives 0 and not D1's 5, while the sum at the end of this test stays at 5 + 2 = 7.
    const std::vector<double> expected{0.25, 2.0 / 3, 1.5, 4, 0};
    for (std::size_t q = 0; q < 5; ++q)
        EXPECT_DOUBLE_EQ(r.curve.y[q], expected[q]) << q;
    EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'), "Division by zero at x = 4");
    // The language is a global that later tests share, so it is set back below. An ASSERT in
    // between would return early on failure and leave it switched.
    base::SwedishUI = true;
    EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, ','), "Division med noll vid x = 4");
    base::SwedishUI = false;
    // Dividing a sum keeps the sum where the divisor is 0.
    EXPECT_DOUBLE_EQ(Evaluate("(D1+D2)/D3", curves).curve.y[4], 7);
}

TEST(Calculator, NonFiniteResultIsAPointError) {
    const auto curves = Table();
    // e^750 overflows at x = 4 only; the point keeps its operand 750.
    CalculationResult r = Evaluate("Exp(D1*150)", curves);
    ASSERT_EQ(r.status, CalculationResult::Status::Done);
    // At x = 3 the exponent is 4·150 = 600, which a double can still hold; the limit is near 709.
    EXPECT_DOUBLE_EQ(r.curve.y[3], std::exp(600.0));
    EXPECT_EQ(r.curve.y[4], 750);
    EXPECT_EQ(CalculationMessage(r, PlotVariant::Main, '.'),
              "Result is not a finite number at x = 4");
}

// D1 and D12 are two curves: the grid is generated over their overlap.
TEST(Calculator, CurvesWithTheSameLeadingDigitAreDistinct) {
    std::vector<CurveData> curves(12, Line({0, 1, 2}, {0, 0, 0}));
    // Both curves have y = x, so the sum is 2x. They overlap from 2 to 4, and nine points, as many
    // as D12 has, make steps of 2/8 = 0.25. Taking D12 for D1 would leave a single curve and its
    // own five points.
    curves[0] = Line({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
    curves[11] = Line({2, 4, 6, 8, 10, 12, 14, 16, 18}, {2, 4, 6, 8, 10, 12, 14, 16, 18});
    CalculationResult r = Evaluate("D1+D12", curves);
    ASSERT_EQ(r.status, CalculationResult::Status::Done);
    ASSERT_EQ(r.curve.x.size(), 9u);
    for (std::size_t m = 0; m < 9; ++m) {
        const double x = 2 + double(m) * 0.25;
        EXPECT_DOUBLE_EQ(r.curve.x[m], x);
        EXPECT_DOUBLE_EQ(r.curve.y[m], 2 * x);
    }
}

TEST(Calculator, OverlapGridLinearOrLogarithmic) {
    std::vector<double> x1, y1, x2, y2;
    for (int i = 0; i <= 10; ++i) {
        x1.push_back(i);
        y1.push_back(i);
    }
    for (int i = 0; i <= 100; ++i) {
        // This curve runs from 5 to 20, so the overlap with 0 to 10 is 5 to 10. With 101 points
        // the step is 0.05, and point 50 lies at 7.5, where the sum is 7.5 + 1.
        x2.push_back(5 + 0.15 * i);
        y2.push_back(1);
    }
    const std::vector<CurveData> curves{Line(x1, y1), Line(x2, y2)};
    CalculationResult r = Evaluate("D1+D2", curves);
    ASSERT_EQ(r.curve.x.size(), 101u);
    EXPECT_DOUBLE_EQ(r.curve.x.front(), 5);
    EXPECT_DOUBLE_EQ(r.curve.x.back(), 10);
    EXPECT_DOUBLE_EQ(r.curve.x[50], 7.5);
    EXPECT_DOUBLE_EQ(r.curve.y[50], 8.5);

    // The true selects the logarithmic bottom axis. Neighbouring points then have a constant ratio
    // instead of a constant distance.
    CalculationInput in{"D1+D2", curves, true, 0.1, PlotVariant::Main, '.'};
    r = Calculate(in);
    ASSERT_EQ(r.curve.x.size(), 101u);
    EXPECT_NEAR(r.curve.x[50], std::sqrt(50.0), 1e-12); // geometric middle of 5 and 10
    EXPECT_NEAR(r.curve.x.back(), 10, 1e-12);
}

// The solver generates the grid even for one curve.
TEST(Calculator, SolverGridForOneCurve) {
    const std::vector<CurveData> curves{Line({0, 1, 3, 4}, {0, 1, 3, 4})};
    CalculationResult main = Evaluate("D1*2", curves);
    EXPECT_EQ(main.curve.x, curves[0].x);
    CalculationResult solver = Evaluate("D1*2", curves, PlotVariant::Solver);
    // Four points again, but evenly spaced over 0 to 4, so the inner ones fall between the curve's
    // own points. At 4/3 the interpolated y is 4/3, doubled to 8/3.
    EXPECT_EQ(solver.curve.x, (std::vector<double>{0, 4.0 / 3, 8.0 / 3, 4}));
    EXPECT_DOUBLE_EQ(solver.curve.y[1], 8.0 / 3);
}

TEST(CalculatorTokens, SplitAndPostfix) {
    EXPECT_EQ(SplitTokens("(D1+D2)*D3", '.'),
              (std::vector<std::string>{"(", "D1", "+", "D2", ")", "*", "D3"}));
    // A lone operand is padded with + 0, so even a bare curve goes on as a sum.
    EXPECT_EQ(SplitTokens("D1", '.'), (std::vector<std::string>{"D1", "+", "0"}));
    // pi is replaced by its digits, written with the decimal mark passed in.
    EXPECT_EQ(SplitTokens("pi*D1", ','), (std::vector<std::string>{"3,14159265358979", "*", "D1"}));
    const auto tokens = SplitTokens("D2*Ln(D1)+D3", '.');
    // Read from the left, LN applies to D1, * multiplies that by D2 and + adds D3. The function
    // follows its argument and comes out in capitals.
    EXPECT_EQ(ToPostfix(tokens, '.'), (std::vector<std::string>{"D2", "D1", "LN", "*", "D3", "+"}));
}

TEST(CurveValueAt, InterpolatesFromTheEstimateOnUnevenPoints) {
    CurveData log;
    // The x values run from 1 to 1e6 in equal ratios, so an index estimated from even spacing is
    // far off: for x = 10 it would be about 0.0005, while the point has index 10.
    for (int i = 0; i <= 60; ++i) {
        log.x.push_back(std::pow(10.0, i / 10.0));
        log.y.push_back(i);
    }
    struct Case {
        double x, y;
    };
    // Below the first and above the last point the end values hold. The last case lies midway in x
    // between points 30 and 31, and linear interpolation gives 30.5.
    for (const Case& c : {Case{0.5, 0}, Case{1, 0}, Case{1e6, 60}, Case{2e6, 60},
                          Case{10, 10}, Case{std::pow(10.0, 5.5), 55},
                          Case{(std::pow(10.0, 3.0) + std::pow(10.0, 3.1)) / 2, 30.5}})
        EXPECT_NEAR(CurveValueAt(log, c.x), c.y, 1e-9) << c.x;
    const CurveData one = Line({2}, {7});
    EXPECT_EQ(CurveValueAt(one, 1), 7);
    EXPECT_EQ(CurveValueAt(one, 3), 7);
}
