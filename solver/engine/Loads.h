#pragma once
// Impedance of the load element of one wire unknown, as the fill adds it to
// the diagonal; the set-up uses the same function to store an element in its
// file form (resistance, reactance, 0) when Z(f) files are present.
#include "solver/engine/EngineState.h"

namespace engine {

// Entries of LoadR, LoadL, LoadC for one unknown.
struct LoadEntry {
    double R = 0;
    double L = 0;
    double C = 0;
};

// The typed element (R, L, C) at omega: the series R-L branch in parallel with
// C; R = -1 ("INF") leaves the capacitance alone, an open element when C = 0;
// L = -1 marks distributed loading with conductivity R on a wire of radius
// `radius` whose unknown carries `basisLength` of wire.
Complex LoadImpedance(const LoadEntry& load, double omega, double basisLength, double radius);

// The element in file form at omega: (Re Z, Im Z, 0).
LoadEntry LoadFileForm(const LoadEntry& load, double omega, double basisLength, double radius);

} // namespace engine
