#include "model/CableTopology.h"

#include "cable/CableData.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace {

std::string Trimmed(const std::string& line) {
    std::string_view t = base::TrimBlanks(line);
    while (!t.empty() && t.back() == '\r')
        t = base::TrimBlanks(t.substr(0, t.size() - 1));
    return std::string(t);
}

} // namespace

std::string LineDataKind(const TextList& lines) {
    return cable::ReadCableData(lines).LastKeyword;
}

int ReadWireCount(const TextList& lines) {
    const cable::CableData data = cable::ReadCableData(lines);
    if (data.Flavour != cable::ParFlavour::NoKeyword) {
        const std::optional<int> w = data.TopologyCount;
        if (!w || *w < 0 || *w >= kMaxCableWires)
            return 0;
        return *w + 1;
    }
    // Older data: two matrix rows per wire.
    const size_t rows = lines.size() - data.KeywordLine.value_or(lines.size());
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
    const cable::CableData data = cable::ReadCableData(lines);
    if (data.Flavour != cable::ParFlavour::Geometry || !data.Geometry->CountsRead)
        return -1;
    const int shields = data.Geometry->ShieldCount;
    return shields > kMaxCableWires ? -1 : shields;
}

TextList NormalizedLineData(const TextList& lines) {
    TextList out;
    for (const std::string& line : lines)
        if (std::string t = Trimmed(line); !t.empty())
            out.push_back(std::move(t));
    return out;
}

bool KeptRows::Kept(int row) const {
    return All || (row >= 1 && size_t(row) <= Row.size() && Row[size_t(row - 1)]);
}

namespace {

bool SameRow(const cable::TopologyRow& a, const cable::TopologyRow& b) {
    return a.Type == b.Type && a.Values == b.Values && a.Conductor == b.Conductor &&
           a.Name == b.Name;
}

} // namespace

KeptRows KeptTopologyRows(const TextList& before, const TextList& now) {
    // Compared as "Read file" stores them, so the same data from another
    // route (trimmed or not, with or without empty lines) keep every row.
    const TextList was = NormalizedLineData(before), is = NormalizedLineData(now);
    const cable::TopologyRead a = cable::ReadTopology(was);
    const cable::TopologyRead b = cable::ReadTopology(is);
    KeptRows kept;
    if (!a.Topology && !b.Topology) {
        kept.All = was == is;
        return kept;
    }
    if (!a.Topology || !b.Topology)
        return kept;
    const auto& rowsWere = a.Topology->Rows;
    const auto& rows = b.Topology->Rows;
    kept.All = rowsWere.size() == rows.size();
    for (size_t r = 0; r < rowsWere.size(); ++r) {
        kept.Row.push_back(r < rows.size() && SameRow(rowsWere[r], rows[r]));
        kept.All = kept.All && kept.Row.back();
    }
    return kept;
}
