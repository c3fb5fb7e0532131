#pragma once
// The line-model data of cables given by their per-metre matrices: modal
// transformation, velocities, characteristic impedance and delays (time
// domain) or the modal parameter list (frequency domain).
#include "core/yrlapro/Cable.h"

#include <vector>

namespace yrlapro {

// Completes every record from its definition (its `LC`, or its cross-section).
// `dt` is the time step. Cables whose definitions have equal `rows` share one
// computation of it.
void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt);

} // namespace yrlapro
