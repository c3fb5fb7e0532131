#pragma once
// Text files of the numerical modules: open, read a line, move and close; and
// printf-style formatting, whose numbers always have "." whatever the locale.
// Files are written through base::WriteFileAtomic, never here.
#include <Eigen/Core>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace matrix {

// One value for a format: a number or a text.
using FormatArg = std::variant<double, std::string>;

// The elements of a matrix in column order, ready for FormatValues.
std::vector<FormatArg> FormatArgs(const Eigen::MatrixXd& values);

// printf-style formatting with the conversions %d %i %u %f %e %g %s %c and %%,
// the flags "-", "+", " ", "0" and "#", a width and a precision. The format is
// used again from its start while values remain; output stops before the first
// conversion that has no value left. Without values the format is written once
// with its conversions empty. Further rules:
// - %d, %i, %u of a value that is not an integer use %e (like %f for "Inf" and "NaN");
// - non-finite numbers read "Inf", "-Inf" and "NaN";
// - a text given to a numeric conversion is written as %s would; a number given
//   to %s is written as NumToStr does; %c of a number writes that character.
std::string FormatValues(std::string_view format, std::span<const FormatArg> values);
std::string FormatValues(std::string_view format, const Eigen::MatrixXd& values);

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Modes "r"/"rt" read. False on failure (any other mode, or the system's
    // reason in Error()). An open file is closed first.
    bool Open(const std::filesystem::path& path, std::string_view mode);
    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line end (LF or CR LF); nullopt at the end of
    // the file. A last line without a line end is still a line.
    std::optional<std::string> ReadLine();
    // Whether the line ReadLine gave last had its line end (a lone CR at the
    // very end counts as one): false for a last line without it, which a
    // file cut inside that line leaves.
    bool LastLineEnded() const { return ended_; }
    // Moves the position by `offset` bytes from the current one.
    bool Seek(long offset);
    bool Close();

    // The system's reason for the last failure.
    const std::string& Error() const { return error_; }

private:
    bool Fail(int err);

    std::FILE* file_ = nullptr;
    std::string error_;
    bool ended_ = true;
};

} // namespace matrix
