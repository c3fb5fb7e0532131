// libFuzzer target on the .ref reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(ref, [](std::string_view bytes) { return envcheck::Check("ref", bytes); })
