#pragma once
// Scratch files for the checks of the file readers' fuzz targets, which read
// from a path: one folder per process, in memory where the system has
// /dev/shm so that the saves' flushes cost nothing, removed at exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzscratch {

inline const std::filesystem::path& Folder() {
    // Never destroyed: the exit handler still needs it.
    static const std::filesystem::path* folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "yrla-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }();
    return *folder;
}

// `bytes` as the file `name` in the scratch folder.
inline std::filesystem::path File(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = Folder() / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
    return path;
}

} // namespace fuzzscratch
