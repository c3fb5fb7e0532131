#pragma once
// Column text files of numbers: the checks every reader of user column files
// shares, and the field reader of the result presentation. Numbers are read
// with "." or "," as decimal mark whatever the locale; "Inf" and "NaN" are no
// numbers.
#include "platform/base/Fields.h"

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
// The same check on the text of such a file.
int CheckColumnText(std::string_view contents);

// Why a column file's text is refused, and at which line (1-based; 0 when
// no line of numbers is there): no numeric line; a first numeric line of
// fewer than 2 numbers; a numeric line with another count than the first.
// A last line that no line end follows may have been cut: unless it is a
// line of words (no field of it a number) it must hold as many numbers as
// the lines before it and nothing else ("0.000" of "0.000123457" still
// reads as whole). nullopt for a valid column file.
struct LineFault {
    size_t line = 0;
    std::string reason;
};
std::optional<LineFault> ColumnTextFault(std::string_view contents);
// "<text>: <file>, line <n>: <reason>" for such a fault.
std::string ColumnFaultText(const std::string& text, const std::filesystem::path& file,
                            const LineFault& fault);

// Why the file is no column file of `columns` numbers a line (0: any count
// of 2 or more), as "<text>: <file>[, line <n>]: <reason>"; empty when it is
// one. A file that cannot be read says the system's reason.
std::string ColumnFileFault(const std::string& text, const std::filesystem::path& file,
                            int columns);

// The fields of a result line: cut at blanks, each trimmed of blanks and tabs,
// "," read as "."; beyond the last field an empty text.
inline constexpr base::FieldRules kResultLineFields{base::FieldRules::Separators::Blanks,
                                                    base::FieldRules::Trim::BlanksAndTabs,
                                                    base::FieldRules::Beyond::Empty, true};

} // namespace results
