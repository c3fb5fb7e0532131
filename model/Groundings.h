#pragma once
// The grounding list of a zone and the reference-connection list of a function
// unit: circuit lines in which every child zone, function unit and port has a
// "J" symbol tied to the reference row by an "X" lead. These routines keep the
// symbols in step with the objects; all other lines are the user's and stay.
#include "model/Project.h"

#include <string>
#include <vector>

// Grid columns a circuit line occupies: none for "M" lines, the one column of a
// one-point symbol ("A", "B", "J"), else the x of both ends. A field that is not
// an integer makes the line occupy none.
std::vector<int> GetLineColumns(const std::string& line);

// The name of a circuit line: its last field before an R, V or I line's data
// file; empty for a lead ("X").
std::string GetLineName(const std::string& line);

// The name as a symbol carries it: blanks become "_", an empty or blank name "_".
std::string SymbolName(const std::string& name);

// Where the first new symbol goes: two right of the largest column used, or 1.
int FirstFreeColumn(const TextList& list);

// One object a list must hold a symbol for; exactly one index is 0 or more.
struct GroundedObject {
    int Zone = -1, Unit = -1, Port = -1;
    std::string Name;
};

// The objects of a zone in symbol order: child zones, function units, own ports.
std::vector<GroundedObject> ZoneGroundedObjects(const Project& project, int zone);
// The ports of a function unit.
std::vector<GroundedObject> UnitGroundedObjects(const fenhet& unit);

// Renames the symbols that exist and appends a symbol and lead for each object
// that has none.
void SyncGroundingList(TextList& list, const std::vector<GroundedObject>& objects);

// Brings every zone's grounding list and every function unit's
// reference-connection list up to date, before the lists are read for a
// computation: an object without a symbol would float, so what is computed
// would depend on which objects the pointer happened to rest on. An empty list
// is left empty: it ties every object straight to the reference, as a list of
// symbols and leads does.
void SyncAllGroundingLists(Project& project);
