#include "circuit/schematic/CircuitFile.h"

#include "circuit/schematic/Lines.h"
#include "platform/base/Files.h"

namespace schematic {

std::string FormatCircuit(const CircuitText& circuit) {
    std::string out;
    for (const std::string& note : circuit.notes)
        out += '*' + note + "\r\n";
    for (size_t i = 0; i < circuit.lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += FileForm(circuit.lines[i]);
    }
    return out;
}

std::optional<CircuitText> ParseCircuit(std::string_view text) {
    const std::vector<std::string_view> rows = base::LineViews(text);
    CircuitText c;
    size_t i = 0;
    for (; i < rows.size() && !rows[i].empty() && rows[i].front() == '*'; ++i)
        c.notes.emplace_back(rows[i].substr(1));
    for (; i < rows.size(); ++i) {
        const std::string_view line = TrimLine(rows[i]);
        if (!line.empty() && IsComponentLetter(line.front())) {
            c.lines.emplace_back(line);
            continue;
        }
        // Only blank lines may follow the last component line.
        for (; i < rows.size(); ++i)
            if (!TrimLine(rows[i]).empty())
                return std::nullopt;
    }
    return c;
}

std::string SaveCircuit(const std::filesystem::path& file, const CircuitText& circuit) {
    return base::WriteFileAtomic(file, FormatCircuit(circuit));
}

int LoadResult::Message() const {
    return failure == LoadFailure::Missing ? 30 : failure == LoadFailure::Unreadable ? 35 : 0;
}

LoadResult LoadCircuit(const std::filesystem::path& file) {
    LoadResult r;
    if (!base::FileExists(file)) {
        r.failure = LoadFailure::Missing;
        return r;
    }
    std::string text, error;
    std::optional<CircuitText> c;
    if (base::ReadFile(file, text, error))
        c = ParseCircuit(text);
    if (!c)
        r.failure = LoadFailure::Unreadable;
    else
        r.circuit = std::move(*c);
    return r;
}

bool IsModified(const CircuitText& circuit, const std::filesystem::path& file) {
    std::string text, error;
    if (!base::FileExists(file) || !base::ReadFile(file, text, error))
        return true;
    return base::SplitLines(text) != base::SplitLines(FormatCircuit(circuit));
}

} // namespace schematic
