/*
 * Finds generator lines by their first letter and turns one of them into text. Counting and
 * describing share the same test of that letter, so a number up to the count finds a line. The
 * description is a template looked up by the waveform code, whose braces are filled from the
 * line's own fields.
 */
#include "model/SourceText.h"

#include "core/kinds/GeneratorKinds.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Fields.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <cctype>

namespace {

char Lead(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    return t.empty() ? '\0' : base::AsciiUpper(t[0]);
}

// The data file of a TDAT or FDAT generator, without its folder.
std::string DataFileName(const std::string& line) {
    const size_t quote = line.find('\'');
    if (quote == std::string::npos)
        return {};
    // Everything after the first quote is the path, so blanks inside it survive; 'C:\data\a b.txt
    // gives "a b.txt".
    const std::string path(base::TrimBlanks(std::string_view(line).substr(quote + 1)));
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool CountSources(const TextList& lines, int& voltages, int& currents) {
    voltages = currents = 0;
    for (const std::string& line : lines) {
        const char c = Lead(line);
        voltages += c == 'V';
        currents += c == 'I';
    }
    return voltages + currents > 0;
}

std::string DescribeSource(const TextList& lines, char letter, int n) {
    const std::string* found = nullptr;
    // n falls only on lines with the right letter, so an n of zero or less never matches and the
    // result is empty.
    for (const std::string& line : lines)
        if (Lead(line) == letter && --n == 0) {
            found = &line;
            break;
        }
    if (!found)
        return {};
    const std::string& l = *found;
    auto f = [&](int k) { return base::Field(l, k, {.decimalComma = true}); };
    const kinds::GeneratorKind* kind = kinds::FindGenerator(f(6));
    if (!kind)
        return "-";
    std::string out;
    const std::string_view t = kind->description;
    // With "DC, {7} V" the first pass copies "DC, ", adds field 7 and goes on after the brace; the
    // second copies " V" and stops. An unclosed brace ends the text there, and a key that is
    // neither a known word nor a number adds nothing.
    for (size_t p = 0; p < t.size();) {
        const size_t open = t.find('{', p), close = t.find('}', open);
        out += t.substr(p, open - p);
        if (open == std::string_view::npos || close == std::string_view::npos)
            break;
        const std::string_view key = t.substr(open + 1, close - open - 1);
        if (key == "name")
            out += kind->nameMessage ? base::LoadStr(kind->nameMessage) : std::string(kind->name);
        else if (key == "unit")
            out += letter == 'V' ? "V" : "A";
        else if (key == "file")
            out += DataFileName(l);
        else if (const std::optional<int> k = base::ParseInt(key))
            out += f(*k);
        p = close + 1;
    }
    return out;
}
