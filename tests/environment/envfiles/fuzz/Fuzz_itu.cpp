// libFuzzer target on the .itu reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(itu, [](std::string_view bytes) { return envcheck::Check("itu", bytes); })
