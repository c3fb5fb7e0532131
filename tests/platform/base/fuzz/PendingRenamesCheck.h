#pragma once
// What must hold for any list of renames found beside a project: it is taken
// only when every line names a temporary file of this folder (and a target
// of its own there, for a short temporary name), and finishing
// from it renames nothing but such files, into this folder, or says why not
// and leaves the list.
#include "platform/base/Files.h"
#include "tests/support/FuzzScratch.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pendingrenamescheck {

inline std::string Check(std::string_view bytes) {
    const auto renames = base::ParsePendingRenames(bytes);
    if (renames)
        for (const base::PendingRename& r : *renames) {
            if (r.name.size() <= 10 || r.name.find('/') != std::string::npos ||
                r.name.compare(r.name.size() - 10, 4, ".tmp") != 0)
                return "a name that is no temporary file of the folder: " + r.name;
            if (r.target.find('/') != std::string::npos || r.target == "." || r.target == "..")
                return "a target outside the folder: " + r.target;
        }
    const std::filesystem::path folder = fuzzscratch::Folder() / "renames";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directory(folder, ec);
    const std::filesystem::path first = folder / "p.wip";
    const std::filesystem::path list = fuzzscratch::File("renames/p.wip.renames", bytes);
    const std::string why = base::FinishInterruptedWrite(first, {}).why;
    if (!renames && why.empty())
        return "a list that is none was taken";
    if (why.empty() && base::PathExists(list))
        return "a finished list was kept";
    if (!why.empty() && !base::PathExists(list))
        return "a refused list was removed";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename() != "p.wip.renames")
            return "something appeared in the folder: " + e.path().filename().string();
    return {};
}

} // namespace pendingrenamescheck
