// libFuzzer target on the time- and frequency-data files of generators (clang only; see tests/fuzz.sh).
#include "tests/core/pulses/fuzz/PulseDataCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(pulse_data, pulsedatacheck::Check)
