#pragma once
// The checks the environment editors make before they save, in the order the
// user meets them: the message number of the first failure and the field that
// gets the focus. A value that is no number comes as nullopt. No Qt.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace envfiles {

using Value = std::optional<double>;

struct CheckResult {
    int message = 0;   // 0: passed
    int focus = -1;    // index of the field in the order given, -1: none
    std::string extra; // text that follows the message
    explicit operator bool() const { return message == 0; }
};

// fstart, fstop, bandwidth, level.
CheckResult CheckReceiver(const std::array<Value, 4>& v);
// et, tret, thet, ht, trht, thht.
CheckResult CheckLightning(const std::array<Value, 6>& v);
// The notices 280 of a checked pulse: one per field whose half-width time is
// less than 3.5 rise times.
std::vector<int> LightningNotices(const std::array<Value, 6>& v);
// f0, fp, pulse length, E; the pulse length in s, or in % of the period.
CheckResult CheckRadar(const std::array<Value, 4>& v, bool percent);
// c, d, fmin, fmax.
CheckResult CheckBackground(const std::array<Value, 4>& v);

// Grid rows as typed: a row is a point when every cell is a number.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;
// A cell as a number with `sep` as decimal mark (the user's).
std::optional<double> CellNumber(const std::string& cell, char sep);
bool IsPoint(const Row& row, char sep);
// The points of the rows, in row order.
std::vector<std::vector<double>> RowPoints(const Rows& rows, char sep);
// Empties row r and moves the rows below it up; the last row is emptied when
// it held a point, else it stays as it was. The row count does not change.
void DeleteRow(Rows& rows, size_t r, char sep);
// The points in ascending order of the first column, from the first row on;
// the rest emptied. The row count does not change.
void SortRows(Rows& rows, char sep);
// A number of points as typed: an integer up to the most a curve may have.
std::optional<int> PointCount(const std::string& text);
// n rows (one when n < 1), the cells of the rows kept.
void SetRowCount(Rows& rows, int n, size_t columns);
// A cell's text for a value: the shortest of at most 15 digits, `sep` as mark.
std::string CellText(double v, char sep);

} // namespace envfiles
