#pragma once
// Resampling of a column data file (x, y1 ... yN) by linear interpolation onto
// equally spaced x values. Comma-separated files are split at commas.
#include <string>
#include <string_view>
#include <vector>

namespace postfield {

struct ColumnAnalysis {
    bool ok = false;
    int columns = 0, rows = 0, comments = 0;
    double xFirst = 0, xLast = 0;
};
// Valid with at least two columns and two rows whose columns 1 and 2 read.
ColumnAnalysis AnalyseColumnText(std::string_view contents, bool csv);
ColumnAnalysis AnalyseColumnFile(const std::string& path);

// Column 1 and column k (from 2) of every row where both read, in file order.
void ReadColumns(std::string_view contents, bool csv, int k, std::vector<double>& xs,
                 std::vector<double>& ys);

// y at x on the first interval that holds x and has a width; an x past the
// table's ends takes the end value.
double InterpolateAt(const std::vector<double>& xs, const std::vector<double>& ys, double x);

// The interpolated file: `points` lines from start to stop (downward when
// start > stop), x and every y column at `precision` digits. Empty text with
// `error` when the file cannot be read.
std::string InterpolatedText(std::string_view contents, bool csv, const ColumnAnalysis& a,
                             double start, double stop, int points, int precision);

// The most lines a resampled file gets.
inline constexpr int kMaxInterpolatedPoints = 10'000'000;

// The checks of "Create file...": the message, empty when the values fit.
std::string CheckInterpolationRange(const ColumnAnalysis& a, double start, double stop, int points);

} // namespace postfield
