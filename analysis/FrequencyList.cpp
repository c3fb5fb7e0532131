#include "analysis/FrequencyList.h"

#include "platform/base/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace analysis {

namespace {

// Words at runs of blanks; ";", tabs, line ends and a "," that is no
// decimal mark separate too.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (const std::string& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // "," before a digit is a decimal mark, otherwise it separates.
            const bool mark =
                c == ',' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9';
            if (c == ' ' || c == ';' || c == '\t' || c == '\r' || c == '\n' || (c == ',' && !mark))
                flush();
            else
                word += mark ? '.' : c;
        }
        flush();
    }
    return words;
}

// The power of ten of a unit word: an SI prefix, with or without "Hz", or
// "Hz" alone. "E" (exa) is left out: after a number it reads as an exponent.
std::optional<int> UnitPower(std::string_view unit) {
    if (unit.size() >= 2) {
        const std::string_view hz = unit.substr(unit.size() - 2);
        if ((hz[0] == 'H' || hz[0] == 'h') && (hz[1] == 'z' || hz[1] == 'Z'))
            unit.remove_suffix(2);
    }
    if (unit.empty())
        return 0;
    static constexpr std::pair<std::string_view, int> kPrefixes[] = {
        {"y", -24}, {"z", -21}, {"a", -18}, {"f", -15}, {"p", -12}, {"n", -9}, {"u", -6},
        {"µ", -6},  {"m", -3},  {"c", -2},  {"d", -1},  {"da", 1},  {"h", 2},  {"k", 3},
        {"M", 6},   {"G", 9},   {"T", 12},  {"P", 15},  {"Z", 21},  {"Y", 24}};
    for (const auto& [prefix, power] : kPrefixes)
        if (unit == prefix)
            return power;
    return std::nullopt;
}

// The longest unit word, in bytes ("daHz", "µHz").
constexpr size_t kLongestUnit = 4;

// A word as a number, with its unit when one is attached ("2.5MHz").
struct Reading {
    std::string number;
    double value = 0;
    std::optional<int> power; // set when a unit followed
};

std::optional<Reading> ReadWord(const std::string& word) {
    if (word == ".")
        return std::nullopt;
    if (const auto v = base::ParseDouble(word))
        return Reading{word, *v, std::nullopt};
    const size_t shortest = word.size() > kLongestUnit ? word.size() - kLongestUnit : 1;
    for (size_t n = word.size() - 1; n >= shortest; --n) {
        const auto v = base::ParseDouble(std::string_view(word).substr(0, n));
        if (!v)
            continue;
        const auto p = UnitPower(std::string_view(word).substr(n));
        if (!p)
            return std::nullopt;
        return Reading{word.substr(0, n), *v, p};
    }
    return std::nullopt;
}

// The number scaled by 10^power, rounded once from its decimal text (so
// "1.1" with kilo is 1100 exactly, not 1.1·1000).
std::optional<double> Scaled(const std::string& number, int power) {
    const size_t e = number.find_first_of("eE");
    long exponent = power;
    if (e != std::string::npos) {
        const auto x = base::ParseInt(std::string_view(number).substr(e + 1));
        if (!x)
            return std::nullopt;
        exponent += *x;
    }
    const auto v = base::ParseDouble(number.substr(0, e) + "e" + std::to_string(exponent));
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// The shortest text that reads back exactly, without an exponent for the
// values a frequency takes.
std::string ExactText(double value) {
    const double size = std::fabs(value);
    if (size != 0 && (size < 1e-6 || size >= 1e21))
        return base::FormatShortest(value);
    std::array<char, 64> buf;
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf.data(), end) : base::FormatShortest(value);
}

} // namespace

CleanedFrequencies CleanFrequencyList(const std::vector<std::string>& lines) {
    CleanedFrequencies out;
    const std::vector<std::string> words = Words(lines);
    const auto take = [&](const std::string& text) {
        out.List += (out.List.empty() ? "" : " ") + text;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        std::optional<Reading> r = ReadWord(words[i]);
        std::string written = words[i];
        if (r && !r->power && i + 1 < words.size() && !base::ParseDouble(words[i + 1])) {
            // The unit as the next word.
            if (const auto p = UnitPower(words[i + 1])) {
                r->power = *p;
                written += " " + words[++i];
            }
        }
        if (!r || !(r->value >= 0)) {
            out.Dropped.push_back(written);
            continue;
        }
        // Without a prefix ("Hz" alone) the number stays as written.
        if (!r->power || *r->power == 0) {
            take(r->number);
            continue;
        }
        if (const auto v = Scaled(r->number, *r->power))
            take(ExactText(*v));
        else
            out.Dropped.push_back(written);
    }
    return out;
}

} // namespace analysis
