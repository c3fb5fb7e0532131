// The worker team of the time steps: every task of every round runs once and
// sees that round's data, a failure is the lowest failing task's, members
// asleep after a pause come back and so does a caller asleep while a member
// is held up; the pages of a result array are made without a write outside
// it; the threads taken are the cores the process may use; the memory a
// thread freed at the end of its heap goes back to the system.
#include "platform/matrix/Parallel.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace matrix {
namespace {

TEST(WorkerTeamTest, EveryTaskOfEveryRoundRunsOnceOnTheRoundsData) {
    struct Case {
        int members, tasks;
    };
    for (const Case c : {Case{1, 1}, Case{1, 5}, Case{2, 3}, Case{4, 1}, Case{8, 50}}) {
        SCOPED_TRACE(std::to_string(c.members) + " members, " + std::to_string(c.tasks) + " tasks");
        WorkerTeam team(c.members);
        EXPECT_EQ(team.Size(), c.members);
        // Each round's tasks copy the round's number into their slot; a task
        // run twice, left out or run in a later round leaves a wrong count.
        std::vector<std::atomic<int>> runs(size_t(c.tasks));
        std::vector<int> seen(size_t(c.tasks), -1);
        int round = 0;
        const std::function<void(int)> task = [&](int i) {
            runs[size_t(i)].fetch_add(1);
            seen[size_t(i)] = round;
        };
        for (round = 0; round < 2000; ++round) {
            team.Run(c.tasks, task);
            for (int i = 0; i < c.tasks; ++i)
                ASSERT_EQ(seen[size_t(i)], round) << "task " << i;
        }
        for (int i = 0; i < c.tasks; ++i)
            EXPECT_EQ(runs[size_t(i)].load(), 2000) << "task " << i;
    }
}

TEST(WorkerTeamTest, FailureIsTheLowestFailingTasksOnceAllHaveFinished) {
    WorkerTeam team(4);
    std::atomic<int> finished{0};
    const std::function<void(int)> task = [&](int i) {
        if (i == 7 || i == 3 || i == 12)
            throw std::runtime_error("task " + std::to_string(i));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        finished.fetch_add(1);
    };
    try {
        team.Run(16, task);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task 3");
    }
    EXPECT_EQ(finished.load(), 13);
    // The team goes on, and the old failure is not thrown again.
    finished = 0;
    team.Run(16, [&](int) { finished.fetch_add(1); });
    EXPECT_EQ(finished.load(), 16);
}

TEST(WorkerTeamTest, MembersAsleepAfterAPauseWorkTheNextRound) {
    WorkerTeam team(2);
    team.Run(2, [](int) {});
    // Long enough for the member to stop spinning and sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Two tasks that each wait for the other to begin: only two threads at
    // once can finish them, so the member must be awake.
    std::atomic<int> begun{0};
    std::atomic<bool> together{true};
    team.Run(2, [&](int) {
        begun.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (begun.load() < 2)
            if (std::chrono::steady_clock::now() > until) {
                together = false;
                return;
            }
    });
    EXPECT_TRUE(together.load());
}

TEST(WorkerTeamTest, CallerAsleepWhileAMemberIsHeldUpWakesAtTheRoundsEnd) {
    // The member's task outlasts the caller's spin, so the caller sleeps;
    // it must come back as soon as that task ends, every round.
    WorkerTeam team(2);
    ASSERT_EQ(team.Size(), 2);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> ended{0};
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> memberBegun{false};
        team.Run(2, [&](int) {
            if (std::this_thread::get_id() == caller) {
                // Returns once the member holds the other task.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!memberBegun.load() && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                return;
            }
            memberBegun = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ended.fetch_add(1);
        });
        ASSERT_TRUE(memberBegun.load());
        ASSERT_EQ(ended.load(), round + 1) << "the round returned before its last task ended";
    }
}

TEST(UsableCoresTest, QuotaTexts) {
    struct Case {
        const char* cpuMax;
        int cores;
    };
    for (const Case c :
         {Case{"max 100000\n", 0}, Case{"200000 100000\n", 2}, Case{"150000 100000", 2},
          Case{"50000 100000", 1}, Case{"1 100000", 1}, Case{"0 100000", 0}, Case{"100000 0", 0},
          Case{"-1 100000", 0}, Case{"", 0}, Case{"max", 0}, Case{"2e5 100000", 0},
          Case{"200000 100000 7", 0}}) {
        SCOPED_TRACE(c.cpuMax);
        EXPECT_EQ(CoresOfCpuMax(c.cpuMax), c.cores);
    }
    struct Pair {
        const char *quota, *period;
        int cores;
    };
    for (const Pair c :
         {Pair{"-1\n", "100000\n", 0}, Pair{"400000\n", "100000\n", 4}, Pair{"250000", "100000", 3},
          Pair{"", "100000", 0}, Pair{"100000", "", 0}}) {
        SCOPED_TRACE(std::string(c.quota) + " / " + c.period);
        EXPECT_EQ(CoresOfCfsQuota(c.quota, c.period), c.cores);
    }
}

TEST(UsableCoresTest, TheAffinityMaskLimitsTheDefaultThreads) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    const int allowed = CPU_COUNT(&all);
    EXPECT_GE(UsableCores(), 1);
    EXPECT_LE(UsableCores(), allowed);
    EXPECT_LE(UsableCores(), std::max(1, int(std::thread::hardware_concurrency())));
    // One core of the mask, then two where there are: the calling thread's
    // mask is the one a new team would inherit.
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cpus.push_back(cpu);
    for (size_t n = 1; n <= cpus.size(); ++n) {
        SCOPED_TRACE(n);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < n; ++k)
            CPU_SET(cpus[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
        const int usable = UsableCores();
        SetWorkerThreads(0);
        const int resolved = ResolvedWorkerThreads();
        // A set number is taken as it stands.
        SetWorkerThreads(3);
        const int set = ResolvedWorkerThreads();
        SetWorkerThreads(0);
        ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
        EXPECT_GE(usable, 1);
        EXPECT_LE(usable, int(n));
        EXPECT_EQ(resolved, usable);
        EXPECT_EQ(set, 3);
    }
}

TEST(PreparePagesTest, TouchesNothingOutsideTheArray) {
    // An array of a few large pages starting off a page boundary, with
    // guards on both sides; small arrays are left alone.
    for (const std::size_t count : {std::size_t(100), std::size_t(3 << 20) / 8 + 3}) {
        SCOPED_TRACE(count);
        std::vector<double> block(count + 2 + 512, 7.0);
        double* data = block.data() + 1 + 256;
        PreparePages(data, count, 4);
        EXPECT_EQ(data[-1], 7.0);
        EXPECT_EQ(data[count], 7.0);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YRLA_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define YRLA_OWN_ALLOCATOR 1
#endif

// Heap blocks (below the mapping threshold) of 16 MB in all, each page
// written, made by a thread other than the first one, which has a heap of its
// own.
constexpr std::size_t kBlock = 256 << 10, kBlocks = 64;

std::vector<std::uintptr_t> MadeBlocks() {
    std::vector<std::uintptr_t> blocks;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    for (std::size_t b = 0; b < kBlocks; ++b) {
        auto* block = static_cast<volatile char*>(std::malloc(kBlock));
        if (!block)
            break;
        for (std::size_t i = 0; i < kBlock; i += page)
            block[i] = 1;
        blocks.push_back(std::uintptr_t(block));
    }
    return blocks;
}

void FreeBlocks(const std::vector<std::uintptr_t>& blocks) {
    for (const std::uintptr_t b : blocks)
        std::free(reinterpret_cast<void*>(b));
}

// The whole pages inside the blocks and those of them still resident.
std::pair<std::size_t, std::size_t> ResidentPages(const std::vector<std::uintptr_t>& blocks) {
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::size_t pages = 0, resident = 0;
    for (const std::uintptr_t b : blocks) {
        const std::uintptr_t first = (b + page - 1) & ~(page - 1);
        const std::uintptr_t end = (b + kBlock) & ~(page - 1);
        std::vector<unsigned char> in((end - first) / page);
        // A range no longer mapped is given back too.
        if (mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0)
            std::fill(in.begin(), in.end(), 0);
        pages += in.size();
        for (const unsigned char c : in)
            resident += c & 1;
    }
    return {pages, resident};
}

TEST(GiveBackFreedMemoryTest, TheFreeEndOfAThreadsHeapIsNoLongerResident) {
#if !defined(__GLIBC__) || defined(YRLA_OWN_ALLOCATOR)
    GTEST_SKIP() << "the C library's allocator only";
#else
    KeepWorkMemory();
    std::vector<std::uintptr_t> blocks;
    std::pair<std::size_t, std::size_t> pages;
    std::thread([&] {
        blocks = MadeBlocks();
        FreeBlocks(blocks);
        GiveBackFreedMemory();
        pages = ResidentPages(blocks);
    }).join();
    ASSERT_EQ(blocks.size(), kBlocks);
    // The heap may keep a few pages at its end.
    EXPECT_LT(pages.second, pages.first / 20) << pages.second << " of " << pages.first;
#endif
}

// What a thread made and another frees (a window's curves, read beside it)
// goes back from the heap of the thread that made it, which outlives it.
TEST(GiveBackFreedMemoryTest, BlocksOfAnEndedThreadsHeapFreedElsewhereAreNoLongerResident) {
#if !defined(__GLIBC__) || defined(YRLA_OWN_ALLOCATOR)
    GTEST_SKIP() << "the C library's allocator only";
#else
    KeepWorkMemory();
    std::vector<std::uintptr_t> blocks;
    std::thread([&] { blocks = MadeBlocks(); }).join();
    ASSERT_EQ(blocks.size(), kBlocks);
    {
        const FreedHeapEndsGoBack lowered;
        FreeBlocks(blocks);
    }
    // The trim gives back the free blocks, not the free end of that heap.
    GiveBackFreedMemory();
    const auto [pages, resident] = ResidentPages(blocks);
    EXPECT_LT(resident, pages / 20) << resident << " of " << pages;
#endif
}

} // namespace
} // namespace matrix
