#pragma once
// The environment equivalent file (".ekv"): note lines "*...", n, the kind
// (1 Thevenin, 0 Norton), n(n+1)/2 generator records "i j type P1..P5" and as
// many impedance records "i j R L C", upper triangle row by row, CR LF.
#include "excitation/equivalent/Equivalent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace excitation {

// The file's text for this equivalent.
std::string EkvText(const Equivalent& e);

struct EkvRead {
    std::optional<Equivalent> equivalent; // none when the text was refused
    std::string error;                    // names the file and the line
};
// Reads a whole text; `name` only serves the messages. Refuses n outside
// 2..101, a record that is short, not numeric or has not 1 <= i <= j <= n.
EkvRead ReadEkvText(std::string_view text, const std::string& name);
EkvRead ReadEkvFile(const std::filesystem::path& path);

// Writes atomically; empty text on success, else the file and the reason.
std::string WriteEkvFile(const std::filesystem::path& path, const Equivalent& e);

// True when the file is missing or its lines differ from what the writer
// would write now.
bool IsModified(const Equivalent& e, const std::filesystem::path& path);

} // namespace excitation
