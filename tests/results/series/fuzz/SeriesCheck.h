#pragma once
// The check the result-series fuzz target and its seed replay share: any text
// gives curves of equal lengths or no curves, never a crash.
#include "platform/base/Files.h"
#include "results/series/Series.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzcheck {

inline bool SeriesCurvesAreWhole(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        base::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int count : {0, 1, 3}) {
        const auto [curves, complete] = results::TimeCurves(lines, count);
        for (const results::Curve& c : curves)
            if (c.x.size() != c.y.size() || (complete && c.x.size() != lines.size()))
                return false;
        if (const auto columns = results::ReadComplexColumns(lines, count); columns.complete)
            for (int k = 0; k < count; ++k)
                for (int format = 1; format <= 3; ++format) {
                    const auto pair = results::FrequencyCurves(
                        columns, k, results::FrequencyFormat(format), 2.0, format == 1);
                    if (pair.first.x.size() != pair.first.y.size() ||
                        pair.second.x.size() != pair.second.y.size())
                        return false;
                }
    }
    return true;
}

} // namespace fuzzcheck
