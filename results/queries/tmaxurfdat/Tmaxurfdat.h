#pragma once
// The longest time worth computing for frequency data: from a matrix file of
// frequency data (the spectrum's time signal) or a frequency-data text file.
#include <filesystem>

namespace tmaxurfdat {

// Throws matrix::ModuleError for a text file that cannot be opened, a row
// without three values, or a matrix file that holds no frequency data. Data
// that give no window (fewer than two frequencies, an axis that does not
// ascend, a signal that never reaches its limit after the first sample) give 0.
double mlfTmaxurfdat(const std::filesystem::path& Fdatnamn);

} // namespace tmaxurfdat
