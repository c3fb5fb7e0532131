#pragma once
// The frequency-domain transient solve: one factorisation per frequency.
#include "circuit/somnaber/Circuit.h"

#include <Eigen/Core>

namespace somnaber {

// Responses of the listed (0-based) voltage and current sources and the
// initial values at every j·ω of `jw`; nf × points.
Eigen::MatrixXcd FrequencyTransient(const Circuit& c, const Eigen::VectorXcd& jw,
                                    const std::vector<Index>& Vt, const std::vector<Index>& It);

} // namespace somnaber
