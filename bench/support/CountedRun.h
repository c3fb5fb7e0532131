#pragma once
// Heap allocations of one run of the system core's module on a network
// file. Brings in the allocation counter, so the same rule holds: one
// source file of a benchmark program only.
#include "bench/support/AllocationCount.h"
#include "core/yrlapro/Yrlapro.h"

#include <filesystem>

namespace bench {

inline long CountedRun(const std::filesystem::path& in, const std::filesystem::path& out) {
    const long before = allocationCount.load();
    yrlapro::InitializeModule_yrlapro();
    yrlapro::mlfYrlapro(in, out);
    yrlapro::TerminateModule_yrlapro();
    return allocationCount.load() - before;
}

} // namespace bench
