#pragma once
// What must hold for any bytes read as a settings file: what is kept of it is
// text the program writes (UTF-8 without control characters but tabs, every
// line ended), every kept line is one of the file's, the bytes come back as
// they are when nothing is damaged, and what is kept is sound itself.
#include "platform/base/Files.h"
#include "platform/base/SettingsText.h"

#include <set>
#include <string>
#include <string_view>

namespace settingstextcheck {

inline std::string Check(std::string_view bytes) {
    const base::SettingsText sound = base::SoundSettingsText(bytes);
    if (!sound.damaged)
        return sound.text == bytes ? std::string() : "a sound file was changed";
    if (!sound.text.empty() && sound.text.back() != '\n')
        return "a kept line without its line end";
    const base::SettingsText again = base::SoundSettingsText(sound.text);
    if (again.damaged || again.text != sound.text)
        return "what was kept is damaged itself";
    const std::vector<std::string_view> lines = base::LineViews(bytes);
    const std::set<std::string_view> given(lines.begin(), lines.end());
    for (std::string_view line : base::LineViews(sound.text))
        if (!given.contains(line))
            return "a kept line that the file does not hold";
    return {};
}

} // namespace settingstextcheck
