#pragma once
// What must hold for any input of the project reader: it returns (no crash, no
// hang), and a model it accepts writes and reads back to the same text and
// survives the geometry that walks it.
#include "model/ProjectFile.h"

#include <string>
#include <string_view>

namespace readercheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    Project p;
    if (!ParseProjectFile(bytes, p).ok())
        return {};
    const std::string text = FormatProjectFile(p);
    Project again;
    const Result r = ParseProjectFile(text, again);
    if (!r.ok())
        return "written model does not read back: " + r.Text;
    if (FormatProjectFile(again) != text)
        return "written model reads back different";
    p.View = {0.5, 3, -7, 600};
    for (size_t i = 0; i < p.ZoneList.size(); ++i) {
        zon& z = p.ZoneList[i];
        z.updatePortRealPositions(p, -1);
        z.updateCableRealPositions(p, false, false);
        (void)z.countTree(p);
        for (senhet& s : z.Cables)
            s.buildTerminationList();
    }
    if (!p.ZoneList.empty()) {
        int dx = 3, dy = -2;
        p.ZoneList[0].moveBy(p, dx, dy, 0, true);
    }
    for (int kind = 0; kind <= 5; ++kind)
        (void)p.NextObjectNumber(kind);
    return {};
}

} // namespace readercheck
