#include "model/SourceText.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>

namespace {

char Lead(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    return t.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(t[0])));
}

// The data file of a TDAT or FDAT generator, without its folder.
std::string DataFileName(const std::string& line) {
    const size_t quote = line.find('\'');
    if (quote == std::string::npos)
        return {};
    const std::string path(base::TrimBlanks(std::string_view(line).substr(quote + 1)));
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string GetField(const std::string& line, int k) {
    std::string f(base::BlankSeparatedField(line, k));
    std::replace(f.begin(), f.end(), ',', '.');
    return f;
}

bool CountSources(const TextList& lines, int& voltages, int& currents) {
    voltages = currents = 0;
    for (const std::string& line : lines) {
        const char c = Lead(line);
        voltages += c == 'V';
        currents += c == 'I';
    }
    return voltages + currents > 0;
}

std::string DescribeSource(const TextList& lines, char letter, int n) {
    const std::string* found = nullptr;
    for (const std::string& line : lines)
        if (Lead(line) == letter && --n == 0) {
            found = &line;
            break;
        }
    if (!found)
        return {};
    const std::string& l = *found;
    auto f = [&](int k) { return GetField(l, k); };
    const std::string amp = ", " + f(7) + (letter == 'V' ? " V" : " A");
    const std::string frep = ", frep=" + f(12) + " Hz";
    const std::string code = f(6);
    if (code == "0")
        return "Trapezoid" + amp + ", ta=" + f(8) + ", tb=" + f(9) + ", tc=" + f(10) + frep;
    if (code == "1" || code == "2")
        return (code == "1" ? "DEXP" : "QEXP") + amp + ", tr=" + f(8) + ", tw=" + f(9) + frep;
    if (code == "3" || code == "4")
        return (code == "3" ? "DSIN" : "DCOS") + amp + ", f=" + f(8) + ", Q=" + f(9) + frep;
    if (code == "5" || code == "6")
        return (code == "5" ? "Gauss" : "DGausss") + amp + ", tw=" + f(8) + frep;
    if (code == "7")
        return "Dirac" + amp + frep;
    if (code == "8")
        return base::LoadStr(339) + amp;
    if (code == "9")
        return "COS" + amp + ", f=" + f(8) + " Hz";
    if (code == "10")
        return "PM";
    if (code == "11")
        return "AM";
    if (code == "12")
        return "FM";
    if (code == "13")
        return "DC" + amp;
    if (code == "14")
        return "SSIN" + amp + ", f=" + f(8) + " - " + f(9) + " Hz";
    if (code == "15" || code == "16")
        return (code == "15" ? "TDAT, " : "FDAT, ") + DataFileName(l);
    return "-";
}
