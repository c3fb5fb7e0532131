// libFuzzer target on the .ask reader (clang only; see tests/fuzz.sh).
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/FuzzTarget.h"

namespace {
std::string Check(std::string_view bytes) {
    return envcheck::Check("ask", bytes);
}
} // namespace

YRLA_FUZZ_TARGET(Check)
