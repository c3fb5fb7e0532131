#pragma once
// Finite-difference time-domain model of a network of multiconductor cables:
// each cable a uniform line stepped on its own grid, cable ends closed by
// their resistive terminal networks and generators or joined at junctions,
// conductor skin-effect losses by a recursive convolution.
#include "core/yrlapro/Cable.h"
#include "core/yrlapro/Generators.h"
#include "core/yrlapro/Reader.h"

#include <Eigen/Core>

#include <string>
#include <vector>

namespace yrlapro {

struct FdtdResult {
    Eigen::MatrixXd Vt, It;    // nt × (points off ground)
    std::vector<bool> nollber; // per point: on ground
    std::vector<bool> logIber; // its negation
};

// Runs the cables `cables` (definitions `defs`, same order) with the lumped
// network `Ys` over the time axis `t` and returns the histories of the
// computation points. Every unsupported network form stops the run with a
// message (module error) before the first step.
FdtdResult fdtdtest(const Eigen::VectorXd& t, const std::vector<kabeldata>& cables,
                    const std::vector<tK>& defs, const Ystrct& Ys,
                    const std::vector<PointRow>& bernoder, const GeneratorFiles& files,
                    double sveng);

// Number of whole cells of length at least c0·dt in `length`; a length that is
// a whole number of cells up to rounding counts as that number.
long FdtdCells(double length, double dt);

} // namespace yrlapro
