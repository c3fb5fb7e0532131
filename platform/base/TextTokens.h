#pragma once
// What the readers of the program's text files share: the leading note lines,
// values separated by blanks across line ends or whole lines, messages that
// name the file and the line, and the change test against a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class TextTokens {
public:
    TextTokens(std::string_view text, std::string name);

    // The leading lines that begin with "*", without it (read whole).
    std::vector<std::string> NoteLines();
    // The next value, across line ends; none (and Error() says why) when the
    // text ends or the value is not a number.
    std::optional<int> Int(const std::string& what);
    std::optional<double> Real(const std::string& what);
    // Drops the rest of the current line.
    void SkipLine();
    // Line by line: whether every line has been read, and the current line
    // whole (a Fail names it); SkipLine moves on.
    bool AtEnd() const { return line_ >= lines_.size(); }
    std::string_view Line() const { return AtEnd() ? std::string_view() : lines_[line_]; }

    void Fail(const std::string& why);
    // Fail, and the message.
    std::string Fault(const std::string& why);
    const std::string& Error() const { return error_; }

private:
    std::optional<std::string_view> Next(const std::string& what);

    std::vector<std::string_view> lines_;
    std::string name_;
    size_t line_ = 0, column_ = 0;
    std::string error_;
};

// True when the file cannot be read or its lines differ from those of `text`
// (line ends aside): the editors' test whether a save is needed.
bool FileDiffersFrom(const std::filesystem::path& path, std::string_view text);

} // namespace base
