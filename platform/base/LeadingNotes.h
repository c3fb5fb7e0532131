#pragma once
// The notes at the head of a project or data file: its leading lines that
// begin with "*", without the "*". Read for previews, never for the model.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// nullopt when the file cannot be opened. Lines longer than `maxLineLength`
// are cut; at most `maxLines` lines are read. Line ends CR LF or LF.
std::optional<std::vector<std::string>> ReadLeadingNotes(const std::filesystem::path& path,
                                                         size_t maxLineLength, size_t maxLines);
