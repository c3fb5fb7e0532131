#pragma once
// The generator waveforms and spectra the module drives its sources with.
#include "circuit/somnaber/Circuit.h"

#include <Eigen/Core>

namespace somnaber {

// The source's value at every time of `t`.
Eigen::VectorXd Waveform(const Circuit& c, const Eigen::VectorXd& t, const GenRow& row);
// The source's spectrum at every j·ω of `jw`.
Eigen::VectorXcd SourceSpectrum(const Circuit& c, const Eigen::VectorXcd& jw, const GenRow& row);

} // namespace somnaber
