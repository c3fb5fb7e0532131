#pragma once
#include "platform/base/LeadingNotes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The notes of the project file a file dialog has selected: the path with its
// extension made ".pro", lines cut at 2047 characters, the first 1000 lines,
// older files' code page turned into UTF-8.
std::optional<std::vector<std::string>> ProjectNotesPreview(const std::filesystem::path& selected);
