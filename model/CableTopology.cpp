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
