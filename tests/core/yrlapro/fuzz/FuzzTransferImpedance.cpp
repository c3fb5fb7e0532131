// libFuzzer target on a shield's transfer-impedance file (clang only; see tests/fuzz.sh).
#include "tests/core/yrlapro/fuzz/TransferImpedanceCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(transfer_impedance, transferimpedancecheck::Check)
