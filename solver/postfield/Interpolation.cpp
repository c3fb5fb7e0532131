/*
 * Reads columns from a text table and resamples them onto evenly spaced x values. The analysis
 * finds the column count and the x range; CheckInterpolationRange tests the wanted range against
 * it, and only then should InterpolatedText run, as it relies on at least two points. Each y
 * column is read together with its own x list, because a row may lack some columns.
 */
#include "solver/postfield/Interpolation.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"
#include "results/common/PlotTextFiles.h"

namespace postfield {

void ReadColumns(std::string_view contents, bool csv, int k, std::vector<double>& xs,
                 std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    if (csv) {
        results::ReadCsvCurve(contents, k, 0, xs, ys);
        return;
    }
    std::vector<double> fields;
    for (const std::string_view line : base::LineViews(contents)) {
        if (!results::IsNumericLine(line))
            continue;
        results::NumericFields(line, fields);
        // A row too short for column k is passed over for that column only, so the lists for
        // different k can differ in length.
        if (fields.size() >= static_cast<std::size_t>(k) && k >= 2) {
            xs.push_back(fields[0]);
            ys.push_back(fields[static_cast<std::size_t>(k - 1)]);
        }
    }
}

ColumnAnalysis AnalyseColumnText(std::string_view contents, bool csv) {
    ColumnAnalysis a;
    const results::ColumnCheck check = results::CheckColumnTextCounted(contents, csv);
    // Columns and comments are filled in even when the analysis then fails; callers must go by ok.
    a.columns = check.columns;
    a.comments = check.headerLines;
    if (a.columns < 2)
        return a;
    std::vector<double> xs, ys;
    ReadColumns(contents, csv, 2, xs, ys);
    a.rows = static_cast<int>(xs.size());
    if (a.rows < 2)
        return a;
    // These are the first and last x in file order, not the smallest and largest.
    a.xFirst = xs.front();
    a.xLast = xs.back();
    a.ok = true;
    return a;
}

ColumnAnalysis AnalyseColumnFile(const std::string& path) {
    std::string contents, error;
    if (!base::ReadFile(path, contents, error, base::FileKind::Data))
        return {};
    return AnalyseColumnText(contents, results::IsCsvName(path));
}

// With points (0, 10) and (2, 20), x = 0.5 has slope 5 and gives 2.5 + 10 = 12.5. Where x values
// repeat, as in 0, 1, 1, 2, x = 1 belongs to the first interval and takes the value before the
// jump. An empty table gives 0.
double InterpolateAt(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    const std::size_t n = xs.size();
    if (n == 0)
        return 0;
    for (std::size_t r = 0; r + 1 < n; ++r) {
        if (xs[r] <= x && x <= xs[r + 1] && xs[r + 1] > xs[r]) {
            const double s = (ys[r + 1] - ys[r]) / (xs[r + 1] - xs[r]);
            return s * x + (ys[r] - s * xs[r]);
        }
    }
    // Rounding past an end, or only zero-width intervals there: the nearest
    // end's value (the last of several rows at that x).
    if (x <= xs.front()) {
        std::size_t r = 0;
        while (r + 1 < n && xs[r + 1] == xs[0])
            ++r;
        return ys[r];
    }
    return ys[n - 1];
}

// Reports the first check that fails. A start above stop is not refused by itself.
std::string CheckInterpolationRange(const ColumnAnalysis& a, double start, double stop,
                                    int points) {
    if (start < a.xFirst)
        return "Start X-value cannot be smaller than start X-value of original data file!";
    if (stop > a.xLast)
        return "Stop X-value cannot be greater than stop X-value of original data file!";
    if (points < 2)
        return "Number of points must be atleast two!";
    if (points > kMaxInterpolatedPoints)
        return "Number of points must be at most " + std::to_string(kMaxInterpolatedPoints) + "!";
    return {};
}

std::string InterpolatedText(std::string_view contents, bool csv, const ColumnAnalysis& a,
                             double start, double stop, int points, int precision) {
    // Column k is kept at index k - 1, and index 0 stays empty because x is computed, not read.
    std::vector<std::vector<double>> xs(static_cast<std::size_t>(a.columns)),
        ys(static_cast<std::size_t>(a.columns));
    for (int k = 2; k <= a.columns; ++k)
        ReadColumns(contents, csv, k, xs[static_cast<std::size_t>(k - 1)],
                    ys[static_cast<std::size_t>(k - 1)]);
    std::string text;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last line on stop: 0 to 1 with 5 points gives steps of
        // 0.25. Rounding may carry x slightly past the table's end, which InterpolateAt absorbs.
        const double x = (i * (stop - start)) / (points - 1) + start;
        text += base::FormatG(x, precision);
        for (int k = 1; k < a.columns; ++k) {
            const auto c = static_cast<std::size_t>(k);
            text += ' ' + base::FormatG(InterpolateAt(xs[c], ys[c], x), precision);
        }
        text += '\n';
    }
    return text;
}

} // namespace postfield
