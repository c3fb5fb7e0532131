#pragma once
// Size of an equivalent or data file: number of nodes, number of points and
// the highest frequency or last time.
#include <array>
#include <filesystem>

namespace matdim {

// [nP, n, max]; zeros for a file of another kind. A variable the kind needs
// and the file lacks throws matrix::ModuleError.
std::array<double, 3> mlfMatdim(const std::filesystem::path& matfilnamn);

} // namespace matdim
