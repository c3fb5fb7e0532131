// libFuzzer target on a solver file reader (clang only; see tests/fuzz.sh).
#include "tests/solver/project/fuzz/ReaderChecks.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(solver_project, projectfuzz::CheckProject)
