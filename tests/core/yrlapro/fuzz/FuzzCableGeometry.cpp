// libFuzzer target on a cable's cross-section rows (clang only; see run.sh).
#include "tests/core/yrlapro/fuzz/GeometryCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(cable_geometry, geometrycheck::Check)
