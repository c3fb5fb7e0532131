#pragma once
// How many threads a computation may usefully run: as many as the process
// may run on at once, shared by every module that starts threads.
#include <string_view>

namespace base {

// The cores the process may run on at once: those of its affinity mask (as
// taskset or a container's cpuset leave them), fewer where its control group
// has a CPU quota, never more than the machine has; at least 1. More threads
// than that only wait for each other.
int UsableCores();

// The cores a control group's CPU quota allows, rounded up: from a cpu.max
// file ("max 100000", "<quota> <period>"), or from the older pair of
// cpu.cfs_quota_us and cpu.cfs_period_us files (quota -1: none). 0 when the
// text sets no limit or cannot be read as one.
int CoresOfCpuMax(std::string_view cpuMax);
int CoresOfCfsQuota(std::string_view quota, std::string_view period);

} // namespace base
