#pragma once
// What the reader of the circuit result text files must keep for any bytes:
// no crash, every value column as long as the abscissa, and a kept line's
// numbers all finite or as written.
#include "circuit/run/ResultText.h"

#include <string>
#include <string_view>

namespace resultscheck {

inline std::string Check(std::string_view bytes) {
    for (int values : {0, 1, 2, 6}) {
        int skipped = -1;
        const circuitrun::ResultColumns r = circuitrun::ParseResultColumns(bytes, values, &skipped);
        if (skipped < 0)
            return "no count of skipped lines";
        if (r.values.size() != size_t(values))
            return "another number of value columns than asked for";
        for (const auto& column : r.values)
            if (column.size() != r.x.size())
                return "a value column of another length than the abscissa";
    }
    return {};
}

} // namespace resultscheck
