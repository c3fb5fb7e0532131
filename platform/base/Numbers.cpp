/*
 * Converts numbers to text and back with from_chars and to_chars, so the C locale setting plays no
 * part and a decimal separator is passed in where one may vary. Reading is strict: ParseDouble and
 * ParseInt take the whole text or nothing, while ReadPlainNumber takes one number from a longer
 * text and leaves its arguments untouched when it refuses. The writers that round to a number of
 * digits first pass the value through WithinRangeWhenRounded, so that rounding cannot carry the
 * text past the largest double. FloatToStr and FloatToStrGeneral then take digits and exponent
 * from a scientific text and share AppendFixed for the fixed notation.
 */
#include "platform/base/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace base {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Rough decimal exponent of a normalised number text ("-12.5e7" gives 9): only
// its sign matters, to tell overflow from underflow.
long DecimalMagnitude(std::string_view normal) {
    // The text must not be empty; ParseDouble has found at least one digit before it calls this.
    size_t i = normal[0] == '-' ? 1 : 0;
    long position = 0; // digits before the point once leading zeros are gone
    bool leading = true, afterPoint = false;
    for (; i < normal.size() && normal[i] != 'e'; ++i) {
        const char c = normal[i];
        if (c == '.') {
            afterPoint = true;
        } else if (leading && c == '0') {
            // Zeros right after the point lower the position: 0.001e5 counts to -2, and with the
            // exponent gives 3, the number of integer digits of 100.
            if (afterPoint)
                --position;
        } else {
            if (leading && afterPoint)
                break;
            leading = false;
            if (!afterPoint)
                ++position;
        }
    }
    long exponent = 0;
    if (const size_t e = normal.find('e'); e != std::string_view::npos) {
        std::string_view digits = normal.substr(e + 1);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        // A huge exponent saturates; keep the sum inside long.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec !=
            std::errc())
            exponent = 1'000'000'000L;
        exponent = std::min(exponent, 1'000'000'000L);
        if (negative)
            exponent = -exponent;
    }
    return position + exponent;
}

// The normalised copy of a number text, built in a buffer the caller owns.
class Buffer {
public:
    explicit Buffer(char* data) : data_(data) {}
    // There is no bounds check: the owner must supply enough room. ParseDouble pushes at most one
    // character for each one it reads, so a buffer as long as the text is enough.
    void push_back(char c) { data_[size_++] = c; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    char operator[](size_t i) const { return data_[i]; }
    operator std::string_view() const { return {data_, size_}; }

private:
    char* data_;
    size_t size_ = 0;
};

} // namespace

std::optional<double> ParseDouble(std::string_view text, char sep, bool allowNonFinite) {
    if (allowNonFinite) {
        std::string_view body = text;
        bool negative = false;
        if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
            negative = body[0] == '-';
            body.remove_prefix(1);
        }
        // The whole rest must match, so "infinity" falls through to the number grammar and is
        // refused there for want of a digit. The sign of a nan is dropped.
        if (EqualsNoCase(body, "inf"))
            return negative ? -HUGE_VAL : HUGE_VAL;
        if (EqualsNoCase(body, "nan"))
            return std::nan("");
    }

    // Validate the grammar ourselves, then hand a normalised copy to from_chars;
    // the copy is never longer than the text.
    char stack[64];
    std::string heap;
    if (text.size() > sizeof stack)
        heap.resize(text.size());
    Buffer normal(text.size() > sizeof stack ? heap.data() : stack);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A leading plus is accepted but not copied, because from_chars refuses one there.
        if (text[i] == '-')
            normal.push_back('-');
        ++i;
    }
    int digits = 0;
    bool seenSep = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            normal.push_back(c);
            ++digits;
        } else if (c == sep && !seenSep) {
            // from_chars knows only the point, whatever the separator was. With a comma as
            // separator, "1,5" becomes "1.5", while "1.5" stops at the point and fails the length
            // test below.
            normal.push_back('.');
            seenSep = true;
        } else {
            break;
        }
    }
    // A digit on either side of the separator is enough: "5." and ".5" pass, a lone separator does
    // not.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal.push_back(text[i++]);
        int expDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++expDigits)
            normal.push_back(text[i]);
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports both directions with the same code and leaves the value unset, so the
    // magnitude has to decide: 1e400 gives 401 and is refused, 1e-400 gives -399 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero of the right sign; overflow is refused.
        if (DecimalMagnitude(normal) > 0)
            return std::nullopt;
        return normal[0] == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

// Reads a number by gathering its digits as an integer and scaling once by a power of ten. Both
// operands are exact doubles, so the single multiplication or division rounds correctly.
// "-12.50e3" gives digits 1250 and scale -2 + 3 = 1, hence -12500. The number must end at a blank,
// a tab or the end of the text; on success p stands there. A false return may also mean a valid
// number outside these limits, which ParseDouble may still read.
bool ReadPlainNumber(const char*& p, const char* end, double& value) {
    const char* q = p;
    const bool negative = q < end && *q == '-';
    q += negative;
    // Leading zeros carry no digit; the digits after them are counted by
    // where they begin and end.
    std::uint64_t digits = 0;
    int scale = 0;
    const char* const start = q;
    while (q < end && *q == '0')
        ++q;
    const char* significant = q;
    for (; q < end && IsDigit(*q); ++q)
        digits = digits * 10 + std::uint64_t(*q - '0');
    std::ptrdiff_t count = q - significant;
    bool any = q > start;
    if (q < end && *q == '.') {
        const char* const point = ++q;
        if (count == 0) // 0.000123: the zeros after the point only scale
            while (q < end && *q == '0')
                ++q;
        // "0.00123" arrives here past its zeros: three digits count, while the scale is still -5
        // because it is measured from the point.
        const char* const from = q;
        for (; q < end && IsDigit(*q); ++q)
            digits = digits * 10 + std::uint64_t(*q - '0');
        count += q - from;
        // Bounds the scale before it is narrowed to int and added to the exponent.
        if (q - point > 1000)
            return false;
        scale = -int(q - point);
        any = any || q > point;
    }
    // Fifteen digits stay below 2^53 and so fit a double exactly. With a longer run the unsigned
    // sum may have wrapped, which does no harm because it is dropped here.
    if (!any || count > 15)
        return false;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        const bool down = q < end && *q == '-';
        q += q < end && (*q == '-' || *q == '+');
        int exponent = 0, expDigits = 0;
        for (; q < end && IsDigit(*q) && expDigits < 4; ++q, ++expDigits)
            exponent = exponent * 10 + (*q - '0');
        // The loop takes at most four digits, which keeps the exponent small; a fifth one left
        // over refuses the number.
        if (expDigits == 0 || (q < end && IsDigit(*q)))
            return false;
        scale += down ? -exponent : exponent;
    }
    if (q < end && *q != ' ' && *q != '\t')
        return false;
    // Keeps the index within the table of exact powers. Zero needs no scaling, so "0e300" is
    // accepted.
    if (digits != 0 && (scale < -22 || scale > 22))
        return false;
    double v = double(digits);
    if (digits != 0)
        v = scale < 0 ? v / kExactTens[-scale] : v * kExactTens[scale];
    value = negative ? -v : v;
    p = q;
    return true;
}

// The whole text must be the number: blanks, trailing characters and values beyond int give
// nullopt. The plus is removed because from_chars takes none.
std::optional<int> ParseInt(std::string_view text) {
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty() || (text[0] == '-' && text.size() == 1))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns the value, or a slightly smaller one in size where rounding to `digits` would give a
// text that reads back as overflow. The largest double, about 1.7977e308, becomes 1.80e+308 with
// three digits, which no double holds; 1.79e308 is returned in its place.
double WithinRangeWhenRounded(double value, int digits) {
    // Only a value of 1e308 or more in size can round past the largest double,
    // and not to 17 digits or more.
    if (!std::isfinite(value) || std::fabs(value) < 1e308 || digits >= 17)
        return value;
    std::array<char, 64> buf;
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                         std::chars_format::scientific, std::max(digits, 1) - 1);
    double back = 0;
    // A text that still reads back in range needs no change, so the value is returned unrounded.
    if (ec != std::errc() ||
        std::from_chars(buf.data(), end, back).ec != std::errc::result_out_of_range)
        return value;
    // Rounded up: one unit less in the last digit is the value rounded toward
    // zero; the double nearest it rounds to that text again.
    for (char* c = std::find(buf.data(), end, 'e'); c-- != buf.data();) {
        if (!IsDigit(*c))
            continue;
        // Subtracts one with a borrow from the right: in 1.80 the 0 turns to 9 and the 8 to 7,
        // which gives 1.79.
        if (*c > '0') {
            --*c;
            break;
        }
        *c = '9';
    }
    std::from_chars(buf.data(), end, back);
    return back;
}

std::string FormatG(double value, int precision) {
    value = WithinRangeWhenRounded(value, precision);
    std::array<char, 64> buf;
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::general, precision);
    if (ec != std::errc())
        return "nan";
    return std::string(buf.data(), ptr);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double.
// Nothing is rounded away, so the range guard is not needed.
std::string FormatShortest(double value) {
    std::array<char, 64> buf;
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc())
        return "nan";
    return std::string(buf.data(), ptr);
}

namespace {

// The significant digits `mantissa` of a value 10^exponent in fixed notation.
void AppendFixed(std::string& out, const std::string& mantissa, int exponent, char sep) {
    // The exponent belongs to the first digit: "25" with -3 puts two zeros after the separator and
    // gives 0.0025.
    if (exponent < 0) {
        out += '0';
        out += sep;
        out.append(size_t(-exponent - 1), '0');
        out += mantissa;
        return;
    }
    const size_t intDigits = size_t(exponent) + 1;
    // Digits that end before the units are filled up with zeros and get no separator: "12" with
    // exponent 3 is 1200, while "1234" with exponent 1 is 12.34.
    if (mantissa.size() <= intDigits) {
        out += mantissa;
        out.append(intDigits - mantissa.size(), '0');
    } else {
        out += mantissa.substr(0, intDigits);
        out += sep;
        out += mantissa.substr(intDigits);
    }
}

} // namespace

std::string FloatToStr(double value, char sep) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Catches negative zero too, which is thus written without a sign.
    if (value == 0)
        return "0";

    // Round to 15 significant digits first; the decimal exponent of the rounded
    // value decides the notation.
    value = WithinRangeWhenRounded(value, 15);
    std::array<char, 64> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, 14);
    std::string sci(buf.data(), end); // "-d.dddddddddddddde+XX"
    const size_t ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string mantissa;
    // Leaves out the sign and the point: 1234.5 gives the mantissa "12345", once its trailing
    // zeros are gone, and the exponent 3.
    for (char c : std::string_view(sci).substr(0, ePos))
        if (IsDigit(c))
            mantissa.push_back(c);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const bool negative = value < 0;

    std::string out = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    // The upper bound looks at the rounded exponent, so a value that rounds up to 1e15 is written
    // 1E15. The lower bound looks at the value before rounding to digits: one just below 1e-5
    // stays in E notation even where its digits round up to 1E-5.
    if (magnitude >= 1e-5 && exponent < 15) {
        AppendFixed(out, mantissa, exponent, sep);
    } else {
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += sep;
            out += mantissa.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::string FloatToStrGeneral(double value, int digits, char sep) {
    if (!std::isfinite(value))
        return FloatToStr(value, sep);
    if (value == 0)
        return "0";
    // Must come before the range guard and the conversion, which both rely on at least one digit;
    // 17 digits are enough to tell any two doubles apart.
    digits = std::clamp(digits, 1, 17);
    value = WithinRangeWhenRounded(value, digits);
    std::array<char, 64> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, digits - 1);
    const std::string sci(buf.data(), end);
    const size_t ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string mantissa;
    for (char c : std::string_view(sci).substr(0, ePos))
        if (IsDigit(c))
            mantissa.push_back(c);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = value < 0 ? "-" : "";
    // The rounded value decides: 9.99996e-6 rounds to 1E-05 and is shown fixed.
    const bool fixed = exponent < digits && exponent >= -5;
    // The fixed form never needs filler zeros before the separator beyond the digits asked for:
    // 1234567 with three digits has exponent 6 and goes on to be written 1.23E+06.
    if (fixed) {
        AppendFixed(out, mantissa, exponent, sep);
        return out;
    }
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += sep;
        out += mantissa.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string e = std::to_string(std::abs(exponent));
    // The exponent has a sign and at least two digits here, unlike in FloatToStr: 1E+06 against
    // 1E6, and 1E+100 where three are needed.
    if (e.size() < 2)
        out += '0';
    out += e;
    return out;
}

// The result is a view into the caller's text and must not outlive it. Spaces and tabs go, a CR or
// LF stays; a text of blanks alone becomes empty.
std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace base
