/*
 * Loads and saves text files of notes followed by time and amplitude pairs. Loading takes the
 * leading "*" lines as notes and checks that the next line holds two numeric fields. From there on
 * the text is read as one stream of numbers, so line ends do not separate pairs. Reading stops at
 * the first text that is no number and keeps the pairs found so far. Saving writes the notes first
 * and then one pair a line, the order that loading expects.
 */
#include "analysis/TimeDataFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cctype>

namespace analysis {

int CountNumericFields(std::string_view line) {
    int count = 0;
    std::string field;
    auto flush = [&] {
        std::string_view f = base::TrimBlanks(field);
        // One comma at either end of a field is dropped as punctuation, so "1,5," is tested as
        // "1,5" and counts once, with the comma as decimal mark.
        if (!f.empty() && (f.front() == ',' || f.front() == ';'))
            f.remove_prefix(1);
        if (!f.empty() && (f.back() == ',' || f.back() == ';'))
            f.remove_suffix(1);
        if (!f.empty() && (base::ParseDouble(f, '.') || base::ParseDouble(f, ',')))
            ++count;
        field.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ';')
            flush();
        else
            field += c;
    }
    // The last field has no separator after it and must be flushed here.
    flush();
    return count;
}

namespace {

// Reads one number at `pos` the way a stream does: sign, digits, fraction,
// exponent; stops at the first character that cannot continue it.
bool ReadNumber(std::string_view s, size_t& pos, double& value) {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
    size_t i = pos;
    auto digits = [&] {
        const size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits before and after the point are counted together, so "5." and ".5" are numbers, while
    // "." or a sign alone is not.
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    // The exponent is taken only if a digit follows it: "2e" gives 2 and leaves the position at
    // the "e".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            i = j;
            digits();
        }
    }
    std::string text(s.substr(pos, i - pos));
    if (text.front() == '+')
        text.erase(0, 1);
    const std::optional<double> v = base::ParseDouble(text);
    if (!v)
        return false;
    value = *v;
    pos = i;
    return true;
}

} // namespace

int LoadTimeFile(const std::filesystem::path& file, TimeData& data) {
    data = {};
    std::string text, error;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !base::ReadFile(file, text, error, base::FileKind::Data))
        return 0;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t i = 0;
    for (; i < lines.size() && !lines[i].empty() && lines[i][0] == '*'; ++i) {
        if (lines[i].size() > 255)
            return 0;
        data.Notes.push_back(lines[i].substr(1));
    }
    // A file that ends after its notes gives an empty line here, which has no numeric fields and
    // fails the test below.
    const std::string first = i < lines.size() ? lines[i] : std::string();
    if (CountNumericFields(first) != 2)
        return 0;
    std::string rest;
    // The added line end keeps the last number of one line apart from the first of the next.
    for (size_t k = i; k < lines.size(); ++k)
        rest += lines[k] + "\n";
    size_t pos = 0;
    double t = 0, y = 0;
    while (ReadNumber(rest, pos, t) && ReadNumber(rest, pos, y)) {
        // Only an exact repeat of the last kept point is skipped. Of (1, 5), (1, 5), (1, 7) the
        // first and third stay, so a step at one time survives.
        if (!data.Points.empty() && data.Points.back() == std::make_pair(t, y))
            continue;
        if (t < 0)
            continue;
        data.Points.emplace_back(t, y);
    }
    if (data.Points.empty()) {
        data.Notes.clear();
        return 0;
    }
    // Points keep the order of the file, so this is the time of the last one kept, which need not
    // be the largest.
    data.LastTime = data.Points.back().first;
    return 1;
}

std::string SaveTimeFile(const std::filesystem::path& file, const TimeData& data) {
    std::string text;
    for (const std::string& note : data.Notes)
        text += "*" + note + "\r\n";
    // Six digits can make close times equal: 0.1000001 and 0.1000002 are both written as 0.1.
    for (const auto& [t, y] : data.Points)
        text += base::FormatG(t, 6) + " " + base::FormatG(y, 6) + "\r\n";
    return base::WriteFileAtomic(file, text);
}

} // namespace analysis
