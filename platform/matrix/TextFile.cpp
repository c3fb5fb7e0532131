/*
 * Turns printf-style formats and values into text, and reads text files line by line. Parse cuts a
 * format into pieces, either literal text or one conversion, and FormatValues walks them again
 * while values remain. FormatOne takes the text or the number path by the value's type, and both
 * end in Pad, which applies the width. TextFile owns one stdio handle; its calls report failure
 * through their result and leave the reason in error_.
 */
#include "platform/matrix/TextFile.h"

#include "platform/matrix/Conversions.h"
#include "platform/matrix/MatValue.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace matrix {

namespace {

// Bounds that keep a mistyped format from asking for gigabytes of padding.
constexpr int kMaxWidth = 100000;
constexpr int kMaxPrecision = 1000;

struct Spec {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = 0;
    int precision = -1; // none given
    char conversion = 0;
};

struct Piece {
    std::string literal; // text written as it is (also "%%" and unknown conversions)
    std::optional<Spec> spec;
};

// Reads decimal digits from i on and leaves i at the first other character. No digits give 0, so
// "%.f" means precision 0. Clamping at each digit keeps value * 10 within int however long the
// number is, and digits past the limit are still consumed.
int ReadNumber(std::string_view format, size_t& i, int limit) {
    int value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = std::min(limit, value * 10 + (format[i] - '0'));
        ++i;
    }
    return value;
}

std::vector<Piece> Parse(std::string_view format) {
    std::vector<Piece> pieces;
    // Text joins the last piece unless that piece is a conversion, so "a%%b" becomes the single
    // piece "a%b".
    auto literal = [&](std::string_view text) {
        if (pieces.empty() || pieces.back().spec)
            pieces.emplace_back();
        pieces.back().literal += text;
    };
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            const size_t next = std::min(format.find('%', i), format.size());
            literal(format.substr(i, next - i));
            i = next;
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            literal("%");
            ++i;
            continue;
        }
        Spec spec;
        for (; i < format.size(); ++i) {
            const char c = format[i];
            if (c == '-')
                spec.left = true;
            else if (c == '+')
                spec.plus = true;
            else if (c == ' ')
                spec.space = true;
            else if (c == '0')
                spec.zero = true;
            else if (c == '#')
                spec.alt = true;
            else
                break;
        }
        spec.width = ReadNumber(format, i, kMaxWidth);
        if (i < format.size() && format[i] == '.') {
            ++i;
            spec.precision = ReadNumber(format, i, kMaxPrecision);
        }
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h'))
            ++i;
        const char conv = i < format.size() ? format[i] : '\0';
        // strchr also finds the NUL that ends its list, so a format that stops inside an item
        // needs the second test; "50%" then keeps its "%" as text.
        if (std::strchr("diufeEgGsc", conv) && conv != '\0') {
            spec.conversion = conv;
            pieces.push_back({{}, spec});
            ++i;
        } else {
            // Not a conversion we know: keep the text as it stands.
            i = std::min(i + 1, format.size());
            literal(format.substr(start, i - start));
        }
    }
    return pieces;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" has two bytes but fills
// one place of the width.
size_t CharCount(std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads `sign` + `body` to the width of the format item.
std::string Pad(const Spec& spec, std::string sign, std::string body, bool zeroAllowed) {
    const size_t length = CharCount(sign) + CharCount(body);
    const size_t width = size_t(spec.width);
    if (length >= width)
        return sign + body;
    const std::string fill(width - length,
                           spec.left ? ' ' : (spec.zero && zeroAllowed ? '0' : ' '));
    if (spec.left)
        return sign + body + fill;
    // Zeros go between sign and digits, spaces before the sign: "%07.2f" of -1.5 gives "-001.50".
    if (spec.zero && zeroAllowed)
        return sign + fill + body;
    return fill + sign + body;
}

std::string SignOf(const Spec& spec, bool negative) {
    if (negative)
        return "-";
    if (spec.plus)
        return "+";
    if (spec.space)
        return " ";
    return {};
}

// Scientific and general texts are rounded within the range of a double, so
// that what is written reads back; fixed notation writes every digit.
std::string ToChars(double value, std::chars_format format, int precision) {
    if (format == std::chars_format::scientific)
        value = base::WithinRangeWhenRounded(value, precision + 1);
    else if (format == std::chars_format::general)
        value = base::WithinRangeWhenRounded(value, precision);
    // The largest double has 309 digits before the point, so 330 leaves room for them, the point
    // and an exponent beside the requested decimals.
    std::string buffer(size_t(330 + precision), '\0');
    auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    buffer.resize(ec == std::errc() ? size_t(end - buffer.data()) : 0);
    return buffer;
}

// Inserts the decimal point that "#" asks for when the digits have none.
void EnsurePoint(std::string& digits) {
    if (digits.find('.') != std::string::npos)
        return;
    const size_t e = digits.find('e');
    digits.insert(e == std::string::npos ? digits.size() : e, ".");
}

// Digits of a finite non-negative value for %f, %e or %g.
std::string FloatDigits(double a, char conv, int precision, bool alt) {
    const int p = precision < 0 ? 6 : precision;
    std::string digits;
    switch (conv) {
    case 'f':
        digits = ToChars(a, std::chars_format::fixed, p);
        break;
    case 'e':
        digits = ToChars(a, std::chars_format::scientific, p);
        break;
    default: { // g
        const int significant = p == 0 ? 1 : p;
        if (!alt)
            return ToChars(a, std::chars_format::general, significant);
        // "#" keeps the trailing zeros: choose the notation as %g does and
        // write all the digits.
        const std::string sci = ToChars(a, std::chars_format::scientific, significant - 1);
        // The exponent comes from the rounded text, as rounding can raise it: 999999.7 with 6
        // digits is 1.00000e+06 and stays in exponent form. For 0.5 it is -1, which asks for 6
        // decimals, 0.500000.
        const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
        if (exponent < significant && exponent >= -4)
            digits = ToChars(a, std::chars_format::fixed, significant - 1 - exponent);
        else
            digits = sci;
        EnsurePoint(digits);
        return digits;
    }
    }
    if (alt)
        EnsurePoint(digits);
    return digits;
}

std::string FormatNumber(const Spec& spec, char conv, double value) {
    if (!std::isfinite(value)) {
        const bool negative = std::isinf(value) && value < 0;
        return Pad(spec, std::isnan(value) ? "" : SignOf(spec, negative),
                   std::isnan(value) ? "NaN" : "Inf", false);
    }
    // signbit, unlike a comparison with 0, is also true for -0.0, which therefore keeps its minus.
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    const bool upper = conv == 'E' || conv == 'G';
    const char lower = char(upper ? conv - 'A' + 'a' : conv);
    std::string digits;
    if (lower == 'd' || lower == 'i' || lower == 'u') {
        // The call with 'e' cannot come back to this branch, and it keeps the item's precision:
        // "%.2d" of 1.5 gives "1.50e+00".
        if (a != std::trunc(a)) // not an integer: written in exponent form instead
            return FormatNumber(spec, 'e', value);
        digits = ToChars(a, std::chars_format::fixed, 0);
        // As in C, the precision is the least number of digits ("%.3d" of 7 gives "007"), a zero
        // with precision 0 has no digits, and a given precision turns off the "0" flag.
        if (spec.precision >= 0) {
            if (spec.precision == 0 && a == 0)
                digits.clear();
            if (digits.size() < size_t(spec.precision))
                digits.insert(0, size_t(spec.precision) - digits.size(), '0');
        }
        return Pad(spec, SignOf(spec, negative), digits, spec.precision < 0);
    }
    digits = FloatDigits(a, lower, spec.precision, spec.alt);
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c == 'e' ? 'E' : c; });
    return Pad(spec, SignOf(spec, negative), digits, true);
}

std::string CodePoint(char32_t cp) {
    if (cp < 0x10000)
        return Utf16ToUtf8(std::u16string(1, char16_t(cp)));
    // UTF-16 writes these code points as two surrogates: 0x1F600 leaves 0xF600, whose upper ten
    // bits give 0xD83D and lower ten 0xDE00. The caller has already ruled out surrogates and
    // values past 0x10FFFF.
    cp -= 0x10000;
    const std::u16string pair{char16_t(0xD800 + (cp >> 10)), char16_t(0xDC00 + (cp & 0x3FF))};
    return Utf16ToUtf8(pair);
}

std::string FormatText(const Spec& spec, std::string text) {
    if (spec.precision >= 0 && CharCount(text) > size_t(spec.precision)) {
        // The cut falls at the first byte of a character, never inside one: "%.2s" of "aéb" keeps
        // three bytes, "aé".
        size_t kept = 0, i = 0;
        for (; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                if (kept == size_t(spec.precision))
                    break;
                ++kept;
            }
        }
        text.resize(i);
    }
    return Pad(spec, {}, std::move(text), false);
}

std::string FormatOne(const Spec& spec, const FormatArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        Spec plain = spec;
        // In the other conversions the precision does not count characters of a text, so it must
        // not cut one: "%.1f" given "abc" writes all of it.
        if (spec.conversion != 's')
            plain.precision = -1;
        return FormatText(plain, *text);
    }
    const double value = std::get<double>(arg);
    switch (spec.conversion) {
    case 's':
        return FormatText(spec, NumToStr(value));
    case 'c':
        // NaN fails these comparisons too, so like a fraction or a surrogate it is written as a
        // number.
        if (value >= 0 && value <= 0x10FFFF && value == std::trunc(value) &&
            !(value >= 0xD800 && value <= 0xDFFF)) {
            Spec plain = spec;
            plain.precision = -1;
            return FormatText(plain, CodePoint(char32_t(value)));
        }
        return FormatText(spec, NumToStr(value));
    default:
        return FormatNumber(spec, spec.conversion, value);
    }
}

} // namespace

std::vector<FormatArg> FormatArgs(const Eigen::MatrixXd& values) {
    return std::vector<FormatArg>(values.data(), values.data() + values.size());
}

std::string FormatValues(std::string_view format, std::span<const FormatArg> values) {
    const std::vector<Piece> pieces = Parse(format);
    std::string out;
    if (values.empty()) {
        for (const auto& piece : pieces)
            out += piece.literal;
        return out;
    }
    size_t next = 0;
    // Ends the loop for a format without conversions, which would otherwise repeat its text for
    // ever because next never moves. With "%d,%d;" and the values 1, 2, 3 the second pass stops at
    // its second conversion, giving "1,2;3,".
    bool consumed = true;
    while (next < values.size() && consumed) {
        consumed = false;
        for (const auto& piece : pieces) {
            if (!piece.spec) {
                out += piece.literal;
                continue;
            }
            if (next == values.size())
                return out;
            out += FormatOne(*piece.spec, values[next++]);
            consumed = true;
        }
    }
    return out;
}

std::string FormatValues(std::string_view format, const Eigen::MatrixXd& values) {
    return FormatValues(format, FormatArgs(values));
}

TextFile::~TextFile() {
    if (file_)
        std::fclose(file_);
}

// The source is left without a handle, so just one of the two objects closes it.
TextFile::TextFile(TextFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), error_(std::move(other.error_)),
      ended_(other.ended_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    // Moving onto itself would close the handle and then keep the closed pointer.
    if (this != &other) {
        if (file_)
            std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        error_ = std::move(other.error_);
        ended_ = other.ended_;
    }
    return *this;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool TextFile::Fail(int err) {
    error_ = std::strerror(err);
    return false;
}

bool TextFile::Open(const std::filesystem::path& path, std::string_view mode) {
    if (file_)
        Close();
    // Writing in place would leave half a file on a fault.
    if (mode != "r" && mode != "rt") {
        error_ = "Invalid file mode '" + std::string(mode) + "'";
        return false;
    }
    // Binary reading leaves any CR to ReadLine; "e" keeps the descriptor from programs started by
    // exec.
    file_ = std::fopen(path.c_str(), "rbe");
    if (!file_)
        return Fail(errno);
    error_.clear();
    return true;
}

std::optional<std::string> TextFile::ReadLine() {
    if (!file_) {
        error_ = "The file is not open";
        return std::nullopt;
    }
    std::string line;
    bool any = false, ended = false;
    for (;;) {
        const int c = std::getc(file_);
        if (c == EOF)
            break;
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        line.push_back(char(c));
    }
    if (std::ferror(file_)) {
        Fail(errno);
        return std::nullopt;
    }
    // Nothing read means the end of the file, and error_ stays as it was. An empty line has read
    // its LF and comes back as an empty string.
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r') {
        ended = true;
        line.pop_back();
    }
    ended_ = ended;
    return line;
}

bool TextFile::Seek(long offset) {
    if (!file_)
        return Fail(EBADF);
    // stdio counts from the byte after the last one handed out, not from what it has buffered.
    // Success also clears the end-of-file mark, so ReadLine can go on.
    if (std::fseek(file_, offset, SEEK_CUR) != 0)
        return Fail(errno);
    return true;
}

bool TextFile::Close() {
    if (!file_)
        return Fail(EBADF);
    // The handle is given up first: after fclose it is invalid even if that failed, and the
    // destructor must not close it again.
    std::FILE* f = std::exchange(file_, nullptr);
    if (std::fclose(f) != 0)
        return Fail(errno);
    return true;
}

} // namespace matrix
