#pragma once
// The last line of a file written by hand or by another tool, as such files
// end: the cases every reader of hand-made files is held to. From a whole
// text (ended by its line end, its last line a line of fields) come:
//  - "complete": the text without its final line end, which reads as the
//    whole text does;
//  - "short": the last line without its last field and without a line end,
//    refused at that line;
//  - "cut number" and "word": the last field cut inside its exponent ("…e")
//    or a word in its place, no line end: refused at that line.
// No Qt.
#include <string>
#include <string_view>
#include <vector>

namespace lastline {

enum class Expect { Reads, Refused };

struct Case {
    const char* kind;
    std::string text;
    Expect expect;
};

// The 1-based number of the whole text's last line.
inline size_t LastLine(std::string_view whole) {
    size_t lines = 0;
    for (char c : whole)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

// `separator` parts the fields of the last line (blanks too are dropped
// around them). A format whose lines end in `names` fields of text (a
// conductor's name) has its cases made on the last number before them,
// which the "short", "cut number" and "word" texts end with.
inline std::vector<Case> Cases(std::string_view whole, char separator = ' ', int names = 0) {
    std::string_view body = whole;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    const auto trimmed = [separator](std::string_view s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == separator))
            s.remove_suffix(1);
        return s;
    };
    body = trimmed(body);
    const size_t lineStart = body.rfind('\n') + 1; // 0 without a line before it
    // The last field of `text` begins here.
    const auto lastField = [&](std::string_view text) {
        const size_t at = text.find_last_of(std::string(" \t") + separator);
        return at == std::string_view::npos || at < lineStart ? lineStart : at + 1;
    };
    std::string_view numbers = body;
    for (int i = 0; i < names; ++i)
        numbers = trimmed(numbers.substr(0, lastField(numbers)));
    const std::string_view before = numbers.substr(0, lastField(numbers));
    return {
        {"complete", std::string(body), Expect::Reads},
        {"short", std::string(trimmed(before)), Expect::Refused},
        {"cut number", std::string(numbers) + "e", Expect::Refused},
        {"word", std::string(before) + "x", Expect::Refused},
    };
}

} // namespace lastline
