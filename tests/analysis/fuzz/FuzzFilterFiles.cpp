// libFuzzer target on the S-parameter conversion and the filter readers (clang only; see
// tests/fuzz.sh).
#include "tests/analysis/fuzz/FilterFilesCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(filter_files, filterfilescheck::Check)
