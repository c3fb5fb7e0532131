#pragma once
// The waveform preview of an equivalent's generator: the points of its curve.
#include "excitation/equivalent/EmpFile.h"
#include "excitation/equivalent/Equivalent.h"

#include <optional>
#include <string>
#include <vector>

namespace excitation {

// α, β of the rise and half-value times, ordered: DEXP α ≤ β, QEXP α ≥ β.
std::optional<Rates> PulseConstants(double riseTime, double halfWidth, PulseKind kind,
                                    std::string& error);
// The factor k that gives the DEXP or QEXP shape the maximum `peak`.
double AmplitudeFactor(PulseKind kind, double alfa, double beta, double peak);

struct PreviewCurve {
    std::string Title;
    std::vector<CurvePoint> Points;
};
// The curve of the generator of element (row, column). None when its
// parameters fail the checks (no message) or have no real rates (`error`
// says why); a Dirac generator has none.
std::optional<PreviewCurve> GeneratorPreview(const Equivalent& e, int row, int column,
                                             std::string& error);

} // namespace excitation
