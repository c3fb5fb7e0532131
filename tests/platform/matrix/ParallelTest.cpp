// The worker team of the time steps: every task of every round runs once and
// sees that round's data, a failure is the lowest failing task's, and members
// asleep after a pause come back; the pages of a result array are made
// without a write outside it.
#include "platform/matrix/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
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

} // namespace
} // namespace matrix
