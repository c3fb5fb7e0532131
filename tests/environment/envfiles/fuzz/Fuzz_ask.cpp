// libFuzzer target on the .ask reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(ask, [](std::string_view bytes) { return envcheck::Check("ask", bytes); })
