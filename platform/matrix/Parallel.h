#pragma once
// Independent work items (frequencies, harmonics) on several threads. Each
// item writes only its own results, so the outcome does not depend on the
// number of threads; a failure is reported as the serial loop would report it.
#include "platform/base/Cores.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace matrix {

// The number of threads the numerical modules run their frequencies on;
// 0 (the default) takes every core the process may use, 1 keeps everything
// on the calling thread.
void SetWorkerThreads(int threads);
int WorkerThreads();
// WorkerThreads() with 0 made UsableCores(); a set number is taken as it is.
int ResolvedWorkerThreads();

using base::CoresOfCfsQuota;
using base::CoresOfCpuMax;
using base::UsableCores;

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

// Numerical runs allocate and free blocks of megabytes (a cross-section's
// systems, a run's matrices) many times over. The C library hands such blocks
// back to the system when freed and faults fresh pages in for the next one,
// which can cost more than the arithmetic done on them; this keeps blocks of
// up to 32 MB, and 128 MB of freed memory, in the process. Once per process;
// larger blocks (a run's result) still come from and go back to the system.
void KeepWorkMemory();

// Gives the freed memory the C library keeps (the blocks KeepWorkMemory
// keeps, the free pages between blocks still in use and the free end of the
// calling thread's heap) back to the system: for after large data that lived
// long, a window's curves, has been freed.
void GiveBackFreedMemory();

// Gives back the free end of the calling thread's heap only, which no other
// thread's call reaches: for a thread that made and freed large data, before
// it ends (the heap outlives it, and the next thread may take another).
void GiveBackThreadHeapEnd();

// While one lives, a free that joins the free end of a heap gives that end
// back to the system, whichever thread's heap it is: for freeing large data
// made on other threads, whose heaps the trim does not reach. Frees elsewhere
// meanwhile give back theirs too; keep it to the freeing.
class FreedHeapEndsGoBack {
public:
    FreedHeapEndsGoBack();
    ~FreedHeapEndsGoBack();
    FreedHeapEndsGoBack(const FreedHeapEndsGoBack&) = delete;
    FreedHeapEndsGoBack& operator=(const FreedHeapEndsGoBack&) = delete;

private:
    bool lowered_ = false;
};

// Makes the pages of a large array whose every value is still to be written:
// asks the system for large pages (a few hundred page faults instead of tens
// of thousands, and fewer misses of the address cache while filling it column
// by column) and faults them in on `threads` threads, writing 0 here and there.
void PreparePages(double* data, std::size_t count, int threads);

// A fixed team of threads for work cut into many short rounds, a time step's
// share each: starting threads, or waking sleeping ones, would cost more than
// a round, so between rounds the members wait spinning (for about a
// millisecond, then asleep); the caller waits for a round's end the same way. A round is a number
// of tasks, handed out one at a time to whichever member asks first; it ends when every task has
// finished, so a member the system keeps waiting holds up nothing it has not begun.
class WorkerTeam {
public:
    // `threads` members, the calling thread among them (1: no thread is started).
    explicit WorkerTeam(int threads);
    ~WorkerTeam();
    WorkerTeam(const WorkerTeam&) = delete;
    WorkerTeam& operator=(const WorkerTeam&) = delete;

    int Size() const { return int(threads_.size()) + 1; }
    // fn(task) for task = 0 .. tasks-1, the caller's thread taking its share.
    // When tasks throw, the exception of the lowest one is thrown again once
    // all have finished.
    void Run(int tasks, const std::function<void(int)>& fn);

private:
    void Member();
    void Work(std::uint64_t round);

    std::vector<std::thread> threads_;
    const std::function<void(int)>* fn_ = nullptr;
    std::atomic<int> tasks_{0};
    // The round in the high half, the next task to hand out in the low half:
    // a task is taken only in the round it belongs to.
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<int> finished_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> callerAsleep_{false};
    std::mutex mutex_;
    std::condition_variable wake_, finishedWake_;
    std::exception_ptr failure_;
    int failedTask_ = 0;
};

} // namespace matrix
