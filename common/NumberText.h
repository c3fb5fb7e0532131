#pragma once
// The number reader of the numeric edit fields, without Qt: the summary
// tables read their cells with it, so a cell and a field take the same texts.
#include <optional>
#include <string_view>

// Trimmed text, the first mark of the other kind ("," or ".") read as `sep`,
// and one trailing prefix letter: "T" "G" "M" "k" "h" "d" "c" "m" "u" "n" "p"
// ("m" milli, "M" mega), "da" for 10; a lone trailing "a" is dropped.
// None when the rest is no number or the value leaves the double range.
std::optional<double> ReadEngFloat(std::string_view text, char sep);
// The same for an integer: only the prefixes that scale up, and the value
// must be whole and in the range of int.
std::optional<int> ReadEngInt(std::string_view text, char sep);

// 10^k for k >= 0; exact in long double up to 10^27, close enough beyond for
// a 15-digit mantissa.
long double PowerOfTen(int k);
