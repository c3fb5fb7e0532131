// libFuzzer target on the .sre reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(sre, [](std::string_view bytes) { return envcheck::Check("sre", bytes); })
