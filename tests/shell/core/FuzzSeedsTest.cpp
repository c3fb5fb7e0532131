#include "tests/shell/core/fuzz/ArchiveListCheck.h"
#include "tests/shell/core/fuzz/ProjectFormatCheck.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

TEST(ShellCoreFuzzSeeds, EverySeedPassesItsCheck) {
    struct Target {
        const char* name;
        std::string (*check)(std::string_view);
    } targets[] = {{"archive_list", archivecheck::Check}, {"project_format", formatcheck::Check}};
    for (const Target& t : targets) {
        const auto files = fuzzseeds::Files("shell/core", t.name);
        EXPECT_FALSE(files.empty()) << t.name;
        for (const auto& file : files)
            EXPECT_EQ(t.check(fuzzseeds::Bytes(file)), "") << file;
    }
}
