#pragma once
// Generator rows (code, amplitude, parameters, repetition frequency, as a
// computation file writes them) whose durations the circuit editor's panels
// refuse, with the panel's message; both modules refuse them from a file.
#include <ostream>

namespace kinds::test {

struct RefusedRow {
    const char* name;
    const char* fields;
    const char* message;
};

inline void PrintTo(const RefusedRow& r, std::ostream* os) {
    *os << r.name;
}

inline const RefusedRow kRefusedRows[] = {
    {"TrapezoidNegativeRise", "0 1 -2e-03 2e-04 1e-04 0 1000",
     "ta must be larger or equal to zero"},
    {"TrapezoidNegativeWidth", "0 1 1e-04 -2e-04 1e-04 0 1000",
     "tb must be larger or equal to zero"},
    {"TrapezoidNegativeFall", "0 1 1e-04 2e-04 -1e-04 0 1000",
     "tc must be larger or equal to zero"},
    {"TrapezoidOfNoLength", "0 1 0 0 0 0 1000", "The sum ta+tb+tc must be larger than zero"},
    {"TrapezoidNegativeRepetition", "0 1 1e-04 2e-04 1e-04 0 -1000",
     "Repetition must be larger or equal to zero"},
    {"DexpNegativeRise", "1 1 -1e-06 5e-05 0 0 0", "Rise time must be larger than zero"},
    {"DexpHalfWidthBelowRise", "1 1 1e-05 1e-06 0 0 0",
     "Half width time must be larger than rise time"},
    {"QexpNegativeHalfWidth", "2 1 1e-06 -5e-05 0 0 0", "Half width time must be larger than zero"},
    {"DsinNegativeQ", "3 1 1e+06 -5 0 0 0", "Q-value must be larger than zero"},
    {"GaussNegativeWidth", "5 1 -1e-06 0 0 0 0", "Pulse width must be larger than zero"},
    {"DGaussNegativeRepetition", "6 1 1e-06 0 0 0 -1000",
     "Repetition must be larger or equal to zero"},
    {"DiracNegativeRepetition", "7 1 1e-06 0 0 0 -1", "Repetition must be larger or equal to zero"},
};

} // namespace kinds::test
