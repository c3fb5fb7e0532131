// The waveform dialog's checks, from the generator kind table.
#include "excitation/core/WaveformChecks.h"

#include <gtest/gtest.h>

namespace excitation {
namespace {

// Feeds waveform codes with six parameters to CheckWaveform and ClearUnused, both working from the
// entry that WaveformOf finds for a code. The check reports its first failure as a message number
// and the field to focus, counted from 1 as in p1 to p6, while the array indexes start at 0. A
// code past either end of the table, 15 or -1, gives a null entry.
struct Case {
    int code;
    WaveParams p;
    int message; // 0: accepted
    int focus;
};

TEST(WaveformChecks, FirstFailingCheckInTableOrder) {
    // Several rows stand on both sides of a limit. For code 2 a repetition of 2e8 has a 5 ns
    // period and fails, while 5e7 has 20 ns and passes. For code 11 the third parameter is refused
    // at 0 and at 1 but accepted at 0.5.
    const Case cases[] = {
        {0, {0, -1, -1, -1, -1, -1}, 0, 0}, // zero amplitude: anything goes
        {0, {1, 0, 0, 0, 0, 0}, 695, 4},
        {0, {1, -1, 0, 0, 0, 0}, 692, 2},
        {0, {1, 1e-6, 1e-6, 1e-6, 1e-6, 0}, 0, 0},
        {0, {1, 1e-6, 1e-6, 1e-6, -1, 0}, 691, 5},
        // The repetition is a frequency: its period 1/p6 must outlast the pulse.
        {0, {1, 1e-6, 1e-6, 1e-6, 1e-6, 2e5}, 0, 0},
        {0, {1, 1e-6, 1e-6, 1e-6, 1e-6, 3e5}, 726, 6},
        {1, {1, 1e-9, 1e-9, 0, 0, 0}, 250, 3},
        {1, {1, 1e-9, 0, 0, 0, 0}, 249, 3},
        {2, {1, 1e-9, 1e-8, 0, 0, 2e8}, 727, 6},
        {2, {1, 1e-9, 1e-8, 0, 0, 5e7}, 0, 0},
        {1, {1, 1e-9, 1e-8, 0, 0, -1}, 725, 6},
        {3, {1, 0, 1, 0, 0, 0}, 214, 2},
        {4, {1, 1e6, 0, 0, 0, 0}, 267, 3},
        {5, {1, 0, 0, 0, 0, 0}, 728, 2},
        {7, {1, -1, 0, 0, 0, 0}, 691, 2},
        {9, {1, 1e3, -1, 0, 0, 0}, 691, 3},
        {10, {1, 1e3, 0, 1e9, 0, 0}, 729, 3},
        {11, {1, 1e9, 0, 1e3, 0, 0}, 730, 3},
        {11, {1, 1e9, 1, 1e3, 0, 0}, 730, 3},
        {11, {1, 1e9, 0.5, 1e3, 0, 0}, 0, 0},
        {12, {1, 1e9, 0, 0, 0, 0}, 732, 3},
        {13, {1, -5, -5, -5, -5, -5}, 0, 0},
        {14, {1, 0, 1e6, 0, 0, 0}, 0, 0},
        {14, {1, 1e6, 1e6, 0, 0, 0}, 208, 3},
    };
    for (const Case& c : cases) {
        // The entry is dereferenced here, so a new row needs a code that is in the table.
        const auto fault = CheckWaveform(*WaveformOf(c.code), c.p);
        EXPECT_EQ(fault ? fault->message : 0, c.message) << "code " << c.code;
        if (fault)
            EXPECT_EQ(fault->focus, c.focus) << "code " << c.code;
    }
}

TEST(WaveformChecks, UnusedParametersComeBackAsZero) {
    // Dashes of the label table: code → the parameters it keeps.
    const std::pair<int, std::array<bool, 6>> used[] = {
        {0, {1, 1, 1, 1, 1, 1}},  {1, {1, 1, 1, 1, 0, 1}},  {5, {1, 1, 1, 0, 0, 1}},
        {7, {1, 1, 0, 0, 0, 1}},  {8, {1, 1, 0, 0, 0, 0}},  {9, {1, 1, 1, 0, 0, 0}},
        {10, {1, 1, 1, 1, 0, 0}}, {13, {1, 0, 0, 0, 0, 0}}, {14, {1, 1, 1, 0, 0, 0}},
    };
    for (const auto& [code, keep] : used) {
        // Six distinct nonzero values reveal a parameter that was cleared by mistake as well as
        // one that ended up in another slot.
        WaveParams p{1, 2, 3, 4, 5, 6};
        ClearUnused(*WaveformOf(code), p);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(p[k], keep[k] ? double(k + 1) : 0.0) << "code " << code << " p" << k + 1;
    }
    EXPECT_EQ(WaveformOf(15), nullptr);
    EXPECT_EQ(WaveformOf(-1), nullptr);
}

} // namespace
} // namespace excitation
