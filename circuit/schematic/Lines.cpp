/*
 * Splits circuit lines into fields and builds changed ones. The data-file part has to come off
 * before the last field can be taken as the name, because a path may hold blanks; FieldsPart does
 * that for the value and name readers. The rewriting functions work with views into the caller's
 * text, so that a position found in a split field is also a position in the line. No state is kept
 * between calls.
 */
#include "circuit/schematic/Lines.h"

#include "core/kinds/ElementKinds.h"
#include "core/kinds/GeneratorKinds.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <vector>

namespace schematic {
namespace {

bool HasFilePart(char letter) {
    return letter == 'R' || letter == 'V' || letter == 'I';
}

// Where the data-file part's "'" is in a trimmed line: among all characters
// but the last; npos for none.
size_t QuoteAt(std::string_view s) {
    if (s.size() < 2)
        return std::string_view::npos;
    // Leaving out the last character keeps a closing quote from being taken for the opening one.
    // It also guarantees that GetItemFileName can subtract 2 from the remaining length without
    // wrapping below zero.
    return s.substr(0, s.size() - 1).find('\'');
}

// The trimmed line without its data-file part (R, V and I lines).
std::string_view FieldsPart(std::string_view line) {
    // The result still points into `line`, which FileForm needs for its offsets, and is valid only
    // as long as that text.
    std::string_view s = TrimLine(line);
    if (HasFilePart(Letter(s)))
        if (const size_t q = QuoteAt(s); q != std::string_view::npos)
            s = TrimLine(s.substr(0, q));
    return s;
}

std::optional<int> IntField(std::string_view line, int n) {
    return base::ParseInt(GetField(line, n));
}

} // namespace

std::string_view TrimLine(std::string_view line) {
    size_t b = 0, e = line.size();
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // trimmed like control characters.
    while (b < e && static_cast<unsigned char>(line[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ')
        --e;
    return line.substr(b, e - b);
}

char Letter(std::string_view line) {
    const std::string_view s = TrimLine(line);
    return s.empty() ? 0 : s.front();
}

std::string GetField(std::string_view line, int n) {
    return base::Field(line, std::max(n, 1), kLineFields);
}

std::optional<double> ParseNumber(std::string_view text) {
    // The comma is tried only after the point form fails, so text that reads with a point is not
    // reinterpreted.
    if (auto v = base::ParseDouble(text, '.'))
        return v;
    return base::ParseDouble(text, ',');
}

std::optional<double> NumberField(std::string_view line, int n) {
    return ParseNumber(GetField(line, n));
}

std::string GetItemValue(std::string_view line, int m) {
    const std::vector<std::string_view> f = base::SplitFields(FieldsPart(line), kLineFields);
    // With "R 0 0 0 1 50 R1", m = 0 gives n = 6 and the text "50"; m = 1 gives n = 7, the place of
    // the name among 7 fields, and the result is empty.
    const size_t n = size_t(std::max(m + 6, 1));
    // The last field is the name, never a value.
    if (n >= f.size())
        return {};
    return std::string(f[n - 1]);
}

std::string GetItemName(std::string_view line) {
    if (Letter(line) == 'X')
        return {};
    const std::vector<std::string_view> f = base::SplitFields(FieldsPart(line), kLineFields);
    return f.empty() ? std::string() : std::string(f.back());
}

std::string GetItemFileName(std::string_view line) {
    const std::string_view s = TrimLine(line);
    if (!HasFilePart(Letter(s)))
        return {};
    const size_t q = QuoteAt(s);
    if (q == std::string_view::npos)
        return {};
    // The count leaves out both quotes: in "R1 'a.mat'" q is 3 and the size 10, so 5 characters
    // from position 4 remain.
    return std::string(TrimLine(s.substr(q + 1, s.size() - q - 2)));
}

std::string GetGeneratorFileName(std::string_view line) {
    const char c = Letter(line);
    return c == 'V' || c == 'I' ? GetItemFileName(line) : std::string();
}

std::string WithoutFileName(std::string_view line) {
    return std::string(FieldsPart(line));
}

std::string WithFileName(std::string_view line, std::string_view file) {
    const std::string_view name = TrimLine(file);
    if (name.empty() || !HasFilePart(Letter(line)))
        return std::string(line);
    // FieldsPart drops an existing path first, so a second call replaces the path instead of
    // adding another.
    return std::string(FieldsPart(line)) + " '" + std::string(name) + "'";
}

Ends GetItemEnds(std::string_view line) {
    const char c = Letter(line);
    if (c == 'M')
        return {};
    const std::optional<int> x1 = IntField(line, 2), y1 = IntField(line, 3);
    if (!x1 || !y1)
        return {};
    if (IsPointLetter(c))
        return {*x1, *y1, *x1, *y1};
    const std::optional<int> x2 = IntField(line, 4), y2 = IntField(line, 5);
    if (!x2 || !y2)
        return {};
    return {*x1, *y1, *x2, *y2};
}

std::string WithEnds(std::string_view line, const Ends& e) {
    const std::string_view s = TrimLine(line);
    const char c = Letter(s);
    const std::vector<std::string_view> f = base::SplitFields(s, kLineFields);
    // The text after the old coordinates is copied as it stands, so its spacing, number forms and
    // quoted path survive. In "A 3 4 N1" two coordinates are skipped and the copy starts at "N1".
    const size_t coordinates = IsPointLetter(c) ? 2 : 4;
    std::string out(1, c);
    out += ' ' + std::to_string(e.x1) + ' ' + std::to_string(e.y1);
    if (coordinates == 4)
        out += ' ' + std::to_string(e.x2) + ' ' + std::to_string(e.y2);
    if (f.size() > coordinates + 1) {
        const std::string_view first = f[coordinates + 1];
        out += ' ';
        out += s.substr(size_t(first.data() - s.data()));
    }
    return out;
}

std::pair<std::string, std::string> GetMutualInductorNames(std::string_view line) {
    const std::vector<std::string_view> f = base::SplitFields(TrimLine(line), kLineFields);
    // A field that is the last of the line is the M line's name, not an inductor.
    auto at = [&](size_t i) { return i + 1 < f.size() ? std::string(f[i]) : std::string(); };
    // "M L1 L2 0.5 M1" gives L1 and L2; a short "M L1 M1" gives L1 and an empty second name.
    return {at(1), at(2)};
}

std::string NameRule(std::string_view name) {
    std::string out(TrimLine(name));
    for (char& c : out)
        if (c == ' ' || c == ',')
            c = '_';
    return out;
}

std::string FileForm(std::string_view line) {
    const std::string_view s = TrimLine(line);
    const char c = Letter(s);
    const std::string_view fields = FieldsPart(s);
    const std::vector<std::string_view> f = base::SplitFields(fields, kLineFields);
    std::string out(s);
    // Numeric fields: after the letter (after the two inductor names on an M
    // line) up to the name; an X line has no name.
    const size_t first = c == 'M' ? 3 : 1;
    // The test for no fields keeps f.size() - 1 from wrapping round.
    const size_t end = c == 'X' ? f.size() : f.empty() ? 0 : f.size() - 1;
    for (size_t i = first; i < end; ++i) {
        // Swapping one character for another keeps the length, so offsets measured in `s` stay
        // right in `out`. "R 0 0 0 1 1,5 R,1" becomes "R 0 0 0 1 1.5 R,1".
        const size_t at = size_t(f[i].data() - s.data());
        std::replace(out.begin() + long(at), out.begin() + long(at + f[i].size()), ',', '.');
    }
    return out;
}

std::string GeneratorTimeFault(std::string_view line) {
    const char c = Letter(TrimLine(line));
    if (c != 'V' && c != 'I')
        return {};
    // Fields 6 to 12: the code, the amplitude, p2 ... p6.
    const std::string fields = WithoutFileName(line);
    std::vector<double> row;
    for (int k = 6; k <= 12; ++k) {
        const std::optional<double> v = NumberField(fields, k);
        if (!v)
            return {};
        row.push_back(*v);
    }
    // The row must hold the code first and then the six parameters, the order in which
    // ApplyGeneratorPanel writes them; 0 means no fault.
    const int message = kinds::FileRowFault(row);
    return message ? GetItemName(line) + ": " + base::LoadStr(message) : std::string();
}

bool IsComponentLetter(char c) {
    return kinds::FindElement(c) != nullptr;
}

bool IsPointLetter(char c) {
    const kinds::ElementKind* k = kinds::FindElement(c);
    // An unknown letter counts as no point, so GetItemEnds and WithEnds treat its line as having
    // four coordinates.
    return k && k->points == 1;
}

} // namespace schematic
