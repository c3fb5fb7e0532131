/*
 * Turns a typed list of points and a list of point pairs into wire rows of the project's grid.
 * AddConnections works in stages: it measures both lists, parses the cells into numbers, checks
 * the geometry and only then writes, so a refusal leaves the grid as it was. Within a stage the
 * messages pile up and are shown together; a stage with messages ends the work, because the next
 * one relies on its results. The parsed numbers serve the checks, while the cell text is still
 * needed for the copy in metres.
 */
#include "solver/geometry/ConnectionMatrix.h"

#include "solver/project/WireEdit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace geo {

namespace {

using quill::CellTable;

// Rows below the first blank one are not counted, even when filled: first cells "1", "2", " ", "4"
// give 2.
std::size_t Leading(const CellTable& t) {
    std::size_t n = 0;
    while (n < t.size() && !t[n].empty() && !quill::TrimCell(t[n][0]).empty())
        ++n;
    return n;
}

std::string N(std::size_t k) {
    return std::to_string(k);
}

struct Wire {
    int end1, end2;
    double radius;
    int basis;
};

// The metre text of a cell in the grid's unit: copied in metres.
std::string InUnit(const std::string& text, double value, double unit, char mark) {
    // Copying keeps the digits as typed; a trip through a double and CellText could spell them
    // differently.
    return unit == 1 ? std::string(quill::TrimCell(text)) : quill::CellText(value * unit, mark);
}

} // namespace

ConnectionMatrix::ConnectionMatrix()
    : coordinates(kMatrixRows, std::vector<std::string>(3)),
      connections(kMatrixRows, std::vector<std::string>(5)) {}

std::vector<std::string> AddConnections(quill::InputGrids& g, const ConnectionMatrix& m,
                                        char mark) {
    std::vector<std::string> lines;
    const auto abort = [&lines] {
        lines.push_back("");
        lines.push_back("Aborted...");
        return lines;
    };
    const std::size_t P = Leading(m.coordinates), W = Leading(m.connections);
    if (W < 1)
        lines.push_back("Error: Too few wires");
    // A wire needs two different points, so a single coordinate row is already too few.
    if (P <= 1)
        lines.push_back("Error: Too few coordinates");
    if (!lines.empty())
        return abort();

    // A value that overflows in the grid's unit (1e308 m in millimetres) would
    // be written as "inf", which the grid cannot read.
    const double unit = g.WireGridUnit;
    const auto tooLarge = [unit](double v) { return !std::isfinite(v * unit); };
    const auto rangeLine = [](const char* matrix, std::size_t r) {
        return std::string("Error: Value(s) in ") + matrix + " matrix row " + N(r + 1) +
               " too large for the wire grid's unit";
    };
    std::vector<std::array<double, 3>> points(P);
    for (std::size_t r = 0; r < P; ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            // A row may hold fewer than three cells; a missing one counts as invalid and is not
            // read.
            const auto v = c < m.coordinates[r].size()
                               ? quill::CellNumber(m.coordinates[r][c], mark)
                               : std::nullopt;
            if (!v) {
                lines.push_back("Error: Invalid value(s) in coordinate matrix row " + N(r + 1));
                // One message per row is enough. The point stays partly zero, but the message
                // aborts the work before points is used.
                break;
            }
            if (tooLarge(*v)) {
                lines.push_back(rangeLine("coordinate", r));
                break;
            }
            points[r][c] = *v;
        }
    std::vector<Wire> wires(W);
    for (std::size_t r = 0; r < W; ++r) {
        const auto& row = m.connections[r];
        // A short row yields empty text for its missing cells, so they go through the same parsing
        // as blank ones.
        const auto cell = [&row](std::size_t c) { return c < row.size() ? row[c] : std::string(); };
        const auto e1 = quill::CellInteger(cell(0)), e2 = quill::CellInteger(cell(1));
        const auto radius = quill::CellNumber(cell(2), mark);
        const auto basis = quill::CellInteger(cell(3));
        if (!e1 || !e2 || !radius || !basis) {
            lines.push_back("Error: Invalid value(s) in connection matrix row " + N(r + 1));
            continue;
        }
        if (tooLarge(*radius)) {
            lines.push_back(rangeLine("connection", r));
            continue;
        }
        wires[r] = {*e1, *e2, *radius, *basis};
    }
    // The checks below must not see rejected rows, which still hold zeros: two such points would
    // be reported as equal.
    if (!lines.empty())
        return abort();

    // Points are compared by exact value, not by text: 1 and 1.0 clash, while points a rounding
    // error apart pass.
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t j = i + 1; j < P; ++j)
            if (points[i] == points[j])
                lines.push_back("Error: Coordinates in row " + N(i + 1) + " and " + N(j + 1) +
                                " are equal");
    for (std::size_t n = 0; n < W; ++n)
        if (wires[n].end1 == wires[n].end2)
            lines.push_back("Error: Wire in connection matrix row " + N(n + 1) +
                            " have same end points");
    // minmax puts the smaller end first, so direction does not count: the pairs 1, 2 and 2, 1 both
    // become (1, 2).
    for (std::size_t k = 0; k < W; ++k)
        for (std::size_t n = k + 1; n < W; ++n)
            if (std::minmax(wires[k].end1, wires[k].end2) ==
                std::minmax(wires[n].end1, wires[n].end2))
                lines.push_back("Error: Wires in connection matrix row " + N(k + 1) + " and " +
                                N(n + 1) + " are equal");
    // Ends are one-based rows of the coordinate list: with four points 1 to 4 pass, 0 and 5 are
    // refused. The write loop indexes by end - 1 and depends on this check.
    const int count = static_cast<int>(P);
    for (std::size_t n = 0; n < W; ++n)
        if (wires[n].end1 < 1 || wires[n].end1 > count || wires[n].end2 < 1 ||
            wires[n].end2 > count)
            lines.push_back("Error: Wire in connection matrix row " + N(n + 1) +
                            " have end point(s) out of range of coordinate index");
    // The negated comparison also refuses a NaN, which "radius <= 0" would let through.
    for (std::size_t n = 0; n < W; ++n)
        if (!(wires[n].radius > 0))
            lines.push_back("Error: Wire in connection matrix row " + N(n + 1) +
                            " have a radius <=0");
    for (std::size_t n = 0; n < W; ++n)
        if (wires[n].basis < 1)
            lines.push_back("Error: Wire in connection matrix row " + N(n + 1) +
                            " have too few basis functions (>=1)");
    if (const auto refusal = quill::AppendRefusal(g.WireGrid, count > 0 ? static_cast<int>(W) : 0))
        lines.push_back(*refusal);
    if (!lines.empty())
        return abort();

    // New rows start directly below the present wires. The index is not tested in the loop;
    // AppendRefusal was asked about all W rows beforehand.
    auto row = static_cast<std::size_t>(quill::WireCount(g.WireGrid));
    for (std::size_t n = 0; n < W; ++n) {
        auto& cells = g.WireGrid[row++];
        const std::size_t ends[2] = {static_cast<std::size_t>(wires[n].end1 - 1),
                                     static_cast<std::size_t>(wires[n].end2 - 1)};
        // End 1 fills cells 1 to 3 and end 2 cells 4 to 6: e = 1, c = 2 gives 1 + 3 + 2 = 6. Cell
        // 0 is left alone.
        for (std::size_t e = 0; e < 2; ++e)
            for (std::size_t c = 0; c < 3; ++c)
                cells[1 + 3 * e + c] =
                    InUnit(m.coordinates[ends[e]][c], points[ends[e]][c], unit, mark);
        cells[7] = InUnit(m.connections[n][2], wires[n].radius, unit, mark);
        cells[8] = std::string(quill::TrimCell(m.connections[n][3]));
        // The tag is optional: a row of four cells writes an empty one, replacing whatever the
        // grid cell held.
        cells[9] = m.connections[n].size() > 4 ? m.connections[n][4] : std::string();
    }
    return lines;
}

} // namespace geo
