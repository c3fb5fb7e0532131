// libFuzzer target on the curve calculator's expressions (clang only).
#include "tests/results/curvetools/fuzz/ExpressionCheck.h"
#include "tests/support/FuzzTarget.h"

#include <cstdlib>

YRLA_FUZZ_ENTRY(curve_expression) {
    if (!fuzzcheck::ExpressionGivesWholeCurve(data, size))
        std::abort();
    return 0;
}
