// libFuzzer target on the equivalent text exchange (clang only; see tests/fuzz.sh).
#include "tests/results/fuzz/EquivalentTextsCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(equivalent_texts, equivalenttextscheck::Check)
