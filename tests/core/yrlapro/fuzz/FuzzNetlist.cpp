// libFuzzer target on the computation file through the simulation module's entry (clang only; see run.sh).
#include "tests/core/yrlapro/fuzz/NetlistCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(netlist, netlistcheck::Check)
