// libFuzzer target on the EMP source reader (clang only; see tests/fuzz.sh).
#include "tests/excitation/equivalent/fuzz/FileChecks.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(emp, equivalentcheck::CheckEmp)
