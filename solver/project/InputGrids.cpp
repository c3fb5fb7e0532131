/*
 * Edits the input tables as plain cell text and turns numbers into text for cells and files. The
 * grids are tied together only by wire ids: data row r of the wire grid is wire r + 1, and the
 * first column of the other grids holds such an id as typed text. Removing a wire row must
 * therefore go through DeleteWireRow, which renumbers those references, while DeleteRow alone
 * touches one table. Changing the length unit rewrites the wire cells through CellNumber and
 * CellText, so the stored unit and the cell text have to change together.
 */
#include "solver/project/InputGrids.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <utility>

namespace quill {

InputGrids::InputGrids(int wireRows, int voltRows, int currRows, int impRows) {
    SetRowCount(WireGrid, GridKind::Wire, wireRows);
    SetRowCount(VoltGrid, GridKind::Volt, voltRows);
    SetRowCount(CurrSourceGrid, GridKind::CurrSource, currRows);
    SetRowCount(ImpGrid, GridKind::Imp, impRows);
}

CellTable& InputGrids::Grid(GridKind kind) {
    // Casting const away is sound here because this overload runs only on a non-const object.
    return const_cast<CellTable&>(std::as_const(*this).Grid(kind));
}

const CellTable& InputGrids::Grid(GridKind kind) const {
    switch (kind) {
    case GridKind::Wire: return WireGrid;
    case GridKind::Volt: return VoltGrid;
    case GridKind::CurrSource: return CurrSourceGrid;
    case GridKind::Imp: break;
    }
    return ImpGrid;
}

int ColumnCount(GridKind kind) {
    switch (kind) {
    case GridKind::Wire: return kWireColumns;
    case GridKind::Volt: return kVoltColumns;
    case GridKind::CurrSource: return kCurrColumns;
    case GridKind::Imp: break;
    }
    return kImpColumns;
}

int KeyColumn(GridKind kind) {
    return kind == GridKind::Wire ? 1 : 0;
}

std::string_view CellOf(const CellTable& t, std::size_t row, std::size_t column) {
    // The row is tested first because t[row] may only be read once it is known to exist. The
    // result is a view that owns no text, so use it before the cell changes.
    if (row >= t.size() || column >= t[row].size())
        return {};
    return TrimCell(t[row][column]);
}

const char* ColumnName(GridKind kind, std::size_t column) {
    static const char* const wire[] = {"No.", "x1", "y1",     "z1",        "x2",
                                       "y2",  "z2", "Radius", "No. basis", "Tag"};
    static const char* const source[] = {"Wire id.",       "Position", "Real part",
                                         "Imaginary part", "File",     "Tag"};
    static const char* const load[] = {"Wire id.",    "Position", "Resistance", "Inductance",
                                       "Capacitance", "File",     "Tag"};
    // A generic lambda taking the array by reference keeps its length, so lists of different
    // lengths share one bounds test.
    const auto pick = [column](const auto& names) {
        return column < std::size(names) ? names[column] : "";
    };
    switch (kind) {
    case GridKind::Wire:
        return pick(wire);
    case GridKind::Imp:
        return pick(load);
    case GridKind::Volt:
    case GridKind::CurrSource:
        break;
    }
    return pick(source);
}

bool RowFilled(const CellTable& t, std::size_t row, GridKind kind) {
    return !CellOf(t, row, static_cast<std::size_t>(KeyColumn(kind))).empty();
}

int LastFilledRow(const CellTable& t, GridKind kind) {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty table skips the loop.
    for (std::size_t r = t.size(); r-- > 0;)
        if (RowFilled(t, r, kind))
            return static_cast<int>(r);
    return -1;
}

namespace {

void NumberWireRows(CellTable& t) {
    for (std::size_t r = 0; r < t.size(); ++r)
        t[r][0] = std::to_string(r + 1);
}

// Columns the user types into.
std::size_t FirstDataColumn(GridKind kind) {
    return kind == GridKind::Wire ? 1 : 0;
}

void EmptyRow(std::vector<std::string>& row, GridKind kind) {
    for (std::size_t c = FirstDataColumn(kind); c < row.size(); ++c)
        row[c].clear();
}

} // namespace

void SetRowCount(CellTable& t, GridKind kind, int rows) {
    // Rows that remain keep their text, and only added rows get the blank template. A negative
    // count acts as 0.
    t.resize(static_cast<std::size_t>(std::max(rows, 0)),
             std::vector<std::string>(static_cast<std::size_t>(ColumnCount(kind))));
    if (kind == GridKind::Wire)
        NumberWireRows(t);
}

void ClearGrid(CellTable& t, GridKind kind) {
    for (auto& row : t)
        EmptyRow(row, kind);
}

void ClearAll(InputGrids& g) {
    for (GridKind kind : {GridKind::Wire, GridKind::Volt, GridKind::CurrSource, GridKind::Imp})
        ClearGrid(g.Grid(kind), kind);
}

void DeleteRow(CellTable& t, GridKind kind, std::size_t row) {
    if (row >= t.size())
        return;
    const std::size_t first = FirstDataColumn(kind);
    // Moving starts at the first data column, so wire numbers stay with their place while the data
    // moves up.
    for (std::size_t r = row; r + 1 < t.size(); ++r)
        for (std::size_t c = first; c < t[r].size(); ++c)
            t[r][c] = std::move(t[r + 1][c]);
    // The last row was moved from, or is itself the deleted row, so it must be cleared explicitly.
    EmptyRow(t.back(), kind);
}

void DeleteWireRow(InputGrids& g, std::size_t row) {
    if (row >= g.WireGrid.size())
        return;
    DeleteRow(g.WireGrid, GridKind::Wire, row);
    const int id = static_cast<int>(row) + 1;
    for (GridKind kind : {GridKind::Volt, GridKind::CurrSource, GridKind::Imp}) {
        CellTable& t = g.Grid(kind);
        // Going from the bottom up, a deletion pulls up only rows already handled, so none is
        // skipped or lowered twice. Deleting wire 3 turns the ids 2, 3, 3, 5 into 2, 4 and two
        // blank rows.
        for (std::size_t r = t.size(); r-- > 0;) {
            const std::optional<int> wire = CellInteger(CellOf(t, r, 0));
            // Blank cells and text that is no integer stay untouched.
            if (!wire)
                continue;
            if (*wire == id)
                DeleteRow(t, kind, r);
            else if (*wire > id)
                t[r][0] = std::to_string(*wire - 1);
        }
    }
}

void CompactWireGrid(InputGrids& g) {
    const int last = LastFilledRow(g.WireGrid, GridKind::Wire);
    // Row `last` is filled, so the scan starts just above it; with -1 or 0 it does not run.
    // Deleting shifts only rows below, leaving the indices still to visit valid. Sources and loads
    // naming a blank row are removed with it.
    for (int r = last; r-- > 0;)
        if (!RowFilled(g.WireGrid, static_cast<std::size_t>(r), GridKind::Wire))
            DeleteWireRow(g, static_cast<std::size_t>(r));
}

bool HasBlankWireRows(const InputGrids& g) {
    const int last = LastFilledRow(g.WireGrid, GridKind::Wire);
    for (int r = 0; r < last; ++r)
        if (!RowFilled(g.WireGrid, static_cast<std::size_t>(r), GridKind::Wire))
            return true;
    return false;
}

std::optional<int> CellInteger(std::string_view text) {
    return base::ParseInt(TrimCell(text));
}

namespace {

// The grid's number form: "1E-5", "6.12323399573677E-17", "1E20" (capital E,
// no plus sign, no leading zeros in the exponent) and the cell's decimal mark.
std::string GridForm(std::string s, char mark) {
    if (const auto e = s.find_first_of("eE"); e != std::string::npos) {
        std::string exponent = s.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
            exponent.erase(0, 1);
        // "1e-05" has the exponent digits "05", which become "5" and give "1E-5"; an exponent of
        // zeros alone becomes "0".
        const auto digit = exponent.find_first_not_of('0');
        exponent = digit == std::string::npos ? "0" : exponent.substr(digit);
        s = s.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
    }
    std::replace(s.begin(), s.end(), '.', mark);
    return s;
}

} // namespace

std::string CellText(double value, char mark) {
    // The text is tested while it still has its point; GridForm puts in the cell's mark
    // afterwards.
    std::string s = base::FormatG(value, 15);
    // Near the top of the range 15 digits can round past the largest double.
    if (!base::ParseDouble(s, '.', true))
        s = base::FormatShortest(value);
    return GridForm(s, mark);
}

std::string ExactCellText(double value, char mark) {
    for (int digits = 15; digits < 17; ++digits) {
        std::string s = base::FormatG(value, digits);
        if (base::ParseDouble(s, '.', true) == value)
            return GridForm(s, mark);
    }
    // Seventeen digits identify any double: 0.1 + 0.2 shows as 0.3 with 15 or 16 digits and needs
    // 0.30000000000000004. NaN equals nothing, so it also ends here.
    return GridForm(base::FormatG(value, 17), mark);
}

std::string FileNumber(double value) { return FileNumber(value, 6); }

std::string FileNumber(double value, int fewestDigits) {
    // 1234567 fails at six digits, reading back as 1234570, and is returned at seven.
    for (int digits = fewestDigits; digits < 17; ++digits) {
        std::string s = base::FormatG(value, digits);
        if (base::ParseDouble(s, '.', true) == value)
            return s;
    }
    return base::FormatG(value, 17);
}

bool CorrectDecimalMark(std::string& text, char mark) {
    const char other = mark == '.' ? ',' : '.';
    // Only the first foreign mark changes: with '.' as mark, "1,2,3" becomes "1.2,3".
    const auto at = text.find(other);
    if (at == std::string::npos)
        return false;
    text[at] = mark;
    return true;
}

bool EditMarksModified(GridKind kind, int column) {
    if (kind == GridKind::Volt)
        return column != 4 && column != 5;
    if (kind == GridKind::Imp)
        return column != 5;
    return true;
}

std::vector<std::string> ColumnTitles(GridKind kind, double wireUnit) {
    const char* const position = "Position (0=end 1, 1=end 2)";
    switch (kind) {
    case GridKind::Wire: {
        // Any unit other than exactly 1000 or 100 is titled as metres.
        const std::string u = wireUnit == 1000 ? " [mm]" : wireUnit == 100 ? " [cm]" : " [m]";
        return {"Wire id.", "x1" + u, "y1" + u, "z1" + u, "x2" + u, "y2" + u, "z2" + u,
                "Radius" + u, "No. basis", "Tag"};
    }
    case GridKind::Volt:
        return {"Wire id.", position, "Voltage: real-part", "Voltage: imag-part", "Filename, V(f)",
                "Tag"};
    case GridKind::CurrSource:
        return {"Wire id.", position, "Current: real-part", "Current: imag-part"};
    case GridKind::Imp: break;
    }
    return {"Wire id.", position, "Resistance [Ohm]", "Inductance [H]", "Capacitance [F]",
            "Filename, Z(f)", "Tag"};
}

void ScaleWireGrid(InputGrids& g, double factor, char mark) {
    for (std::size_t r = 0; r < g.WireGrid.size(); ++r) {
        if (!RowFilled(g.WireGrid, r, GridKind::Wire))
            continue;
        // These columns are the coordinates and the radius; the basis count and tag are no
        // lengths. A cell that does not read as a number keeps its text.
        for (std::size_t c = 1; c <= 7; ++c)
            if (const auto v = CellNumber(g.WireGrid[r][c], mark))
                g.WireGrid[r][c] = CellText(*v * factor, mark);
    }
}

void SetWireUnit(InputGrids& g, double unit, char mark) {
    // Returning early keeps the typed text from being reformatted when nothing changes.
    if (unit == g.WireGridUnit)
        return;
    // The factor needs the old unit, so scaling precedes the assignment. From mm to cm it is 100 /
    // 1000 = 0.1, and 25 becomes 2.5.
    ScaleWireGrid(g, unit / g.WireGridUnit, mark);
    g.WireGridUnit = unit;
}

} // namespace quill
