/*
 * Finds the shield kind in the first line that is not a "*" note and copies it to the zone's
 * coupling units.
 */
#include "model/ZoneShield.h"

#include "platform/base/Numbers.h"

int ShieldKind(const TextList& lines) {
    for (const std::string& line : lines) {
        const std::string_view t = base::TrimBlanks(line);
        if (!t.empty() && t[0] == '*')
            continue;
        if (t.empty())
            return -1;
        // Only the first character counts, so "12" also reads as 1.
        return t[0] == '1' ? 1 : t[0] == '2' ? 0 : t[0] == '3' ? 2 : -1;
    }
    return -1;
}

void ApplyShieldKind(zon& zone) {
    const int kind = ShieldKind(zone.ShieldData);
    for (senhet& c : zone.Cables)
        for (kenhet& k : c.CouplingUnits)
            k.ShieldType = kind;
}
