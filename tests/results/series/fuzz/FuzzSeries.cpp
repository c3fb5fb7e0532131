// libFuzzer target on the curves read from column lines (clang only).
#include "tests/results/series/fuzz/SeriesCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzcheck::SeriesCurvesAreWhole(data, size))
        std::abort();
    return 0;
}
