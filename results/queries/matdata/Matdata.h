#pragma once
// The axis and values of a time-, frequency- or impedance-data file as a text
// table, for the plots and checks that read columns by position.
#include <filesystem>

namespace matdata {

// Writes the table of `matfilnamn` to `utdatanamn` and returns its number of
// columns; 0 (no file written) for another kind of file or a missing axis. A
// value the kind needs and the file lacks, or an axis and values of different
// lengths, throw matrix::ModuleError.
int mlfMatdata(const std::filesystem::path& matfilnamn, const std::filesystem::path& utdatanamn);

} // namespace matdata
