#pragma once
// What the cable editor reads from a cable's line data (the text of its
// parameter description): the kind, the wire count, the number of shields,
// and whether the topology changed between two versions of it.
#include "model/Objects.h"

#include <filesystem>
#include <string>
#include <vector>

// Wire counts and shield counts above this are taken as unreadable: they
// would size connection tables and end-load arrays.
inline constexpr int kMaxCableWires = 1000;

// "Geometridata" or "Matrisdata": the last line that, trimmed, is one of them;
// empty when there is none.
std::string LineDataKind(const TextList& lines);

// Wire count including the reference. Keyword data: the first integer after
// the "Topologi" line, plus 1 (0 when there is none or it is out of range).
// Older data without a keyword: half the number of lines after the notes,
// plus 1.
int ReadWireCount(const TextList& lines);
// The same for a file; 0 when it does not exist or cannot be read.
int ReadWireCount(const std::filesystem::path& file);

// Shields of geometry data: the third of the four counts on the second line
// after "Geometridata". -1 for any other data or an unreadable count.
int ReadShieldCount(const TextList& lines);

// Lines as "Read file" stores them: trimmed of blanks, empty lines left out.
TextList NormalizedLineData(const TextList& lines);

// Where the topology rows of a cable's line data `before` went in its line
// data `now`: a row follows its conductor (or shield) through renumbering,
// found by its kind, its place in the drawing (column 4) and its name, when
// that is found once on each side; a row whose own conductor is found twice
// or more stays only where it is the same row (type, numbers, name) at the
// same place. A conductor and a shielded conductor are one kind here. Note
// lines and the cross-section's values do not count. Data without a
// topology on either side keep their rows only when they are the same lines
// (trimmed, empty lines left out).
struct KeptRows {
    bool All = false; // every row stays where it was
    // The row that row r became and that row's conductor number (a
    // shield's: its opening row's); 0 when it is gone.
    struct Place {
        int Row = 0, Conductor = 0;
    };
    std::vector<Place> To = {}; // To[r - 1]: row r
    bool Kept(int row) const;
    // Where a connection of conductor `conductor` on row `row` goes.
    Place Moved(int row, int conductor) const;
};
KeptRows KeptTopologyRows(const TextList& before, const TextList& now);
