// libFuzzer target on the environment equivalent reader (clang only; see tests/fuzz.sh).
#include "tests/excitation/equivalent/fuzz/FileChecks.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(ekv, equivalentcheck::CheckEkv)
