// libFuzzer target on PUL.DAT parameter files (clang only; see tests/fuzz.sh).
#include "tests/cable/fuzz/LCImportCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(pul_dat, lcimportcheck::CheckPulDat)
