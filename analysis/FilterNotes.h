#pragma once
// The notes at the head of a measured filter file (".trm"): the lines that
// begin with "*".
#include <filesystem>
#include <string>
#include <vector>

namespace analysis {

// The note lines without their "*"; none when the file cannot be read.
std::vector<std::string> ReadFilterNotes(const std::filesystem::path& file);

// Replaces the note lines at the head of the file by `notes`, each behind a
// "*", and keeps every other line; every line of the file then ends with a
// line end. The file is replaced as a whole. Empty on success, else the reason.
std::string WriteFilterNotes(const std::filesystem::path& file,
                             const std::vector<std::string>& notes);

} // namespace analysis
