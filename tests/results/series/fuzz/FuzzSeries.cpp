// libFuzzer target on the curves read from column lines (clang only).
#include "tests/results/series/fuzz/SeriesCheck.h"
#include "tests/support/FuzzTarget.h"

#include <cstdlib>

YRLA_FUZZ_ENTRY(result_series) {
    if (!fuzzcheck::SeriesCurvesAreWhole(data, size))
        std::abort();
    return 0;
}
