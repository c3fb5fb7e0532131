// libFuzzer target on the MAT-file reader and its update (clang only; see tests/fuzz.sh).
#include "tests/platform/matrix/fuzz/MatFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(mat_file, matfilecheck::Check)
