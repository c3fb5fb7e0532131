#include "core/kinds/ElementKinds.h"

namespace kinds {

namespace {

using B = BranchBlock;

// clang-format off
constexpr ElementKind kElements[] = {
//  letter name                 points branch
    {'A', "connection",         1,     B::None},
    {'B', "connection",         1,     B::None},
    {'J', "grounding",          1,     B::None},
    {'R', "resistor",           2,     B::None},
    {'C', "capacitor",          2,     B::Capacitor},
    {'L', "inductor",           2,     B::Inductor},
    {'M', "coupling",           0,     B::CoupledPair},
    {'D', "diode",              2,     B::Diode},
    {'S', "switch",             2,     B::Switch},
    {'V', "voltage source",     2,     B::VoltageSource},
    {'I', "current source",     2,     B::None},
    {'X', "short",              2,     B::None},
    {'Y', "controlled source",  2,     B::None},
};
// clang-format on

} // namespace

std::span<const ElementKind> Elements() {
    return kElements;
}

const ElementKind* FindElement(char letter) {
    for (const ElementKind& e : kElements)
        if (e.letter == letter)
            return &e;
    return nullptr;
}

} // namespace kinds
