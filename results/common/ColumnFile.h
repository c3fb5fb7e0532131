#pragma once
// Column text files of numbers: the checks every reader of user column files
// shares, and the field reader of the result presentation. Numbers are read
// with "." or "," as decimal mark whatever the locale; "Inf" and "NaN" are no
// numbers.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// True when the line is non-empty and made only of digits, "E", "e", "+", ",",
// "-", ".", blank, tab and ";".
bool IsNumericLine(std::string_view line);

// One field of a numeric line as a number: trimmed, one leading and one
// trailing "," or ";" dropped, the first "," read as the decimal mark.
std::optional<double> ConvertField(std::string_view field);

// The fields of a line (separated by blank, tab or ";") that convert, in order.
std::vector<double> NumericFields(std::string_view line);
// The same into `values`, which keeps its storage from line to line.
void NumericFields(std::string_view line, std::vector<double>& values);

// The number of fields of the line that convert to numbers.
int CountNumericFields(std::string_view line);

// The common number of numbered fields of a valid column file (at least one
// numeric line, the first with 2 or more fields, every numeric line alike),
// else 0; also 0 when the file cannot be read. Lines of any length are read.
int CheckColumnFile(const std::filesystem::path& file);

// Field n (from 1) of a blank-separated line, trimmed, with "," made "."; an
// empty text when the line has fewer fields.
std::string GetField(std::string_view line, int n);

} // namespace results
