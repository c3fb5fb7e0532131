#pragma once
// What a circuit-row letter is: the traits the model, the core and the circuit
// module read off a row's first letter.
//
// To add an element kind: add one row to kElements in ElementKinds.cpp (each
// module's column where the modules read the letter differently). A kind with
// a branch current in the core's system also gets its block there and its
// stamp in the core's table of branch rows (core/yrlapro/Matrices.cpp); a kind
// the circuit module stamps gets its row in that module's table of stamps
// (circuit/somnaber/Reader.cpp).
#include <span>
#include <string_view>

namespace kinds {

// The blocks of branch-current rows of the core's system, in row order.
enum class BranchBlock {
    None = -1,
    Capacitor = 0,
    Diode = 1,
    Switch = 2,
    CoupledPair = 3,
    Inductor = 4,
    VoltageSource = 5,
};

struct ElementKind {
    char letter;
    std::string_view name;
    // Drawn points the row names by their columns (fields 2 and 4): connection
    // rows one, coupling rows none.
    int points;
    BranchBlock branch;
    // The circuit module: the fewest fields of its row in a computation file,
    // and the grid points it reads from fields 2-5 (a grounding row two).
    int circuitFields;
    int circuitEnds;
};

// Every circuit-row letter.
std::span<const ElementKind> Elements();

// The kind of letter `letter` (as written, upper case), nullptr for none.
const ElementKind* FindElement(char letter);

} // namespace kinds
