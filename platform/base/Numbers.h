#pragma once
// Locale-free number text. Every number the program writes to a file goes
// through here ("." always); printf, strtod and streams follow the locale that
// Qt sets and are never used for file numbers.
#include "platform/base/Fields.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Strict decimal number: optional sign, digits with at most one decimal
// separator `sep` (at least one digit in all), optional exponent "e"/"E" with
// optional sign and at least one digit. Nothing else, not even blanks; no
// expressions. With allowNonFinite also "Inf", "-Inf" and "NaN" (any case).
// nullopt when the text is not such a number or overflows to infinity.
std::optional<double> ParseDouble(std::string_view text, char sep = '.',
                                  bool allowNonFinite = false);

// The common number of result and column files ([-]digits[.digits][e[+-]digits],
// at most 15 significant digits, a power of ten within 10^22 of them) read at
// `p`, up to a blank, a tab or `end`: both the digits and the power are exact
// doubles, so the one product or quotient is the correctly rounded value, the
// one ParseDouble gives. False (nothing read) for any other text, which the
// caller reads the slow way.
bool ReadPlainNumber(const char*& p, const char* end, double& value);

// Strict decimal integer (optional sign, digits) in the range of int.
std::optional<int> ParseInt(std::string_view text);

// `value`, unless its text rounded to `digits` significant digits would read
// past the largest double (1.7976931348623157e308 to 5 digits is 1.7977e308,
// which no reader takes): then the value whose text is that rounded toward
// zero (1.7976e308). Every writer of a fixed number of digits formats what
// this gives, so that what it writes reads back.
double WithinRangeWhenRounded(double value, int digits);

// printf's "%.<precision>g" with "." whatever the locale (rounded within the
// range of a double, as WithinRangeWhenRounded).
std::string FormatG(double value, int precision = 6);

// The shortest text that reads back as exactly `value` ("." always).
std::string FormatShortest(double value);

// The general float-to-text conversion of the program's messages: at most 15
// significant digits, fixed notation when the value is at least 1e-5 in size and
// has at most 15 digits before the point, otherwise "<mantissa>E<exponent>"
// ("1E38", "-1.5E-7"); `sep` is the decimal separator.
std::string FloatToStr(double value, char sep = '.');

// The general format with `digits` significant digits and no trailing zeros:
// fixed notation while the rounded value has at most `digits` digits before the
// point and is at least 1e-5 in size ("50000", "0.0012346", "0"), otherwise
// "<mantissa>E<sign><at least two digits>" ("4E+06", "3.96E-09", "1.2346E+05").
std::string FloatToStrGeneral(double value, int digits, char sep = '.');

// Removes leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

} // namespace base
