// libFuzzer target on the circuit result text reader (clang only).
#include "tests/circuit/run/fuzz/ResultsCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(circuit_results, resultscheck::Check)
