#pragma once
// The rules of the Green's-function choice: which typed values the cavity
// needs, and the status-bar text of a choice.
#include "solver/engine/Simulation.h"

#include <optional>
#include <string>

namespace quill {

// The cavity values as read from their fields.
struct CavityValues {
    double Lx = 0, Ly = 0, Lz = 0, Q = 0, Sigma = 0, Tolerance = 0;
    bool lossy = true, constantQ = true;
};

// A value the cavity cannot take: the field's name and the message.
struct GreensRefusal {
    std::string field;
    std::string message;
};
// Checked in the dialog's order; the loss value not in use is not looked at.
std::optional<GreensRefusal> CheckCavity(const CavityValues& v);

// Stores an accepted cavity: the loss value not chosen, and both when there
// are no losses, keep their stored values.
void StoreCavity(engine::GreensFunctionSettings& g, const CavityValues& v);

// "Free space", or "Cavity: Lx=1, Ly=2, Lz=0.5, Q=1000" (", Sigma=..." for a
// wall conductivity, nothing more without losses); numbers with `mark`.
std::string GreensStatusText(const engine::GreensFunctionSettings& g, char mark);

} // namespace quill
