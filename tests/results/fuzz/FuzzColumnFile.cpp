// libFuzzer target on the column and frequency file readers (clang only; see tests/fuzz.sh).
#include "tests/results/fuzz/ColumnFileCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(column_file, columnfilecheck::Check)
