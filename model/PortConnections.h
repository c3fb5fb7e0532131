#pragma once
// How a function-unit port or a junction meets the cables that end on it: its
// connection lines and names, the cable ends attached to it, the widest cable
// there, and fitting its connection table (wire, connection, cable end).
#include "model/Project.h"

#include <filesystem>
#include <string>
#include <vector>

// A description line whose first character after trimming is "A" or "B" (either
// case) is a connection of the port's circuit.
bool IsConnectionLine(const std::string& line);
// The last blank-separated word of a connection line (the trimmed line when it
// holds no blank).
std::string ConnectionName(const std::string& line);
// Exactly two lines, the first "E" (untrimmed): a reference to an equivalent.
bool IsEquivalentPort(const TextList& description);
// An equivalent file: extension ".mat" in any case ("X.MAT" from a Windows library).
bool HasMatExtension(const std::string& path);

// The connection names of a circuit: each connection line's name, then "Ref.".
std::vector<std::string> CircuitConnectionNames(const TextList& description);
// N: for an equivalent `equivalentNodes` but at least 1; for a circuit one more
// than the number of connection lines (the reference).
int PortConnectionCount(const TextList& description, int equivalentNodes);

// One cable end attached to a port or junction.
struct CableEnd {
    int Cable; // index in the zone's cable list
    int End;   // 1 or 2
};

// The ends on port `port` (0-based) of function unit `unit`, in the order of
// the zone's cable list, a cable's end 1 before its end 2.
std::vector<CableEnd> CableEndsOnPort(const zon& zone, int unit, int port);
// The ends at junction `junction`, ordered as above.
std::vector<CableEnd> CableEndsAtJunction(const zon& zone, int junction);
// The cables that name the junction at either end, each counted once; the
// end-at-junction flags are not consulted.
int CablesNamingJunction(const zon& zone, int junction);
// W: the largest stored wire count among the cables of `ends`, less the
// reference (may be 0 or -1 when there are none without a cross-section).
int WidestCable(const zon& zone, const std::vector<CableEnd>& ends);

// Resizes the table to (x, y, z) keeping every entry whose three indexes fit;
// new entries are 0. Negative sizes count as 0.
void FitTable(i3Darray& table, int x, int y, int z);

// A port's terminals as its connection table counts them: their names where
// the description names them (a circuit's connection lines; none for an
// equivalent's numbered nodes), and whether the last is the reference.
struct PortTerminals {
    std::vector<std::string> Names;
    int Count = 0;
    bool Reference = false;
};
// The terminals of a function unit's port described by `description` (an
// equivalent of `equivalentNodes` nodes).
PortTerminals TerminalsOf(const TextList& description, int equivalentNodes);
// Fits the table's terminals (its second index) from `was` to `now`: a
// connection stays on the terminal of its name where each side names it
// once, and on the reference where it was on the reference; a terminal that
// is gone takes its connections with it. Terminals without names (or a table
// that does not match `was`) keep their numbers short of the reference.
void FitTerminals(i3Darray& table, const PortTerminals& was, const PortTerminals& now);

// What the cable connection editor is handed to join the ends of a port or
// junction to its terminals: the listed cable ends (four parallel lists, one
// entry per end in table-layer order), the terminals and the edited table.
struct CableConnectionRequest {
    std::vector<std::string> SelCable; // cable names, one per end
    std::vector<int> CableZonId;       // the zone of each end
    std::vector<std::string> CableEnd; // "End1" or "End2"
    std::vector<int> CableId;          // index in the zone's cable list
    std::vector<std::string> TerminalNames;
    int TerminalCount = 0;
    bool UseInsideTable = false; // a zone port's table 1 (else table 2)
    int PortZone = -1;           // the zone that holds the port or junction
    int CableZone = -1;          // the zone that holds the listed cables
    int UnitIndex = -1;          // the unit owning the port; -1 for a zone port or junction
    int PortIndex = -1;          // 0-based in its owner's port list; -1 for a junction
    int JunctionIndex = -1;
    std::string FilterFile = "Not defined";
};

// The request's end lists for `ends` of zone `zoneIndex`.
void FillCableEnds(CableConnectionRequest& request, const zon& zone, int zoneIndex,
                   const std::vector<CableEnd>& ends);

// Lines of a description file as a text reader meets them: a file ending in a
// line break gives a last empty line, an empty file one empty line. Lines keep
// their full length. False when the file cannot be read.
// The opening of the cable connection editor for a unit port or a junction,
// up to the show: the listed ends, the terminals, and the table fitted to
// (widest cable less the reference, terminals, ends).
struct ConnectionOpening {
    // 0, or the message that keeps the editor closed: 173 no cable ends, 755
    // too few terminals, 757 no wires besides the reference.
    int Message = 0;
    // The table had another size and was fitted (message 754).
    bool Resized = false;
    CableConnectionRequest Request;
};
// For port `port` (0-based) of unit `unit`: the terminals are the connection
// lines' names and "Ref."; for an equivalent `equivalentNodes` terminals (at
// least 1) named by `nodeNames` (line 0 first) last first, as far as they go.
ConnectionOpening OpenUnitPortConnections(Project& project, int zone, int unit, int port,
                                          int equivalentNodes = 0,
                                          const std::vector<std::string>& nodeNames = {});
// For junction `junction` with `terminals` terminals named "1".."N".
ConnectionOpening OpenJunctionConnections(Project& project, int zone, int junction, int terminals);
// For zone port `port` (0-based) of zone `zone`, its inside (table 1, the
// cables of the zone) or its outside (table 2, the cables of every other
// zone), with the terminals of that side; `filterFile` is the measured filter
// whose notes the editor shows ("Not defined" for none).
ConnectionOpening OpenZonePortConnections(Project& project, int zone, int port, bool inside,
                                          std::vector<std::string> terminalNames,
                                          const std::string& filterFile);

bool ReadDescriptionFile(const std::filesystem::path& path, TextList& lines);
// The first generator line of a circuit file's `lines` whose times its panel
// refuses: "<file>, line <n>: <name>: <why>"; "" when there is none.
std::string GeneratorTimeFault(const std::filesystem::path& file, const TextList& lines);
