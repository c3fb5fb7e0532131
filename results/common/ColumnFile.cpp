/*
 * Reads lines of numbers and checks that the numeric lines of a text agree in their count of
 * numbers. IsNumericLine picks the lines by their characters, ForEachField cuts them and
 * ConvertField decides which fields are numbers. CheckColumnText gives the bare count, while
 * ColumnTextFault applies the same rules but tells the line and the reason, and also examines a
 * last line without a line end. ColumnFileFault reads the file, asks for such a fault first and
 * only then compares the count with the one needed.
 */
#include "results/common/ColumnFile.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

namespace results {

namespace {

// The comma is left out because it can be a decimal mark: "1,5;2" is two fields, not three.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ';';
}

bool IsTrimmed(char c) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and be
    // trimmed as controls.
    return c == ' ' || static_cast<unsigned char>(c) < 32;
}

std::string_view TrimControls(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls `take` with the text of every field, each but the first starting with
// its separator, as the counting reader cuts them.
template <class Take> void ForEachField(std::string_view line, Take take) {
    // `d` is the start of the current field, and a separator both ends one field and begins the
    // next: "1;;2" gives "1", ";" and ";2". ConvertField has to drop that leading separator.
    size_t d = 0;
    for (size_t p = 0; p < line.size(); ++p) {
        if (!IsSeparator(line[p]))
            continue;
        if (d < p)
            take(line.substr(d, p - d));
        d = p;
    }
    if (d < line.size())
        take(line.substr(d));
}

} // namespace

bool IsNumericLine(std::string_view line) {
    if (line.empty())
        return false;
    // Looks at characters only, so "1-2" passes as well; whether a field really is a number is
    // left to ConvertField.
    for (char c : line) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != 'E' && c != 'e' && c != '+' && c != ',' && c != '-' && c != '.' &&
            c != ' ' && c != '\t' && c != ';')
            return false;
    }
    return true;
}

std::optional<double> ConvertField(std::string_view field) {
    field = TrimControls(field);
    // Removes the ";" that ForEachField leaves in front; blanks and tabs are gone by now. A
    // leading comma goes the same way, so ",5" reads as 5 and not as 0.5.
    if (!field.empty() && (field.front() == ',' || field.front() == ';'))
        field.remove_prefix(1);
    if (!field.empty() && (field.back() == ',' || field.back() == ';'))
        field.remove_suffix(1);
    // Read with "," as the mark when there is one: a second mark of either kind
    // fails as it would after replacing the first "," by ".".
    return base::ParseDouble(field, field.find(',') == std::string_view::npos ? '.' : ',');
}

std::vector<double> NumericFields(std::string_view line) {
    std::vector<double> values;
    NumericFields(line, values);
    return values;
}

void NumericFields(std::string_view line, std::vector<double>& values) {
    values.clear();
    ForEachField(line, [&](std::string_view field) {
        if (auto value = ConvertField(field))
            values.push_back(*value);
    });
}

int CountNumericFields(std::string_view line) {
    int count = 0;
    ForEachField(line, [&](std::string_view field) { count += ConvertField(field) ? 1 : 0; });
    return count;
}

int CheckColumnFile(const std::filesystem::path& file) {
    std::string contents, error;
    if (!base::ReadFile(file, contents, error, base::FileKind::Data))
        return 0;
    return CheckColumnText(contents);
}

int CheckColumnText(std::string_view contents) {
    // Stays -1 until the first numeric line, which must hold 2 or more numbers, sets the count.
    // Other lines are skipped wherever they stand: "time value", "1 2", "3 4" gives 2, and a
    // further line "5" turns the result into 0.
    int n = -1;
    for (const std::string_view line : base::LineViews(contents)) {
        if (!IsNumericLine(line))
            continue;
        const int fields = CountNumericFields(line);
        if (n < 0) {
            if (fields <= 1)
                return 0;
            n = fields;
        } else if (fields != n) {
            return 0;
        }
    }
    return n < 0 ? 0 : n;
}

namespace {

std::string CountOfNumbers(int n) {
    return std::to_string(n) + (n == 1 ? " number" : " numbers");
}

// The last field of the line as it stands when it is no number; nullopt when
// it is one or the line holds none (a line of words). Only the last field of
// a line can be cut: a stray field before it ("1 - 2") is skipped as in
// every other line.
std::optional<std::string> CutLastField(std::string_view line) {
    // The last field is known only when the walk ends, so each field overwrites it. For "1 2 -"
    // the result is "-".
    std::optional<std::string_view> last;
    bool anyNumber = false;
    ForEachField(line, [&](std::string_view field) {
        anyNumber = anyNumber || ConvertField(field).has_value();
        last = field;
    });
    if (!anyNumber || !last || ConvertField(*last))
        return std::nullopt;
    std::string_view field = TrimControls(*last);
    // A line that ends in a separator has a last field of nothing else; it becomes empty here and
    // does not count as cut.
    while (!field.empty() && IsSeparator(field.front()))
        field.remove_prefix(1);
    return field.empty() ? std::nullopt : std::optional(std::string(field));
}

} // namespace

std::optional<LineFault> ColumnTextFault(std::string_view contents) {
    const std::vector<std::string_view> lines = base::LineViews(contents);
    const bool unended = base::LastLineUnended(contents);
    // `line` is 1-based, so it equals lines.size() just for the last line, the only one a missing
    // line end can concern.
    const auto fault = [&](size_t line, std::string reason) {
        if (unended && line == lines.size())
            reason += ", and no line end follows it: the file was cut inside this line";
        return LineFault{line, std::move(reason)};
    };
    int n = -1;
    size_t first = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsNumericLine(lines[i]))
            continue;
        const int fields = CountNumericFields(lines[i]);
        if (n < 0) {
            if (fields <= 1)
                return fault(i + 1, "the first line of numbers holds " + CountOfNumbers(fields) +
                                        ", and columns need 2 or more");
            n = fields;
            first = i + 1;
        } else if (fields != n) {
            return fault(i + 1, CountOfNumbers(fields) + " where line " + std::to_string(first) +
                                    " holds " + std::to_string(n));
        }
    }
    if (n < 0)
        return LineFault{0, "no line holds numbers"};
    // The count alone misses this case, since fields that are no numbers are not counted: "1 2 -"
    // agrees with "1 2" above it. Some line was numeric at this point, so lines.back() exists.
    if (unended)
        if (const std::optional<std::string> cut = CutLastField(lines.back()))
            return fault(lines.size(), "\"" + *cut + "\" is no number");
    return std::nullopt;
}

std::string ColumnFaultText(const std::string& text, const std::filesystem::path& file,
                            const LineFault& fault) {
    return base::NamingFileAndLine(text, file.string(), fault.line) + ": " + fault.reason;
}

std::string ColumnFileFault(const std::string& text, const std::filesystem::path& file,
                            int columns) {
    std::string contents, error;
    if (!base::ReadFile(file, contents, error, base::FileKind::Data))
        return base::NamingFileAndLine(text, file.string()) + ": " + error;
    if (const std::optional<LineFault> fault = ColumnTextFault(contents))
        return ColumnFaultText(text, file, *fault);
    // Without a fault the count is 2 or more, so it can be compared directly; with `columns` at 0
    // or below any such count will do.
    const int found = CheckColumnText(contents);
    if (columns > 0 && found != columns)
        return base::NamingFileAndLine(text, file.string()) + ": its lines hold " +
               CountOfNumbers(found) + ", and " + std::to_string(columns) + " are needed";
    return {};
}

} // namespace results
