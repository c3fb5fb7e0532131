// libFuzzer target on the archive list reader of the project import (clang only; see tests/fuzz.sh).
#include "tests/shell/core/fuzz/ArchiveListCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(archive_list, archivecheck::Check)
