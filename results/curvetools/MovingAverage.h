#pragma once
// Centred moving average of a curve by point index: each inner point becomes
// the plain mean of itself and its n neighbours on either side.
#include "results/curvetools/PlotVariant.h"

#include <span>
#include <string>
#include <vector>

namespace curvetools {

struct AveragedCurve {
    enum class Refusal {
        None,
        HalfWidth, // n ≤ 0 (main program) or n < 0 (solver, where 0 copies)
        TooShort,  // fewer than 2n + 1 points
    } refusal = Refusal::None;
    std::vector<double> x, y; // N − 2n points
};

AveragedCurve MovingAverage(std::span<const double> x, std::span<const double> y, int n,
                            PlotVariant variant);

// "Avg(<n>,<title>)".
std::string AverageTitle(int n, const std::string& curveTitle);

// The message for a refusal in the variant's words.
std::string AverageMessage(AveragedCurve::Refusal refusal, PlotVariant variant);

} // namespace curvetools
