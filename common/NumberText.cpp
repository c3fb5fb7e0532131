#include "common/NumberText.h"

#include "platform/base/Numbers.h"

#include <cmath>
#include <string>

namespace {

// Trimmed text in which the first mark of the other kind ("," or ".") stands for
// the user's decimal mark, so both can be typed whatever the locale.
std::string NormalisedText(std::string_view text, char sep) {
    std::string s(base::TrimBlanks(text));
    const char other = sep == '.' ? ',' : '.';
    if (const size_t pos = s.find(other); pos != std::string::npos)
        s[pos] = sep;
    return s;
}

// v * 10^k as one correctly rounded operation on an exact power (|k| <= 12),
// dividing for negative k so that 4.7n reads as the double nearest 4.7e-9.
double ScaleByPowerOfTen(double v, int k) {
    return k >= 0 ? v * double(PowerOfTen(k)) : v / double(PowerOfTen(-k));
}

// Decimal exponent of an input prefix letter; case matters.
std::optional<int> FloatPrefix(char c) {
    switch (c) {
    case 'T':
        return 12;
    case 'G':
        return 9;
    case 'M':
        return 6;
    case 'k':
        return 3;
    case 'h':
        return 2;
    case 'd':
        return -1;
    case 'c':
        return -2;
    case 'm':
        return -3;
    case 'u':
        return -6;
    case 'n':
        return -9;
    case 'p':
        return -12;
    default:
        return std::nullopt;
    }
}

// Integers take only the prefixes that scale up.
std::optional<int> IntPrefix(char c) {
    const std::optional<int> k = FloatPrefix(c);
    if (k && *k > 0)
        return k;
    return std::nullopt;
}

} // namespace

long double PowerOfTen(int k) {
    long double p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

std::optional<double> ReadEngFloat(std::string_view text, char sep) {
    std::string s = NormalisedText(text, sep);
    int exponent = 0;
    if (!s.empty()) {
        if (const std::optional<int> k = FloatPrefix(s.back())) {
            exponent = *k;
            s.pop_back();
        } else if (s.back() == 'a') {
            // "da" is deca; a lone trailing "a" is dropped without scaling.
            s.pop_back();
            if (!s.empty() && s.back() == 'd') {
                s.pop_back();
                exponent = 1;
            }
        }
    }
    const std::optional<double> v = base::ParseDouble(s, sep);
    if (!v)
        return std::nullopt;
    const double value = ScaleByPowerOfTen(*v, exponent);
    // A prefix can push a huge mantissa past the double range: no number to hand out.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ReadEngInt(std::string_view text, char sep) {
    std::string s = NormalisedText(text, sep);
    int exponent = 0;
    if (!s.empty()) {
        if (const std::optional<int> k = IntPrefix(s.back())) {
            exponent = *k;
            s.pop_back();
        }
    }
    const std::optional<double> v = base::ParseDouble(s, sep);
    if (!v)
        return std::nullopt;
    const double value = ScaleByPowerOfTen(*v, exponent);
    // Checked before the cast, which would be undefined outside the int range.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (std::fabs(value - truncated) > 1e-9)
        return std::nullopt;
    return int(truncated);
}
