/*
 * Walks once through a text held as a view, so that text must outlive the cursor and the views it
 * hands out. Number and Integer take the next field across line breaks, while Rest and NextLine
 * work within lines. Whichever method steps over a line break also counts it in line_, which keeps
 * the line numbers in the errors right when both ways of reading are mixed.
 */
#include "solver/project/TextCursor.h"

#include "platform/base/Numbers.h"
#include "solver/project/InputGrids.h"

#include <algorithm>

namespace quill {

namespace {

bool IsFieldSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

TextCursor::TextCursor(std::string_view text, bool skipComments) : text_(text) {
    while (skipComments && pos_ < text_.size()) {
        // The last line may lack a line break; find then gives npos, which min turns into the end
        // of the text.
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        const std::string_view line = TrimCell(text_.substr(pos_, end - pos_));
        if (line.empty() || line.front() != '*')
            return;
        pos_ = std::min(end + 1, text_.size());
        ++line_;
    }
}

bool TextCursor::AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
}

bool TextCursor::Number(double& value, std::string& error) {
    const std::string_view token = Token();
    if (const auto v = base::ParseDouble(token)) {
        value = *v;
        return true;
    }
    return Fail(token, "a number", error);
}

bool TextCursor::Integer(int& value, std::string& error) {
    const std::string_view token = Token();
    if (const auto v = base::ParseInt(token)) {
        value = *v;
        return true;
    }
    return Fail(token, "an integer", error);
}

std::string_view TextCursor::Rest() {
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    std::string_view rest = text_.substr(pos_, end - pos_);
    // Stops on the line break without passing it; NextLine or SkipSpace passes and counts it
    // later.
    pos_ = end;
    if (!rest.empty() && rest.back() == '\r')
        rest.remove_suffix(1);
    return rest;
}

bool TextCursor::NextLine(std::string_view& line) {
    if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
        ++line_;
    }
    // A line break at the very end starts no further line: "a\n" gives one line, not two.
    if (pos_ >= text_.size())
        return false;
    line = Rest();
    return true;
}

void TextCursor::SkipSpace() {
    for (; pos_ < text_.size() && IsFieldSpace(text_[pos_]); ++pos_)
        if (text_[pos_] == '\n')
            ++line_;
}

std::string_view TextCursor::Token() {
    SkipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsFieldSpace(text_[pos_]))
        ++pos_;
    if (pos_ > start)
        tokenLine_ = line_;
    return text_.substr(start, pos_ - start);
}

bool TextCursor::Fail(std::string_view token, const char* what, std::string& error) const {
    error = "Line " + std::to_string(token.empty() ? tokenLine_ : line_) + ": ";
    // At most 40 characters of the field are quoted, which keeps the message short.
    error += token.empty() ? std::string("the file ends where ") + what + " was expected"
                           : "\"" + std::string(token.substr(0, 40)) + "\" is not " + what;
    return false;
}

} // namespace quill
