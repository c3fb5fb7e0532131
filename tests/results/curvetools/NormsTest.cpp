/*
 * Checks the key figures computed from a curve and the text block made from them. ComputeNorms
 * returns the figures together with an outcome, and NormsText takes that result and lists either
 * the figures or the reason why there are none. The wording depends on the program variant and on
 * the global language switch, the numbers on the decimal mark passed in.
 */
#include "results/curvetools/Norms.h"

#include "platform/base/Messages.h"

#include <gtest/gtest.h>

using namespace curvetools;

TEST(Norms, TwoAndThreePointCurves) {
    // The means run over the points: (0 + 4)/2 = 2 and (0 + 16)/2 = 8. The integrals are
    // trapezoids over the width 2, and the second one squares y first: 2·(0 + 16)/2 = 16.
    CurveNorms two = ComputeNorms(std::vector<double>{0, 2}, std::vector<double>{0, 4});
    ASSERT_EQ(two.outcome, CurveNorms::Outcome::Values);
    EXPECT_EQ(two.minSlope, 2);
    EXPECT_EQ(two.maxSlope, 2);
    EXPECT_EQ(two.mean, 2);
    EXPECT_EQ(two.meanSquare, 8);
    EXPECT_EQ(two.integral, 4);
    EXPECT_EQ(two.integralSquare, 16);
    // The slope is 1 on the first stretch and 0 on the second, which are also the two extremes.
    CurveNorms three = ComputeNorms(std::vector<double>{0, 1, 3}, std::vector<double>{0, 1, 1});
    EXPECT_EQ(three.minSlope, 0);
    EXPECT_EQ(three.maxSlope, 1);
}

// y = x² at 101 points on [0, 1]: Σi²/10⁴/101 = 0.335, Σi⁴/10⁸/101, slopes
// 2x inside and 0.01, 1.99 at the ends, trapezoidal integrals 1/3 + h²/6 and
// 1/5 + h²/3 − h⁴/30 (h = 0.01).
TEST(Norms, ParabolaAgainstClosedForms) {
    std::vector<double> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(i / 100.0);
        y.push_back(x.back() * x.back());
    }
    CurveNorms r = ComputeNorms(x, y);
    ASSERT_EQ(r.outcome, CurveNorms::Outcome::Values);
    const double h = 0.01;
    EXPECT_EQ(r.count, 101);
    // This is the mean over the points, not over x, so it differs slightly from the integral near
    // 1/3.
    EXPECT_NEAR(r.mean, 0.335, 1e-14);
    EXPECT_NEAR(r.meanSquare, 0.2030033, 1e-7);
    EXPECT_NEAR(r.minSlope, 0.01, 1e-12);
    EXPECT_NEAR(r.maxSlope, 1.99, 1e-12);
    EXPECT_NEAR(r.integral, 1.0 / 3 + h * h / 6, 1e-14);
    EXPECT_NEAR(r.integralSquare, 0.2 + h * h / 3 - h * h * h * h / 30, 1e-14);
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.maxY, 1);
}

TEST(Norms, TooFewPointsAndRepeatedX) {
    EXPECT_EQ(ComputeNorms(std::vector<double>{1}, std::vector<double>{1}).outcome,
              CurveNorms::Outcome::TooFewPoints);
    // Two points at x = 1 leave no finite slope between them, and this fails the whole
    // computation.
    EXPECT_EQ(ComputeNorms(std::vector<double>{0, 1, 1, 2}, std::vector<double>{0, 1, 2, 3}).outcome,
              CurveNorms::Outcome::Failed);
}

TEST(NormsText, LabelsOfBothProgramsAndTheDecimalMark) {
    const CurveNorms two = ComputeNorms(std::vector<double>{0, 1}, std::vector<double>{0, 1});
    NormsBlock main = NormsText("V1", two, PlotVariant::Main, ',');
    ASSERT_EQ(main.lines.size(), 12u);
    EXPECT_EQ(main.title, "V1");
    EXPECT_EQ(main.lines[0], "Number of points           : 2");
    EXPECT_EQ(main.lines[5], "Mean value [y]             : 0,5");
    EXPECT_EQ(main.lines[11], "");
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(main.lines[i].find(": "), 27u) << main.lines[i];
    NormsBlock solver = NormsText("V1", two, PlotVariant::Solver, '.');
    EXPECT_EQ(solver.lines[5], "Mean[y]        : 0.5");
    // One trapezoid over y² gives (0 + 1)/2 = 0.5, not the 1/3 of the exact integral.
    EXPECT_EQ(solver.lines[10], "Integral[y2(x)]: 0.5");

    CurveNorms few = ComputeNorms(std::vector<double>{1}, std::vector<double>{1});
    EXPECT_EQ(NormsText("a", few, PlotVariant::Main, '.').lines,
              (std::vector<std::string>{"Number of points : 1", "To few points for computing norms", ""}));
    EXPECT_EQ(NormsText("a", few, PlotVariant::Solver, '.').lines,
              (std::vector<std::string>{"No. of points  : 1", "Too few points to compute norms", ""}));
    // The language counts when the text is made, not when the norms are computed: two dates from
    // before the switch, yet its label comes out in Swedish.
    base::SwedishUI = true;
    CurveNorms failed = ComputeNorms(std::vector<double>{0, 0}, std::vector<double>{1, 2});
    EXPECT_EQ(NormsText("a", failed, PlotVariant::Main, ',').lines,
              (std::vector<std::string>{"Antal punkter : 2", "Fel vid beräkning av normer", ""}));
    EXPECT_EQ(NormsText("a", two, PlotVariant::Main, ',').lines[6],
              "Kvadratiskt medelvärde [y2]: 0,5");
    base::SwedishUI = false;
}
