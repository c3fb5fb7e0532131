// libFuzzer target on the list of renames of an interrupted group write (clang only; see
// tests/fuzz.sh).
#include "tests/platform/base/fuzz/PendingRenamesCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(pending_renames, pendingrenamescheck::Check)
