#pragma once
// The kind of a MAT-file from its `typ` variable: 0 computed equivalent, 1
// "FI…", 2 time data, 3 frequency data, 4 impedance data, 5 system result
// (also "FDT…"), 6 circuit result, 7 wire-solver result; -1 for a missing or
// unreadable file, no `typ`, or a text not recognised. A numeric `typ` is
// returned as it is.
#include <filesystem>

namespace results {

double mattyp(const std::filesystem::path& matfilnamn);

} // namespace results
