#pragma once
// What must hold for any project text the format updater reads: it is refused
// with a message, or updated so that a second run inserts no more fields.
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "shell/core/FileFixer.h"

#include <string>
#include <string_view>

namespace formatcheck {

inline std::string Check(std::string_view bytes) {
    std::vector<std::string> lines = base::SplitLines(bytes);
    try {
        UpdateCrossSectionBlocks(lines);
    } catch (const base::Exception&) {
        return {};
    }
    std::vector<std::string> again = lines;
    try {
        UpdateCrossSectionBlocks(again);
    } catch (const base::Exception&) {
        return "an updated text is refused";
    }
    if (again.size() != lines.size())
        return "the number of lines changed";
    return {};
}

} // namespace formatcheck
