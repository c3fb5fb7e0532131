// libFuzzer target on the L and C file of a matrix-given cable (clang only; see tests/fuzz.sh).
#include "tests/core/yrlapro/fuzz/LCFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(lc_file, lcfilecheck::Check)
