#pragma once
// The files that a fuzz target's replay test walks: its seeds and the inputs
// the fuzzer found. No Qt.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {

// The regular files of a folder in name order; none when it does not exist.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace testsupport
