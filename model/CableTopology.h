#pragma once
// What the cable editor reads from a cable's line data (the text of its
// parameter description): the kind, the wire count, the number of shields,
// and whether the topology changed between two versions of it.
#include "model/Objects.h"

#include <filesystem>
#include <string>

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

// Whether `now` changes the topology of `before`: the line counts differ, or a
// line after the last "Topologi" of `before` (every line when it has none)
// differs. Both sides are compared in normalised form, so the same data from
// another route (trimmed or not, with or without empty lines) is no change.
bool TopologyChanged(const TextList& before, const TextList& now);
