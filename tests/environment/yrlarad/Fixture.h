/*
 * Creates a folder under the system's temporary path for as long as a Folder object lives, then
 * removes it with its contents. Write returns the full path of the new file, which tests paste
 * into the definition text built by ImmunityFile or ReceptionFile. Read and Has then show what the
 * module left in the folder.
 */
#pragma once
// A private folder for one test's definition, environment and result files.
#include "environment/yrlarad/Yrlarad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace yrlaradtest {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("yrlarad-test-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Path() const { return dir_; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // An absent file gives nullopt, an empty one an empty string.
    std::optional<std::string> Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Has(const std::string& name) const { return fs::exists(dir_ / name); }

private:
    fs::path dir_;
};

// The definition file's fixed lines around the parts a test varies.
inline std::string ImmunityFile(const std::string& middle) {
    // middle must end its own last line, since "Slut" follows directly.
    return "ENG\nTålighetsbedömning\nMiljö i yttre zon:\nradio\n" + middle + "Slut";
}

inline std::string ReceptionFile(const std::string& band, const std::string& level,
                                 const std::string& rest) {
    return "ENG\nRadiomottagningsbedömning\nRadiobandbredd, fmin, fmax\n" + band +
           "\nTillåten störnivå:\n" + level + "\nMiljö i yttre zon:\nbakgrundsnivå\n" + rest;
}

} // namespace yrlaradtest
