// libFuzzer target on the topology reader of a cable's parameter text.
#include "tests/cable/fuzz/TopologyCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(cable_topology, topologycheck::Check)
