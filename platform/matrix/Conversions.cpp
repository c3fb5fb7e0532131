/*
 * Splits a line at blanks and parses each field with base::ParseDouble, or formats a double back
 * to text. A row is all or nothing: one bad field empties it, while a bad single number becomes
 * NaN.
 */
#include "platform/matrix/Conversions.h"

#include "platform/base/Numbers.h"

#include <cmath>
#include <vector>

namespace matrix {

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

Eigen::RowVectorXd StrToNumRow(std::string_view line, bool commaDecimal) {
    std::vector<double> values;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSeparator(line[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        const std::string_view field = line.substr(i, end - i);
        auto value = base::ParseDouble(field, '.', true);
        // The point is tried first, so "1.5" reads the same with either setting; only a field that
        // fails, such as "1,5", is tried with the comma.
        if (!value && commaDecimal)
            value = base::ParseDouble(field, ',', true);
        if (!value)
            return {};
        values.push_back(*value);
        i = end;
    }
    // The Map only views `values`; converting it to the return type copies the numbers before the
    // vector is destroyed.
    return Eigen::Map<const Eigen::RowVectorXd>(values.data(), Eigen::Index(values.size()));
}

double StrToDouble(std::string_view text) {
    const auto value = base::ParseDouble(base::TrimBlanks(text), '.', true);
    return value ? *value : std::nan("");
}

std::string NumToStr(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";
    if (value == 0)
        return "0"; // also -0
    // Every integer up to 2^53 is exact; 17 significant digits show all of them
    // without an exponent or a decimal point.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0)
        return base::FormatG(value, 17);
    return base::FormatShortest(value);
}

} // namespace matrix
