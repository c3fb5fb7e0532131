// libFuzzer target on the ".par" matrix reader (clang only; see run.sh).
#include "tests/cable/fuzz/ParCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(cable_par, parcheck::Check)
