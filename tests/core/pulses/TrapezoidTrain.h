#pragma once
// The closed form of a trapezoid (linear rise ta, top tb, linear fall tc)
// repeated with period T, its pulses starting at td + n·T for every whole n.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace pulses::test {

inline double TrapezoidTrain(double t, double ta, double tb, double tc, double td, double T) {
    double u = std::fmod(t - td, T);
    if (u < 0)
        u += T;
    const double rise = ta > 0 ? u / ta : 1, fall = tc > 0 ? (ta + tb + tc - u) / tc : 1;
    return u < ta + tb + tc ? std::clamp(std::min(rise, fall), 0.0, 1.0) : 0.0;
}

// A run of a trapezoid generator (the generator row's text, code to
// repetition) over a time axis ("tmax nt"), and its closed form.
struct TrapezoidRunCase {
    const char* name;
    std::string axis, generator;
    double ta, tb, tc, td, period;
    double At(double t) const { return TrapezoidTrain(t, ta, tb, tc, td, period); }
};

inline void PrintTo(const TrapezoidRunCase& c, std::ostream* os) {
    *os << c.name;
}

// A 1 V trapezoid of 1 ns rise and 1 s top, single and repeated, over 1 µs
// (on its top from the second point to the last), and a train at 1 kHz with a
// delay of −0.5 ms or 3.5 ms (the train of +0.5 ms) over 3 ms.
inline const TrapezoidRunCase kTrapezoidRuns[] = {
    {"WidthBeyondTheRun", "1e-06 101", "0 1 1e-09 1 0 0 0", 1e-9, 1, 0, 0, 10},
    {"WidthBeyondTheRunRepeated", "1e-06 101", "0 1 1e-09 1 0 0 0.5", 1e-9, 1, 0, 0, 2},
    {"RepeatedWithNegativeDelay", "0.003 3001", "0 1 1e-04 2e-04 1e-04 -5e-04 1000", 1e-4, 2e-4,
     1e-4, 5e-4, 1e-3},
    // A delay beyond the run: the train's pulses still start at 0.5 ms + n ms.
    {"RepeatedWithDelayBeyondTheRun", "0.003 3001", "0 1 1e-04 2e-04 1e-04 3.5e-03 1000", 1e-4,
     2e-4, 1e-4, 5e-4, 1e-3},
};

} // namespace pulses::test
