#pragma once
// The notes and node names of a computed equivalent, from text files back into
// its matrix file.
#include <filesystem>

namespace yrla2matfiltext {

// Stores the lines of the notes file as "txt" and those of the node-name file
// as "Nodnamn" (a missing file gives an empty list) into the existing matrix
// file `matfilnamn`, every other variable kept. The file is replaced as a
// whole. Throws matrix::ModuleError when a text file exists but cannot be
// read, or the matrix file is missing or cannot be saved.
void mlfYrla2matfiltext(const std::filesystem::path& textfilnamnant,
                        const std::filesystem::path& textfilnodnamn,
                        const std::filesystem::path& matfilnamn);

} // namespace yrla2matfiltext
