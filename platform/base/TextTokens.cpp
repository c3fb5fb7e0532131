/*
 * Reads values and whole lines from a text held in memory through one cursor, line_ and column_,
 * which the reading calls move forward. Next cuts out a token and Int and Real turn it into a
 * number; when they give nothing, error_ holds the message. The lines are views, so the text must
 * outlive the object. Note lines are found only where the cursor stands, so NoteLines has to come
 * before the values.
 */
#include "platform/base/TextTokens.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace base {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string WithoutCr(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\r')
            out.push_back(c);
    return out;
}

} // namespace

TextTokens::TextTokens(std::string_view text, std::string name)
    : lines_(LineViews(text)), name_(std::move(name)) {}

std::vector<std::string> TextTokens::NoteLines() {
    std::vector<std::string> notes;
    while (line_ < lines_.size() && !lines_[line_].empty() && lines_[line_][0] == '*')
        notes.push_back(WithoutCr(lines_[line_++].substr(1)));
    column_ = 0;
    return notes;
}

// Leaves the cursor just behind the token and still on its line, so a Fail that follows names that
// line and SkipLine drops what is left of it.
std::optional<std::string_view> TextTokens::Next(const std::string& what) {
    while (line_ < lines_.size()) {
        const std::string_view l = lines_[line_];
        while (column_ < l.size() && IsBlank(l[column_]))
            ++column_;
        if (column_ < l.size()) {
            const size_t start = column_;
            while (column_ < l.size() && !IsBlank(l[column_]))
                ++column_;
            return l.substr(start, column_ - start);
        }
        ++line_;
        column_ = 0;
    }
    error_ = name_ + ": the file ends before " + what;
    return std::nullopt;
}

std::optional<int> TextTokens::Int(const std::string& what) {
    const auto token = Next(what);
    if (!token)
        return std::nullopt;
    if (const std::optional<int> v = ParseInt(*token))
        return v;
    Fail(what + " is not a whole number: \"" + std::string(token->substr(0, 40)) + "\"");
    return std::nullopt;
}

std::optional<double> TextTokens::Real(const std::string& what) {
    const auto token = Next(what);
    if (!token)
        return std::nullopt;
    if (const std::optional<double> v = ParseDouble(*token))
        return v;
    Fail(what + " is not a number: \"" + std::string(token->substr(0, 40)) + "\"");
    return std::nullopt;
}

void TextTokens::SkipLine() {
    if (line_ < lines_.size()) {
        ++line_;
        column_ = 0;
    }
}

void TextTokens::Fail(const std::string& why) {
    // line_ counts from 0, hence the + 1; once all lines are read, the minimum keeps the number at
    // the last line.
    error_ = name_ + ", line " + std::to_string(std::min(line_ + 1, lines_.size())) + ": " + why;
}

std::string TextTokens::Fault(const std::string& why) {
    Fail(why);
    return error_;
}

bool FileDiffersFrom(const std::filesystem::path& path, std::string_view text) {
    std::string stored, error;
    if (!FileExists(path) || !ReadFile(path, stored, error))
        return true;
    return LineViews(stored) != LineViews(text);
}

} // namespace base
