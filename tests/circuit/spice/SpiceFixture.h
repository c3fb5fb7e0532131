#pragma once
// A private folder for the export's files, and the export run on circuit lines.
#include "circuit/spice/Convert2spice.h"
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace convert2spice::test {

namespace fs = std::filesystem;

class SpiceFolder : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, text), "");
        return p;
    }
    std::string Read(const fs::path& p) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
        return text;
    }
    // The deck of the lines; a module error fails the test.
    Netlist Deck(const std::vector<std::string>& lines) {
        try {
            return Convert(lines, dir_);
        } catch (const matrix::ModuleError& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
    }
    // The module error the lines end in, "" for none.
    std::string ErrorOf(const std::vector<std::string>& lines) {
        try {
            Convert(lines, dir_);
        } catch (const matrix::ModuleError& e) {
            return e.what();
        }
        return {};
    }

    TempDir tmp_;
    const fs::path dir_ = tmp_.path();
};

// The deck's lines.
inline std::vector<std::string> Lines(const std::string& text) {
    return base::SplitLines(text);
}

// The blank-separated words of a deck line.
inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

} // namespace convert2spice::test
