#include "solver/view3d/CurrentFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace quill {

bool ScanCurrentText(std::string_view text, CurrentFile& out, std::string& message,
                     const std::string& path) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view first = text.substr(0, lineEnd);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    if (first != engine::CurrentHeader) {
        message = kCurrentHeaderWrong;
        return false;
    }
    CurrentFile file;
    std::string error;
    if (!engine::ReadResultText(text, engine::ResultKind::Current, file.data, error)) {
        message = kCurrentReadError;
        return false;
    }
    // A block cut at a line end would colour part of the structure as unfed.
    if (const std::string fault =
            engine::CheckBlocks(path, file.data.blocks, engine::kCurrentBlocks);
        !fault.empty()) {
        message = std::string(kCurrentReadError) + "\n" + fault;
        return false;
    }
    for (const engine::ResultBlock& b : file.data.blocks) {
        file.entries.push_back(base::FormatShortest(b.value / 1e6));
        for (const std::vector<double>& row : b.rows) {
            // n and wire are whole numbers in the file; a value beyond long
            // long, or with a fraction, cannot match any structure.
            if (!(std::fabs(row[0]) < 9e18) || !(std::fabs(row[1]) < 9e18) ||
                row[0] != std::trunc(row[0]) || row[1] != std::trunc(row[1])) {
                message = kCurrentReadError;
                return false;
            }
            file.maxN = std::max(file.maxN, (long long)row[0]);
            file.maxWire = std::max(file.maxWire, (long long)row[1]);
        }
    }
    out = std::move(file);
    return true;
}

bool ScanCurrentFile(const std::string& path, CurrentFile& out, std::string& message) {
    if (!base::FileExists(path)) {
        message = kCurrentFileMissing;
        return false;
    }
    std::string text, reason;
    if (!base::ReadFile(path, text, reason, base::FileKind::Data)) {
        message = kCurrentReadError;
        return false;
    }
    return ScanCurrentText(text, out, message, path);
}

StructureCount CountStructure(const SolverProject& project, char mark) {
    StructureCount count;
    const CellTable& grid = project.grids.WireGrid;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        if (CellOf(grid, r, 1).empty())
            continue;
        ++count.wires;
        const std::optional<double> n = CellNumber(CellOf(grid, r, 8), mark);
        if (n && *n >= 0 && *n <= 1e9)
            count.points += (long long)*n + 2;
    }
    return count;
}

std::string CheckCurrentsMatch(const CurrentFile& file, const StructureCount& structure) {
    if (file.maxWire != structure.wires || file.maxN + 1 > structure.points)
        return kCurrentMismatch;
    return {};
}

void TakeCurrentBlock(const CurrentFile& file, std::size_t index, std::vector<double>& values,
                      double& min, double& max) {
    values.assign(std::size_t(std::max(file.maxN + 1, 0LL)), 0.0);
    min = 1e99;
    max = 0;
    if (index >= file.data.blocks.size())
        return;
    for (const std::vector<double>& row : file.data.blocks[index].rows) {
        const double n = row[0], magnitude = row[7];
        if (n < 0 || n >= double(values.size()))
            continue;
        values[std::size_t(n)] = magnitude;
        min = std::min(min, magnitude);
        max = std::max(max, magnitude);
    }
}

} // namespace quill
