#pragma once
// The frequency-domain solves: transients over the sweep and repeated
// sources at their harmonics, one factorisation per frequency.
#include "circuit/somnaber/Circuit.h"

#include <Eigen/Core>

namespace somnaber {

// Responses of the listed (0-based) voltage and current sources and the
// initial values at every j·ω of `jw`; nf × points.
Eigen::MatrixXcd FrequencyTransient(const Circuit& c, const Eigen::VectorXcd& jw,
                                    const std::vector<Index>& Vt, const std::vector<Index>& It);

// Responses of the listed sources, all repeated at `fr`, at the harmonics 0,
// fr, …, (nfper − 1)·fr, one period sampled 2·(nfper − 1) times; the 0 Hz
// harmonic is solved as DC. nfper × points.
Eigen::MatrixXcd PeriodicResponse(const Circuit& c, double fr, Index nfper, const std::vector<Index>& Vr,
                                  const std::vector<Index>& Ir);

} // namespace somnaber
