// libFuzzer target on the paste of clipboard texts (clang only; see tests/fuzz.sh).
#include "tests/model/fuzz/PasteCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(paste, pastecheck::Check)
