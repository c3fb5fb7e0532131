/*
 * Tests the editors' values rule by rule, stopping at the first one broken, and edits the text
 * rows of a point grid. The checks test for missing values before they read any number. In the
 * grid part IsPoint decides which rows count, RowPoints turns those into numbers, and SortRows
 * writes them back as text with the same decimal mark.
 */
#include "environment/envfiles/Checks.h"

#include "environment/envfiles/Radio.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace envfiles {

namespace {

template <size_t N> int FirstMissing(const std::array<Value, N>& v) {
    for (size_t i = 0; i < N; ++i)
        if (!v[i])
            return int(i);
    return -1;
}

} // namespace

CheckResult CheckReceiver(const std::array<Value, 4>& v) {
    if (FirstMissing(v) >= 0)
        return {260, -1, {}};
    if (*v[0] <= 0)
        return {214, 0, {}};
    if (*v[1] <= 0)
        return {214, 1, {}};
    if (*v[1] <= *v[0])
        return {237, 0, {}};
    if (*v[2] <= 0)
        return {210, 2, {}};
    return {};
}

CheckResult CheckLightning(const std::array<Value, 6>& v) {
    if (FirstMissing(v) >= 0)
        return {200, -1, {}};
    const double et = *v[0], tret = *v[1], thet = *v[2], ht = *v[3], trht = *v[4], thht = *v[5];
    if (et <= 0)
        return {496, 0, {}};
    if (ht <= 0)
        return {496, 3, {}};
    if (tret <= 0)
        return {266, 1, {}};
    if (trht <= 0)
        return {266, 4, {}};
    if (thet <= 0)
        return {249, 2, {}};
    if (thht <= 0)
        return {265, 5, {}};
    // Equal times pass: only a rise time longer than the half-width time is refused.
    if (tret > thet)
        return {250, 1, {}};
    if (trht > thht)
        return {250, 4, {}};
    return {};
}

// Call it only after CheckLightning has passed: the values are read without a test and the rise
// times are divisors. A rise time of 2 with a half-width time of 6 gives 3 and a notice; with 7 it
// gives 3.5 and none.
std::vector<int> LightningNotices(const std::array<Value, 6>& v) {
    std::vector<int> notices;
    if (*v[2] / *v[1] < 3.5)
        notices.push_back(280);
    if (*v[5] / *v[4] < 3.5)
        notices.push_back(280);
    return notices;
}

CheckResult CheckRadar(const std::array<Value, 4>& v, bool percent) {
    if (FirstMissing(v) >= 0)
        return {200, -1, {}};
    const double f0 = *v[0], fp = *v[1], tau = *v[2], E = *v[3];
    if (f0 <= 0)
        return {270, 0, {}};
    if (fp <= 0)
        return {271, 1, {}};
    if (f0 <= fp)
        return {272, 0, {}};
    // With fp 1000 the period is 0.001 s, and the pulse length must lie strictly between 0 and
    // that. The period goes along as the message's extra text.
    if (!percent && !(tau > 0 && tau < 1 / fp))
        return {273, 2, base::FloatToStr(1 / fp) + base::LoadStr(22)};
    if (percent && !(tau > 0 && tau < 100))
        return {274, 2, {}};
    if (E <= 0)
        return {275, 3, {}};
    return {};
}

CheckResult CheckBackground(const std::array<Value, 4>& v) {
    if (FirstMissing(v) >= 0)
        return {200, -1, {}};
    // The order of the band comes first, so 0 for both limits gives 237, not 214.
    if (*v[2] >= *v[3])
        return {237, 2, {}};
    if (*v[2] <= 0)
        return {214, 2, {}};
    return {};
}

std::optional<double> CellNumber(const std::string& cell, char sep) {
    return base::ParseDouble(base::TrimBlanks(cell), sep);
}

bool IsPoint(const Row& row, char sep) {
    // all_of is true for an empty row, so that case is excluded by itself; SortRows reads the
    // first number of each point.
    return !row.empty() &&
           std::all_of(row.begin(), row.end(), [&](const std::string& c) {
               return CellNumber(c, sep).has_value();
           });
}

std::vector<std::vector<double>> RowPoints(const Rows& rows, char sep) {
    std::vector<std::vector<double>> points;
    for (const Row& r : rows) {
        if (!IsPoint(r, sep))
            continue;
        std::vector<double> p;
        for (const std::string& c : r)
            p.push_back(*CellNumber(c, sep));
        points.push_back(std::move(p));
    }
    return points;
}

void DeleteRow(Rows& rows, size_t r, char sep) {
    if (r >= rows.size())
        return;
    const bool lastWasPoint = IsPoint(rows.back(), sep);
    // Read before the shift, which overwrites row r.
    const size_t columns = rows[r].size();
    for (size_t i = r; i + 1 < rows.size(); ++i)
        rows[i] = rows[i + 1];
    // The shift leaves the last row in place, so a point there would stand twice: A, B, C without
    // A becomes B, C, C, and clearing makes it B, C, empty.
    if (lastWasPoint || r + 1 == rows.size())
        rows.back() = Row(columns);
}

void SortRows(Rows& rows, char sep) {
    std::vector<std::vector<double>> points = RowPoints(rows, sep);
    // Stable, so points with the same first column keep their order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a[0] < b[0]; });
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = i < points.size() ? CellText(points[i][k], sep) : std::string();
    }
}

std::optional<int> PointCount(const std::string& text) {
    const auto n = base::ParseInt(base::TrimBlanks(text));
    // There is no lower limit here; SetRowCount raises 0 or less to 1.
    if (!n || *n > kMaxCurvePoints)
        return std::nullopt;
    return n;
}

void SetRowCount(Rows& rows, int n, size_t columns) {
    rows.resize(size_t(std::max(n, 1)), Row(columns));
}

std::string CellText(double v, char sep) { return base::FloatToStr(v, sep); }

} // namespace envfiles
