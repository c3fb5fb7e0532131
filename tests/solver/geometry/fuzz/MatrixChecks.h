#pragma once
// The check the connection matrices' fuzz target and its seed replay share:
// typed cells of any content are either refused with message lines and the
// grid untouched, or become exactly one readable wire row per connection.
#include "solver/geometry/ConnectionMatrix.h"
#include "solver/project/WireEdit.h"

#include <string>
#include <string_view>

namespace matrixfuzz {

// Byte 0 picks the grid unit and decimal mark; then lines of blank-separated
// cells: "c x y z" a point, "w end1 end2 radius basis tag" a connection.
inline std::string CheckConnectionMatrix(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const unsigned pick = static_cast<unsigned char>(bytes[0]);
    const double units[3] = {1, 100, 1000};
    const char mark = pick & 4 ? ',' : '.';
    quill::InputGrids g(12, 1, 1, 1);
    g.WireGridUnit = units[pick % 3];
    g.WireGrid[0][1] = "0";
    geo::ConnectionMatrix m;
    std::size_t points = 0, wires = 0, at = 1;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> cells;
        std::size_t p = 0;
        while (p < line.size()) {
            const std::size_t q = std::min(line.find(' ', p), line.size());
            cells.emplace_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (cells.empty())
            continue;
        auto& table = cells[0] == "c" ? m.coordinates : m.connections;
        std::size_t& row = cells[0] == "c" ? points : wires;
        if (row >= table.size())
            continue;
        for (std::size_t c = 1; c < cells.size() && c - 1 < table[row].size(); ++c)
            table[row][c - 1] = cells[c];
        ++row;
    }
    const quill::CellTable before = g.WireGrid;
    const std::vector<std::string> lines = geo::AddConnections(g, m, mark);
    if (!lines.empty()) {
        if (lines.back() != "Aborted...")
            return "a refusal does not end with Aborted...";
        return g.WireGrid == before ? "" : "a refused transfer changed the grid";
    }
    const int added = quill::WireCount(g.WireGrid) - 1;
    if (added < 1)
        return "a transfer added no wire";
    for (int r = 1; r <= added; ++r)
        for (std::size_t c = 1; c <= 7; ++c)
            if (!quill::CellNumber(g.WireGrid[static_cast<std::size_t>(r)][c], mark))
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c) +
                       " is not a number";
    return {};
}

} // namespace matrixfuzz
