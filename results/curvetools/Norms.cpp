/*
 * Computes a curve's extremes, means, slopes and integrals in one pass over the points, then lays
 * them out as labelled text. ComputeNorms records in its outcome whether the numbers can be used,
 * and NormsText reads that outcome to choose between the value lines and a message. The label set
 * depends on the program variant and, for the main program, on the interface language. The labels
 * and the values are matched by position alone, so their orders must change together.
 */
#include "results/curvetools/Norms.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace curvetools {

namespace {

// The mean of the backward and forward difference quotients at inner point i.
double InnerSlope(std::span<const double> x, std::span<const double> y, std::size_t i) {
    // The two quotients are brought over one denominator, and the factor of y[i] equals right -
    // left. With x = 0, 1, 3 and y = 0, 2, 4 the quotients are 2 and 1, and the formula gives (2 +
    // 4 - 0) / 4 = 1.5. Both gaps must be non-zero, which ComputeNorms checks before calling.
    const double left = x[i] - x[i - 1], right = x[i + 1] - x[i];
    return (y[i] * (x[i + 1] - 2 * x[i] + x[i - 1]) + left * y[i + 1] - right * y[i - 1]) /
           (2 * right * left);
}

// Entry 0 of values labels the point count; entries 1 to 10 label the numbers in the order
// NormsText lists them.
struct Labels {
    std::array<const char*, 11> values;
    const char* count;      // the short label of the two message blocks
    const char* failCount;  // its spelling in the failure block
    const char* tooFew;
    const char* failed;
};

const Labels& LabelsFor(PlotVariant variant, bool swedish) {
    static const Labels english{
        {"Number of points           : ", "Minimum [x]                : ",
         "Maximum [x]                : ", "Minimum [y]                : ",
         "Maximum [y]                : ", "Mean value [y]             : ",
         "Quadratic mean value [y2]  : ", "Minimum derivative [dy/dx] : ",
         "Maximum derivative [dy/dx] : ", "Integral [y(x)]            : ",
         "Integral [y2(x)]           : "},
        "Number of points : ",
        "Number of pints : ",
        "To few points for computing norms",
        "Error in computation of norms"};
    static const Labels swedishLabels{
        {"Antal punkter              : ", "Minimum [x]                : ",
         "Maximum [x]                : ", "Minimum [y]                : ",
         "Maximum [y]                : ", "Medelvärde [y]             : ",
         "Kvadratiskt medelvärde [y2]: ", "Minimum derivata [dy/dx]   : ",
         "Maximum derivata [dy/dx]   : ", "Integral [y(x)]            : ",
         "Integral [y2(x)]           : "},
        "Antal punkter : ",
        "Antal punkter : ",
        "För få punkter för beräkning av normer",
        "Fel vid beräkning av normer"};
    static const Labels solver{
        {"No. of points  : ", "Min[x]         : ", "Max[x]         : ", "Min[y]         : ",
         "Max[y]         : ", "Mean[y]        : ", "Mean[y2]       : ", "Min[dy/dx]     : ",
         "Max[dy/dx]     : ", "Integral[y(x)] : ", "Integral[y2(x)]: "},
        "No. of points  : ",
        "No. of points  : ",
        "Too few points to compute norms",
        "Error in computing norms"};
    // The solver's labels are English whatever the interface language, so this test comes before
    // the language is looked at.
    if (variant == PlotVariant::Solver)
        return solver;
    return swedish ? swedishLabels : english;
}

} // namespace

CurveNorms ComputeNorms(std::span<const double> x, std::span<const double> y) {
    CurveNorms r;
    const std::size_t n = std::min(x.size(), y.size());
    // Set ahead of the checks because both message blocks print the count.
    r.count = int(n);
    if (n < 2) {
        r.outcome = CurveNorms::Outcome::TooFewPoints;
        return r;
    }
    // Equal neighbouring x values would make a slope divide by zero, so they are caught before the
    // first division. Equal x values that are not neighbours pass.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (x[i + 1] - x[i] == 0) {
            r.outcome = CurveNorms::Outcome::Failed;
            return r;
        }
    }
    r.minX = r.maxX = x[0];
    r.minY = r.maxY = y[0];
    double sum = 0, sumSquare = 0;
    // The slope extremes start from the first segment; starting from 0 would report a minimum of 0
    // for a curve that only rises.
    r.minSlope = r.maxSlope = (y[1] - y[0]) / (x[1] - x[0]);
    for (std::size_t i = 0; i < n; ++i) {
        r.minX = std::min(r.minX, x[i]);
        r.maxX = std::max(r.maxX, x[i]);
        r.minY = std::min(r.minY, y[i]);
        r.maxY = std::max(r.maxY, y[i]);
        sum += y[i];
        sumSquare += y[i] * y[i];
        double slope;
        if (i == 0)
            slope = r.minSlope;
        else if (i + 1 == n)
            slope = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        else
            slope = InnerSlope(x, y, i);
        r.minSlope = std::min(r.minSlope, slope);
        r.maxSlope = std::max(r.maxSlope, slope);
        // Sums twice each trapezoid's area; the halving follows after the loop. Points (0, 1) and
        // (2, 3) add 2 * (1 + 3) = 8, giving an integral of 4, and the squares add 2 * (1 + 9) =
        // 20, giving 10. Descending x makes the contributions negative for positive y.
        if (i + 1 < n) {
            const double dx = x[i + 1] - x[i];
            r.integral += dx * (y[i] + y[i + 1]);
            r.integralSquare += dx * (y[i] * y[i] + y[i + 1] * y[i + 1]);
        }
    }
    // Both means weigh every point equally, whatever the spacing in x, so they differ in general
    // from integral divided by x range.
    r.mean = sum / double(n);
    r.meanSquare = sumSquare / double(n);
    r.integral *= 0.5;
    r.integralSquare *= 0.5;
    // Catches overflow as well as non-finite input. A NaN that std::min and std::max pass over
    // still reaches the sums or the integrals and is found there.
    for (double v : {r.minX, r.maxX, r.minY, r.maxY, r.mean, r.meanSquare, r.minSlope,
                     r.maxSlope, r.integral, r.integralSquare})
        if (!std::isfinite(v))
            r.outcome = CurveNorms::Outcome::Failed;
    return r;
}

NormsBlock NormsText(const std::string& title, const CurveNorms& norms, PlotVariant variant,
                     char decimalSep) {
    const Labels& labels = LabelsFor(variant, base::SwedishUI);
    NormsBlock block{title, {}};
    const std::string count = std::to_string(norms.count);
    switch (norms.outcome) {
    case CurveNorms::Outcome::TooFewPoints:
        block.lines = {labels.count + count, labels.tooFew};
        break;
    case CurveNorms::Outcome::Failed:
        block.lines = {labels.failCount + count, labels.failed};
        break;
    case CurveNorms::Outcome::Values: {
        block.lines.push_back(labels.values[0] + count);
        const double values[] = {norms.minX,     norms.maxX,     norms.minY,     norms.maxY,
                                 norms.mean,     norms.meanSquare, norms.minSlope,
                                 norms.maxSlope, norms.integral, norms.integralSquare};
        // The index is shifted by one because label 0 went to the point count above.
        for (std::size_t i = 0; i < std::size(values); ++i)
            block.lines.push_back(labels.values[i + 1] + base::FloatToStr(values[i], decimalSep));
        break;
    }
    }
    block.lines.emplace_back();
    return block;
}

} // namespace curvetools
