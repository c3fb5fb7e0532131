#pragma once
// MAT-files (level 5) for the numerical modules and their callers: load all or
// named variables, save a list of variables replacing the file or updating it.
// Failures throw ModuleError with a text naming the file or the variable.
#include "platform/matrix/MatValue.h"

#include <filesystem>
#include <string>
#include <vector>

namespace matrix {

// Every variable of the file, in file order. Variables of classes that have no
// MatValue (sparse, objects, function handles) are left out. Throws when the
// file cannot be read or is not a sound level 5 MAT-file.
MatVariables LoadMat(const std::filesystem::path& path);

// Only the named variables, in file order. Also throws when one of them is
// missing or of a class that has no MatValue.
MatVariables LoadMat(const std::filesystem::path& path, const std::vector<std::string>& names);

// The named variables that the file holds, silently without the others (for
// callers that set only what the file has). Throws like LoadMat otherwise.
MatVariables LoadMatIfPresent(const std::filesystem::path& path,
                              const std::vector<std::string>& names);

enum class MatSaveMode {
    Write,  // "w": create or replace the file with exactly these variables
    Update, // "u": replace these variables where they stand, add new ones at the end,
            //      keep every other variable unchanged; creates a missing file
};

// Writes a new file beside `path` and renames it over the old one, so a failed
// save leaves the old file as it was. Variable and field names must be valid
// names (a letter, then letters, digits or "_", at most 63 characters).
// Throws ModuleError with the system's reason on failure.
void SaveMat(const std::filesystem::path& path, const MatVariables& variables, MatSaveMode mode);

} // namespace matrix
