/*
 * Checks the list of computation points built from a model project, and the text form of port
 * masks.
 */
#include "analysis/ComputationPoints.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

namespace analysis::test {
namespace {

// The added junction comes last, after both sides of the zone port and the unit ports; the indices
// must lead back to the right zone, unit and junction.
TEST(ComputationPointsTest, EveryPortSideUnitPortAndJunctionInListOrder) {
    Project p = ModelB();
    knut j;
    j.Name = "J";
    p.ZoneList[1].Junctions.push_back(j);
    const std::vector<ComputationPoint> points = AllComputationPoints(p);
    std::vector<std::string> labels;
    for (const ComputationPoint& pt : points)
        labels.push_back(pt.Label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"ZP in Inner (inside)", "ZP in Inner (outside)",
                                        "P1 on U1 in Outer", "P2 on U2 in Inner", "J in Inner"}));
    EXPECT_FALSE(points[1].Inside);
    EXPECT_EQ(points[3].Unit, 0);
    EXPECT_EQ(points[3].Zone, 1);
    EXPECT_EQ(points[4].Junction, 0);
    EXPECT_EQ(points[4].Name, "J");
}

TEST(ComputationPointsTest, MasksOfAnyWidth) {
    EXPECT_EQ(MaskToBits({}), "0");
    EXPECT_EQ(MaskToBits({false, false}), "0");
    // Element 0 is the last digit and leading zeros are dropped, so the false at index 3 vanishes.
    EXPECT_EQ(MaskToBits({true, false, true, false}), "101");
    // 101 elements do not fit a 64-bit integer.
    std::vector<bool> wide(101, false);
    wide[100] = wide[0] = true;
    EXPECT_EQ(MaskToBits(wide), "1" + std::string(99, '0') + "1");
}

} // namespace
} // namespace analysis::test
