// libFuzzer target on the geometry-file reader (clang only; see tests/fuzz.sh).
#include "tests/cable/section/fuzz/GeoCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(geo_file, geocheck::Check)
