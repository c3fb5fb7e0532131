#pragma once
// Taking circuit lines apart. A line is blank-separated fields: the type
// letter, the grid ends, the values, the name and, on R, V and I lines, an
// optional data-file part " 'path'". Lines in memory are in file form (numbers
// with "."); a "," is still read as a decimal mark.
#include "platform/base/Fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace schematic {

// Blank-separated, control characters trimmed, nothing beyond the last field.
inline constexpr base::FieldRules kLineFields{
    .separators = base::FieldRules::Separators::Blanks,
    .trim = base::FieldRules::Trim::Controls,
    .beyond = base::FieldRules::Beyond::Empty,
};

// The line without control characters and blanks at its ends.
std::string_view TrimLine(std::string_view line);

// The type letter of a line, 0 for an empty line.
char Letter(std::string_view line);

// Field n (from 1; n < 1 gives field 1); empty beyond the last field.
std::string GetField(std::string_view line, int n);

// Field n as a number, with "." or "," as the decimal mark.
std::optional<double> NumberField(std::string_view line, int n);
std::optional<double> ParseNumber(std::string_view text);

// Value m of a line: field m + 6 (m = 0 the first after the four coordinates,
// m = -2 the coupling factor of an M line). Empty when that field is the
// name, the last field, or missing.
std::string GetItemValue(std::string_view line, int m);

// The name: the last field before the data-file part; empty for an X line.
std::string GetItemName(std::string_view line);

// The data-file path of an R, V or I line, else empty.
std::string GetItemFileName(std::string_view line);
// The data-file path of a V or I line, else empty.
std::string GetGeneratorFileName(std::string_view line);
// The line without its data-file part.
std::string WithoutFileName(std::string_view line);
// The line with `file` as its data-file part (set or replaced); R, V and I
// lines only, others and an empty name come back as they were.
std::string WithFileName(std::string_view line, std::string_view file);

struct Ends {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool operator==(const Ends&) const = default;
};
// The grid ends: (x, y, x, y) for A, B and J; all -1 for M and for a
// coordinate that is not an integer.
Ends GetItemEnds(std::string_view line);
// The same line with new ends (one point for A, B and J); the rest unchanged.
std::string WithEnds(std::string_view line, const Ends& ends);

// Fields 2 and 3: the two inductor names of an M line.
std::pair<std::string, std::string> GetMutualInductorNames(std::string_view line);

// The name rule of the panels: blanks and "," become "_" (a "," in a name
// would read as a decimal mark elsewhere).
std::string NameRule(std::string_view name);

// The line as written to a file: the decimal mark of its numeric fields
// becomes "."; names and the data-file part are kept as they stand.
std::string FileForm(std::string_view line);

// A V or I line whose generator times (rise, width, fall, their sum, a
// half-value time, a repetition...) its panel refuses: "<name>: <why>", else
// "" (also for fields that are no numbers: the line's own checks say so).
std::string GeneratorTimeFault(std::string_view line);

// Whether the letter starts a component line.
bool IsComponentLetter(char c);
// One-point lines (A, B, J).
bool IsPointLetter(char c);

} // namespace schematic
