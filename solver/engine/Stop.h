#pragma once
// Safe points of the long steps of a run (the fill, the factorisation, the
// fields): the driver runs such a step on a thread of its own and, when the
// user aborts, asks it to stop; the step ends at its next safe point by
// throwing StepStopped, which the threaded loops pass on like any other
// exception. Nothing else asks, so outside a run a safe point costs one
// relaxed load.
#include <atomic>

namespace engine {

struct StepStopped {};

inline std::atomic<bool>& StopRequest() {
    static std::atomic<bool> requested{false};
    return requested;
}

inline void SafePoint() {
    if (StopRequest().load(std::memory_order_relaxed))
        throw StepStopped{};
}

} // namespace engine
