// libFuzzer target on the conversions of MAT-files to column files (clang only; see tests/fuzz.sh).
#include "tests/results/fuzz/MatConversionsCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(mat_conversions, matconversionscheck::Check)
