#pragma once
// The fault checks every file writer gets: a save whose write fails (through
// base::FailNthAtomicWrite) or whose folder cannot be written (a target under
// a regular file, which fails for root too) keeps the old file byte for byte,
// reports the reason and leaves no temporary file behind.
#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace savefaults {

// Saves to the given path; returns the failure text shown to the user, empty
// on success.
using Save = std::function<std::string(const std::filesystem::path&)>;

inline std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// `target` is a file in a folder of its own that `save` would write, holding
// `old` before. `nthWrite` is the atomic write of the save that fails (a save
// may write several files).
inline void ExpectSaveFaultsKeepOldFile(const std::filesystem::path& target, const Save& save,
                                        const std::string& old = "old contents\r\nkept\r\n",
                                        int nthWrite = 1) {
    namespace fs = std::filesystem;
    {
        std::ofstream(target, std::ios::binary) << old;
    }
    const std::set<std::string> before = Names(target.parent_path());

    base::FailNthAtomicWrite(nthWrite);
    const std::string failed = save(target);
    base::FailNthAtomicWrite(0);
    EXPECT_NE(failed.find("Input/output error"), std::string::npos) << failed;
    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(Names(target.parent_path()), before);

    const fs::path blocker = target.parent_path() / "plain-file";
    {
        std::ofstream(blocker, std::ios::binary) << old;
    }
    const fs::path under = blocker / target.filename();
    const std::string refused = save(under);
    EXPECT_NE(refused.find("Not a directory"), std::string::npos) << refused;
    EXPECT_EQ(Bytes(blocker), old);
    fs::remove(blocker);
    EXPECT_EQ(Names(target.parent_path()), before);
}

} // namespace savefaults
