#pragma once
// Independent work items (frequencies, harmonics) on several threads. Each
// item writes only its own results, so the outcome does not depend on the
// number of threads; a failure is reported as the serial loop would report it.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace matrix {

// The number of threads the numerical modules run their frequencies on;
// 0 (the default) takes every core, 1 keeps everything on the calling thread.
void SetWorkerThreads(int threads);
int WorkerThreads();
// WorkerThreads() with 0 made the number of cores.
int ResolvedWorkerThreads();

// Runs fn(i, worker) for i = 0 .. count-1 on at most `threads` threads
// (the caller's among them), indices handed out in increasing order; `worker`
// (0 .. threads-1) tells the threads apart, for work space of their own.
// When items throw, no further index is handed out, the items already begun
// finish, and the exception of the lowest failing index is thrown again: the
// one a loop from 0 upward would have ended with. One thread runs the plain
// loop on the caller's thread.
template <class Fn> void ParallelForWorkers(int count, int threads, Fn&& fn) {
    const int used = std::min(std::max(threads, 1), count);
    if (used <= 1) {
        for (int i = 0; i < count; ++i)
            fn(i, 0);
        return;
    }
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    int failedAt = count;
    auto work = [&](int worker) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                fn(i, worker);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (i < failedAt) {
                    failedAt = i;
                    failure = std::current_exception();
                }
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(used - 1));
    try {
        for (int t = 1; t < used; ++t)
            pool.emplace_back(work, t);
    } catch (...) {
        // No thread to be had: the caller's thread does the rest.
    }
    work(0);
    for (std::thread& th : pool)
        th.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace matrix
