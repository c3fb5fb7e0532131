#pragma once
// Upper and lower case of the ASCII letters alone, whatever the locale: the
// keywords, letters and suffixes of the files are ASCII, and a locale's own
// case would mistake them (in a Turkish locale "i" has no single-byte upper
// case and "inf" would not be "INF"). Every other byte stays as it is.
#include <string>
#include <string_view>

namespace base {

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = AsciiUpper(c);
    return s;
}

inline std::string AsciiLower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = AsciiLower(c);
    return s;
}

} // namespace base
