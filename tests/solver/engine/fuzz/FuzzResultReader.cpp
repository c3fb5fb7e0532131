// libFuzzer target on the result-file reader (clang only).
#include "tests/solver/engine/fuzz/ResultReaderCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzcheck::ResultReaderKeepsItsLayout(data, size))
        std::abort();
    return 0;
}
