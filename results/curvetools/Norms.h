#pragma once
// Summary numbers of a curve for the norms window: extremes, means, extreme
// slopes and two trapezoidal integrals over every point, and the text block
// the window lists for it.
#include "results/curvetools/PlotVariant.h"

#include <span>
#include <string>
#include <vector>

namespace curvetools {

struct CurveNorms {
    enum class Outcome { Values, TooFewPoints, Failed } outcome = Outcome::Values;
    int count = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double mean = 0, meanSquare = 0; // of y; no root taken
    double minSlope = 0, maxSlope = 0;
    double integral = 0, integralSquare = 0; // of y(x) and y²(x)
};

// Failed when a value cannot be computed (two neighbouring points with the
// same x, or values that overflow).
CurveNorms ComputeNorms(std::span<const double> x, std::span<const double> y);

// One curve's block: the title line first (the window sets it off), then the
// value lines or the message, then an empty line. Numbers use `decimalSep`.
struct NormsBlock {
    std::string title;
    std::vector<std::string> lines;
};
NormsBlock NormsText(const std::string& title, const CurveNorms& norms, PlotVariant variant,
                     char decimalSep);

} // namespace curvetools
