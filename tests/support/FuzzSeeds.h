#pragma once
// The seeds of a fuzz target (and the inputs it found, which join them), for
// the tests that replay them in the ordinary build.
#include "tests/support/ReplayFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fuzzseeds {

// The files of tests/<folder>/fuzz/seeds/<name>/, sorted.
inline std::vector<std::filesystem::path> Files(const std::string& folder,
                                                const std::string& name) {
    return testsupport::FilesIn(std::filesystem::path(YRLA_SOURCE_DIR) / "tests" / folder /
                                "fuzz" / "seeds" / name);
}

inline std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace fuzzseeds
