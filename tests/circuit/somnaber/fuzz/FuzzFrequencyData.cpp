// libFuzzer target on frequency data files (clang only).
#include "tests/circuit/somnaber/fuzz/FrequencyDataCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(frequency_data, frequencydatacheck::Check)
