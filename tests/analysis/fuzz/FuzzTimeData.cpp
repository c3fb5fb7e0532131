// libFuzzer target on the time data and filter file readers (clang only; see tests/fuzz.sh).
#include "tests/analysis/fuzz/TimeDataCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(time_data, timedatacheck::Check)
