// libFuzzer target on the field-exposure definition and environment file
// readers (clang only; see run.sh).
#include "tests/environment/fuzz/FradCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(frad, fradcheck::Check)
