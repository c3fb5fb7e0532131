// libFuzzer target on the .rad reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(rad, [](std::string_view bytes) { return envcheck::Check("rad", bytes); })
