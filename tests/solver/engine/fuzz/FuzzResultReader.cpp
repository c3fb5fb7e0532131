// libFuzzer target on the result-file reader (clang only).
#include "tests/solver/engine/fuzz/ResultReaderCheck.h"
#include "tests/support/FuzzTarget.h"

#include <cstdlib>

YRLA_FUZZ_ENTRY(result_reader) {
    if (!fuzzcheck::ResultReaderKeepsItsLayout(data, size))
        std::abort();
    return 0;
}
