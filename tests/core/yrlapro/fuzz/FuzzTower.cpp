// libFuzzer target on a tower file (clang only; see tests/fuzz.sh).
#include "tests/core/yrlapro/fuzz/TowerCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(tower, towercheck::Check)
