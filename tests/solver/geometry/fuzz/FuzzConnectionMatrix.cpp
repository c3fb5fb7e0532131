// libFuzzer target on the connection matrices' check (clang only; see tests/fuzz.sh).
#include "tests/solver/geometry/fuzz/MatrixChecks.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(solver_connection_matrix, matrixfuzz::CheckConnectionMatrix)
