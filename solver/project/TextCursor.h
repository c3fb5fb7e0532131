#pragma once
// Reads the solver's own text files as a stream of blank-separated fields,
// as their numbers may be spread over lines, and whole lines where the format
// says so. Line ends are LF or CR LF.
#include <string>
#include <string_view>

namespace quill {

class TextCursor {
public:
    // With `skipComments` the leading lines whose first character after
    // blanks is "*" are passed over.
    explicit TextCursor(std::string_view text, bool skipComments = false);

    // True when only blanks and line breaks are left.
    bool AtEnd();
    bool Number(double& value, std::string& error);
    bool Integer(int& value, std::string& error);
    // The rest of the current line without its line end.
    std::string_view Rest();
    // The whole next line (the current one's end passed over first); false at
    // the end of the text.
    bool NextLine(std::string_view& line);

private:
    void SkipSpace();
    std::string_view Token();
    bool Fail(std::string_view token, const char* what, std::string& error) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // The line of the last field read: a file that ends early ends there,
    // not on the empty line after its last line break.
    int tokenLine_ = 1;
};

} // namespace quill
