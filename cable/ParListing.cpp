/*
 * Formats computed cable parameters as text lines for display. ResultRowNames first works out
 * which conductor each result row belongs to; its result is then passed to CableParListing as
 * `rowNames`. Numbers go through ExponentNumber, and titles come from the string table.
 */
#include "cable/ParListing.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cable {

std::vector<std::string> ResultRowNames(const Eigen::MatrixXd& topology,
                                        const std::vector<std::string>& names, Eigen::Index n) {
    // Starting with "?" everywhere means that rows left unclaimed below need no further handling.
    std::vector<std::string> out(size_t(std::max<Eigen::Index>(n, 0)), "?");
    if (topology.cols() < 3)
        return out;
    for (Eigen::Index r = 0; r < topology.rows(); ++r) {
        const double i = topology(r, 2);
        // The range test comes before rounding and also drops NaN, so the index stays within
        // `out`. A 2 in the third column names out[1]; if two topology rows hold the same number,
        // the later one wins.
        if (i >= 1 && i <= double(n) && size_t(r) < names.size())
            out[size_t(std::lround(i)) - 1] = names[size_t(r)];
    }
    return out;
}

std::string ExponentNumber(double value, int digits) {
    char buf[64];
    // At most 30 digits, with sign, point and exponent, fit easily into the buffer.
    digits = std::clamp(digits, 1, 30);
    const std::to_chars_result res =
        std::to_chars(buf, buf + sizeof buf, base::WithinRangeWhenRounded(value, digits),
                      std::chars_format::scientific, digits - 1);
    std::string s(buf, res.ptr);
    // to_chars writes a small "e"; infinity and NaN come out as words without that letter and stay
    // as they are.
    std::replace(s.begin(), s.end(), 'e', 'E');
    return s;
}

namespace {

std::string Name(const std::vector<std::string>& names, Eigen::Index i) {
    return " (" + (size_t(i) < names.size() ? names[size_t(i)] : std::string("?")) + ")";
}

// A matrix section without the sign column: one blank, then every value
// followed by two blanks.
void AddRows(std::vector<std::string>& lines, int title, const Eigen::MatrixXd& m,
             const std::vector<std::string>& names, int digits) {
    lines.emplace_back();
    lines.push_back(base::LoadStr(title));
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        std::string line = " ";
        for (Eigen::Index j = 0; j < m.cols(); ++j)
            line += ExponentNumber(m(i, j), digits) + "  ";
        lines.push_back(line + Name(names, i));
    }
}

} // namespace

std::vector<std::string> CableParListing(const CableParResults& r,
                                         const std::vector<std::string>& rowNames, int decimals) {
    // One more than the decimals, for the digit before the point: 4 decimals give 5 digits, as in
    // 1.2346E-10.
    const int digits = std::clamp(decimals, 1, 17) + 1;
    std::vector<std::string> lines{base::LoadStr(326)};
    // Capacitance is written here rather than by AddRows because its values differ in sign and the
    // columns must still line up.
    for (Eigen::Index i = 0; i < r.Ct.rows(); ++i) {
        std::string line;
        // Non-negative values take a blank where others have their sign.
        for (Eigen::Index j = 0; j < r.Ct.cols(); ++j)
            line += (r.Ct(i, j) >= 0 ? " " : "") + ExponentNumber(r.Ct(i, j), digits) + " ";
        lines.push_back(line + Name(rowNames, i));
    }
    AddRows(lines, 325, r.Lt, rowNames, digits);
    AddRows(lines, 327, r.Z, rowNames, digits);
    lines.emplace_back();
    lines.push_back(base::LoadStr(328));
    // Velocities stand one to a line and carry no conductor name.
    for (Eigen::Index i = 0; i < r.v.size(); ++i)
        lines.push_back(" " + ExponentNumber(r.v(i), digits));
    AddRows(lines, 528, r.Cdel, rowNames, digits);
    AddRows(lines, 529, r.Zdel, rowNames, digits);
    return lines;
}

} // namespace cable
