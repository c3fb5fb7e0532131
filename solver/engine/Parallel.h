#pragma once
// Work split of the threaded matrix fill.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Runs fn(i, worker) for i = 0 .. count-1 on `threads` threads, handing out
// indices in increasing order; `worker` (0 .. threads-1) tells the threads
// apart, for work space of their own. The first exception stops the hand-out
// and is thrown again once every thread has ended.
template <class Fn> void ParallelForWorkers(int count, int threads, Fn&& fn) {
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&](int worker) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                fn(i, worker);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    const int extra = std::min(threads, count) - 1;
    pool.reserve(std::max(extra, 0));
    for (int t = 0; t < extra; ++t)
        pool.emplace_back(work, t + 1);
    work(0);
    for (auto& th : pool)
        th.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Runs fn(i) for i = 0 .. count-1 the same way.
template <class Fn> void ParallelFor(int count, int threads, Fn&& fn) {
    ParallelForWorkers(count, threads, [&](int i, int) { fn(i); });
}

} // namespace engine
