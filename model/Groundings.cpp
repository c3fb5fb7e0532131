/*
 * Matches the child zones, function units and ports of the model with symbol lines in lists of
 * circuit lines. SyncAllGroundingLists builds the objects for each non-empty list, and
 * SyncGroundingList looks each one up by its three index fields, then renames the match or appends
 * a new pair of lines. As the match goes by index and not by name, an object's place in its vector
 * decides which symbol it gets.
 */
#include "model/Groundings.h"

#include "circuit/schematic/Lines.h"
#include "core/kinds/ElementKinds.h"
#include "model/Deletion.h"
#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"

#include <algorithm>

std::vector<int> GetLineColumns(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    if (t.empty())
        return {};
    // A letter of no kind names two points, as most rows do.
    const kinds::ElementKind* kind = kinds::FindElement(t[0]);
    const int points = kind ? kind->points : 2;
    if (points == 0)
        return {};
    const auto f = base::SplitFields(t);
    std::vector<int> cols;
    // Field 0 is the kind letter and x and y alternate after it, so "X 5 0 5 1 0" gives 5 and 5.
    for (size_t k : points == 1 ? std::vector<size_t>{1} : std::vector<size_t>{1, 3}) {
        const auto v = k < f.size() ? base::ParseInt(f[k]) : std::nullopt;
        if (!v)
            return {};
        cols.push_back(*v);
    }
    return cols;
}

std::string GetLineName(const std::string& line) {
    return schematic::GetItemName(line);
}

std::string SymbolName(const std::string& name) {
    if (base::TrimBlanks(name).empty())
        return "_";
    std::string out = name;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == ' ' || c == '\t'; }, '_');
    return out;
}

int FirstFreeColumn(const TextList& list) {
    int largest = 0;
    for (const std::string& line : list)
        for (int c : GetLineColumns(line))
            largest = std::max(largest, c);
    // A largest column of 5 gives 7; a list whose columns are all 0 or negative gives 1.
    return largest > 0 ? largest + 2 : 1;
}

std::vector<GroundedObject> ZoneGroundedObjects(const Project& project, int zone) {
    std::vector<GroundedObject> out;
    if (zone < 0 || size_t(zone) >= project.ZoneList.size())
        return out;
    const zon& z = project.ZoneList[size_t(zone)];
    for (size_t k = 0; k < z.ChildZones.size(); ++k) {
        const int child = z.ChildZones[k];
        const bool known = child >= 0 && size_t(child) < project.ZoneList.size();
        // k is the place in ChildZones, not the index in ZoneList. A child index outside ZoneList
        // still gets its object, whose empty name SymbolName later turns into "_".
        out.push_back({int(k), -1, -1, known ? project.ZoneList[size_t(child)].Name : ""});
    }
    for (size_t k = 0; k < z.FunctionUnits.size(); ++k)
        out.push_back({-1, int(k), -1, z.FunctionUnits[k].Name});
    for (size_t k = 0; k < z.Ports.size(); ++k)
        out.push_back({-1, -1, int(k), z.Ports[k].Name});
    return out;
}

std::vector<GroundedObject> UnitGroundedObjects(const fenhet& unit) {
    std::vector<GroundedObject> out;
    for (size_t k = 0; k < unit.Ports.size(); ++k)
        out.push_back({-1, -1, int(k), unit.Ports[k].Name});
    return out;
}

void SyncGroundingList(TextList& list, const std::vector<GroundedObject>& objects) {
    int column = FirstFreeColumn(list);
    for (const GroundedObject& o : objects) {
        // A blank left inside the name would split it into two fields, and the renaming below
        // replaces just the last one.
        const std::string name = SymbolName(o.Name);
        const std::string z = std::to_string(o.Zone), f = std::to_string(o.Unit),
                          p = std::to_string(o.Port);
        const int found = FindCircuitLine(list, {"J", "nc", "nc", z, f, p, "nc"});
        if (found >= 0) {
            // Only the name, the last field, changes.
            std::string& line = list[size_t(found)];
            // Trailing blanks are skipped first, so that in "J 3 1 0 -1 -1 Old " the text from
            // "Old" on is replaced.
            const size_t end = line.find_last_not_of(" \t");
            const size_t start = line.find_last_of(" \t", end) + 1;
            line = line.substr(0, start) + name;
            continue;
        }
        const std::string col = std::to_string(column);
        // At column 3 the first child zone gets "J 3 1 0 -1 -1 name" and the lead "X 3 0 3 1 0",
        // which runs from row 0 to the symbol in row 1.
        list.push_back("J " + col + " 1 " + z + " " + f + " " + p + " " + name);
        list.push_back("X " + col + " 0 " + col + " 1 0");
        column += 2;
    }
}

void SyncAllGroundingLists(Project& project) {
    for (size_t z = 0; z < project.ZoneList.size(); ++z) {
        zon& zone = project.ZoneList[z];
        if (!zone.Notes.empty())
            SyncGroundingList(zone.Notes, ZoneGroundedObjects(project, int(z)));
        for (fenhet& unit : zone.FunctionUnits)
            if (!unit.Notes.empty())
                SyncGroundingList(unit.Notes, UnitGroundedObjects(unit));
    }
}
