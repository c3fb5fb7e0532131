#pragma once
// The computation points a model offers, in the order the points dialog lists
// them: zone-port sides, unit ports, junctions.
#include "analysis/NetworkWriter.h"

#include <string>
#include <vector>

namespace analysis {

// Every point with all its terminals chosen (the dialog's "Check all").
std::vector<ComputationPoint> AllComputationPoints(const Project& project);

// Base-2 digits of a terminal mask, most significant first ("0" when empty);
// bit b of the mask is terminal b + 1. Masks are of any width.
std::string MaskToBits(const std::vector<bool>& mask);

} // namespace analysis
