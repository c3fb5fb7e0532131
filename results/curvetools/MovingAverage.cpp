#include "results/curvetools/MovingAverage.h"

#include "platform/base/Messages.h"

#include <algorithm>

namespace curvetools {

AveragedCurve MovingAverage(std::span<const double> x, std::span<const double> y, int n,
                            PlotVariant variant) {
    AveragedCurve r;
    if (n < 0 || (n == 0 && variant == PlotVariant::Main)) {
        r.refusal = AveragedCurve::Refusal::HalfWidth;
        return r;
    }
    const std::size_t count = std::min(x.size(), y.size());
    const std::size_t half = std::size_t(n);
    if (count < 2 * half + 1) {
        r.refusal = AveragedCurve::Refusal::TooShort;
        return r;
    }
    const double width = double(2 * half + 1);
    r.x.reserve(count - 2 * half);
    r.y.reserve(count - 2 * half);
    // Each window summed afresh: a running sum would carry its rounding along
    // the whole curve.
    for (std::size_t i = half; i + half < count; ++i) {
        double sum = 0;
        for (std::size_t j = i - half; j <= i + half; ++j)
            sum += y[j];
        r.x.push_back(x[i]);
        r.y.push_back(sum / width);
    }
    return r;
}

std::string AverageTitle(int n, const std::string& curveTitle) {
    return "Avg(" + std::to_string(n) + "," + curveTitle + ")";
}

std::string AverageMessage(AveragedCurve::Refusal refusal, PlotVariant variant) {
    const bool solver = variant == PlotVariant::Solver;
    switch (refusal) {
    case AveragedCurve::Refusal::HalfWidth:
        return solver ? "Number of points should be a positive integer" : base::LoadStr(834);
    case AveragedCurve::Refusal::TooShort:
        return solver ? "Number of points in curve is less than window size" : base::LoadStr(835);
    case AveragedCurve::Refusal::None:
        break;
    }
    return {};
}

} // namespace curvetools
