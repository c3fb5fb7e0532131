#pragma once
// Strict conversions between text and numbers for the numerical modules. Nothing
// is ever evaluated: a text is a number, or a row of numbers, or it is not.
// "." is the decimal mark whatever the locale.
#include <Eigen/Core>

#include <string>
#include <string_view>

namespace matrix {

// The numbers of a line separated by blanks or tabs (also "Inf", "-Inf",
// "NaN"). Anything else in the line ("1+1", "[1 2]", "1,2" unless `commaDecimal`)
// gives an empty row, as does a blank line. With `commaDecimal` a number may
// also use "," as its decimal mark.
Eigen::RowVectorXd StrToNumRow(std::string_view line, bool commaDecimal = false);

// One number with optional blanks around it, "Inf", "-Inf" and "NaN" in any
// case included; NaN for anything else.
double StrToDouble(std::string_view text);

// The default number text: integers without decimals ("3", "-12"), others the
// shortest text that reads back exactly ("0.1", "1e-07"); "Inf", "-Inf", "NaN".
std::string NumToStr(double value);

} // namespace matrix
