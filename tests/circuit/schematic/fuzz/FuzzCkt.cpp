// libFuzzer target on the circuit file reader (clang only).
#include "tests/circuit/schematic/fuzz/CircuitFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(ckt, cktcheck::Check)
