// libFuzzer target on frequency-data and wire-solver files (clang only; see tests/fuzz.sh).
#include "tests/core/yrlapro/fuzz/FdatFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(fdat_file, fdatfilecheck::Check)
