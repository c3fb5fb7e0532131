#pragma once
// The wire list's editing operations on the wire grid's cells: delete, move,
// copy and rotate wires by number range or tag, delete duplicates and the
// wires in the plane z = 0. Wire numbers are grid rows from 1; the sources and
// loads follow their wires through every deletion.
#include "solver/project/InputGrids.h"

#include <optional>
#include <string>
#include <vector>

namespace quill {

// The number of wires: the filled rows before the first blank one.
int WireCount(const CellTable& t);
// Whether row `row` (from 0) carries exactly `tag` (case and blanks count).
bool HasTag(const CellTable& t, std::size_t row, const std::string& tag);
// The wire rows (from 0) that carry `tag`, in row order.
std::vector<std::size_t> TaggedRows(const CellTable& t, const std::string& tag);

// Why `rows` more wires cannot go below the wire list, or nullopt: a filled
// row below the first blank one would be overwritten, or the grid is too short.
std::optional<std::string> AppendRefusal(const CellTable& t, int rows);

// One wire row to remove; a duplicate names the row it duplicates, which
// takes over its sources and loads (positions mirrored when reversed).
struct WireRemoval {
    std::size_t row = 0;
    std::optional<std::size_t> twin;
    bool reversed = false;
};
// Removes the rows in one pass: the rows below move up, and the source and
// load rows follow (rows on a removed wire without twin go, ids drop).
void RemoveWireRows(InputGrids& g, std::vector<WireRemoval> removals, char mark);

// The duplicates of earlier rows (same end points, either order), as read
// from the cells; the search ends at the first cell that is not a number.
std::vector<WireRemoval> FindDuplicateWires(const CellTable& t, char mark);

void DeleteDuplicateWires(InputGrids& g, char mark);
void DeleteWiresInGroundPlane(InputGrids& g, char mark);
// first and last in either order; nothing when the smaller is below 1 or
// beyond the grid.
void DeleteWiresByNumber(InputGrids& g, int first, int last, char mark);
void DeleteWiresByTag(InputGrids& g, const std::string& tag, char mark);

// Offsets in metres, turned into the grid's unit; a cell that is not a number
// ends the move there.
void MoveWiresByNumber(InputGrids& g, int first, int last, double dx, double dy, double dz,
                       char mark);
void MoveWiresByTag(InputGrids& g, const std::string& tag, double dx, double dy, double dz,
                    char mark);

// Appends `copies` copies below the wire list, copy k moved by k times the
// offset (metres), radius and basis count copied, no tag. Refused, with
// nothing written, when the rows do not fit (AppendRefusal).
std::optional<std::string> CopyWiresByNumber(InputGrids& g, int copies, int first, int last,
                                             double dx, double dy, double dz, char mark);
std::optional<std::string> CopyWiresByTag(InputGrids& g, int copies, const std::string& tag,
                                          double dx, double dy, double dz, char mark);

// Rotates both ends about (x0, y0, z0), in the grid's unit, by az about z,
// then ay about y, then ax about x (degrees, right-handed).
void RotateWiresByNumber(InputGrids& g, int first, int last, double x0, double y0, double z0,
                         double ax, double ay, double az, char mark);
void RotateWiresByTag(InputGrids& g, const std::string& tag, double x0, double y0, double z0,
                      double ax, double ay, double az, char mark);

// The rows (from 0) of a number range: the smaller to the larger, cut at the
// grid's end; empty when the smaller is below 1 or beyond the grid.
std::vector<std::size_t> NumberedRows(const CellTable& t, int first, int last);

// Writes `text` into `column` of the rows; the own-work edit dialogs' way.
void SetWireColumn(CellTable& t, const std::vector<std::size_t>& rows, std::size_t column,
                   const std::string& text);
// The mantle surface 2·π·r·L summed over the rows, in the grid's unit squared;
// rows whose cells are not numbers add nothing.
double WireSurface(const CellTable& t, const std::vector<std::size_t>& rows, char mark);

} // namespace quill
