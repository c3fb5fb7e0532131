#pragma once
// Work split of the threaded matrix fill.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

// Runs fn(i) for i = 0 .. count-1 on `threads` threads, handing out indices
// in increasing order.
template <class Fn> void ParallelFor(int count, int threads, Fn&& fn) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            fn(i);
    };
    std::vector<std::thread> pool;
    const int extra = std::min(threads, count) - 1;
    pool.reserve(std::max(extra, 0));
    for (int t = 0; t < extra; ++t)
        pool.emplace_back(work);
    work();
    for (auto& th : pool)
        th.join();
}

} // namespace engine
