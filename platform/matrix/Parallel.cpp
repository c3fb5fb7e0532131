#include "platform/matrix/Parallel.h"

#include <chrono>
#include <cstdlib>

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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
    return set > 0 ? set : UsableCores();
}

namespace {

// One spin of a waiting loop: tells the core a loop is waiting, so the other
// hyperthread gets the pipeline.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits spinning until `done`, at most about a millisecond (longer than the
// gap between two rounds of a time step, far shorter than a run); true when
// `done` came. After the first few microseconds the core is offered to other
// threads between looks: on a busy machine a waiting member must not keep
// out the thread it waits for.
template <class Done> bool SpinUntil(Done done) {
    const auto start = std::chrono::steady_clock::now();
    bool yielding = false;
    for (int spin = 1;; ++spin) {
        if (done())
            return true;
        if (yielding)
            std::this_thread::yield();
        else
            Pause();
        if (spin % 64 == 0) {
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > std::chrono::milliseconds(1))
                return false;
            yielding = waited > std::chrono::microseconds(20);
        }
    }
}

} // namespace

namespace {
constexpr int kKeptFreeMemory = 128 << 20;
std::atomic<bool> gKeepingWorkMemory{false};
} // namespace

void KeepWorkMemory() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
        gKeepingWorkMemory = true;
    });
#endif
}

namespace {
std::mutex gTrimThresholdLowered;
} // namespace

// malloc_trim leaves the free end of a thread's own heap (at most 64 MB),
// which only a free of a large block past the trim threshold gives back, and
// KeepWorkMemory's threshold is above a whole heap. The threshold is the
// process's: one scope at a time lowers and restores it.
FreedHeapEndsGoBack::FreedHeapEndsGoBack() {
#if defined(__GLIBC__)
    if (gKeepingWorkMemory) {
        gTrimThresholdLowered.lock();
        lowered_ = true;
        mallopt(M_TRIM_THRESHOLD, 0);
    }
#endif
}

FreedHeapEndsGoBack::~FreedHeapEndsGoBack() {
#if defined(__GLIBC__)
    if (lowered_) {
        mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
        gTrimThresholdLowered.unlock();
    }
#endif
}

void GiveBackThreadHeapEnd() {
    const FreedHeapEndsGoBack lowered;
    void* volatile block = std::malloc(1 << 20);
    std::free(block);
}

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
    GiveBackThreadHeapEnd();
#endif
}

void PreparePages(double* data, std::size_t count, int threads) {
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const std::uintptr_t begin = (std::uintptr_t(data) + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t end = std::uintptr_t(data + count) & ~(kLarge - 1);
    if (end <= begin)
        return;
    // Advice only: without large pages the array is as fast as before.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    // One write a page.
    constexpr std::size_t kPage = 4096 / sizeof(double), kChunk = kLarge / sizeof(double);
    volatile double* v = data;
    ParallelForWorkers(int((count + kChunk - 1) / kChunk), threads, [&](int c, int) {
        const std::size_t last = std::min(count, std::size_t(c + 1) * kChunk);
        for (std::size_t i = std::size_t(c) * kChunk; i < last; i += kPage)
            v[i] = 0.0;
    });
}

WorkerTeam::WorkerTeam(int threads) {
    try {
        for (int t = 1; t < threads; ++t)
            threads_.emplace_back(&WorkerTeam::Member, this);
    } catch (...) {
        // No more threads to be had: the team is smaller.
    }
}

WorkerTeam::~WorkerTeam() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        claim_.fetch_add(std::uint64_t(1) << 32);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerTeam::Work(std::uint64_t round) {
    std::uint64_t c = claim_.load();
    while ((c >> 32) == round && std::uint32_t(c) < std::uint32_t(tasks_.load())) {
        if (!claim_.compare_exchange_weak(c, c + 1))
            continue;
        const int task = int(std::uint32_t(c));
        try {
            (*fn_)(task);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_ || task < failedTask_) {
                failure_ = std::current_exception();
                failedTask_ = task;
            }
        }
        // The last task of the round wakes the caller if it went to sleep
        // (both sides seq_cst, as with the sleeping members).
        if (finished_.fetch_add(1) + 1 == tasks_.load() && callerAsleep_.load()) {
            const std::lock_guard<std::mutex> lock(mutex_);
            finishedWake_.notify_all();
        }
        c = claim_.load();
    }
}

void WorkerTeam::Member() {
    std::uint64_t seen = 0;
    for (;;) {
        auto moved = [&] { return (claim_.load() >> 32) != seen; };
        if (!SpinUntil(moved)) {
            // Asleep: the count tells Run() to wake it (both sides seq_cst,
            // so one of them sees the other's change).
            std::unique_lock<std::mutex> lock(mutex_);
            sleepers_.fetch_add(1);
            wake_.wait(lock, moved);
            sleepers_.fetch_sub(1);
        }
        if (stop_.load())
            return;
        seen = claim_.load() >> 32;
        Work(seen);
    }
}

void WorkerTeam::Run(int tasks, const std::function<void(int)>& fn) {
    fn_ = &fn;
    tasks_.store(tasks);
    finished_.store(0);
    const std::uint64_t round = (claim_.load() >> 32) + 1;
    claim_.store(round << 32);
    if (sleepers_.load() > 0) {
        const std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    }
    Work(round);
    // A member the system keeps waiting may hold the last task for long:
    // after the spin the caller sleeps rather than take the core from it.
    const auto done = [&] { return finished_.load() == tasks; };
    if (!SpinUntil(done)) {
        std::unique_lock<std::mutex> lock(mutex_);
        callerAsleep_.store(true);
        finishedWake_.wait(lock, done);
        callerAsleep_.store(false);
    }
    if (failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

} // namespace matrix
