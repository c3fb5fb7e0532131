#pragma once
// What must hold for any clipboard text the paste is given: it returns (no
// crash, no hang); a refused text leaves the model as it was; an accepted one
// gives a model that saves, reads back the same and survives the geometry.
#include "model/ObjectCopy.h"
#include "model/ProjectFile.h"

#include <string>
#include <string_view>

namespace pastecheck {

// An outer zone holding one small zone with a port, pasted into in turn.
inline Project Target() {
    Project p;
    p.ZoneList.emplace_back(p, 0, 0, 100000, 100000, 100000, -1);
    p.ZoneList.emplace_back(p, 0, 100, 200, 90000, 200, 0);
    p.ZoneList[0].ChildZones = {1};
    p.ZoneList[1].addEport(p, 1, 100, 89950);
    p.NodeCounter = 3;
    return p;
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view text) {
    for (int kind : {kZoneObject, kFunitObject})
        for (int target : {0, 1}) {
            Project p = Target();
            const std::string before = FormatProjectFile(p);
            PastePlan plan;
            if (!PreparePaste(p, text, kind, target, plan).ok()) {
                if (FormatProjectFile(p) != before || p.NodeCounter != 3)
                    return "a refused paste changed the model";
                continue;
            }
            CommitPaste(p, std::move(plan));
            const std::string saved = FormatProjectFile(p);
            Project again;
            const Result r = ParseProjectFile(saved, again);
            if (!r.ok())
                return "pasted model does not read back: " + r.Text;
            if (FormatProjectFile(again) != saved)
                return "pasted model reads back different";
            p.View = {0.5, 3, -7, 600};
            for (size_t i = 0; i < p.ZoneList.size(); ++i) {
                zon& z = p.ZoneList[i];
                z.updateCableRealPositions(p, false, false);
                (void)z.countTree(p);
                for (senhet& s : z.Cables)
                    s.buildTerminationList();
            }
            if (p.ZoneList.size() > 2)
                (void)ZoneCopyText(p, 2);
            else if (!p.ZoneList[size_t(target)].FunctionUnits.empty())
                (void)FenhetCopyText(p, target, 0);
        }
    return {};
}

} // namespace pastecheck
