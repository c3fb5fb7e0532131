#pragma once
// Strict line-by-line reading of the module's input files: whole lines (LF or
// CR LF), numbers with "." only, and every complaint naming the file and line.
#include <Eigen/Core>

#include <string>
#include <string_view>
#include <vector>

namespace yrlarad {

class LineReader {
public:
    // `name` is how messages call the file.
    LineReader(std::string text, std::string name);
    // Lines are views into the text it holds.
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool AtEnd() const { return next_ >= lines_.size(); }
    // Lines not yet read.
    size_t Remaining() const { return lines_.size() - next_; }
    // The next line; at the end of the file a failure saying what was expected.
    std::string_view Next(std::string_view what);
    // 1-based number of the line last read.
    size_t LineNo() const { return next_; }
    const std::string& Name() const { return name_; }

    // Fails with "<file>, line <n>: <text>" for the line last read.
    [[noreturn]] void Fail(const std::string& text) const;
    [[noreturn]] void FailAt(size_t line, const std::string& text) const;
    // Fails with "<file>: <text>".
    [[noreturn]] void FailFile(const std::string& text) const;

    // The numbers of a line separated by blanks or tabs; an empty row for a
    // blank line. A field that is not a finite number fails.
    Eigen::RowVectorXd Numbers(std::string_view line) const;
    // The first field of the line as a number (the rest of the line is notes).
    double FirstNumber(std::string_view line, std::string_view what) const;
    // A line holding one integer from lo to hi.
    long Integer(std::string_view line, std::string_view what, long lo, long hi) const;

    // Skips the note lines (those beginning with "*").
    void SkipNotes();

private:
    std::string text_;
    std::string name_;
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
};

// ASCII case folding of the first `n` characters (the whole line for npos).
std::string Upper(std::string_view line, size_t n = std::string_view::npos);
// Whether the line's first characters, upper-cased, are `word`.
bool StartsWithUpper(std::string_view line, std::string_view word);

} // namespace yrlarad
