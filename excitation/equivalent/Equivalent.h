#pragma once
// An environment equivalent: N wires over a reference conductor, one branch
// from each wire to the reference, one between each pair of wires and one
// from the reference to earth. Each branch holds R in series with L, both in
// parallel with C, and (when active) a generator.
#include "common/Arrays.h"

#include <string>
#include <vector>

namespace excitation {

// The generator codes of an equivalent (and its ".ekv" file). They are not the
// waveform codes of the waveform dialog: never cast between the two.
enum class EquivalentGenerator { Dirac = 0, Trapezoid = 1, Dexp = 2, Qexp = 3, Dsin = 4 };
// The code a passive equivalent's file holds in every generator record.
inline constexpr int kPassiveGeneratorCode = -1;

inline constexpr int kMinWires = 1, kMaxWires = 100;

struct Equivalent {
    int N = 1;            // wires without the reference; n = N + 1 is the reference
    bool Thevenin = true; // else Norton
    bool Passive = false;
    std::vector<std::string> Notes;

    // n × n, 1-based (row, column); only row ≤ column is used.
    i2Darray GenType;
    d2Darray GenP1, GenP2, GenP3, GenP4, GenP5;
    d2Darray ImpR, ImpL, ImpC; // negative R or L: infinite

    Equivalent() { ResizeArrays(N + 1); }

    int Size() const { return GenType.sizeX(); }

    // Makes the arrays n × n. The shared upper-left block keeps its values and
    // the earth element moves from the old (n, n) to the new one; every other
    // element is a new branch: a short circuit with a zero trapezoid generator.
    void ResizeArrays(int n);
    // Every element (earth included) open: R = L = -1, C = 0; or shorted: all 0.
    void SetAllOpen();
    void SetAllShort();
    // One 1 × 1 element of a new branch (the editor's state after closing).
    void Clear();

    bool operator==(const Equivalent&) const = default;
};

// Storage of a negative resistance or inductance: -1 (infinite).
inline double InfiniteIfNegative(double v) {
    return v < 0 ? -1 : v;
}

} // namespace excitation
