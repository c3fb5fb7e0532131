// libFuzzer target on the shield dialog's transfer-impedance file test (clang only; see tests/fuzz.sh).
#include "tests/cable/checkzt/fuzz/CheckztCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(checkzt, checkztcheck::Check)
