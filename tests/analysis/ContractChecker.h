/*
 * CheckContract cuts the text into lines and walks them once with a single cursor: the fixed
 * header, the connections, the computation points, then records until the lines run out. The
 * keyword of a record selects a branch that reads that record's own lines, so a wrong count shows
 * up as a fault there or in what follows. The small parsers below it split lines and test for
 * integers, and its inner `rows` reads each counted block.
 */
#pragma once
// Checks a network description file against the writer/reader contract alone:
// header and keyword, CR LF line ends, counts followed by that many rows,
// node lists long enough for their "A"/"B"/"J" rows, end-block node lines of
// 4m + 1 entries and the generator line lengths. Returns the first fault, "" when none.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace analysis::test {

// Splits at any run of white space; a blank line gives no words.
inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Accepts an optional minus followed by digits only; "+5", "1.5" and a lone "-" are not integers.
inline std::optional<long> Int(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return std::nullopt;
    return std::stol(s);
}

// A count of 0 accepts any number of integers, but at least one.
inline bool AllInts(const std::string& line, size_t count = 0) {
    const std::vector<std::string> w = Words(line);
    for (const std::string& s : w)
        if (!Int(s))
            return false;
    return !w.empty() && (count == 0 || w.size() == count);
}

inline std::string CheckContract(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            return "last line without CR LF";
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    // Splitting took out the CR LF pairs, so any CR or LF left in a line stands alone.
    for (const std::string& l : lines)
        if (l.find('\n') != std::string::npos || l.find('\r') != std::string::npos)
            return "bare line break in: " + l;
        else if (!l.empty() && l[0] == ' ')
            return "line begins with a blank: " + l;
    size_t i = 0;
    // At the end of the lines `l` keeps its old value, so a message built afterwards shows the
    // last line read.
    auto next = [&](std::string& l) {
        if (i >= lines.size())
            return false;
        l = lines[i++];
        return true;
    };
    std::string l;
    if (!next(l) || l != "Diagnostik")
        return "line 1";
    if (!next(l) || !AllInts(l, 1))
        return "line 2";
    if (!next(l) || (l != "flin" && l != "flog" && l != "flist" && l != "tid" && l != "fdat"))
        return "analysis keyword: " + l;
    if (!next(l) || !next(l) || l != "Nästa nodnummer")
        return "line 5";
    if (!next(l) || !AllInts(l, 1))
        return "line 6";
    if (!next(l) || l != "Anslutningar")
        return "Anslutningar";
    // Connection lines have no count; the first line beginning with B or E ends them and is then
    // checked as the section heading.
    while (next(l) && l[0] != 'B' && l[0] != 'E')
        if (!AllInts(l))
            return "connection line: " + l;
    if (l != "Beräkningsnoder" && l != "Ekvivalentnoder")
        return "computation section: " + l;
    int points = 0;
    // Looks at the line before taking it, so the first line that is not numeric is left for the
    // record loop.
    while (i < lines.size() && AllInts(lines[i])) {
        if (!AllInts(lines[i], 3))
            return "point row: " + lines[i];
        ++i, ++points;
    }
    if (points == 0)
        return "no computation point";
    // Counted rows; `letters` counts the "A"/"B"/"J" rows among them.
    auto rows = [&](int& a, int& b, int& j, std::vector<std::string>& out) -> std::string {
        std::string c;
        if (!next(c) || !AllInts(c, 1))
            return "count line: " + c;
        const long n = *Int(Words(c)[0]);
        // The counts start afresh on each call, but `out` is only appended to; a caller reading a
        // second block must clear it.
        a = b = j = 0;
        for (long k = 0; k < n; ++k) {
            std::string r;
            if (!next(r))
                return "file ends inside a block";
            if (r.empty())
                return "empty row";
            a += r[0] == 'A';
            b += r[0] == 'B';
            j += r[0] == 'J';
            out.push_back(r);
        }
        return {};
    };
    while (next(l)) {
        const std::vector<std::string> w = Words(l);
        if (w.empty())
            return "empty line";
        const std::string& word = w[0];
        std::string nodes;
        if (!next(nodes) || !AllInts(nodes))
            return "node list of " + l;
        const size_t entries = Words(nodes).size();
        int a = 0, b = 0, j = 0;
        std::vector<std::string> body;
        if (word == "Z" || word == "F") {
            if (std::string e = rows(a, b, j, body); !e.empty())
                return e;
            // Two J rows need exactly 3 entries; without J rows the length is not checked.
            if (j > 0 && entries != size_t(1 + j))
                return "node list of " + l + " does not match its J rows";
        } else if (word == "PC" || word == "Pc" || word == "PP" || word == "PT") {
            if (std::string e = rows(a, b, j, body); !e.empty())
                return e;
            // This is a lower bound: a longer node list passes.
            if (entries < size_t(1 + a + b + j))
                return "node list of " + l + " too short";
        } else if (word == "PF" || word == "Pf") {
            std::string path;
            if (!next(path))
                return "filter path of " + l;
        } else if (word == "KT") {
            std::string file;
            if (!next(file))
                return "tower line of " + l;
        } else if (word == "KM") {
            std::string file, excitation;
            if (!next(file) || !next(excitation) || !AllInts(nodes))
                return "KM record " + l;
            // One leading entry followed by pairs, so the number of entries must be odd.
            if ((entries - 1) % 2 != 0)
                return "KM node line";
        } else if (word == "KO" || word == "KD" || word == "KF") {
            std::string length;
            if (!next(length) || Words(length).size() != 1)
                return "length of " + l;
            if (std::string e = rows(a, b, j, body); !e.empty())
                return e;
            std::string endNodes;
            if (!next(endNodes) || !AllInts(endNodes))
                return "end block of " + l;
            // Emptied so that the test below sees the rows of the end block and not those of the
            // first block.
            body.clear();
            if (std::string e = rows(a, b, j, body); !e.empty())
                return e;
            const size_t endEntries = Words(endNodes).size();
            // Without rows the node line must be exactly "0". Otherwise the A and B rows must be
            // equal in number and even: 2 of each need 2 * 2 + 1 = 5 entries.
            if (body.empty() ? endNodes != "0"
                             : (a != b || a % 2 != 0 || endEntries != size_t(2 * a + 1)))
                return "end block node line of " + l;
            if (word == "KF") {
                std::string angles, gen;
                if (!next(angles) || Words(angles).size() != 3 || !next(gen))
                    return "field rows of " + l;
                const std::vector<std::string> g = Words(gen);
                const bool seventeen = g.size() > 0 && g[0] == "17";
                // A generator line starting with 17 has 13 fields, or 14 when its ninth is "1";
                // any other has 7.
                const size_t want = !seventeen ? 7 : (g.size() > 8 && g[8] == "1" ? 14 : 13);
                if (g.size() != want)
                    return "generator line of " + l;
            }
        } else {
            return "unknown record: " + l;
        }
    }
    return {};
}

} // namespace analysis::test
