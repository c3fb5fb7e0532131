#pragma once
// What of a settings file (an INI text the program wrote) can be trusted.
// The program ends every line it writes and writes text only, so a NUL, a
// control character, bytes that are no UTF-8 or a last line without its line
// end show a file that was damaged or cut short, even where the INI reader
// would take it without a word.
#include <string>
#include <string_view>

namespace base {

struct SettingsText {
    std::string text; // the sound lines, each ended by "\n"; the bytes as given when sound
    bool damaged = false;
};

// The file's sound part: a damaged line is left out; a damaged section header
// ("[Sett\0ings]") is left out with the values under it up to the next sound
// header, since they would land in another section; a last line without its
// line end (a value cut short) is left out. What is left out takes its
// default.
SettingsText SoundSettingsText(std::string_view bytes);

} // namespace base
