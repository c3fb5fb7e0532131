/*
 * Works out which frequencies V(f) and Z(f) files cover, for one file or for the files named in
 * the grids. The file readers load the text and hand it to FrequencyTextRange, which makes the
 * judgement; AnalyzeFrequencyFile words the result for one file, and FrequenciesFromFiles
 * intersects the ranges of several. A file that cannot be read is treated as one without data, and
 * the reader's own error text is dropped.
 */
#include "solver/project/FrequencyFiles.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"
#include "results/common/PlotTextFiles.h"

#include <algorithm>
#include <cctype>

namespace quill {

namespace {

bool IsCsvName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    ext = base::AsciiLower(ext);
    return ext == ".csv";
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::string error;
    return base::ReadFile(file, text, error, base::FileKind::Data);
}

} // namespace

FrequencyRange FrequencyTextRange(std::string_view text, bool csv) {
    FrequencyRange out;
    const results::ColumnCheck columns = results::CheckColumnTextCounted(text, csv);
    out.otherLines = columns.headerLines;
    if (columns.columns != 3)
        return out;
    int frequencies = 0;
    double first = 0, last = 0;
    std::vector<double> fields;
    for (const std::string_view line : base::LineViews(text)) {
        if (!results::IsNumericLine(line))
            continue;
        ++out.dataLines;
        results::NumericFields(line, fields);
        if (fields.empty())
            continue;
        const double f = fields.front();
        // A negative frequency, or one not above its predecessor, ends the scan: 1e6, 2e6, 2e6 is
        // not valid. The result then holds the data lines counted up to that point.
        if (f < 0 || (frequencies > 0 && !(f > last)))
            return FrequencyRange{false, out.dataLines, out.otherLines, 0, 0};
        if (frequencies++ == 0)
            first = f;
        last = f;
    }
    // A file whose lines give fewer than two frequencies covers no range.
    if (out.dataLines < 2 || frequencies < 2)
        return out;
    out.valid = true;
    out.lowest = first;
    out.highest = last;
    return out;
}

FrequencyRange ReadFrequencyFileRange(const std::filesystem::path& file) {
    std::string text;
    if (!ReadText(file, text))
        return {};
    return FrequencyTextRange(text, IsCsvName(file));
}

int CountFileLines(const std::filesystem::path& file) {
    std::string text;
    if (!ReadText(file, text))
        return 0;
    const auto lines = base::LineViews(text);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), results::IsNumericLine));
}

std::vector<std::string> AnalyzeFrequencyFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {"Error: File doesn't exist."};
    const FrequencyRange r = ReadFrequencyFileRange(file);
    if (!r.valid)
        return {"Error: File doesn't have a correct format. Should be three columns of data "
                "(frequency,real-part,imaginary-part)."};
    return {"Number of data points: " + std::to_string(r.dataLines),
            "Lowest frequency: " + base::FormatG(r.lowest, 4),
            "Highest frequency: " + base::FormatG(r.highest, 4)};
}

FrequencySpan FrequenciesFromFiles(const InputGrids& g, const std::string& projectFolder) {
    int nmax = 0;
    // The overlap starts wide open; each valid file can raise fmin and lower fmax. Files of 1 to
    // 10 MHz with 10 lines and 5 to 20 MHz with 31 lines give 5 to 10 MHz and a count of 31.
    double fmin = 0, fmax = 1e99;
    const auto visit = [&](const CellTable& t, std::size_t fileColumn) {
        for (std::size_t r = 0; r < t.size(); ++r) {
            const std::string_view file = CellOf(t, r, fileColumn);
            if (CellOf(t, r, 0).empty() || file.empty())
                continue;
            const FrequencyRange range =
                ReadFrequencyFileRange(engine::ResolveProjectFile(std::string(file), projectFolder));
            if (!range.valid)
                continue;
            nmax = std::max(nmax, range.dataLines);
            fmin = std::max(fmin, range.lowest);
            fmax = std::min(fmax, range.highest);
        }
    };
    visit(g.ImpGrid, 5);
    visit(g.VoltGrid, 4);
    FrequencySpan span;
    // A valid file has at least two data lines, so a smaller nmax means that none was valid.
    if (nmax < 2) {
        span.message = "No valid voltage source nor impedance files. Frequencies couldn't be "
                       "determined.";
    } else if (!(fmin < fmax)) {
        // Ranges that merely touch, such as 1 to 5 MHz and 5 to 9 MHz, end here too, since a span
        // needs a stop above its start.
        span.message = "Frequencies in files are not overlapping. Frequencies couldn't be "
                       "determined.";
    } else {
        span = {true, fmin * 1e-6, fmax * 1e-6, nmax, {}};
    }
    return span;
}

std::string CurveBaseName(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    // Names typed on the other system carry "\" separators.
    if (const auto slash = name.find_last_of('\\'); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Cuts at the first dot, so "ant.v1.txt" gives "ant". Without a dot find returns npos and
    // substr keeps the whole name.
    return name.substr(0, name.find('.'));
}

} // namespace quill
