// libFuzzer target on the project file reader (clang only; see tests/fuzz.sh).
#include "tests/model/fuzz/ReaderCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(project_reader, readercheck::Check)
