// libFuzzer target on the result pages over the result-file reader (clang only).
#include "tests/solver/results/fuzz/ResultPagesCheck.h"
#include "tests/support/FuzzTarget.h"

#include <cstdlib>

YRLA_FUZZ_ENTRY(result_pages) {
    if (!fuzzcheck::ResultPagesHoldTogether(data, size))
        std::abort();
    return 0;
}
