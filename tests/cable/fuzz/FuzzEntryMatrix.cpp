// libFuzzer target on the line-parameter tool's matrix files (clang only; see tests/fuzz.sh).
#include "tests/cable/fuzz/LCImportCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(entry_matrix, lcimportcheck::CheckEntries)
