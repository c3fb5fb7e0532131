// libFuzzer target on the .rae reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(rae, [](std::string_view bytes) { return envcheck::Check("rae", bytes); })
