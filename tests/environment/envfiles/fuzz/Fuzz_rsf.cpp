// libFuzzer target on the .rsf reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(rsf, [](std::string_view bytes) { return envcheck::Check("rsf", bytes); })
