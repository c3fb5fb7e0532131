/*
 * Reads note lines, previews column data and checks or loads comma-separated curves. The functions
 * that take a text do the work, and those that take a file fetch it through Contents first. The
 * proposals for skipped lines and columns are found independently, from the top and from the last
 * line, and suit the `skip` and `columns` of ReadPreviewGrid. Plain column files are passed on to
 * the checks in ColumnFile; comma-separated ones are cut here at each comma, where a comma is
 * never a decimal mark.
 */
#include "results/common/PlotTextFiles.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"

#include <algorithm>
#include <cctype>

namespace results {

namespace {

std::optional<std::string> Contents(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so a missing file
    // and a folder both end here.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::string contents, error;
    if (!base::ReadFile(file, contents, error, base::FileKind::Data))
        return std::nullopt;
    return contents;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    return base::SplitFields(line);
}

std::optional<double> Number(std::string_view word) {
    return base::ParseDouble(base::TrimBlanks(word));
}

} // namespace

std::vector<std::string> NoteLines(std::string_view contents) {
    std::vector<std::string> notes;
    for (const std::string_view line : base::LineViews(contents)) {
        if (line.empty() || line.front() != '*')
            break;
        notes.emplace_back(line.substr(1));
    }
    return notes;
}

std::optional<std::vector<std::string>> ReadNoteLines(const std::filesystem::path& file) {
    const auto contents = Contents(file);
    if (!contents)
        return std::nullopt;
    return NoteLines(*contents);
}

bool IsDataLine(std::string_view line) {
    // Unlike IsNumericLine this accepts an empty line and refuses ";", so an empty line already
    // ends the lines that ProposeSkipLines counts.
    return std::all_of(line.begin(), line.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == ',' || c == '-' ||
               c == '.' || c == 'E' || c == 'e' || IsBlank(c);
    });
}

int ProposeSkipLines(std::string_view contents) {
    int skip = 0;
    for (const std::string_view line : base::LineViews(contents)) {
        if (IsDataLine(line))
            break;
        ++skip;
    }
    return skip;
}

int ProposeColumns(std::string_view contents) {
    const auto lines = base::LineViews(contents);
    if (lines.empty())
        return 0;
    // Counting stops at the first word that is no number: "1 2 x 3" gives 2.
    int count = 0;
    for (const std::string_view word : Words(lines.back())) {
        if (!Number(word))
            break;
        ++count;
    }
    return count;
}

PreviewGrid ReadPreviewGrid(std::string_view contents, int skip, int columns) {
    PreviewGrid grid;
    const auto all = base::LineViews(contents);
    // A negative `skip` starts at the top and one beyond the end leaves no lines, so the iterator
    // below stays in range.
    const size_t first = std::min(all.size(), size_t(std::max(skip, 0)));
    const std::vector<std::string_view> lines(all.begin() + long(first), all.end());
    // The word total caps the width: 6 words with 100 columns asked for give 6 columns. The lower
    // bound of 1 keeps the division for the row count valid.
    size_t words = 0;
    for (const std::string_view line : lines)
        words += Words(line).size();
    // Cells beyond the file's words can never be filled.
    grid.columns = int(std::clamp<size_t>(words, 1, size_t(std::max(columns, 1))));
    // With 8 columns at most 4000000 / 8 = 500000 rows are kept.
    const size_t rowCount = std::min(lines.size(), size_t(kMaxPreviewCells / grid.columns));
    grid.rows.assign(rowCount, std::vector<std::string>(size_t(grid.columns)));

    // `lineNo`, `pending` and `next` form one reading position that runs on through the rows. With
    // 3 columns, the lines "1 2", "3 4", "5 6 7" give the rows 1 2 3 and 5 6 7: the 4 is dropped
    // with the rest of its line, and the third row stays empty.
    size_t lineNo = 0;
    std::vector<std::string_view> pending;
    if (!lines.empty())
        pending = Words(lines[0]);
    size_t next = 0;
    for (auto& row : grid.rows) {
        for (std::string& cell : row) {
            // A loop and not a single test, because the following line may hold no words either.
            while (next == pending.size()) {
                if (++lineNo >= lines.size())
                    return grid;
                pending = Words(lines[lineNo]);
                next = 0;
            }
            const auto value = Number(pending[next++]);
            if (!value)
                return grid;
            cell = base::FormatG(*value, 15);
        }
        if (++lineNo >= lines.size())
            return grid;
        pending = Words(lines[lineNo]);
        next = 0;
    }
    return grid;
}

bool IsCsvName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    ext = base::AsciiLower(ext);
    return ext == ".csv";
}

ColumnCheck CheckColumnTextCounted(std::string_view contents, bool csv) {
    ColumnCheck check;
    const auto lines = base::LineViews(contents);
    bool anyNumeric = false;
    for (const std::string_view line : lines) {
        // Lines that are not numeric count wherever they stand, also between or after the numbers,
        // and so do empty ones.
        if (IsNumericLine(line))
            anyNumeric = true;
        else
            ++check.headerLines;
    }
    // Past this point at least one line exists, which the index of the last line below relies on.
    if (!anyNumeric)
        return check;
    if (!csv) {
        check.columns = CheckColumnText(contents);
        return check;
    }
    // In a longer file the line at the limit takes the place of the last one. "0.1,2.5,3" has 2
    // commas and so 3 columns.
    const std::string_view last = lines[std::min(lines.size(), size_t(kMaxCsvLines)) - 1];
    const int columns = 1 + int(std::count(last.begin(), last.end(), ','));
    check.columns = columns > 1 ? columns : 0;
    return check;
}

ColumnCheck CheckColumnFileCounted(const std::filesystem::path& file) {
    const auto contents = Contents(file);
    return contents ? CheckColumnTextCounted(*contents, IsCsvName(file)) : ColumnCheck{};
}

std::optional<LineFault> ColumnTextFaultCounted(std::string_view contents, bool csv) {
    if (!csv)
        return ColumnTextFault(contents);
    const auto lines = base::LineViews(contents);
    if (std::none_of(lines.begin(), lines.end(), IsNumericLine))
        return LineFault{0, "no line holds numbers"};
    // Keeps empty fields, so n commas always give n + 1 fields: "1,,3" has three, the middle one
    // empty.
    const auto fields = [](std::string_view line) {
        std::vector<std::string_view> out;
        for (;;) {
            const size_t comma = line.find(',');
            out.push_back(line.substr(0, comma));
            if (comma == std::string_view::npos)
                return out;
            line.remove_prefix(comma + 1);
        }
    };
    // Serves as the count of lines read and as the 1-based number of the last of them; it is at
    // least 1 because a numeric line was found.
    const size_t end = std::min(lines.size(), size_t(kMaxCsvLines));
    const std::vector<std::string_view> last = fields(lines[end - 1]);
    if (last.size() < 2)
        return LineFault{end, "the last line holds 1 field, and columns need 2 or more"};
    // A line at the read limit with more lines after it is complete, so only the true last line
    // can be unended.
    const bool unended = end == lines.size() && base::LastLineUnended(contents);
    if (!unended || std::none_of(last.begin(), last.end(), [](auto f) { return Number(f); }))
        return std::nullopt;
    const std::string cut = ", and no line end follows it: the file was cut inside this line";
    for (const std::string_view f : last)
        if (!Number(f))
            return LineFault{end,
                             "\"" + std::string(base::TrimBlanks(f)) + "\" is no number" + cut};
    if (end >= 2) {
        const size_t before = fields(lines[end - 2]).size();
        if (last.size() < before)
            return LineFault{end, std::to_string(last.size()) + " fields where line " +
                                      std::to_string(end - 1) + " holds " + std::to_string(before) +
                                      cut};
    }
    return std::nullopt;
}

void ReadCsvCurve(std::string_view contents, int yColumn, int skip, std::vector<double>& xs,
                  std::vector<double>& ys) {
    // Points are added behind what `xs` and `ys` already hold; neither is cleared. With `yColumn`
    // 3 the line "0.5,7,9" adds 0.5 and 9.
    const auto lines = base::LineViews(contents);
    const size_t end = std::min(lines.size(), size_t(kMaxCsvLines));
    std::vector<std::string_view> fields;
    for (size_t i = size_t(std::max(skip, 0)); i < end; ++i) {
        fields.clear();
        std::string_view rest = lines[i];
        for (;;) {
            const size_t comma = rest.find(',');
            fields.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        // `yColumn` counts from 1, and 0 would lead to an index before the first field. Lines too
        // short for the column are passed over, so the points need not match the line numbers.
        if (yColumn < 1 || size_t(yColumn) > fields.size())
            continue;
        const auto x = Number(fields[0]);
        const auto y = Number(fields[size_t(yColumn - 1)]);
        // Both values are added together or not at all, so the two lists grow by the same amount;
        // header lines of words drop out here.
        if (x && y) {
            xs.push_back(*x);
            ys.push_back(*y);
        }
    }
}

} // namespace results
