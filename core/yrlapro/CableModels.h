#pragma once
// The line-model data of cables given by their per-metre matrices: modal
// transformation, velocities, characteristic impedance and delays (time
// domain) or the modal parameter list (frequency domain).
#include "core/yrlapro/Cable.h"

#include <vector>

namespace yrlapro {

// Completes every record whose definition holds `LC`. `dt` is the time step.
// A cable defined by its cross-section stops the run with a message naming it.
void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt);

} // namespace yrlapro
