#include "solver/view3d/CurrentFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace quill {

namespace {

// The reader's reason after the message, named with the file when it has one.
std::string WithReason(const char* message, const std::string& path, const std::string& why) {
    return std::string(message) + "\n" + (path.empty() ? "" : "\"" + path + "\": ") + why;
}

} // namespace

bool ScanCurrentText(std::string_view text, CurrentFile& out, std::string& message,
                     const std::string& path) {
    if (const std::string why = engine::HeaderFault(text, engine::ResultKind::Current);
        !why.empty()) {
        message = WithReason(kCurrentHeaderWrong, path, why);
        return false;
    }
    CurrentFile file;
    std::string error;
    if (!engine::ReadResultText(text, engine::ResultKind::Current, file.data, error)) {
        message = WithReason(kCurrentReadError, path, error);
        return false;
    }
    // A block cut at a line end would colour part of the structure as unfed.
    if (const std::string fault = engine::CheckBlocks(path, file.data.blocks,
                                                      *engine::LayoutOf(engine::ResultKind::Current));
        !fault.empty()) {
        message = std::string(kCurrentReadError) + "\n" + fault;
        return false;
    }
    for (const engine::ResultBlock& b : file.data.blocks) {
        file.entries.push_back(base::FormatShortest(b.value / 1e6));
        const bool numbered = b.rows.size() == file.data.blocks.front().rows.size();
        for (const engine::ResultRow row : b.rows) {
            // n and wire are whole numbers in the file; a value beyond long
            // long, or with a fraction, cannot match any structure.
            if (!(std::fabs(row[0]) < 9e18) || !(std::fabs(row[1]) < 9e18) ||
                row[0] != std::trunc(row[0]) || row[1] != std::trunc(row[1])) {
                message = WithReason(kCurrentReadError, path,
                                     "a point or wire number that is not a whole number");
                return false;
            }
            file.maxN = std::max(file.maxN, (long long)row[0]);
            file.maxWire = std::max(file.maxWire, (long long)row[1]);
            if (numbered)
                file.maxNumbered = std::max(file.maxNumbered, (long long)row[0]);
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
        message = WithReason(kCurrentReadError, path, reason);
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
        const bool reads = n && *n >= 0 && *n <= 1e9;
        if (reads)
            count.points += (long long)*n + 2;
        count.basis.push_back(reads ? (long long)*n : -1);
    }
    return count;
}

std::string CheckCurrentsMatch(const CurrentFile& file, const StructureCount& structure) {
    if (file.maxWire != structure.wires || file.maxNumbered + 1 > structure.points)
        return kCurrentMismatch;
    return {};
}

namespace {

// A block of other basis counts, wire by wire onto the structure's segments.
void PlaceByWires(const engine::ResultRows& rows, const StructureCount& structure,
                  std::vector<double>& values, double& min, double& max) {
    // Where each wire's points begin, as the view numbers them; the view
    // draws no wire after one whose basis count does not read.
    std::vector<long long> firstPoint;
    long long next = 0;
    for (const long long n : structure.basis) {
        if (n < 0)
            break;
        firstPoint.push_back(next);
        next += n + 2;
    }
    values.assign(std::size_t(next), 0.0);
    for (std::size_t r = 0; r < rows.size();) {
        std::size_t e = r + 1;
        while (e < rows.size() && rows[e][1] == rows[r][1])
            ++e;
        const double wire = rows[r][1];
        if (wire >= 1 && wire <= double(firstPoint.size()) && e - r >= 2) {
            const std::size_t w = std::size_t(wire) - 1;
            const long long segments = structure.basis[w] + 2;
            const double last = double(e - r - 1);
            for (long long k = 0; k < segments; ++k) {
                // Segment k sits at k / (N + 1) of the wire, as point i of
                // the block's M + 2 points sits at i / (M + 1).
                const double at = last * double(k) / double(segments - 1);
                const std::size_t i = std::min(std::size_t(at), e - r - 2);
                const double t = at - double(i);
                const double v = (1 - t) * rows[r + i][7] + t * rows[r + i + 1][7];
                values[std::size_t(firstPoint[w] + k)] = v;
                min = std::min(min, v);
                max = std::max(max, v);
            }
        }
        r = e;
    }
}

} // namespace

void TakeCurrentBlock(const CurrentFile& file, std::size_t index,
                      const StructureCount& structure, std::vector<double>& values, double& min,
                      double& max) {
    values.clear();
    min = 1e99;
    max = 0;
    if (index >= file.data.blocks.size())
        return;
    const engine::ResultRows& rows = file.data.blocks[index].rows;
    if (rows.size() != file.data.blocks.front().rows.size()) {
        PlaceByWires(rows, structure, values, min, max);
        return;
    }
    values.assign(std::size_t(std::max(file.maxNumbered + 1, 0LL)), 0.0);
    for (const engine::ResultRow row : rows) {
        const double n = row[0], magnitude = row[7];
        if (n < 0 || n >= double(values.size()))
            continue;
        values[std::size_t(n)] = magnitude;
        min = std::min(min, magnitude);
        max = std::max(max, magnitude);
    }
}

} // namespace quill
