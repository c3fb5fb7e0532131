#pragma once
// Text files the plot tools read besides plain column files: the note lines
// at the top of a data file, the preview of a column data file before its
// columns become a curve, and the solver's column files with header lines and
// comma-separated oscilloscope files. Lines of any length are read whole.
#include "results/common/ColumnFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// ---- note lines

// The lines at the top that begin with "*", each without that "*", in file
// order; the first line that does not begin with "*" ends them.
std::vector<std::string> NoteLines(std::string_view contents);
// The same from a file; nullopt when it is missing or cannot be read.
std::optional<std::vector<std::string>> ReadNoteLines(const std::filesystem::path& file);

// ---- preview of a column data file

// Only digits, "+", ",", "-", ".", "E", "e", blanks and tabs; an empty line too.
bool IsDataLine(std::string_view line);
// The number of lines before the first data line (all lines when none is).
int ProposeSkipLines(std::string_view contents);
// The count of numbers at the start of the last line.
int ProposeColumns(std::string_view contents);

// The preview grid: after `skip` lines one row per line; each row reads
// `columns` numbers one after the other, across line ends when a line has
// too few, then drops the rest of the line it ended on. Reading stops at the
// first text that is no number; the cells not reached stay empty.
struct PreviewGrid {
    int columns = 0;
    std::vector<std::vector<std::string>> rows; // each `columns` cells
};
// Rows and columns are kept to what the file can fill, and to kMaxPreviewCells.
inline constexpr long long kMaxPreviewCells = 4'000'000;
PreviewGrid ReadPreviewGrid(std::string_view contents, int skip, int columns);

// ---- the solver's column files

// At most this many lines of a comma-separated file are read.
inline constexpr int kMaxCsvLines = 1'000'000;

// True for a name ending in ".csv" in any letter case.
bool IsCsvName(const std::filesystem::path& file);

struct ColumnCheck {
    int columns = 0;     // 0: not a column file
    int headerLines = 0; // lines that are not numeric
};
// A comma-separated file: columns = 1 + the commas of its last line when that
// is 2 or more; else the check of plain column files. No numeric line: 0.
ColumnCheck CheckColumnTextCounted(std::string_view contents, bool csv);
ColumnCheck CheckColumnFileCounted(const std::filesystem::path& file);
// Why such a file is refused, nullopt when it is not (a plain column file as
// ColumnTextFault says). A comma-separated file needs a line of numbers and
// 2 or more fields on its last line; a last line that no line end follows,
// unless none of its fields is a number, must hold as many fields as the
// line before it, each a number.
std::optional<LineFault> ColumnTextFaultCounted(std::string_view contents, bool csv);

// The points of a comma-separated file after `skip` lines: x from field 1,
// y from field `yColumn`; a line without both numbers adds nothing.
void ReadCsvCurve(std::string_view contents, int yColumn, int skip, std::vector<double>& xs,
                  std::vector<double>& ys);

} // namespace results
