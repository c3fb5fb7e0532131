#pragma once
// The solver's input as the user typed it: the wire, voltage-source,
// current-source and load grids as cell text (element r - 1 is grid row r),
// the wire grid's length unit and the ground-plane switches. The windows show
// these tables; the files, checks and the run read them without a display.
#include "solver/engine/Simulation.h"

#include <optional>
#include <string>
#include <string_view>

namespace quill {

using engine::CellTable;

inline constexpr int kWireColumns = 10; // id, x1 y1 z1 x2 y2 z2, radius, basis, tag
inline constexpr int kVoltColumns = 6;  // wire, position, re, im, V(f) file, tag
inline constexpr int kCurrColumns = 4;  // wire, position, re, im
inline constexpr int kImpColumns = 7;   // wire, position, R, L, C, Z(f) file, tag

inline constexpr int kDefaultWireRows = 10000;
inline constexpr int kDefaultSourceRows = 100;

enum class GridKind { Wire, Volt, CurrSource, Imp };

struct InputGrids {
    CellTable WireGrid, VoltGrid, CurrSourceGrid, ImpGrid;
    double WireGridUnit = 1; // grid units in a metre: 1, 100 or 1000
    bool groundplane = false, pmcplane = false;

    InputGrids(int wireRows = kDefaultWireRows, int voltRows = kDefaultSourceRows,
               int currRows = kDefaultSourceRows, int impRows = kDefaultSourceRows);

    CellTable& Grid(GridKind kind);
    const CellTable& Grid(GridKind kind) const;
};

int ColumnCount(GridKind kind);
// The column whose text makes a row filled: x1 for wires, the wire id else.
int KeyColumn(GridKind kind);

// The cells are read by the run's own rules (Simulation.h).
using engine::CellNumber;
using engine::TrimCell;
// A cell trimmed; empty beyond the table.
std::string_view CellOf(const CellTable& t, std::size_t row, std::size_t column);
// The name by which a message points at a grid's column ("z1", "Resistance").
const char* ColumnName(GridKind kind, std::size_t column);
bool RowFilled(const CellTable& t, std::size_t row, GridKind kind);
// Data index of the last filled row, -1 when none is.
int LastFilledRow(const CellTable& t, GridKind kind);

// Changes the number of rows; the wire grid's id column is written anew.
void SetRowCount(CellTable& t, GridKind kind, int rows);
// Empties every cell the user types into (the wire ids stay).
void ClearGrid(CellTable& t, GridKind kind);
void ClearAll(InputGrids& g); // the wire grid's "Clear all": all four grids

// Removes one row, moving the rows below up by one; the last row ends empty.
void DeleteRow(CellTable& t, GridKind kind, std::size_t row);
// "Delete row" of the wire grid: removes the wire and the sources and loads on
// it, and lowers every higher wire id in the other grids by one.
void DeleteWireRow(InputGrids& g, std::size_t row);
// Removes every blank wire row that stands before a filled one, as "Delete
// row" does, so that the wire ids of the sources and loads follow their wires.
void CompactWireGrid(InputGrids& g);
// Whether a blank wire row stands before a filled one.
bool HasBlankWireRows(const InputGrids& g);

std::optional<int> CellInteger(std::string_view text);
// A number for a cell: at most 15 significant digits, general form, `mark`.
std::string CellText(double value, char mark);
// A number read from a file for a cell: 15 significant digits, or up to 17
// where 15 would not read back as the same value, so that a project saved,
// read and saved again is unchanged.
std::string ExactCellText(double value, char mark);
// A number for a companion or project file: printf's "%g" form with the
// fewest digits, six or more, that read back exactly ("." always).
std::string FileNumber(double value);
// The same from `fewestDigits` digits up.
std::string FileNumber(double value, int fewestDigits);

// Typing into a cell: the first decimal mark of the other kind becomes
// `mark`; true when the text was changed (the grid then beeps).
bool CorrectDecimalMark(std::string& text, char mark);
// Whether typing in a column marks the project modified (file-name and tag
// columns of the voltage grid and the load grid's file column do not).
bool EditMarksModified(GridKind kind, int column);
// The column titles of a grid; the wire grid's carry its unit.
std::vector<std::string> ColumnTitles(GridKind kind, double wireUnit);

// Multiplies columns 1 to 7 of every filled wire row by `factor`.
void ScaleWireGrid(InputGrids& g, double factor, char mark);
// Switches the wire grid to `unit` (1, 100 or 1000), converting the rows.
void SetWireUnit(InputGrids& g, double unit, char mark);

} // namespace quill
