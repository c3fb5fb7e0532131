/*
 * Turns a shield description into text lines and back, and tells whether two sets of lines differ
 * enough to be saved. Writing goes from SkaLines through SkaText to an atomic file write. Reading
 * goes from ReadSkaFile to ParseSkaText, which catches a last line that was cut short, and on to
 * ParseSkaLines, which splits the lines into tokens and interprets them. A SkaRead starts out as
 * Failed, so an early return reports failure unless the code has set another outcome.
 */
#include "shield/skafile/SkaFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace shield {

namespace {

// Six significant digits: 57612345 is written as 5.76123e+07, so a value read back can differ
// slightly from the one in memory.
std::string G(double v) {
    return base::FormatG(v, 6);
}

// A note can hold no line break of its own.
std::string NoteLine(const std::string& note) {
    std::string line = "*";
    for (char c : note)
        if (c != '\r' && c != '\n')
            line += c;
    return line;
}

// The text is a view into the lines handed to Tokens, so those lines must outlive the tokens. The
// line index counts from 0; failAt adds one for the report.
struct Token {
    std::string_view text;
    size_t line;
};

// Blank-separated tokens of the lines from `first` on, as a stream reads them.
std::vector<Token> Tokens(const std::vector<std::string>& lines, size_t first) {
    std::vector<Token> out;
    for (size_t l = first; l < lines.size(); ++l) {
        const std::string_view s = lines[l];
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
                ++i;
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\t')
                ++j;
            // Blanks at the end of a line leave j equal to i, and no empty token is stored.
            if (j > i)
                out.push_back({s.substr(i, j - i), l});
            i = j;
        }
    }
    return out;
}

// Numbers far beyond any physical value are refused, so that their 6-digit
// text cannot round up past the largest double.
constexpr double kLargest = 1e300;

// Takes "0,004" as well as "0.004". A value such as 1e301 is refused like text that is no number.
std::optional<double> Number(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    const std::optional<double> v = base::ParseDouble(s);
    if (!v || std::abs(*v) > kLargest)
        return std::nullopt;
    return v;
}

} // namespace

// A cube of side 2 gives 24 / 24 = 1, the radius of the sphere that just fits inside it. The
// dimensions must be positive, or the divisor can become 0.
double EquivalentRadius(double length, double width, double height) {
    return 3 * length * width * height /
           (2 * length * width + 2 * length * height + 2 * width * height);
}

std::vector<AttenuationPoint> DefaultAttenuationPoints() {
    return {{1000, 10}, {1e5, 50}, {1e7, 50}, {1e9, 30}};
}

std::vector<std::string> SkaLines(const ShieldDescription& shield) {
    std::vector<std::string> lines;
    // Notes must come first: the reader takes lines with a star as notes only until the first
    // other line.
    for (const std::string& note : shield.notes)
        lines.push_back(NoteLine(note));
    switch (shield.type) {
    case ShieldType::Mesh:
        lines.push_back("1 " + G(shield.R));
        lines.push_back(G(shield.sigma) + " " + G(shield.mur));
        lines.push_back(G(shield.meshSize) + " " + G(shield.wireDiameter));
        break;
    case ShieldType::Homogeneous:
        lines.push_back("2 " + G(shield.R));
        lines.push_back(G(shield.sigma) + " " + G(shield.mur));
        // The 0 fills the place of the mesh's wire diameter, so that both kinds have five numbers
        // after the type, as ParseSkaLines requires.
        lines.push_back(G(shield.thickness) + " 0");
        break;
    case ShieldType::Points:
        lines.push_back(shield.logAxis ? "3 1" : "3 0");
        for (const AttenuationPoint& p : shield.points)
            lines.push_back(G(p.f) + " " + G(p.A));
        break;
    }
    return lines;
}

std::string SkaText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

SkaRead ParseSkaLines(const std::vector<std::string>& lines) {
    SkaRead read;
    ShieldDescription& s = read.shield;
    size_t notes = 0;
    // The star is dropped here and put back by NoteLine. An empty line ends the notes.
    while (notes < lines.size() && !lines[notes].empty() && lines[notes][0] == '*')
        s.notes.push_back(lines[notes++].substr(1));
    const std::vector<Token> tokens = Tokens(lines, notes);
    // Where reading stopped: at a token, or at the end of what is there.
    size_t end = lines.size();
    // Blank lines at the end do not count. Since `end` is one past the last line with content, it
    // is already that line's 1-based number: five lines with the last two blank give 3.
    while (end > 0 && base::TrimBlanks(lines[end - 1]).empty())
        --end;
    read.line = end;
    // Points the report at the token's own line, replacing the end position set above; `ends`
    // keeps that position because there the text ran out.
    const auto failAt = [&read](const Token& t, std::string why) {
        read.line = t.line + 1;
        read.why = std::move(why);
        return read;
    };
    const auto noNumber = [](const Token& t) {
        return "\"" + std::string(t.text) + "\" is no number";
    };
    const auto ends = [&read](const char* why) {
        read.why = why;
        return read;
    };
    if (tokens.empty())
        return ends("the file holds no shield description");
    const std::optional<int> type = base::ParseInt(tokens[0].text);
    // The range check comes before the cast below, so the enum can hold only one of its three
    // named values.
    if (!type || *type < 1 || *type > 3)
        return failAt(tokens[0], "\"" + std::string(tokens[0].text) +
                                     "\" is no kind of shield (1, 2 or 3)");
    s.type = ShieldType(*type);
    if (s.type != ShieldType::Points) {
        double v[5];
        // The type and five numbers make six tokens. They may be spread over the lines in any way,
        // and tokens after the sixth are ignored.
        if (tokens.size() < 6)
            return ends("the file ends before the shield's five numbers");
        for (int i = 0; i < 5; ++i) {
            const std::optional<double> n = Number(tokens[size_t(i) + 1].text);
            if (!n)
                return failAt(tokens[size_t(i) + 1], noNumber(tokens[size_t(i) + 1]));
            v[i] = *n;
        }
        s.R = v[0];
        s.sigma = v[1];
        s.mur = v[2];
        if (s.type == ShieldType::Mesh) {
            s.meshSize = v[3];
            s.wireDiameter = v[4];
        } else {
            // The fifth number has no use for a homogeneous wall, but it has to be there and
            // parse.
            s.thickness = v[3];
        }
        read.outcome = SkaOutcome::Ok;
        read.line = 0;
        return read;
    }
    if (tokens.size() < 2)
        return ends("the file ends before the axis of the points");
    const std::optional<int> flag = base::ParseInt(tokens[1].text);
    if (!flag)
        return failAt(tokens[1], "\"" + std::string(tokens[1].text) + "\" is no whole number");
    // Any whole number other than 1 means a linear axis.
    s.logAxis = *flag == 1;
    // The rest of the flag's line is not read; pairs follow until one fails.
    size_t i = 2;
    while (i < tokens.size() && tokens[i].line == tokens[1].line)
        ++i;
    // Takes two tokens at a time and stops at the first pair that does not parse, so text after
    // the points ends the list without an error if two points are already there. `i` stays on that
    // pair for the checks below.
    for (; i + 1 < tokens.size(); i += 2) {
        const std::optional<double> f = Number(tokens[i].text), A = Number(tokens[i + 1].text);
        if (!f || !A)
            break;
        const AttenuationPoint p{*f, *A};
        // A point equal to the one before it is dropped. Points with the same frequency but
        // another attenuation are both kept.
        if (s.points.empty() || !(s.points.back() == p))
            s.points.push_back(p);
    }
    // A frequency alone at the end: the text was cut inside its last point.
    if (i + 1 == tokens.size() && Number(tokens[i].text))
        return failAt(tokens[i], "a frequency without its attenuation: the file ends there");
    // The default points replace whatever was read, even one good point, so the caller gets a
    // usable description along with the reason.
    if (s.points.size() < 2) {
        s.points = DefaultAttenuationPoints();
        read.outcome = SkaOutcome::TooFewPoints;
        // Names the token when the frequency of the failed pair is at fault; otherwise the general
        // reason is given.
        read.why = i < tokens.size() && !Number(tokens[i].text)
                       ? noNumber(tokens[i])
                       : std::string("the file holds fewer than two points");
        return read;
    }
    read.outcome = SkaOutcome::Ok;
    read.line = 0;
    return read;
}

SkaRead ParseSkaText(std::string_view text) {
    const std::vector<std::string> lines = base::SplitLines(text);
    // If the text ends in "1e5" after complete lines, that last line has one number and no line
    // end, so reading fails there instead of losing the point. A note, or a line of blanks, goes
    // on to ParseSkaLines.
    if (base::LastLineUnended(text)) {
        const std::string& last = lines.back();
        const std::vector<Token> tokens = Tokens(lines, lines.size() - 1);
        const bool whole = std::all_of(tokens.begin(), tokens.end(),
                                       [](const Token& t) { return Number(t.text).has_value(); });
        if ((last.empty() || last[0] != '*') && !tokens.empty() && (tokens.size() < 2 || !whole)) {
            SkaRead cut;
            cut.line = lines.size();
            cut.why = "no line end follows it: the file was cut inside this line";
            return cut;
        }
    }
    return ParseSkaLines(lines);
}

SkaRead ReadSkaFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!base::ReadFile(file, text, error)) {
        SkaRead failed;
        // The line stays 0, since no text was read.
        failed.why = error;
        return failed;
    }
    return ParseSkaText(text);
}

std::string WriteSkaFile(const std::filesystem::path& file, const ShieldDescription& shield) {
    return base::WriteFileAtomic(file, SkaText(SkaLines(shield)));
}

bool SkaLinesDiffer(const std::vector<std::string>& current,
                    const std::vector<std::string>& stored) {
    if (current.size() != stored.size())
        return true;
    bool typeLineSeen = false;
    for (size_t i = 0; i < current.size(); ++i) {
        // Blanks around a line make no difference to the comparison.
        const std::string_view a = base::TrimBlanks(current[i]), b = base::TrimBlanks(stored[i]);
        const bool data = a.empty() || a[0] != '*';
        // The type line is the first one that is not a note; an empty line counts as data too.
        const bool typeLine = data && !typeLineSeen;
        // Updated before the comparison, so that a type line that matches is also marked as seen
        // and the lines after it are compared in full.
        typeLineSeen = typeLineSeen || data;
        if (a == b)
            continue;
        // The type line's radius follows the zone's size.
        if (typeLine && !a.empty() && !b.empty() && a[0] == b[0])
            continue;
        return true;
    }
    return false;
}

} // namespace shield
