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

// What the cable connection dialog is handed to wire the ends of a port or
// junction to its connections.
struct CableConnectionRequest {
    std::vector<std::string> SelCable; // cable names, one per end
    std::vector<int> CableZonId;       // the zone of each end
    std::vector<std::string> CableEnd; // "End1" or "End2"
    std::vector<int> CableId;          // index in the zone's cable list
    std::vector<std::string> ConnectionNames;
    int ConnectionCount = 0;
    int OwnerZone = -1, OwnerFunit = -1, OwnerPort = -1, OwnerJunction = -1;
    int UseFirstTable = 0;
};

// The request's end lists for `ends` of zone `zoneIndex`.
void FillCableEnds(CableConnectionRequest& request, const zon& zone, int zoneIndex,
                   const std::vector<CableEnd>& ends);

// Lines of a description file as a text reader meets them: a file ending in a
// line break gives a last empty line, an empty file one empty line. Lines keep
// their full length. False when the file cannot be read.
bool ReadDescriptionFile(const std::filesystem::path& path, TextList& lines);
