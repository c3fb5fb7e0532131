// libFuzzer target on the test generator's circuit file reader (clang only; see tests/fuzz.sh).
#include "tests/analysis/fuzz/GeneratorFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(generator_file, generatorfilecheck::Check)
