// libFuzzer target on the project format updater (clang only; see tests/fuzz.sh).
#include "tests/shell/core/fuzz/ProjectFormatCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(project_format, formatcheck::Check)
