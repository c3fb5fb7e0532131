#pragma once
// What must hold for any cable parameter text given to the topology reader:
// it returns; a refused section says why; a section it reads has the rows it
// names, every type-4 row closes exactly one shield whose opening row lies
// above it, shields nest or lie apart, and a closing row carries its opening
// row's conductor number.
#include "cable/CableData.h"

#include <string>
#include <string_view>

namespace topologycheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const cable::TopologyRead read = cable::ReadTopologyText(bytes);
    if (!read.Topology)
        return read.Found && read.Error.empty() ? "a refused topology without its reason" : "";
    const cable::CableTopology& t = *read.Topology;
    if (t.Columns < 5 || t.RowCount() > cable::kMaxTopologyRows)
        return "a topology of " + std::to_string(t.Columns) + " columns was read";
    int closing = 0;
    for (const cable::TopologyRow& r : t.Rows)
        closing += r.Type == cable::ShieldClosing;
    if (closing != int(t.Shields.size()))
        return "shields and closing rows differ in number";
    for (size_t s = 0; s < t.Shields.size(); ++s) {
        const cable::ShieldRows& a = t.Shields[s];
        if (a.Opening < 1 || a.Opening >= a.Closing || a.Closing > t.RowCount())
            return "shield " + std::to_string(s + 1) + " has rows out of order";
        if (t.Row(a.Opening).Type != cable::ShieldOpening ||
            t.Row(a.Closing).Type != cable::ShieldClosing)
            return "shield " + std::to_string(s + 1) + " is paired with rows of other types";
        if (t.Row(a.Closing).Conductor != t.Row(a.Opening).Conductor)
            return "a closing row lacks its opening row's conductor number";
        if (s > 0 && a.Closing >= t.Shields[s - 1].Closing)
            return "shields are not numbered from the bottom up";
        for (const cable::ShieldRows& b : t.Shields) {
            const bool apart = b.Closing < a.Opening || a.Closing < b.Opening;
            const bool nested = (b.Opening <= a.Opening && a.Closing <= b.Closing) ||
                                (a.Opening <= b.Opening && b.Closing <= a.Closing);
            if (!apart && !nested)
                return "two shields overlap without nesting";
        }
    }
    return {};
}

} // namespace topologycheck
