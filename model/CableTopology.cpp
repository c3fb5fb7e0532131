#include "model/CableTopology.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <sstream>

namespace {

std::string Trimmed(const std::string& line) {
    std::string_view t = base::TrimBlanks(line);
    while (!t.empty() && t.back() == '\r')
        t = base::TrimBlanks(t.substr(0, t.size() - 1));
    return std::string(t);
}

// Index of the first line after the leading "*" notes (lines.size() when none).
size_t FirstDataLine(const TextList& lines) {
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] == '*')
        ++i;
    return i;
}

// The integers of lines [from, end) read as one blank-separated stream, as far
// as they go; stops at the first field that is not an integer.
std::vector<int> LeadingIntegers(const TextList& lines, size_t from, size_t wanted) {
    std::vector<int> out;
    for (size_t i = from; i < lines.size() && out.size() < wanted; ++i) {
        std::istringstream fields(lines[i]);
        for (std::string f; out.size() < wanted && fields >> f;) {
            const auto n = base::ParseInt(f);
            if (!n)
                return out;
            out.push_back(*n);
        }
    }
    return out;
}

} // namespace

std::string LineDataKind(const TextList& lines) {
    std::string kind;
    for (const std::string& line : lines) {
        const std::string t = Trimmed(line);
        if (t == "Geometridata" || t == "Matrisdata")
            kind = t;
    }
    return kind;
}

int ReadWireCount(const TextList& lines) {
    const size_t first = FirstDataLine(lines);
    const std::string head = first < lines.size() ? Trimmed(lines[first]) : std::string();
    if (head == "Geometridata" || head == "Matrisdata") {
        size_t i = first + 1;
        while (i < lines.size() && Trimmed(lines[i]) != "Topologi")
            ++i;
        const std::vector<int> w = LeadingIntegers(lines, i + 1, 1);
        if (w.empty() || w[0] < 0 || w[0] >= kMaxCableWires)
            return 0;
        return w[0] + 1;
    }
    // Older data: two matrix rows per wire.
    const size_t rows = lines.size() - first;
    return int(std::min<size_t>(rows / 2, kMaxCableWires - 1)) + 1;
}

int ReadWireCount(const std::filesystem::path& file) {
    std::string text, error;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !base::ReadFile(file, text, error))
        return 0;
    return ReadWireCount(base::SplitLines(text));
}

int ReadShieldCount(const TextList& lines) {
    const size_t first = FirstDataLine(lines);
    if (first >= lines.size() || Trimmed(lines[first]) != "Geometridata")
        return -1;
    const std::vector<int> counts = LeadingIntegers(lines, first + 2, 4);
    if (counts.size() < 4 || counts[2] < 0 || counts[2] > kMaxCableWires)
        return -1;
    return counts[2];
}

TextList NormalizedLineData(const TextList& lines) {
    TextList out;
    for (const std::string& line : lines)
        if (std::string t = Trimmed(line); !t.empty())
            out.push_back(std::move(t));
    return out;
}

bool TopologyChanged(const TextList& before, const TextList& now) {
    const TextList a = NormalizedLineData(before);
    const TextList b = NormalizedLineData(now);
    if (a.size() != b.size())
        return true;
    size_t from = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == "Topologi")
            from = i + 1;
    for (size_t i = from; i < a.size(); ++i)
        if (a[i] != b[i])
            return true;
    return false;
}
