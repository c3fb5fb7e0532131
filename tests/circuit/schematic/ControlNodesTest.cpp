// The controlled source's "Nodes from component": which components it offers
// and the control nodes it takes from one.
#include "circuit/schematic/Panels.h"

#include <gtest/gtest.h>

namespace schematic {
namespace {

// Points, couplings, leads and the source itself have no two ends to offer.
TEST(ControlNodes, OnlyOtherComponentsWithTwoEndsAreOffered) {
    Schematic s;
    s.Reset({{},
             {"L 1 1 1 2 1E-6 0 L1", "A 3 1 A1", "M L1 L2 0.5 M1", "X 1 2 3 2 0",
              "Y 4 1 5 1 4 2 5 2 1 1 Y1", "C 6 2 6 1 1E-9 0 C1", "L 7 1 8 1 1E-6 0 L2"}});
    EXPECT_EQ(ComponentNames(s, 4), (std::vector<std::string>{"L1", "C1", "L2"}));
}

TEST(ControlNodes, TheNegativeNodeIsTheFirstEnd) {
    Schematic s;
    // A line drawn downward keeps its ends as written; the last of two names counts.
    s.Reset({{},
             {"R 1 1 1 2 100 R1", "R 2 1 3 1 100 R2", "C 6 2 6 1 1E-9 0 C1", "R 4 4 5 4 100 R2",
              "A 3 1 A1", "Y 4 1 5 1 4 2 5 2 1 1 Y1"}});
    struct Case {
        const char* name;
        bool found;
        int x3, y3, x4, y4;
    } const cases[] = {
        {"R1", true, 1, 1, 1, 2},  {"R2", true, 4, 4, 5, 4},    {"C1", true, 6, 2, 6, 1},
        {"A1", false, 9, 9, 9, 9}, {"none", false, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlledSourcePanel p;
        p.x3 = p.y3 = p.x4 = p.y4 = 9;
        EXPECT_EQ(NodesFromComponent(s, c.name, p), c.found);
        EXPECT_EQ((std::array{p.x3, p.y3, p.x4, p.y4}), (std::array{c.x3, c.y3, c.x4, c.y4}));
    }
}

} // namespace
} // namespace schematic
