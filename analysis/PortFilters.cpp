#include "analysis/PortFilters.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>

namespace analysis {

std::pair<int, int> CountCircuitNodes(const TextList& circuit) {
    std::pair<int, int> counts{0, 0};
    for (const std::string& line : circuit) {
        const std::string_view t = base::TrimBlanks(line);
        if (t.empty())
            continue;
        const char c = char(std::toupper(static_cast<unsigned char>(t.front())));
        counts.first += c == 'A';
        counts.second += c == 'B';
    }
    return counts;
}

int ReadFilterPortCount(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string text, error;
    if (ext != ".trm" || !base::ReadFile(file, text, error))
        return -1;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] == '*')
        ++i;
    if (i >= lines.size())
        return -1;
    // A row of a filter with n connections holds 1 + n(n + 1) numbers, one decimal mark each.
    const long marks = std::count_if(lines[i].begin(), lines[i].end(),
                                     [](char c) { return c == ',' || c == '.'; });
    const long d = marks - 1;
    long g = 1;
    while (g * (g + 1) <= d)
        ++g;
    return int(g / 2 + 1);
}

namespace {

// New terminal count, keeping every entry that still fits.
void ResizeTerminals(i3Darray& table, int terminals) {
    i3Darray fresh;
    fresh.resize(table.sizeX(), terminals, table.sizeZ());
    for (int k = 1; k <= table.sizeZ(); ++k)
        for (int i = 1; i <= std::min(terminals, table.sizeY()); ++i)
            for (int j = 1; j <= table.sizeX(); ++j)
                fresh(j, i, k) = table(j, i, k);
    table = std::move(fresh);
}

} // namespace

void RefreshPortFilterCounts(Project& project) {
    const std::string notDefined = base::LoadStr(0);
    for (zon& zone : project.ZoneList)
        for (eport& port : zone.Ports) {
            const int n = std::max(1, port.OuterConnections.sizeY() - 1);
            std::error_code ec;
            const bool fileExists = port.FilterFile != notDefined &&
                                    std::filesystem::is_regular_file(port.FilterFile, ec);
            int inside = n + 1, outside = n + 1;
            if (fileExists) {
                port.FilterCircuit.clear();
                inside = outside = std::max(0, ReadFilterPortCount(port.FilterFile));
            } else if (!port.FilterCircuit.empty()) {
                port.FilterFile = notDefined;
                const auto [a, b] = CountCircuitNodes(port.FilterCircuit);
                inside = a + 1;
                outside = b + 1;
                if (inside != outside)
                    port.AInside = true;
            } else {
                port.FilterCircuit.clear();
                port.FilterFile = notDefined;
            }
            ResizeTerminals(port.InnerConnections, inside);
            ResizeTerminals(port.OuterConnections, outside);
        }
}

} // namespace analysis
