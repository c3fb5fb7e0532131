// libFuzzer target on the readers of the field post-processing (clang only).
#include "tests/solver/postfield/fuzz/PostFieldFilesCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(postfield_files, fuzzcheck::PostFieldFilesFit)
