// libFuzzer target on the result pages over the result-file reader (clang only).
#include "tests/solver/results/fuzz/ResultPagesCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzcheck::ResultPagesHoldTogether(data, size))
        std::abort();
    return 0;
}
