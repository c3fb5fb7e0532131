#pragma once
// What the field-exposure run reads from the model: function units in running
// order (zone by zone, then in each zone's list), the zone chains around them,
// the distances between them, and the definition file "frad.xxx" that the
// field module reads. No Qt.
#include "environment/envfiles/EnvFiles.h"
#include "model/RealPosition.h"

#include <optional>
#include <string>
#include <vector>

class Project;
class zon;
class fenhet;

namespace envfiles {

struct UnitRef {
    int zone = 0, unit = 0;
    bool operator==(const UnitRef&) const = default;
};

std::vector<UnitRef> UnitsInRunningOrder(const Project& project);
const fenhet& Unit(const Project& project, UnitRef u);
// The unit's name, " i " (Swedish) or " in ", and its zone's name.
std::string UnitItemText(const Project& project, UnitRef u, bool swedish);

// Whether the unit's first emission file is set and opens.
bool IsEmitter(const fenhet& unit);
// The emitters other than the exposed unit (a running index), in running order.
std::vector<UnitRef> InterferingUnits(const Project& project, int exposed);

// The zone that holds `zone`'s contents, then its enclosing zones, the
// outermost zone left out; empty for the outermost zone. Never longer than
// the zone list, whatever the parent links hold.
std::vector<int> ZoneChain(const Project& project, int zone);
// A zone's shield block: the count of its data lines (neither empty nor
// notes) and those lines; nothing when it has none.
std::vector<std::string> ShieldBlock(const zon& z);

// The unit's position: its zone's accumulated offset and its own.
RealPoint UnitPosition(const Project& project, UnitRef u);
// The distance between two points, cut (not rounded) to one decimal.
double TruncatedDistance(const RealPoint& a, const RealPoint& b);

struct FradRequest {
    bool swedish = false;
    bool radio = false;            // radio reception, else immunity
    int exposed = 0;               // running index of the exposed unit
    int correction = 0;            // bandwidth correction code, radio only
    bool useDistances = false;     // interfering-unit sections, radio only
    std::vector<double> distances; // one per interfering unit, in running order
};

struct FradResult {
    std::string text;  // the whole file when `message` and `error` are unset
    int message = 0;   // 35: the receiver file cannot be read
    std::string error; // a reference that cannot stand in the file, named
};

// The definition file's text (UTF-8, LF). References are written absolute and
// normalised; one holding a line break is refused.
FradResult FradText(const Project& project, const FradRequest& request);

} // namespace envfiles
