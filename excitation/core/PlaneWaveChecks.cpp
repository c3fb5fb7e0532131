#include "excitation/core/PlaneWaveChecks.h"

namespace excitation {

std::optional<PlaneWaveFault> CheckPlaneWave(const PlaneWaveValues& v) {
    using F = PlaneWaveField;
    // The second coordinate may end a hair beyond the length it was copied from.
    const double s = v.start, e = v.stop - 1e-17;
    if (s < 0)
        return PlaneWaveFault{251, F::Start};
    if (v.length < e)
        return PlaneWaveFault{252, F::Stop};
    if (s >= e)
        return PlaneWaveFault{253, F::Start};
    if (v.sigma < 0)
        return PlaneWaveFault{254, F::Sigma};
    if (v.eps < 1)
        return PlaneWaveFault{235, F::Eps};
    if (v.theta < 0)
        return PlaneWaveFault{255, F::Theta};
    if (v.theta >= 90)
        return PlaneWaveFault{256, F::Theta};
    if ((v.sigma >= kPecSigma || v.pec) && v.z <= 0)
        return PlaneWaveFault{257, F::Z};
    return std::nullopt;
}

} // namespace excitation
