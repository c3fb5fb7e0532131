#pragma once
// The texts of a computed equivalent's matrix file as plain text files: its
// notes, its three-line description and its node names.
#include "platform/matrix/MatValue.h"

#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

namespace ekvmatfiltext2yrla {

// The lines of a list of texts ("txt", "Nodnamn"): a cell of texts, a character
// matrix or an empty value. Throws matrix::ModuleError naming `name` otherwise.
std::vector<std::string> TextLines(const matrix::MatValue& list, const std::string& name);

// Loads "typ", "txt", "nP", "nf", "fmax" and "Nodnamn" of `matfilnamn` and
// replaces the notes file, the node-name file and the description file (in
// Swedish when `sveng` is 0, else in English), each line ended by a line end.
// Returns [T, nP, nf, fmax], T 0 when "typ" begins with "E" or "e", else -1.
// Throws matrix::ModuleError when the file or a variable cannot be read or a
// text file cannot be written; files written before stay.
Eigen::RowVector4d mlfEkvmatfiltext2yrla(const std::filesystem::path& matfilnamn,
                                         const std::filesystem::path& textfilnamnant,
                                         const std::filesystem::path& textfilnamndat,
                                         const std::filesystem::path& textfilnodnamn, double sveng);

// The figures of an equivalent's description: nP, nf and fmax of
// `matfilnamn`, without writing anything. Throws matrix::ModuleError as above.
Eigen::RowVector3d EquivalentFigures(const std::filesystem::path& matfilnamn);
} // namespace ekvmatfiltext2yrla
