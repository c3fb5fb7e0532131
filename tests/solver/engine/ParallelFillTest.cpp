// The threaded fill gives bitwise the serial matrix.
#include "Support.h"

#include <gtest/gtest.h>

#include "solver/engine/Parallel.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace enginetest {
namespace {

engine::CMatrix Fill(int threads, bool pec, bool pmc) {
    // Joined wires, one standing on the plane, one loaded unknown.
    engine::ClearLists();
    engine::BuildWires({{0, 0, 0, 0, 0, 0.2, 1e-3, 6},
                        {0, 0, 0.2, 0.15, 0.05, 0.25, 1e-3, 7},
                        {0.15, 0.05, 0.25, 0.3, 0, 0.2, 2e-3, 5},
                        {0.15, 0.05, 0.25, 0.15, 0.05, 0.5, 1e-3, 4},
                        {0.5, 0, 0.1, 0.5, 0.3, 0.1, 1e-3, 9}});
    engine::PrepareRun(pec, pmc);
    engine::SetMedium(F1m);
    engine::EngineState& s = engine::Engine();
    s.LoadR[3] = 25;
    s.LoadL[3] = 1e-8;
    // Every cell must be written by the fill.
    s.ZMatrix.fill(Complex(std::nan(""), 0));
    s.FillThreads = threads;
    engine::FillMatrix();
    s.FillThreads = 0;
    return s.ZMatrix;
}

TEST(ParallelFill, BitwiseEqualToSerial) {
    for (auto [pec, pmc] : {std::pair{false, false}, {true, false}, {false, true}}) {
        const engine::CMatrix serial = Fill(1, pec, pmc);
        ASSERT_FALSE(serial.hasNaN());
        ASSERT_GE(engine::Engine().JunctionList.size(), 3u);
        for (int threads : {2, 3, 8}) {
            const engine::CMatrix parallel = Fill(threads, pec, pmc);
            ASSERT_EQ(parallel.size(), serial.size());
            EXPECT_EQ(std::memcmp(parallel.data(), serial.data(), sizeof(Complex) * serial.size()),
                      0)
                << threads << " threads, pec " << pec << " pmc " << pmc;
        }
    }
}

// A failure in a worker (the fill's work space not allocated) reaches the
// caller once every thread has ended, and stops handing out work.
TEST(ParallelFill, WorkerFailureReachesTheCaller) {
    for (int threads : {1, 4}) {
        std::atomic<int> ran{0};
        std::atomic<bool> thrown{false};
        try {
            engine::ParallelFor(10000, threads, [&](int i) {
                ran.fetch_add(1);
                if (i == 37) {
                    thrown = true;
                    throw std::runtime_error("no memory");
                }
                // Later indices wait for the failure and then take a while, so
                // neither a slow start of the thread that holds index 37 nor
                // its unwinding lets the others finish the whole range.
                if (i > 37) {
                    while (!thrown)
                        std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            ADD_FAILURE() << threads << " threads: no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "no memory");
        }
        EXPECT_GE(ran.load(), 38);
        EXPECT_LT(ran.load(), 10000) << threads << " threads";
    }
}

} // namespace
} // namespace enginetest
