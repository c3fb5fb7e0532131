// libFuzzer target on the structure view's current-file reader (clang only; see tests/fuzz.sh).
#include "tests/solver/view3d/fuzz/CurrentFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(solver_current_file, currentfilefuzz::Check)
