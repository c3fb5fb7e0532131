#pragma once
// Parameter texts of small cables for the connection tests.
#include "model/Objects.h"

namespace cablesamples {

// Two plain wires, then a screen (conductor 3) around one inner wire
// (conductor 4): the screen's values sit at index 3 - 2 = 1.
inline TextList ScreenedCable() {
    return {"Geometridata",
            "x",
            "Topologi",
            "4",
            "5 5",
            "1 1 1 3 0 W1",
            "1 1 2 3 0 W2",
            "2 1 3 3 0 Screen",
            "3 1 4 3 0 Inner",
            "4 1 3 3 0 Screen"};
}
// A 50 ohm line in matrix form: one conductor over the reference.
inline TextList OneWire() {
    return {"Matrisdata", "LC", "2.5e-07", "1e-10", "Topologi", "1", "1 5", "3 1 1 3 0 L1"};
}

// Two coaxial pairs: screen S1 (conductor 1) around in1 (2), screen S2 (3)
// around in2 (4). No type-1 rows, so S2's usual index 3 lies beyond the two
// shield entries.
inline TextList TwoCoaxPairs() {
    return {"Topologi",        "4",          "6 5",        "2 1 1 3 0 S1", "3 1 2 3 0 in1",
            "4 1 1 3 0 S1",    "2 1 3 3 0 S2", "3 1 4 3 0 in2", "4 1 3 3 0 S2"};
}

} // namespace cablesamples
