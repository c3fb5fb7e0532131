#pragma once
// File writing that never leaves a half-written file behind, and line reading
// that accepts LF and CR LF.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. Returns an empty text on success, otherwise the
// system's reason; `path` is then as it was. An existing file keeps its mode.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Reads a whole file. Returns false and the system's reason in `error` when
// it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& contents, std::string& error);

// Splits text into lines without their line ends (LF, CR LF or a lone CR at the
// very end). A last line without a line end counts; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them.
std::vector<std::string_view> LineViews(std::string_view text);

} // namespace base
