#pragma once
// The check the expression fuzz target and its seed replay share: any typed
// expression over three curves is refused or gives one value per grid point,
// in either program's rules and with either decimal mark; never a crash.
#include "results/curvetools/Calculator.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzcheck {

inline bool ExpressionGivesWholeCurve(const uint8_t* data, size_t size) {
    const std::vector<curvetools::CurveData> curves{
        {{0, 1, 2, 3}, {1, -2, 0, 4}}, {{0.5, 0.5, 10}, {3, 2, 1}}, {{-1, 1e300}, {0, 1}}};
    for (const auto variant : {curvetools::PlotVariant::Main, curvetools::PlotVariant::Solver})
        for (const char sep : {'.', ','}) {
            curvetools::CalculationInput in;
            in.expression.assign(reinterpret_cast<const char*>(data), size);
            in.curves = curves;
            in.variant = variant;
            in.decimalSep = sep;
            in.logBottomAxis = size % 2 == 1;
            in.bottomAxisMinimum = 0.1;
            const curvetools::CalculationResult r = curvetools::Calculate(in);
            if (r.curve.x.size() != r.curve.y.size())
                return false;
            (void)curvetools::CalculationMessage(r, variant, sep);
        }
    return true;
}

} // namespace fuzzcheck
