/*
 * Reads counts from a cable's line data and works out where its topology rows went after an edit.
 * The parsing is left to the cable library; the code here applies the limits and the fallback for
 * data without a keyword. KeptTopologyRows normalises and parses both versions, then matches rows
 * by identity or, failing that, by position. Callers query the result through Kept and Moved.
 */
#include "model/CableTopology.h"

#include "cable/CableData.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <map>

namespace {

std::string Trimmed(const std::string& line) {
    std::string_view t = base::TrimBlanks(line);
    // Blanks may stand before a carriage return, so each one removed is followed by another trim:
    // "abc \r" becomes "abc".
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
        // 999 is the highest count accepted and gives 1000 with the reference; 1000 gives 0.
        if (!w || *w < 0 || *w >= kMaxCableWires)
            return 0;
        return *w + 1;
    }
    // Older data: two matrix rows per wire.
    const size_t rows = lines.size() - data.KeywordLine.value_or(lines.size());
    // An odd row is dropped: 7 rows give 3 + 1 = 4. Too many rows are capped at 1000 here, not
    // turned into 0.
    return int(std::min<size_t>(rows / 2, kMaxCableWires - 1)) + 1;
}

int ReadWireCount(const std::filesystem::path& file) {
    std::string text, error;
    std::error_code ec;
    // The error-code overload returns false on a file system error instead of throwing.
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
    // All is tested first because To can be empty when it is set, as for identical data without a
    // topology.
    return All || (row >= 1 && size_t(row) <= To.size() && To[size_t(row - 1)].Row > 0);
}

KeptRows::Place KeptRows::Moved(int row, int conductor) const {
    if (All)
        return {row, conductor};
    // A row that is out of range gives the same zero place as one that is gone.
    return row >= 1 && size_t(row) <= To.size() ? To[size_t(row - 1)] : Place{};
}

namespace {

bool SameRow(const cable::TopologyRow& a, const cable::TopologyRow& b) {
    return a.Type == b.Type && a.Values == b.Values && a.Conductor == b.Conductor &&
           a.Name == b.Name;
}

// What a row stands for whatever its number: its kind (a conductor inside a
// shield is still that conductor), the kind of object it is drawn as, and
// its name.
std::string Identity(const cable::TopologyRow& r) {
    // The name comes last, so blanks in it can't be confused with the separators after the two
    // numbers.
    return std::to_string(r.IsConductor() ? 1 : r.Type) + ' ' +
           base::FormatShortest(r.Values[3]) + ' ' + r.Name;
}

std::map<std::string, int> IdentityCounts(const std::vector<cable::TopologyRow>& rows) {
    std::map<std::string, int> counts;
    for (const cable::TopologyRow& r : rows)
        ++counts[Identity(r)];
    return counts;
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
    // With a topology on one side only, All stays false and To empty, so no row counts as kept.
    if (!a.Topology || !b.Topology)
        return kept;
    const auto& rowsWere = a.Topology->Rows;
    const auto& rows = b.Topology->Rows;
    const std::map<std::string, int> countWere = IdentityCounts(rowsWere),
                                     count = IdentityCounts(rows);
    kept.All = rowsWere.size() == rows.size();
    for (size_t r = 0; r < rowsWere.size(); ++r) {
        KeptRows::Place to;
        const std::string id = Identity(rowsWere[r]);
        const auto once = [&](const std::map<std::string, int>& m) {
            const auto it = m.find(id);
            return it != m.end() && it->second == 1;
        };
        // Identity must be unique on both sides, or the match would be a guess. Rows A, B, C
        // edited to B, C give the new rows 0, 1 and 2.
        if (once(countWere) && once(count)) {
            for (size_t n = 0; n < rows.size(); ++n)
                if (Identity(rows[n]) == id)
                    to = {int(n) + 1, rows[n].Conductor};
        } else if (r < rows.size() && SameRow(rowsWere[r], rows[r])) {
            to = {int(r) + 1, rows[r].Conductor};
        }
        kept.To.push_back(to);
        // A single row that moved, vanished or changed its conductor number clears All, and so
        // does a different row count.
        kept.All = kept.All && to.Row == int(r) + 1 && to.Conductor == rowsWere[r].Conductor;
    }
    return kept;
}
