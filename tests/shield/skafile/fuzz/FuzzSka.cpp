// libFuzzer target on the zone shield reader (clang only; see tests/fuzz.sh).
#include "tests/shield/skafile/fuzz/SkaCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(ska, skacheck::Check)
