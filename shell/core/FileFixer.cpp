/*
 * Rewrites old shield lines in the cable cross-section blocks of a project file.
 * UpdateProjectFormat reads the file into lines, UpdateCrossSectionBlocks finds each block and
 * computes where its shield lines start, and UpdateShieldLine changes them and counts the changes.
 * The file is written only after every block has gone through, so an exception on the way leaves
 * it untouched.
 */
#include "shell/core/FileFixer.h"

#include "platform/base/Exception.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <string_view>

namespace {

const base::FieldRules kBlankFields{.separators = base::FieldRules::Separators::Blanks};

// The views point into the text of `line` and are valid only while that text is unchanged.
std::vector<std::string_view> Fields(std::string_view line) {
    return base::SplitFields(line, kBlankFields);
}

std::string Join(const std::vector<std::string_view>& fields, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < fields.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += fields[i];
    }
    return text;
}

// `k` counts from 0; a field beyond the end is parsed as empty text, so a short count line ends in
// the same exception as a malformed one.
int CountField(std::string_view line, size_t k) {
    const auto fields = Fields(line);
    const std::string_view field = k < fields.size() ? fields[k] : std::string_view();
    const auto value = base::ParseInt(field);
    if (!value)
        throw base::Exception("'" + std::string(field) + "' is not a valid integer value");
    return *value;
}

// One shield line; returns its changes (0, 1 or 2).
int UpdateShieldLine(std::string& line) {
    int changes = 0;
    auto fields = Fields(line);
    // 11 or 15 fields mark the old layout. The inserted "0" becomes field 7 and makes them 12 or
    // 16, so a second run does not insert it again.
    if (fields.size() == 11 || fields.size() == 15) {
        line = Join(fields, 0, 6) + " 0 " + Join(fields, 6, fields.size());
        ++changes;
        // The assignment made the old views invalid, so the line is split again. Fields 3 and 4
        // lie before the insertion and keep their places.
        fields = Fields(line);
    }
    if (fields.size() < 4)
        return changes;
    const std::string size(fields[3]);
    // Numbers may be written with a decimal point or a decimal comma; the point is tried first.
    auto value = base::ParseDouble(size, '.');
    if (!value)
        value = base::ParseDouble(size, ',');
    if (!value)
        throw base::Exception("'" + size + "' is not a valid floating point value");
    if (*value <= 0) {
        std::string inner(fields[2]);
        auto ri = base::ParseDouble(inner, '.');
        if (!ri)
            ri = base::ParseDouble(inner, ',');
        if (!ri)
            throw base::Exception("'" + inner + "' is not a valid floating point value");
        // Field 3 is the shield's inner radius and field 4 its wall: a wall of
        // 0.002 times the radius makes it positive and keeps the shield's size.
        std::string rest = Join(fields, 4, fields.size());
        // With an inner radius of 5 the wall becomes 0.01. The number is written with a decimal
        // point, whatever the line used before.
        line = Join(fields, 0, 3) + " " + base::FormatG(0.002 * *ri, 15) +
               (rest.empty() ? "" : " " + rest);
        ++changes;
    }
    return changes;
}

} // namespace

int UpdateCrossSectionBlocks(std::vector<std::string>& lines) {
    int changes = 0;
    for (size_t r = 0; r < lines.size(); ++r) {
        if (base::TrimBlanks(lines[r]) != "Geometridata")
            continue;
        if (r + 2 >= lines.size())
            throw base::Exception("A cross-section block ends before its count line");
        // The counts stand two lines below the heading; the line between is not looked at.
        const std::string& counts = lines[r + 2];
        const int a = CountField(counts, 0);
        const int b = CountField(counts, 1);
        const int s = CountField(counts, 2);
        if (s <= 0)
            continue;
        // Must come before the casts below, where a negative count would turn into a huge unsigned
        // number.
        if (a < 0 || b < 0)
            throw base::Exception("A cross-section block has a negative count");
        // The shield lines follow two groups of `a` and `b` lines: with the heading at index 10, a
        // = 2 and b = 3, they start at index 18.
        const size_t first = r + 3 + static_cast<size_t>(a) + static_cast<size_t>(b);
        if (first + static_cast<size_t>(s) > lines.size())
            throw base::Exception("A cross-section block ends before its shield lines");
        for (size_t k = first; k < first + static_cast<size_t>(s); ++k)
            changes += UpdateShieldLine(lines[k]);
    }
    return changes;
}

std::string UpdateProjectFormat(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        throw base::Exception(error);
    std::vector<std::string> lines = base::SplitLines(text);
    const int changes = UpdateCrossSectionBlocks(lines);
    const std::string name = file.filename().string();
    if (changes == 0)
        return name + " - Filen är redan uppdaterad, inga ändringar utförda";
    // Keep the file's own line ends.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string out;
    for (const std::string& line : lines)
        out += line + eol;
    if (std::string why = base::WriteFileAtomic(file, out); !why.empty())
        throw base::Exception(file.string() + ": " + why);
    return name + " - " + std::to_string(changes) + " ändringar utförda. Filen är nu uppdaterad";
}
