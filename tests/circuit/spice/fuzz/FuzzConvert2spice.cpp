// libFuzzer target on the circuit file the SPICE export reads (clang only).
#include "tests/circuit/spice/fuzz/Convert2spiceCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(convert2spice, convert2spicecheck::Check)
