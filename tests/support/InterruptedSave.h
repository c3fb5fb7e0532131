#pragma once
// A group save of another copy killed between its renames, its list of
// renames then damaged as a crash of the disk or a hand might leave it: the
// fixture of the checks that such a group is neither read nor saved over.
#include "platform/base/Files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace interruptedsave {

enum class Damage { None, CutAtLineEnd, CutInsideName, MissingTemporary };

// Runs `save` (a group write whose first file is `first`) as if killed after
// its first rename, then damages its list of renames. Returns the list.
inline std::filesystem::path KilledAfterFirstRename(const std::filesystem::path& first,
                                                    const std::function<void()>& save,
                                                    Damage damage) {
    base::StopNextGroupWriteAt(3);
    save();
    base::StopNextGroupWriteAt(0);
    const std::filesystem::path list = first.string() + ".renames";
    std::string text;
    {
        std::ifstream in(list, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    switch (damage) {
    case Damage::None:
        break;
    case Damage::CutAtLineEnd:
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        break;
    case Damage::CutInsideName:
        text.erase(text.find('\n') / 2);
        break;
    case Damage::MissingTemporary:
        // The first file's own temporary, the last to go in place.
        for (const auto& e : std::filesystem::directory_iterator(first.parent_path())) {
            const std::string name = e.path().filename().string();
            const std::string stem = first.filename().string() + ".tmp";
            if (name.size() == stem.size() + 6 && name.starts_with(stem))
                std::filesystem::remove(e.path());
        }
        break;
    }
    std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
    return list;
}

} // namespace interruptedsave
