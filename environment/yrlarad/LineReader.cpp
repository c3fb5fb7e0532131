/*
 * Splits a text into lines once and hands them out in order, while the parsing helpers turn a line
 * into numbers or throw a ModuleError that names the file. One cursor drives it all: it is both
 * the index of the next line and the 1-based number of the line last read. The parsing helpers
 * take the line as an argument but report the cursor's line, so a line should be parsed before the
 * next one is read.
 */
#include "environment/yrlarad/LineReader.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <charconv>

namespace yrlarad {

namespace {

// Limits a quotation to 40 bytes and marks a cut with dots. If a two-byte character fills bytes 39
// and 40 (from 0), the cut moves back to 39.
std::string Quoted(std::string_view s) {
    size_t shown = std::min<size_t>(s.size(), 40);
    // Never cut a UTF-8 character in two.
    while (shown < s.size() && shown > 0 && (static_cast<unsigned char>(s[shown]) & 0xC0) == 0x80)
        --shown;
    return "\"" + std::string(s.substr(0, shown)) + (shown < s.size() ? "...\"" : "\"");
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

LineReader::LineReader(std::string text, std::string name)
    : text_(std::move(text)), name_(std::move(name)) {
    // The views are taken from the member, not from the parameter, whose text has been moved away.
    lines_ = base::LineViews(text_);
}

// The returned view points into the reader's own text and must not outlive the reader.
std::string_view LineReader::Next(std::string_view what) {
    if (AtEnd())
        FailFile("ends where " + std::string(what) + " was expected");
    return lines_[next_++];
}

void LineReader::Fail(const std::string& text) const { FailAt(next_, text); }

void LineReader::FailAt(size_t line, const std::string& text) const {
    throw matrix::ModuleError(name_ + ", line " + std::to_string(line) + ": " + text);
}

void LineReader::FailFile(const std::string& text) const {
    throw matrix::ModuleError(name_ + ": " + text);
}

Eigen::RowVectorXd LineReader::Numbers(std::string_view line) const {
    std::vector<double> values;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Reached when only blanks were left, so trailing blanks add no field.
        if (i == start)
            break;
        const std::string_view field = line.substr(start, i - start);
        const auto v = base::ParseDouble(field);
        if (!v)
            Fail(Quoted(field) + " is not a number");
        values.push_back(*v);
    }
    // The map only refers to the local vector; converting it to the return type copies the numbers
    // before the vector is destroyed.
    return Eigen::Map<Eigen::RowVectorXd>(values.data(), Eigen::Index(values.size()));
}

double LineReader::FirstNumber(std::string_view line, std::string_view what) const {
    const std::string_view field = base::BlankSeparatedField(line, 1);
    const auto v = base::ParseDouble(field);
    if (!v)
        Fail("expected " + std::string(what) + ", found " + Quoted(line));
    return *v;
}

long LineReader::Integer(std::string_view line, std::string_view what, long lo, long hi) const {
    const std::string_view t = base::TrimBlanks(line);
    long v = 0;
    // The number must fill the whole trimmed line, so "12 3" and "12.0" are refused. A value too
    // large for long is reported through ec.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < lo || v > hi)
        Fail("expected " + std::string(what) + " (an integer from " + std::to_string(lo) +
             " to " + std::to_string(hi) + "), found " + Quoted(line));
    return v;
}

// Stops before the first line that is not a note, an empty one included, without consuming it.
// Skipped notes still count in the line number.
void LineReader::SkipNotes() {
    while (!AtEnd() && !lines_[next_].empty() && lines_[next_][0] == '*')
        ++next_;
}

// Only a to z change, whatever the locale, so the bytes of UTF-8 characters stay intact. A line
// shorter than n is taken whole.
std::string Upper(std::string_view line, size_t n) {
    std::string s(line.substr(0, n));
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// The word itself must be given in upper case, since only the line is converted.
bool StartsWithUpper(std::string_view line, std::string_view word) {
    return line.size() >= word.size() && Upper(line, word.size()) == word;
}

} // namespace yrlarad
