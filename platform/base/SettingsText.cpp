#include "platform/base/SettingsText.h"

#include "platform/base/Files.h"
#include "platform/base/Utf8.h"

#include <cstdint>

namespace base {

namespace {

// Text as the program writes it: UTF-8 with no control character but tabs.
bool IsSoundLine(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const uint8_t c = uint8_t(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
        const std::size_t n = Utf8Length(line, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// A section header, also one with damage inside it: its first byte that is
// neither blank nor control is "[".
bool IsHeader(std::string_view line) {
    for (char c : line) {
        if (c == ' ' || c == '\t' || uint8_t(c) < 0x20)
            continue;
        return c == '[';
    }
    return false;
}

} // namespace

SettingsText SoundSettingsText(std::string_view bytes) {
    SettingsText sound;
    std::vector<std::string_view> lines = LineViews(bytes);
    if (LastLineUnended(bytes)) {
        lines.pop_back();
        sound.damaged = true;
    }
    bool inDamagedSection = false;
    for (std::string_view line : lines) {
        const bool ok = IsSoundLine(line);
        if (IsHeader(line))
            inDamagedSection = !ok;
        if (!ok)
            sound.damaged = true;
        if (ok && !inDamagedSection) {
            sound.text += line;
            sound.text += '\n';
        }
    }
    if (!sound.damaged)
        sound.text = std::string(bytes);
    return sound;
}

} // namespace base
