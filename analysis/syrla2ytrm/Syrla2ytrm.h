#pragma once
// Measured filters: a file of scattering parameters over frequency becomes a
// ".trm" file of admittance parameters (reference 50 ohm), or the reverse.
#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace syrla2ytrm {

// The contents of an S- or Y-parameter text file.
struct ParameterFile {
    std::vector<std::string> Notes; // lines beginning with "*", as they stand
    Eigen::MatrixXd Rows; // frequency, then real and imaginary parts of the lower triangle
};

// Reads the notes and the data rows; throws matrix::ModuleError with the
// module's texts when the data are no table of numbers or of the wrong width.
ParameterFile ParseParameterText(std::string_view text);

// Converts every row (S to Y, or Y to S when `omv` is 1) in place. A row whose
// matrix cannot be inverted throws, naming its frequency.
void ConvertRows(Eigen::MatrixXd& rows, double omv);

// The ".trm" text: notes, then one row per frequency, ten significant digits a
// value, no line end after the last row.
std::string FormatParameterText(const ParameterFile& file);

// The module entry: reads `Sfil`, converts, and replaces `Yfil` as a whole
// (nothing is written when anything fails). `Sfil` and `Yfil` must be two
// different files.
void mlfSyrla2ytrm(const std::filesystem::path& Sfil, const std::filesystem::path& Yfil,
                   double omv = 0);

} // namespace syrla2ytrm
