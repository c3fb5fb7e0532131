#pragma once
// The generator waveforms and spectra the module drives its sources with, and
// the impedance of resistors given as frequency data.
#include "circuit/somnaber/Circuit.h"

#include <Eigen/Core>

namespace somnaber {

// The source's value at every time of `t`.
Eigen::VectorXd Waveform(const Circuit& c, const Eigen::VectorXd& t, const GenRow& row);
// The source's spectrum at every j·ω of `jw`.
Eigen::VectorXcd SourceSpectrum(const Circuit& c, const Eigen::VectorXcd& jw, const GenRow& row);
// A data file's values interpolated onto the frequencies of `jw`; a message
// naming the file where it has no data.
Eigen::VectorXcd FileValues(const Circuit& c, const std::string& file, const Eigen::VectorXcd& jw);
// The frequencies of a data file (the axis of an "fdat" analysis).
Eigen::VectorXd FileFrequencies(const Circuit& c, const std::string& file);
// The lines of the source repeated at `fr`, one period sampled `nt` times:
// value k belongs to k·fr.
Eigen::VectorXcd RepeatedSpectrum(const Circuit& c, double fr, double nt, const GenRow& row);

} // namespace somnaber
