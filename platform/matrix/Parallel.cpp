#include "platform/matrix/Parallel.h"

namespace matrix {

namespace {
std::atomic<int>& Setting() {
    static std::atomic<int> threads{0};
    return threads;
}
} // namespace

void SetWorkerThreads(int threads) {
    Setting() = std::max(threads, 0);
}

int WorkerThreads() {
    return Setting();
}

int ResolvedWorkerThreads() {
    const int set = Setting();
    if (set > 0)
        return set;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace matrix
