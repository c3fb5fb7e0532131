// libFuzzer target on the whole record of a cable's parameter text.
#include "tests/cable/fuzz/CableDataCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(cable_data, cabledatacheck::Check)
