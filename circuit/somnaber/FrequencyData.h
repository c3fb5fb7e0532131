#pragma once
// Frequency data files: a list of frequencies with one complex value each,
// as MAT data (`z` with `nf` and `fmax`, or with `f`) or as text (header lines
// empty or beginning with "*", then lines of frequency, real and imaginary part).
#include <Eigen/Core>

#include <filesystem>

namespace somnaber {

struct FrequencyData {
    Eigen::VectorXd f;  // Hz
    Eigen::MatrixXcd z; // one row per frequency
};

// Throws matrix::ModuleError naming the file (and line) when it cannot be read
// or holds something else, in Swedish when `swedish`.
FrequencyData lasFDAT(const std::filesystem::path& file, bool swedish = false);

} // namespace somnaber
