#include "cable/CableData.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace cable {

namespace {

std::string_view Trimmed(std::string_view line) {
    std::string_view t = base::TrimBlanks(line);
    while (!t.empty() && t.back() == '\r')
        t = base::TrimBlanks(t.substr(0, t.size() - 1));
    return t;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next blank-separated field of `line` from `pos`; `pos` moves past it.
std::string_view NextField(std::string_view line, size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

TopologyRead Refused(std::string why) {
    TopologyRead read;
    read.Found = true;
    read.Error = std::move(why);
    return read;
}

// Pairs closing and opening rows from the bottom up; false when a row has no
// partner.
bool PairShields(CableTopology& t) {
    std::vector<int> stack;
    for (int r = t.RowCount(); r >= 1; --r) {
        const int type = t.Row(r).Type;
        if (type == ShieldClosing) {
            t.Shields.push_back({0, r});
            stack.push_back(int(t.Shields.size()));
        } else if (type == ShieldOpening) {
            if (stack.empty())
                return false;
            t.Shields[size_t(stack.back() - 1)].Opening = r;
            stack.pop_back();
        }
    }
    return stack.empty();
}

} // namespace

int CableTopology::PlainConductorCount() const {
    int n = 0;
    for (const TopologyRow& r : Rows)
        n += r.Type == PlainConductor;
    return n;
}

int CableTopology::ShieldClosedAt(int row) const {
    for (size_t s = 0; s < Shields.size(); ++s)
        if (Shields[s].Closing == row)
            return int(s) + 1;
    return 0;
}

bool CableTopology::IsNested(int shield) const {
    const ShieldRows& inner = Shields.at(size_t(shield - 1));
    for (const ShieldRows& s : Shields)
        if (s.Opening < inner.Opening && s.Closing > inner.Closing)
            return true;
    return false;
}

bool CableTopology::InsideShield(int row) const {
    for (const ShieldRows& s : Shields)
        if (s.Opening < row && row < s.Closing)
            return true;
    return false;
}

TopologyRead ReadTopology(const std::vector<std::string>& lines) {
    size_t i = 0;
    while (i < lines.size() && Trimmed(lines[i]) != "Topologi")
        ++i;
    if (i == lines.size())
        return {};
    // The count, the rows and the columns, read across lines.
    std::vector<int> head;
    size_t next = i + 1;
    for (; next < lines.size() && head.size() < 3; ++next) {
        size_t pos = 0;
        const std::string_view line = lines[next];
        for (std::string_view f = NextField(line, pos); !f.empty() && head.size() < 3;
             f = NextField(line, pos)) {
            const std::optional<int> v = base::ParseInt(f);
            if (!v)
                return Refused("the topology's size is not a whole number: \"" + std::string(f) +
                               "\"");
            head.push_back(*v);
        }
    }
    if (head.size() < 3)
        return Refused("the topology's size is missing");
    CableTopology t;
    t.Count = head[0];
    const int rows = head[1];
    t.Columns = head[2];
    if (t.Columns < 5)
        return Refused("the topology has " + std::to_string(t.Columns) +
                       " columns; five are needed");
    if (rows < 0 || rows > kMaxTopologyRows || size_t(rows) > lines.size() - next)
        return Refused("the topology names " + std::to_string(rows) + " rows but holds " +
                       std::to_string(lines.size() - next));
    t.Rows.reserve(size_t(rows));
    for (int r = 1; r <= rows; ++r, ++next) {
        const std::string_view line = Trimmed(lines[next]);
        TopologyRow row;
        size_t pos = 0;
        for (double& value : row.Values) {
            const std::string_view f = NextField(line, pos);
            const std::optional<double> v = base::ParseDouble(f);
            // Types and conductor numbers become ints: keep them well inside.
            if (!v || std::fabs(*v) > 1e9)
                return Refused("topology row " + std::to_string(r) + " has no five numbers");
            value = *v;
        }
        row.Type = int(row.Values[0]);
        row.Conductor = int(row.Values[2]);
        row.Name = std::string(Trimmed(line.substr(pos)));
        t.Rows.push_back(std::move(row));
    }
    if (!PairShields(t))
        return Refused("a shield of the topology lacks its opening or closing row");
    for (const ShieldRows& s : t.Shields)
        t.Rows[size_t(s.Closing - 1)].Conductor = t.Row(s.Opening).Conductor;
    TopologyRead read;
    read.Found = true;
    read.Topology = std::move(t);
    return read;
}

TopologyRead ReadTopologyText(std::string_view text) {
    return ReadTopology(base::SplitLines(text));
}

CableData ReadCableData(const std::vector<std::string>& lines) {
    CableData data;
    data.Topology = ReadTopology(lines).Topology;
    return data;
}

} // namespace cable
