// libFuzzer target on the curve calculator's expressions (clang only).
#include "tests/results/curvetools/fuzz/ExpressionCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzcheck::ExpressionGivesWholeCurve(data, size))
        std::abort();
    return 0;
}
