#pragma once
// The check the result pages' fuzz target and its seed replay share: the
// first byte picks the layout; whatever the reader accepts, every list, curve
// and map of the pages is drawn from it without reading past a row.
#include "solver/results/ResultPages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline bool ResultPagesHoldTogether(const uint8_t* data, size_t size) {
    using namespace solres;
    if (size == 0)
        return true;
    const auto kind = static_cast<ResultKind>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ResultData d;
    std::string error;
    // The pages also refuse a block that does not repeat the first (a cut file).
    const engine::BlockLayout* layout = engine::LayoutOf(kind);
    const bool read = engine::ReadResultText(text, kind, d, error) && !d.blocks.empty() &&
                      (!layout || engine::CheckBlocks({}, d.blocks, *layout).empty());
    // Parsed as the page does, told the progress every 16 bytes, the text
    // gives the whole-text reader's blocks.
    ResultData sliced;
    const auto outcome = ParseResultText(
        text, kind, sliced, [](std::uint64_t, std::uint64_t) { return true; }, 0, 16);
    if ((outcome.status == LoadStatus::Loaded) != read)
        return false;
    if (!read)
        return true;
    if (sliced.blocks.size() != d.blocks.size())
        return false;
    for (std::size_t b = 0; b < d.blocks.size(); ++b)
        if (sliced.blocks[b].rows != d.blocks[b].rows ||
            sliced.blocks[b].marker != d.blocks[b].marker)
            return false;
    const auto items = FrequencyItems(d);
    if (items.size() != d.blocks.size())
        return false;
    const int last = static_cast<int>(d.blocks.size()) - 1;
    switch (kind) {
    case ResultKind::Current: {
        for (int w : WireNumbers(d))
            for (auto axis : {CurrentX::BasisId, CurrentX::Index, CurrentX::Z})
                CurrentAlongWire(CurrentRows(d, last, w), axis, CurrentPart::Arg, "", "");
        for (int id : BasisIds(d))
            CurrentAgainstFrequency(d, id, CurrentPart::Abs, true);
        break;
    }
    case ResultKind::FarField: {
        const auto cuts = FarFieldCuts(d);
        for (double phi : cuts.phi)
            FarFieldCut(d, last, FarQuantity::EtotAbs, true, phi, "");
        for (double th : cuts.theta)
            FarFieldAgainstFrequency(d, FarQuantity::Gain, th, cuts.phi.empty() ? 0 : cuts.phi[0]);
        break;
    }
    case ResultKind::NearField: {
        const auto lists = CoordinateLists(d.blocks[static_cast<std::size_t>(last)].rows);
        const auto planes = MapPlanes(lists);
        for (int p = 0; p < 3; ++p) {
            if (!planes[static_cast<std::size_t>(p)])
                continue;
            const auto& cutList = lists[static_cast<std::size_t>(2 - p)];
            NearMap map;
            if (BuildNearMap(d, last, {}, p, lists, cutList.empty() ? 0 : cutList[0], "", map))
                for (std::size_t k = 0; k < map.value.size(); ++k)
                    if (map.i[k] < 0 || map.i[k] >= map.n1 || map.j[k] < 0 || map.j[k] >= map.n2)
                        return false;
        }
        if (!lists[0].empty())
            NearAlongLine(d, last, {}, 0, {lists[0][0], lists[1][0], lists[2][0]}, "");
        break;
    }
    case ResultKind::SParameters:
        for (int e = 0; e < d.ports * d.ports && e < 64; ++e)
            SParameterCurve(d, e, CurrentPart::Abs, true);
        break;
    }
    return true;
}

} // namespace fuzzcheck
