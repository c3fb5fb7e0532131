/*
 * Averages a curve over a window of 2n + 1 points that slides along it by index, and words the new
 * curve's title and the refusals. MovingAverage returns either a refusal with empty x and y or the
 * shortened curve with Refusal::None, and AverageMessage turns the refusal into text, empty for
 * None.
 */
#include "results/curvetools/MovingAverage.h"

#include "platform/base/Messages.h"

#include <algorithm>
#include <cmath>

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
    // The window must fit at least once: n = 2 needs 5 points, and exactly 5 give a single
    // averaged point.
    if (count < 2 * half + 1) {
        r.refusal = AveragedCurve::Refusal::TooShort;
        return r;
    }
    const double width = double(2 * half + 1);
    r.x.reserve(count - 2 * half);
    r.y.reserve(count - 2 * half);
    // A sliding sum keeps wide windows linear in the curve's length; its
    // compensation keeps the rounding from drifting along the curve.
    double sum = 0, compensation = 0;
    // Each addition loses low-order bits of the smaller operand; the branch recovers them from
    // whichever operand is smaller and gathers them in compensation.
    auto add = [&](double v) {
        const double t = sum + v;
        compensation += std::abs(sum) >= std::abs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    };
    for (std::size_t j = 0; j < 2 * half + 1; ++j)
        add(y[j]);
    for (std::size_t i = half; i + half < count; ++i) {
        // The first window is already summed, so only later ones take in the point entering on the
        // right and drop the one leaving on the left.
        if (i > half) {
            add(y[i + half]);
            add(-y[i - half - 1]);
        }
        r.x.push_back(x[i]);
        r.y.push_back((sum + compensation) / width);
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
