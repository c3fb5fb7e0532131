// libFuzzer target on the wire solver's current file reader (clang only; see tests/fuzz.sh).
#include "tests/shell/extractmomdata/fuzz/CurrentFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(current_file, currentcheck::Check)
