/*
 * Keeps the fixed table of circuit-row letters and their traits, and hands it out whole or one row
 * at a time. The table is constant with static storage, so the span and the pointers stay valid
 * for the whole run.
 */
#include "core/kinds/ElementKinds.h"

namespace kinds {

namespace {

using B = BranchBlock;

// clang-format off
constexpr ElementKind kElements[] = {
//  letter name                 points branch            circuit: fields ends
    {'A', "connection",         1,     B::None,          4,      1},
    {'B', "connection",         1,     B::None,          4,      1},
    {'J', "grounding",          1,     B::None,          6,      2},
    {'R', "resistor",           2,     B::None,          7,      2},
    {'C', "capacitor",          2,     B::Capacitor,     8,      2},
    {'L', "inductor",           2,     B::Inductor,      8,      2},
    {'M', "coupling",           0,     B::CoupledPair,   5,      0},
    {'D', "diode",              2,     B::Diode,         13,     2},
    {'S', "switch",             2,     B::Switch,        12,     2},
    {'V', "voltage source",     2,     B::VoltageSource, 13,     2},
    {'I', "current source",     2,     B::None,          13,     2},
    {'X', "short",              2,     B::None,          6,      2},
    {'Y', "controlled source",  2,     B::None,          12,     2},
};
// clang-format on

} // namespace

std::span<const ElementKind> Elements() {
    return kElements;
}

// Case matters: 'R' finds the resistor row, while 'r' matches nothing and gives nullptr, so a
// caller must test the result before reading a trait.
const ElementKind* FindElement(char letter) {
    for (const ElementKind& e : kElements)
        if (e.letter == letter)
            return &e;
    return nullptr;
}

} // namespace kinds
