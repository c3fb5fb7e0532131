// libFuzzer target on the colour-map file reader (clang only; see tests/fuzz.sh).
#include "tests/solver/view3d/fuzz/ColorMapCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(solver_color_map, colormapfuzz::Check)
