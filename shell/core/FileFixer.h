#pragma once
// Brings the cable cross-section blocks of older project files up to the
// current layout: old shield lines get the dielectric's imaginary part, and a
// shield whose outer size is not positive gets one.
#include <filesystem>
#include <string>
#include <vector>

// Updates the lines in place and returns the number of changes. Throws
// base::Exception when a count line is not three integers or a block runs past
// the end of the text; the lines are then partly updated and must be dropped.
int UpdateCrossSectionBlocks(std::vector<std::string>& lines);

// Updates one file and returns its report line, or an empty text when the file
// does not exist. The file is rewritten (atomically) only when something
// changed. Throws base::Exception on a malformed block (nothing written) or a
// failed save (the file as it was).
std::string UpdateProjectFormat(const std::filesystem::path& file);
