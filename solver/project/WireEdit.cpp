/*
 * Edits the wire grid in place, as text: cells are read as numbers, changed and written back. In a
 * row, cells 1 to 6 hold the two ends, 7 the radius, 8 the basis count and 9 the tag; cell 0 is
 * left alone. Operations choose their rows by number or by tag and then share one routine for each
 * kind of change. All removals end in RemoveWireRows, which closes the gaps and then lets the
 * source and load grids follow, since their rows refer to wires by number.
 */
#include "solver/project/WireEdit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace quill {

namespace {

constexpr std::size_t kTagColumn = 9;
constexpr double kDegree = 3.141592653589793 / 180;

using Ends = std::array<double, 6>;

// The six coordinates of a row, or nullopt at the first cell that is not a number.
std::optional<Ends> ReadEnds(const CellTable& t, std::size_t row, char mark) {
    Ends p{};
    for (std::size_t c = 0; c < 6; ++c) {
        const auto v = CellNumber(t[row][c + 1], mark);
        if (!v)
            return std::nullopt;
        p[c] = *v;
    }
    return p;
}

void WriteEnds(CellTable& t, std::size_t row, const Ends& p, char mark) {
    for (std::size_t c = 0; c < 6; ++c)
        t[row][c + 1] = CellText(p[c], mark);
}

// Adds (dx, dy, dz) to both ends cell by cell; false at a cell that is not a number.
bool MoveRow(CellTable& t, std::size_t row, const std::array<double, 3>& d, char mark) {
    for (std::size_t c = 0; c < 6; ++c) {
        const auto v = CellNumber(t[row][c + 1], mark);
        if (!v)
            return false;
        // c % 3 gives dx, dy, dz for end 1 and the same again for end 2, so the wire keeps its
        // length and direction.
        t[row][c + 1] = CellText(*v + d[c % 3], mark);
    }
    return true;
}

std::array<double, 3> InGridUnit(const InputGrids& g, double dx, double dy, double dz) {
    // Metres times grid units per metre: 0.25 m at a unit of 100 is 25.
    const double u = g.WireGridUnit;
    return {dx * u, dy * u, dz * u};
}

// sin and cos of an angle in degrees, exact at multiples of 90 degrees so that a
// quarter turn writes zeros, not 6e-17.
std::pair<double, double> SinCosDegrees(double angle) {
    // fmod keeps the sign, so negative angles are lifted into the range from 0: -450 becomes -90,
    // then 270, and hits the exact case.
    double a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360;
    if (a == 0)
        return {0, 1};
    if (a == 90)
        return {1, 0};
    if (a == 180)
        return {0, -1};
    if (a == 270)
        return {-1, 0};
    return {std::sin(a * kDegree), std::cos(a * kDegree)};
}

// One turn about an axis: (a, b) span the plane, the angle counts from a towards b;
// the coordinate along the axis is not touched.
void Turn(double& a, double& b, double angle) {
    if (angle == 0)
        return;
    const auto [s, c] = SinCosDegrees(angle);
    // Both results are computed from the old a and b before either is assigned. A turn of 90
    // degrees takes (1, 0) to (0, 1).
    const double ta = a * c - b * s;
    const double tb = a * s + b * c;
    // + 0.0 keeps -0 out of the grid.
    a = ta + 0.0;
    b = tb + 0.0;
}

// Turns the point about `centre` by az about z, ay about y, then ax about x.
void RotatePoint(double* p, const std::array<double, 3>& centre,
                 const std::array<double, 3>& angles) {
    const std::array<double, 3> before = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    // The binding works on a copy, so `before` stays as it was for the comparison at the end.
    auto [dx, dy, dz] = before;
    // The pairs (x, y), (z, x) and (y, z) make a positive angle right-handed about each axis: 90
    // degrees about y takes z to x. The turns do not commute, so another order gives another
    // result.
    Turn(dx, dy, angles[2]);
    Turn(dz, dx, angles[1]);
    Turn(dy, dz, angles[0]);
    // A coordinate no turn moved keeps its value: adding the centre back could round it.
    const std::array<double, 3> after = {dx, dy, dz};
    for (std::size_t k = 0; k < 3; ++k)
        if (after[k] != before[k])
            p[k] = centre[k] + after[k];
}

void RotateRows(CellTable& t, const std::vector<std::size_t>& rows,
                const std::array<double, 3>& centre, const std::array<double, 3>& angles,
                char mark) {
    for (std::size_t r : rows) {
        // The row is read whole before it is written, so an unreadable row stays as it was. It
        // also ends the operation, with the rows before it already turned.
        auto p = ReadEnds(t, r, mark);
        if (!p)
            return;
        RotatePoint(p->data(), centre, angles);
        RotatePoint(p->data() + 3, centre, angles);
        WriteEnds(t, r, *p, mark);
    }
}

// Copies the source rows below the wire list `copies` times, copy k moved by k·d.
std::optional<std::string> CopyRows(InputGrids& g, int copies,
                                    const std::vector<std::size_t>& sources,
                                    const std::array<double, 3>& d, char mark) {
    // Nothing to copy is not an error, so the answer is the same as after a successful copy.
    if (copies < 1 || sources.empty())
        return std::nullopt;
    CellTable& t = g.WireGrid;
    // The product can exceed an int: 100000 copies of 30000 rows are 3000000000.
    const long long needed =
        static_cast<long long>(copies) * static_cast<long long>(sources.size());
    // The cap lets the count fit an int and is still far more than 30000 rows can take. Asking
    // before the first write means that a refusal leaves the grid unchanged.
    if (const auto refusal =
            AppendRefusal(t, static_cast<int>(std::min<long long>(needed, 1 << 30))))
        return refusal;
    for (int k = 1; k <= copies; ++k) {
        // Counted anew for each copy, so that every block lands right below the one before.
        const auto n = static_cast<std::size_t>(WireCount(t));
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto p = ReadEnds(t, sources[i], mark);
            if (!p)
                break;
            Ends moved = *p;
            // The offset is taken from the source row, not from the previous copy, so rounding
            // does not build up: with d = 0.1 the third copy is moved by 0.3.
            for (std::size_t c = 0; c < 6; ++c)
                moved[c] += k * d[c % 3];
            auto& row = t[n + i];
            WriteEnds(t, n + i, moved, mark);
            // Radius and basis count are taken over as text, exactly as typed. The tag is cleared,
            // so a later operation by tag reaches the source wires and not their copies.
            row[7] = t[sources[i]][7];
            row[8] = t[sources[i]][8];
            row[kTagColumn].clear();
        }
    }
    return std::nullopt;
}

// A source or load row's new wire id after a removal, or nullopt when it goes.
struct IdMap {
    std::vector<int> newRow;                         // -1: removed
    std::vector<std::optional<WireRemoval>> removal; // by old row
    int removed = 0;
};

double MirroredPosition(double p) {
    // Positions are fractions of the wire's length: 0.25 from one end is 0.75 from the other.
    return 1 - p;
}

void FollowWires(InputGrids& g, GridKind kind, const IdMap& map, char mark) {
    CellTable& t = g.Grid(kind);
    const auto size = static_cast<int>(map.newRow.size());
    std::size_t keep = 0;
    for (std::size_t r = 0; r < t.size(); ++r) {
        bool drop = false;
        // A row whose id is not an integer, or is below 1, names no wire and is kept as it is.
        if (const auto id = CellInteger(CellOf(t, r, 0)); id && *id >= 1) {
            // An id beyond the grid has no entry in the map and is shifted by the number of
            // removed rows: with 3 removed from 100 rows, 120 becomes 117.
            if (*id > size) {
                t[r][0] = std::to_string(*id - map.removed);
            } else if (const int row = map.newRow[static_cast<std::size_t>(*id - 1)]; row >= 0) {
                t[r][0] = std::to_string(row + 1);
            } else if (const auto& removal = map.removal[static_cast<std::size_t>(*id - 1)];
                       removal && removal->twin) {
                // The twin must be a row that stays, as a removed one has -1 here.
                // FindDuplicateWires ensures this by naming the first wire of its kind, which it
                // never reports for removal.
                t[r][0] = std::to_string(map.newRow[*removal->twin] + 1);
                const auto p = CellNumber(t[r][1], mark);
                // Only a position of zero or more is mirrored; a negative or unreadable one stays
                // as written.
                if (removal->reversed && p && *p >= 0)
                    t[r][1] = CellText(MirroredPosition(*p), mark);
            } else {
                drop = true;
            }
        }
        if (drop)
            continue;
        // Rows close up in their old order. The test avoids moving a row onto itself.
        if (keep != r)
            t[keep] = std::move(t[r]);
        ++keep;
    }
    // The rows left over may have been moved from, so they get their full number of empty cells
    // again.
    for (std::size_t r = keep; r < t.size(); ++r)
        t[r].assign(static_cast<std::size_t>(ColumnCount(kind)), std::string());
}

struct EndsKey {
    // Bit patterns are compared, so only exactly equal coordinates match; wires a rounding error
    // apart are different.
    std::array<std::uint64_t, 6> bits;
    bool operator==(const EndsKey&) const = default;
};

struct EndsHash {
    std::size_t operator()(const EndsKey& k) const {
        // Different wires may share a hash value: the map then compares the keys themselves, so
        // this costs time but not correctness.
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint64_t b : k.bits)
            h = (h ^ b) * 1099511628211ull + (h >> 29);
        return static_cast<std::size_t>(h);
    }
};

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); // -0 equals 0
}

// The same key for a wire and its reverse: the smaller end first.
EndsKey KeyOf(const Ends& p) {
    EndsKey k{};
    std::array<std::uint64_t, 3> a{Bits(p[0]), Bits(p[1]), Bits(p[2])};
    std::array<std::uint64_t, 3> b{Bits(p[3]), Bits(p[4]), Bits(p[5])};
    // This orders bit patterns, not numbers, and negative values sort after positive ones. That is
    // enough, as it only has to put the same end first for both directions: (1,0,0)-(0,0,0) and
    // its reverse get one key.
    if (b < a)
        std::swap(a, b);
    std::copy(a.begin(), a.end(), k.bits.begin());
    std::copy(b.begin(), b.end(), k.bits.begin() + 3);
    return k;
}

bool SameOrder(const Ends& p, const Ends& q) {
    // Used on wires with equal keys, where a difference means that one runs the other way. ==
    // takes -0 and 0 as equal, as the key does.
    for (std::size_t c = 0; c < 6; ++c)
        if (!(p[c] == q[c]))
            return false;
    return true;
}

} // namespace

int WireCount(const CellTable& t) {
    // The list ends at the first empty row; wires below a gap are not counted.
    std::size_t n = 0;
    while (n < t.size() && RowFilled(t, n, GridKind::Wire))
        ++n;
    return static_cast<int>(n);
}

bool HasTag(const CellTable& t, std::size_t row, const std::string& tag) {
    return row < t.size() && t[row][kTagColumn] == tag;
}

std::vector<std::size_t> TaggedRows(const CellTable& t, const std::string& tag) {
    std::vector<std::size_t> rows;
    const auto n = static_cast<std::size_t>(WireCount(t));
    for (std::size_t r = 0; r < n; ++r)
        if (HasTag(t, r, tag))
            rows.push_back(r);
    return rows;
}

std::optional<std::string> AppendRefusal(const CellTable& t, int rows) {
    const int n = WireCount(t);
    // n is also the index of the first empty row. With rows 1 to 4 and 7 filled, n is 4 and the
    // last index 6, so row 5 is reported. Without a gap the last index is n - 1.
    if (LastFilledRow(t, GridKind::Wire) > n)
        return "Error: Empty row " + std::to_string(n + 1) + " in wiregrid";
    // Added as long long, so that a large request cannot overflow.
    if (static_cast<long long>(n) + rows > static_cast<long long>(t.size()))
        return "Not enough rows in wire grid, increase the number of rows in Settings";
    return std::nullopt;
}

std::vector<std::size_t> NumberedRows(const CellTable& t, int first, int last) {
    std::vector<std::size_t> rows;
    const int lo = std::min(first, last), hi = std::max(first, last);
    const int size = static_cast<int>(t.size());
    // A range that starts outside the grid selects nothing, while its end is cut to the grid. The
    // order of the two numbers does not matter: 3 and 1 give indexes 0, 1 and 2.
    if (lo < 1 || lo > size)
        return rows;
    for (int r = lo; r <= std::min(hi, size); ++r)
        rows.push_back(static_cast<std::size_t>(r - 1));
    return rows;
}

void RemoveWireRows(InputGrids& g, std::vector<WireRemoval> removals, char mark) {
    CellTable& t = g.WireGrid;
    IdMap map;
    map.newRow.assign(t.size(), 0);
    map.removal.assign(t.size(), std::nullopt);
    // Rows outside the grid are ignored, and of several entries for one row the first holds, so no
    // row is counted twice.
    for (const WireRemoval& r : removals)
        if (r.row < t.size() && !map.removal[r.row])
            map.removal[r.row] = r;
    std::size_t keep = 0;
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (map.removal[r]) {
            map.newRow[r] = -1;
            ++map.removed;
            continue;
        }
        // Removing B from A B C D makes newRow 0, -1, 1, 2 and leaves A C D and an empty row.
        map.newRow[r] = static_cast<int>(keep);
        // Starts at column 1, so cell 0 stays with its place in the grid and does not travel with
        // the wire.
        if (keep != r)
            for (std::size_t c = 1; c < kWireColumns; ++c)
                t[keep][c] = std::move(t[r][c]);
        ++keep;
    }
    if (map.removed == 0)
        return;
    for (std::size_t r = keep; r < t.size(); ++r)
        for (std::size_t c = 1; c < kWireColumns; ++c)
            t[r][c].clear();
    // Done last, because a source may move to a twin anywhere in the grid and needs the finished
    // map.
    for (GridKind kind : {GridKind::Volt, GridKind::CurrSource, GridKind::Imp})
        FollowWires(g, kind, map, mark);
}

std::vector<WireRemoval> FindDuplicateWires(const CellTable& t, char mark) {
    std::vector<WireRemoval> found;
    const auto n = static_cast<std::size_t>(WireCount(t));
    std::vector<Ends> ends;
    ends.reserve(n);
    std::unordered_map<EndsKey, std::size_t, EndsHash> first;
    first.reserve(n);
    for (std::size_t r = 0; r < n; ++r) {
        const auto p = ReadEnds(t, r, mark);
        // Ends the search instead of skipping the row: `ends` gets one entry per row, so a row
        // number is also its index there.
        if (!p)
            break;
        ends.push_back(*p);
        // try_emplace keeps the first row for a key. If rows 0, 3 and 5 are the same wire, 3 and 5
        // both get 0 as their twin, never each other.
        const auto [at, fresh] = first.try_emplace(KeyOf(*p), r);
        if (!fresh)
            found.push_back({r, at->second, !SameOrder(*p, ends[at->second])});
    }
    return found;
}

void DeleteDuplicateWires(InputGrids& g, char mark) {
    RemoveWireRows(g, FindDuplicateWires(g.WireGrid, mark), mark);
}

void DeleteWiresInGroundPlane(InputGrids& g, char mark) {
    std::vector<WireRemoval> found;
    const auto n = static_cast<std::size_t>(WireCount(g.WireGrid));
    for (std::size_t r = 0; r < n; ++r) {
        const auto p = ReadEnds(g.WireGrid, r, mark);
        if (!p)
            break;
        // Both ends must have z exactly 0; a wire that only touches the plane with one end stays.
        // No twin is given, so sources and loads on the wire go with it.
        if ((*p)[2] == 0 && (*p)[5] == 0)
            found.push_back({r, std::nullopt, false});
    }
    RemoveWireRows(g, found, mark);
}

void DeleteWiresByNumber(InputGrids& g, int first, int last, char mark) {
    std::vector<WireRemoval> rows;
    for (std::size_t r : NumberedRows(g.WireGrid, first, last))
        rows.push_back({r, std::nullopt, false});
    RemoveWireRows(g, rows, mark);
}

void DeleteWiresByTag(InputGrids& g, const std::string& tag, char mark) {
    std::vector<WireRemoval> rows;
    for (std::size_t r : TaggedRows(g.WireGrid, tag))
        rows.push_back({r, std::nullopt, false});
    RemoveWireRows(g, rows, mark);
}

void MoveWiresByNumber(InputGrids& g, int first, int last, double dx, double dy, double dz,
                       char mark) {
    const auto d = InGridUnit(g, dx, dy, dz);
    for (std::size_t r : NumberedRows(g.WireGrid, first, last))
        if (!MoveRow(g.WireGrid, r, d, mark))
            return;
}

void MoveWiresByTag(InputGrids& g, const std::string& tag, double dx, double dy, double dz,
                    char mark) {
    const auto d = InGridUnit(g, dx, dy, dz);
    for (std::size_t r : TaggedRows(g.WireGrid, tag))
        if (!MoveRow(g.WireGrid, r, d, mark))
            return;
}

std::optional<std::string> CopyWiresByNumber(InputGrids& g, int copies, int first, int last,
                                             double dx, double dy, double dz, char mark) {
    std::vector<std::size_t> rows = NumberedRows(g.WireGrid, first, last);
    const auto n = static_cast<std::size_t>(WireCount(g.WireGrid));
    // A numbered range may reach into the empty rows, which would otherwise be counted as needed
    // space and stop the copying when read.
    std::erase_if(rows, [n](std::size_t r) { return r >= n; });
    return CopyRows(g, copies, rows, InGridUnit(g, dx, dy, dz), mark);
}

std::optional<std::string> CopyWiresByTag(InputGrids& g, int copies, const std::string& tag,
                                          double dx, double dy, double dz, char mark) {
    return CopyRows(g, copies, TaggedRows(g.WireGrid, tag), InGridUnit(g, dx, dy, dz), mark);
}

void RotateWiresByNumber(InputGrids& g, int first, int last, double x0, double y0, double z0,
                         double ax, double ay, double az, char mark) {
    // The centre is used as given, in the grid's unit, while the move and copy operations take
    // metres.
    RotateRows(g.WireGrid, NumberedRows(g.WireGrid, first, last), {x0, y0, z0}, {ax, ay, az}, mark);
}

void RotateWiresByTag(InputGrids& g, const std::string& tag, double x0, double y0, double z0,
                      double ax, double ay, double az, char mark) {
    RotateRows(g.WireGrid, TaggedRows(g.WireGrid, tag), {x0, y0, z0}, {ax, ay, az}, mark);
}

void SetWireColumn(CellTable& t, const std::vector<std::size_t>& rows, std::size_t column,
                   const std::string& text) {
    // The text is stored without being read as a number. Rows and columns outside the table are
    // passed over.
    for (std::size_t r : rows)
        if (r < t.size() && column < t[r].size())
            t[r][column] = text;
}

double WireSurface(const CellTable& t, const std::vector<std::size_t>& rows, char mark) {
    double sum = 0;
    for (std::size_t r : rows) {
        if (r >= t.size())
            continue;
        const auto p = ReadEnds(t, r, mark);
        const auto radius = CellNumber(t[r][7], mark);
        // A row that cannot be read is left out and the sum goes on, unlike in the editing
        // operations, which stop there.
        if (!p || !radius)
            continue;
        const double dx = (*p)[3] - (*p)[0], dy = (*p)[4] - (*p)[1], dz = (*p)[5] - (*p)[2];
        // The side of a cylinder without its end faces, in the grid's unit squared: radius 0.5 and
        // length 2 give about 6.28.
        sum += 2 * std::numbers::pi * *radius * std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum;
}

} // namespace quill
