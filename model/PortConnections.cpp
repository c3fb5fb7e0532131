/*
 * Reads the terminals from a port's description, gathers the cable ends attached to a port or
 * junction, and prepares the request and table with which the connection editor opens. The tables
 * are indexed from 1 by wire, terminal and cable end, and the order of the request's end lists is
 * the order of the table's third index. The three openers collect ends first, then terminals, and
 * hand over to one shared finish that either sets a message or fits the table. A message leaves
 * the table untouched. The file also refits a table when a port's terminals change, and reads
 * description files into lines.
 */
#include "model/PortConnections.h"

#include "circuit/schematic/Lines.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>

bool IsConnectionLine(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    if (t.empty())
        return false;
    const char c = base::AsciiUpper(t.front());
    return c == 'A' || c == 'B';
}

// "A 1 Out" gives "Out". Trimming first matters: with a trailing blank the last word would come
// out empty.
std::string ConnectionName(const std::string& line) {
    std::string_view t = base::TrimBlanks(line);
    const size_t blank = t.find_last_of(" \t");
    return std::string(blank == std::string_view::npos ? t : t.substr(blank + 1));
}

bool IsEquivalentPort(const TextList& description) {
    // The count is checked first, so an empty description never has its first line read.
    return description.size() == 2 && description[0] == "E";
}

bool HasMatExtension(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // The four characters include the dot. A file named just ".mat" has no extension for
    // std::filesystem and is not accepted.
    if (ext.size() != 4)
        return false;
    std::string lower = ext;
    for (char& c : lower)
        c = base::AsciiLower(c);
    return lower == ".mat";
}

std::vector<std::string> CircuitConnectionNames(const TextList& description) {
    std::vector<std::string> names;
    for (const std::string& line : description)
        if (IsConnectionLine(line))
            names.push_back(ConnectionName(line));
    // The reference is last, and TerminalsOf relies on that when it removes it again. The list is
    // as long as PortConnectionCount says for a circuit.
    names.emplace_back("Ref.");
    return names;
}

int PortConnectionCount(const TextList& description, int equivalentNodes) {
    if (IsEquivalentPort(description))
        return std::max(equivalentNodes, 1);
    // Two connection lines give 3: the reference has no line of its own and is added here.
    return int(std::count_if(description.begin(), description.end(), IsConnectionLine)) + 1;
}

namespace {

// Asks the same question of both ends of each cable. The predicate gets, in this order, the
// on-zone flag, the at-junction flag, owner, port number and junction index. A cable with both
// ends attached gives two entries.
template <typename Pred> std::vector<CableEnd> EndsWhere(const zon& zone, Pred attached) {
    std::vector<CableEnd> ends;
    for (size_t c = 0; c < zone.Cables.size(); ++c) {
        const senhet& s = zone.Cables[c];
        if (attached(s.OnZone1, s.AtJunction1, s.Owner1, s.Port1, s.Junction1))
            ends.push_back({int(c), 1});
        if (attached(s.OnZone2, s.AtJunction2, s.Owner2, s.Port2, s.Junction2))
            ends.push_back({int(c), 2});
    }
    return ends;
}

} // namespace

std::vector<CableEnd> CableEndsOnPort(const zon& zone, int unit, int port) {
    return EndsWhere(zone, [&](bool onZone, bool atJunction, int owner, int number, int) {
        // Cables store port numbers from 1 while `port` counts from 0, so port 0 matches a stored
        // 1. The flags must be tested too, because for an end on a zone the owner is a zone index
        // that could equal `unit`.
        return !onZone && !atJunction && owner == unit && number == port + 1;
    });
}

std::vector<CableEnd> CableEndsAtJunction(const zon& zone, int junction) {
    return EndsWhere(zone, [&](bool, bool atJunction, int, int, int index) {
        return atJunction && index == junction;
    });
}

int CablesNamingJunction(const zon& zone, int junction) {
    return int(std::count_if(zone.Cables.begin(), zone.Cables.end(), [&](const senhet& s) {
        return s.Junction1 == junction || s.Junction2 == junction;
    }));
}

int WidestCable(const zon& zone, const std::vector<CableEnd>& ends) {
    // Starting at 0 makes the result -1 for an empty list, which the openers treat as having no
    // wires.
    int widest = 0;
    for (const CableEnd& e : ends)
        widest = std::max(widest, zone.Cables[size_t(e.Cable)].WireCount);
    return widest - 1;
}

void FitTable(i3Darray& table, int x, int y, int z) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    z = std::max(z, 0);
    // A table that already fits is kept as it is, without a copy.
    if (table.sizeX() == x && table.sizeY() == y && table.sizeZ() == z)
        return;
    i3Darray fitted(x, y, z);
    // Copies the part common to both sizes. Indexes start at 1, so the upper bounds are inclusive;
    // going from 3 to 2 terminals drops the connections of the third.
    for (int k = 1; k <= std::min(z, table.sizeZ()); ++k)
        for (int j = 1; j <= std::min(y, table.sizeY()); ++j)
            for (int i = 1; i <= std::min(x, table.sizeX()); ++i)
                fitted(i, j, k) = table(i, j, k);
    table = std::move(fitted);
}

PortTerminals TerminalsOf(const TextList& description, int equivalentNodes) {
    PortTerminals t;
    t.Count = PortConnectionCount(description, equivalentNodes);
    if (IsEquivalentPort(description))
        return t;
    // An equivalent returned above has no names and no reference, so FitTerminals will match its
    // terminals by number.
    t.Names = CircuitConnectionNames(description);
    t.Names.pop_back(); // the reference
    t.Reference = true;
    return t;
}

// Builds a map from old to new terminal numbers, then copies the table through it. With In, Out
// and the reference becoming Gnd, In, Out and the reference, In goes 1 to 2, Out 2 to 3 and the
// reference 3 to 4. No two old terminals share a new one, so the copy overwrites nothing.
void FitTerminals(i3Darray& table, const PortTerminals& was, const PortTerminals& now) {
    const int from = table.sizeY(), to = std::max(now.Count, 0);
    // A table of other terminals than `was` says: the reference is its last.
    const bool matches = from == was.Count;
    // When the size disagrees with `was`, one terminal is set aside as the reference whatever
    // `was` says.
    const int namedWas = from - (matches ? int(was.Reference) : 1);
    const int namedNow = to - int(now.Reference);
    // Names are used only if both lists cover exactly their terminals; otherwise indexing them by
    // terminal number could run past the end.
    const bool named = matches && int(was.Names.size()) == namedWas &&
                       int(now.Names.size()) == namedNow && namedWas > 0;
    const auto once = [](const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name) == 1;
    };
    // Slot 0 is unused so that the map can be indexed by terminal number directly.
    std::vector<int> moved(size_t(from) + 1, 0); // old terminal -> new, 0 gone
    for (int j = 1; j <= from; ++j) {
        if (j > namedWas) { // the reference
            // The reference follows the reference to its new last place, or is dropped if the new
            // terminals have none.
            moved[size_t(j)] = now.Reference ? to : 0;
        } else if (!named) {
            moved[size_t(j)] = j <= namedNow ? j : 0;
        } else if (const std::string& name = was.Names[size_t(j - 1)];
                   once(was.Names, name) && once(now.Names, name)) {
            // find gives a position from 0, and the added 1 turns it into a terminal number.
            moved[size_t(j)] =
                int(std::find(now.Names.begin(), now.Names.end(), name) - now.Names.begin()) + 1;
        } else if (j <= namedNow && now.Names[size_t(j - 1)] == name) {
            moved[size_t(j)] = j;
        }
    }
    i3Darray fitted(table.sizeX(), to, table.sizeZ());
    for (int k = 1; k <= table.sizeZ(); ++k)
        for (int j = 1; j <= from; ++j)
            for (int i = 1; i <= table.sizeX(); ++i)
                if (const int n = moved[size_t(j)]; n > 0)
                    fitted(i, n, k) = table(i, j, k);
    table = std::move(fitted);
}

void FillCableEnds(CableConnectionRequest& request, const zon& zone, int zoneIndex,
                   const std::vector<CableEnd>& ends) {
    // Cleared together, because the four lists are read in parallel and entry k must describe the
    // same end in each.
    request.SelCable.clear();
    request.CableZonId.clear();
    request.CableEnd.clear();
    request.CableId.clear();
    for (const CableEnd& e : ends) {
        request.SelCable.push_back(zone.Cables[size_t(e.Cable)].Name);
        request.CableZonId.push_back(zoneIndex);
        request.CableEnd.push_back(e.End == 1 ? "End1" : "End2");
        request.CableId.push_back(e.Cable);
    }
}

namespace {

// Steps shared by both openers once the ends and terminals are known.
ConnectionOpening FinishOpening(ConnectionOpening o, i3Darray& table, int widest, int ends,
                                int fewestTerminals) {
    // Too few terminals is reported before missing wires when both apply.
    if (o.Request.TerminalCount < fewestTerminals) {
        o.Message = 755;
        return o;
    }
    if (widest < 1) {
        o.Message = 757;
        return o;
    }
    const int y = o.Request.TerminalCount;
    // Compared before fitting; afterwards the sizes would always agree.
    o.Resized = table.sizeX() != widest || table.sizeY() != y || table.sizeZ() != ends;
    FitTable(table, widest, y, ends);
    return o;
}

} // namespace

// The indexes go through at(), so a bad one throws std::out_of_range; a negative one becomes a
// huge size_t and throws as well.
ConnectionOpening OpenUnitPortConnections(Project& project, int zone, int unit, int port,
                                          int equivalentNodes,
                                          const std::vector<std::string>& nodeNames) {
    zon& z = project.ZoneList.at(size_t(zone));
    eport& e = z.FunctionUnits.at(size_t(unit)).Ports.at(size_t(port));
    ConnectionOpening o;
    CableConnectionRequest& r = o.Request;
    const std::vector<CableEnd> ends = CableEndsOnPort(z, unit, port);
    FillCableEnds(r, z, zone, ends);
    // Returns with the end lists empty and the terminal fields still at their defaults.
    if (ends.empty()) {
        o.Message = 173;
        return o;
    }
    r.TerminalCount = PortConnectionCount(e.Circuit, equivalentNodes);
    if (IsEquivalentPort(e.Circuit)) {
        // Counts down so that the last node comes first: three nodes named a, b, c are listed as
        // c, b, a. With fewer names than nodes, TerminalNames stays shorter than TerminalCount.
        for (int i = std::min(r.TerminalCount, int(nodeNames.size())) - 1; i >= 0; --i)
            r.TerminalNames.push_back(nodeNames[size_t(i)]);
    } else {
        r.TerminalNames = CircuitConnectionNames(e.Circuit);
    }
    r.PortZone = r.CableZone = zone;
    r.UnitIndex = unit;
    r.PortIndex = port;
    // At least 2 terminals are needed, so a circuit without connection lines, which has just the
    // reference, gives message 755.
    return FinishOpening(std::move(o), e.OuterConnections, WidestCable(z, ends), int(ends.size()),
                         2);
}

ConnectionOpening OpenJunctionConnections(Project& project, int zone, int junction, int terminals) {
    zon& z = project.ZoneList.at(size_t(zone));
    knut& j = z.Junctions.at(size_t(junction));
    ConnectionOpening o;
    CableConnectionRequest& r = o.Request;
    const std::vector<CableEnd> ends = CableEndsAtJunction(z, junction);
    FillCableEnds(r, z, zone, ends);
    if (ends.empty()) {
        o.Message = 173;
        return o;
    }
    for (int n = 1; n <= terminals; ++n)
        r.TerminalNames.push_back(std::to_string(n));
    // A negative count becomes 0, which is below the minimum of 1 passed on below and gives
    // message 755.
    r.TerminalCount = std::max(terminals, 0);
    r.PortZone = r.CableZone = zone;
    r.JunctionIndex = junction;
    return FinishOpening(std::move(o), j.Connections, WidestCable(z, ends), int(ends.size()), 1);
}

ConnectionOpening OpenZonePortConnections(Project& project, int zone, int port, bool inside,
                                          std::vector<std::string> terminalNames,
                                          const std::string& filterFile) {
    zon& z = project.ZoneList.at(size_t(zone));
    eport& e = z.Ports.at(size_t(port));
    ConnectionOpening o;
    CableConnectionRequest& r = o.Request;
    int widest = 0;
    for (size_t k = 0; k < project.ZoneList.size(); ++k) {
        // Inside keeps only the zone itself, outside keeps the other zones. The rest is skipped.
        if ((int(k) == zone) != inside)
            continue;
        const zon& holder = project.ZoneList[k];
        const std::vector<CableEnd> ends =
            EndsWhere(holder, [&](bool onZone, bool atJunction, int owner, int number, int) {
                return onZone && !atJunction && owner == zone && number == port + 1;
            });
        for (const CableEnd& end : ends) {
            // Appended by hand because FillCableEnds clears the lists, which would lose the ends
            // found in earlier zones.
            r.SelCable.push_back(holder.Cables[size_t(end.Cable)].Name);
            r.CableZonId.push_back(int(k));
            r.CableEnd.push_back(end.End == 1 ? "End1" : "End2");
            r.CableId.push_back(end.Cable);
        }
        // The added 1 undoes the reference taken off by WidestCable, so a zone without ends counts
        // as 0. It is taken off once at the end: cables of 4 and 3 wires give 4 here and 3 in the
        // call.
        widest = std::max(widest, WidestCable(holder, ends) + 1);
    }
    if (r.SelCable.empty()) {
        o.Message = 173;
        return o;
    }
    r.TerminalNames = std::move(terminalNames);
    r.TerminalCount = int(r.TerminalNames.size());
    r.UseInsideTable = inside;
    r.PortZone = zone;
    // For the outside this is the parent zone, while CableZonId holds the zone in which each end
    // was found.
    r.CableZone = inside ? zone : z.ParentZone;
    r.PortIndex = port;
    r.FilterFile = filterFile;
    // Counted before `o` is moved into the call.
    const int ends = int(r.SelCable.size());
    return FinishOpening(std::move(o), inside ? e.InnerConnections : e.OuterConnections, widest - 1,
                         ends, 1);
}

std::string GeneratorTimeFault(const std::filesystem::path& file, const TextList& lines) {
    for (size_t k = 0; k < lines.size(); ++k)
        if (const std::string fault = schematic::GeneratorTimeFault(lines[k]); !fault.empty())
            return file.string() + ", line " + std::to_string(k + 1) + ": " + fault;
    return {};
}

bool ReadDescriptionFile(const std::filesystem::path& path, TextList& lines) {
    std::string text, error;
    // A failed read returns before `lines` is cleared, so the caller keeps the old content.
    if (!base::ReadFile(path, text, error))
        return false;
    lines.clear();
    size_t start = 0;
    for (;;) {
        // "a\nb\n" gives "a", "b" and an empty last line: after the final break `start` equals the
        // text's length, where find reports nothing and substr gives an empty string.
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        // Removes the carriage return of a Windows line ending, one per line, so that exact
        // comparisons such as the "E" test hold for both kinds of file.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
