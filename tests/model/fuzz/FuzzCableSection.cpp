// libFuzzer target on the cable cross-section picture (clang only; see tests/fuzz.sh).
#include "tests/model/fuzz/SectionCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(cable_section, sectioncheck::Check)
