/*
 * Converts the wire, source and load grids to and from the text of their companion files. Reading
 * goes through a cursor that takes numbers in a fixed order and leaves the rest of the record for
 * a file name or tag; writing builds one line per filled row in that same order. The two
 * directions must therefore change together. File lengths are in unit 1, whatever unit the wire
 * grid shows. The comparison of two structures reuses the writers, so grids count as equal when
 * they would be saved alike.
 */
#include "solver/project/CompanionFiles.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "solver/project/TextCursor.h"

#include <algorithm>
#include <cctype>

namespace quill {

namespace {

// Splits the text after a source's or load's numbers at its first "*".
void FileAndTag(std::string_view rest, std::string& file, std::string& tag) {
    // Without a star the whole rest is the file name. Later stars belong to the tag, while a file
    // name containing one would be cut there.
    const std::size_t star = rest.find('*');
    file = std::string(TrimCell(rest.substr(0, star)));
    tag = star == std::string_view::npos ? std::string() : std::string(TrimCell(rest.substr(star + 1)));
}

// Must be asked before a row is written: the grid has a fixed number of rows and the readers index
// it directly.
bool TooManyRows(std::size_t row, const CellTable& t, std::string& error) {
    if (row < t.size())
        return false;
    error = "The file holds more rows than the grid has (" + std::to_string(t.size()) + ")";
    return true;
}

bool ReadFileText(const std::filesystem::path& path, std::string& text, std::string& error) {
    // With an error code the test does not throw; a path that cannot be examined is reported as
    // not existing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "The file does not exist: " + path.string();
        return false;
    }
    return base::ReadFile(path, text, error);
}

bool IsInf(std::string_view cell) {
    return base::AsciiUpper(TrimCell(cell)) == "INF";
}

// Appends a cell's number to a file line, followed by one blank.
struct LineWriter {
    const CellTable& t;
    GridKind kind;
    std::size_t row;
    char mark;
    std::string& line;
    std::string& error;

    bool Number(std::size_t column, double divisor = 1) {
        const auto v = CellNumber(CellOf(t, row, column), mark);
        // On failure the line stays half built, so callers must give it up and return false.
        if (!v)
            return Bad(column);
        line += FileNumber(*v / divisor);
        line += ' ';
        return true;
    }
    bool Integer(std::size_t column) {
        const auto v = CellInteger(CellOf(t, row, column));
        if (!v)
            return Bad(column);
        line += std::to_string(*v);
        line += ' ';
        return true;
    }
    bool Bad(std::size_t column) {
        // Rows are counted from 1 in the message, and a long cell is cut to 40 characters.
        error = "Row " + std::to_string(row + 1) + ", " + ColumnName(kind, column) + ": \"" +
                std::string(CellOf(t, row, column).substr(0, 40)) + "\" is not a number";
        return false;
    }
};

} // namespace

bool ReadGeometryText(std::string_view text, InputGrids& g, bool replace, char mark,
                      std::string& error) {
    CellTable& t = g.WireGrid;
    std::size_t row = 0;
    // Added wires go below the last one there, so that none is overwritten.
    if (replace)
        ClearAll(g);
    else
        row = static_cast<std::size_t>(LastFilledRow(t, GridKind::Wire) + 1);
    // File lengths are in unit 1, so the grid is switched to it before rows are added; otherwise
    // old and new wires would stand in different units.
    SetWireUnit(g, 1, mark);
    TextCursor in(text, true);
    if (replace)
        g.groundplane = g.pmcplane = false;
    // Empty text is accepted: with `replace` it leaves a cleared grid without planes, otherwise
    // the wires already there.
    if (in.AtEnd())
        return true;
    int flag = 0;
    // The flag is read even when wires are added, to move past it, but then the planes in `g` stay
    // as they are.
    if (!in.Integer(flag, error))
        return false;
    if (replace) {
        g.groundplane = flag == 1;
        g.pmcplane = flag == 2;
    }
    while (!in.AtEnd()) {
        double v[7];
        int basis = 0;
        // The file puts the basis integer between the sixth and the seventh number, while the grid
        // holds it in column 8, after them. GeometryText writes column 8 before column 7 for the
        // same reason.
        for (int i = 0; i < 6; ++i)
            if (!in.Number(v[i], error))
                return false;
        if (!in.Integer(basis, error) || !in.Number(v[6], error))
            return false;
        const std::string_view tag = TrimCell(in.Rest());
        // Wires stored before a failing record stay in the grid, so a caller that needs the former
        // state has to keep a copy.
        if (TooManyRows(row, t, error))
            return false;
        for (int c = 0; c < 7; ++c)
            t[row][static_cast<std::size_t>(c) + 1] = ExactCellText(v[c], mark);
        t[row][8] = std::to_string(basis);
        t[row][9] = std::string(tag);
        ++row;
    }
    return true;
}

bool ReadSourceText(std::string_view text, GridKind kind, InputGrids& g, char mark,
                    std::string& error) {
    CellTable& t = g.Grid(kind);
    // The old rows are gone before the first number is read; LoadSourceFile is the variant that
    // brings them back on failure.
    ClearGrid(t, kind);
    const int values = kind == GridKind::Imp ? 3 : 2;
    TextCursor in(text, true);
    for (std::size_t row = 0; !in.AtEnd(); ++row) {
        int wire = 0;
        double position = 0, v[3] = {0, 0, 0};
        if (!in.Integer(wire, error) || !in.Number(position, error))
            return false;
        for (int i = 0; i < values; ++i)
            if (!in.Number(v[i], error))
                return false;
        std::string file, tag;
        const std::string_view rest = in.Rest();
        if (kind == GridKind::CurrSource) {
            // Current sources have no file or tag column, so text left over here would be lost and
            // is refused instead.
            if (!TrimCell(rest).empty()) {
                error = "Text after the current: \"" + std::string(TrimCell(rest).substr(0, 40)) + "\"";
                return false;
            }
        } else {
            FileAndTag(rest, file, tag);
        }
        if (TooManyRows(row, t, error))
            return false;
        auto& cells = t[row];
        cells[0] = std::to_string(wire);
        cells[1] = ExactCellText(position, mark);
        for (int i = 0; i < values; ++i)
            cells[static_cast<std::size_t>(i) + 2] = ExactCellText(v[i], mark);
        // A negative first value stands for an infinite load; SourceText writes "INF" back as -1.
        if (kind == GridKind::Imp && v[0] < 0)
            cells[2] = "INF";
        if (kind == GridKind::Volt) {
            cells[4] = file;
            cells[5] = tag;
        } else if (kind == GridKind::Imp) {
            cells[5] = file;
            cells[6] = tag;
        }
    }
    return true;
}

bool ReadGeometryFile(const std::filesystem::path& path, InputGrids& g, bool replace, char mark,
                      std::string& error) {
    std::string text;
    return ReadFileText(path, text, error) && ReadGeometryText(text, g, replace, mark, error);
}

bool ReadSourceFile(const std::filesystem::path& path, GridKind kind, InputGrids& g, char mark,
                    std::string& error) {
    std::string text;
    return ReadFileText(path, text, error) && ReadSourceText(text, kind, g, mark, error);
}

bool LoadSourceFile(const std::filesystem::path& path, GridKind kind, InputGrids& g, char mark,
                    std::string& error) {
    // The copy has to be taken before the read, which clears the grid at once.
    CellTable before = g.Grid(kind);
    if (ReadSourceFile(path, kind, g, mark, error))
        return true;
    g.Grid(kind) = std::move(before);
    return false;
}

bool GeometryText(const InputGrids& g, char mark, std::string& text, std::string& error) {
    // If both planes are set, the ground plane wins, as the file has room for one flag.
    text = g.groundplane ? "1\r\n" : g.pmcplane ? "2\r\n" : "0\r\n";
    const CellTable& t = g.WireGrid;
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (!RowFilled(t, r, GridKind::Wire))
            continue;
        std::string line;
        LineWriter w{t, GridKind::Wire, r, mark, line, error};
        // Dividing by the grid's unit brings lengths to the file's: with unit 1000 a cell of 250
        // is written as 0.25.
        for (std::size_t c = 1; c <= 6; ++c)
            if (!w.Number(c, g.WireGridUnit))
                return false;
        if (!w.Integer(8) || !w.Number(7, g.WireGridUnit))
            return false;
        if (!CellOf(t, r, 9).empty())
            line += t[r][9];
        text += line;
        text += "\r\n";
    }
    return true;
}

bool SourceText(const InputGrids& g, GridKind kind, char mark, std::string& text,
                std::string& error) {
    text.clear();
    const CellTable& t = g.Grid(kind);
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (!RowFilled(t, r, kind))
            continue;
        std::string line;
        LineWriter w{t, kind, r, mark, line, error};
        if (!w.Integer(0) || !w.Number(1))
            return false;
        const std::string_view file =
            kind == GridKind::Volt ? CellOf(t, r, 4) : kind == GridKind::Imp ? CellOf(t, r, 5) : "";
        const std::string_view tag =
            kind == GridKind::Volt ? CellOf(t, r, 5) : kind == GridKind::Imp ? CellOf(t, r, 6) : "";
        // The three value places are filled in each case, because the reader expects three numbers
        // before the file name. A named file makes them zeros and the number cells are not read,
        // so a line ends "0 0 0 z.txt *t". "INF" comes first and keeps its -1 even beside a file.
        if (kind == GridKind::Imp) {
            if (IsInf(CellOf(t, r, 2)))
                line += "-1 ";
            else if (!file.empty())
                line += "0 ";
            else if (!w.Number(2))
                return false;
            for (std::size_t c : {3u, 4u}) {
                if (!file.empty())
                    line += "0 ";
                else if (!w.Number(c))
                    return false;
            }
        } else if (kind == GridKind::Volt && !file.empty()) {
            // Zeros hold the places of the real and imaginary part; the cells themselves may be
            // blank when a file is named.
            line += "0 0 ";
        } else if (!w.Number(2) || !w.Number(3)) {
            return false;
        }
        if (kind == GridKind::CurrSource) {
            // Removes the blank that Number appended.
            line.pop_back(); // nothing follows the imaginary part
        } else {
            if (!file.empty()) {
                line += file;
                line += ' ';
            }
            if (!tag.empty()) {
                line += '*';
                line += tag;
            }
        }
        text += line;
        text += "\r\n";
    }
    return true;
}

bool SameStructure(const InputGrids& grids1, const InputGrids& grids2, char mark) {
    // Compared as saved: blank wire rows gone, the sources' wires renumbered.
    InputGrids a = grids1, b = grids2;
    CompactWireGrid(a);
    CompactWireGrid(b);
    std::string textA, textB, error;
    for (GridKind kind : {GridKind::Wire, GridKind::Volt, GridKind::CurrSource, GridKind::Imp}) {
        const bool wires = kind == GridKind::Wire;
        // False when a cell in either grid is not a number; the texts are then incomplete and the
        // raw cells are compared instead.
        const bool written =
            wires ? GeometryText(a, mark, textA, error) && GeometryText(b, mark, textB, error)
                  : SourceText(a, kind, mark, textA, error) &&
                        SourceText(b, kind, mark, textB, error);
        // The wire text already carries the plane flag and lengths in unit 1, so 250 at unit 1000
        // equals 0.25 at unit 1. Raw cells carry neither, which is why the unit and planes are
        // compared separately there.
        if (written ? textA != textB
                    : a.Grid(kind) != b.Grid(kind) ||
                          (wires && (a.WireGridUnit != b.WireGridUnit ||
                                     a.groundplane != b.groundplane || a.pmcplane != b.pmcplane)))
            return false;
    }
    return true;
}

std::string WriteErrorText(GridKind kind) {
    switch (kind) {
    case GridKind::Wire: return "Error writing geometry file";
    case GridKind::Volt: return "Error writing voltage source excitation file";
    case GridKind::CurrSource: return "Error writing current source excitation file";
    case GridKind::Imp: break;
    }
    return "Error writing loading file";
}

const char* CompanionExtension(GridKind kind) {
    switch (kind) {
    case GridKind::Wire: return ".geo";
    case GridKind::Volt: return ".exc";
    case GridKind::CurrSource: return ".cxc";
    // Loads share the final return with a value outside the enumeration.
    case GridKind::Imp: break;
    }
    return ".imp";
}

} // namespace quill
