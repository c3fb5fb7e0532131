// Edit snapshots: every own field of an object comes back through the project
// text, its child lists stay as they are now; the zone's shield rule.
#include "model/EditSession.h"
#include "model/ZoneShield.h"
#include "tests/model/Fixture.h"

#include <functional>

namespace {

using modeltest::MakeFixture;

// Takes a snapshot of the object `pick` addresses, sets every own field to the
// defaults of its kind, restores, and returns the texts around it.
template <class T> void ExpectRestoredThroughTheText(Project& p, const std::function<T&()>& pick) {
    const std::string before = FormatProjectFile(p);
    const EditSnapshot<T> snapshot(pick());
    EditSnapshot<T>(T{}).Restore(pick());
    EXPECT_NE(FormatProjectFile(p), before);
    snapshot.Restore(pick());
    EXPECT_EQ(FormatProjectFile(p), before);
}

TEST(EditSnapshot, EveryOwnFieldOfEveryKindComesBack) {
    Project p = MakeFixture();
    zon& z = p.ZoneList[0];
    ExpectRestoredThroughTheText<zon>(p, [&]() -> zon& { return p.ZoneList[0]; });
    ExpectRestoredThroughTheText<fenhet>(p, [&]() -> fenhet& { return z.FunctionUnits[0]; });
    ExpectRestoredThroughTheText<eport>(p, [&]() -> eport& { return z.Ports[1]; });
    ExpectRestoredThroughTheText<eport>(p, [&]() -> eport& { return z.FunctionUnits[0].Ports[0]; });
    ExpectRestoredThroughTheText<senhet>(p, [&]() -> senhet& { return z.Cables[0]; });
    ExpectRestoredThroughTheText<knut>(p, [&]() -> knut& { return z.Junctions[0]; });
    ExpectRestoredThroughTheText<kenhet>(p,
                                         [&]() -> kenhet& { return z.Cables[0].CouplingUnits[0]; });
}

TEST(EditSnapshot, ChildListsChangedMeanwhileStay) {
    Project p = MakeFixture();
    zon& z = p.ZoneList[0];
    const EditSnapshot<zon> zone(z);
    const EditSnapshot<fenhet> unit(z.FunctionUnits[0]);
    const EditSnapshot<senhet> cable(z.Cables[0]);
    z.Name = "changed";
    z.FunctionUnits[0].Name = "changed";
    z.FunctionUnits[0].Ports.emplace_back();
    z.Cables[0].RoutePoints.emplace_back(1, 2);
    z.Cables[0].CouplingUnits[0].Name = "changed";
    z.Junctions.emplace_back();
    z.ChildZones.push_back(2);
    cable.Restore(z.Cables[0]);
    unit.Restore(z.FunctionUnits[0]);
    zone.Restore(z);
    EXPECT_EQ(z.Name, "Outer zone");
    EXPECT_EQ(z.FunctionUnits[0].Name, "Radio");
    EXPECT_EQ(z.FunctionUnits[0].Ports.size(), 2u);
    EXPECT_EQ(z.Cables[0].RoutePoints.size(), 4u);
    EXPECT_EQ(z.Cables[0].CouplingUnits[0].Name, "changed");
    EXPECT_EQ(z.Junctions.size(), 2u);
    EXPECT_EQ(z.ChildZones, (std::vector<int>{1, 3, 2}));
}

TEST(EditSnapshot, ShieldConnectionValuesTellAChangeOfAnyCable) {
    Project p = MakeFixture();
    zon& z = p.ZoneList[0];
    const auto before = ShieldConnectionsOf(z);
    ASSERT_EQ(before.size(), z.Cables.size());
    z.Cables[0].Name = "not a shield value";
    EXPECT_EQ(ShieldConnectionsOf(z), before);
    z.Cables[0].LoadC2(2) = 1;
    EXPECT_NE(ShieldConnectionsOf(z), before);
    z.Cables[0].LoadC2(2) = 1e-300;
    z.Cables[1].setConductorCount(1);
    EXPECT_NE(ShieldConnectionsOf(z), before);
}

// The shield kind's table of cases is in the zone editor's test; here what the
// rule reaches: every coupling unit of every cable of the zone, nothing else.
TEST(ZoneShield, EveryCouplingUnitOfTheZoneTakesTheKind) {
    Project p = MakeFixture();
    zon& z = p.ZoneList[0];
    z.Cables[1].CouplingUnits.resize(2);
    p.ZoneList[1].Cables.resize(1);
    p.ZoneList[1].Cables[0].CouplingUnits.resize(1);
    p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType = 7;
    z.ShieldData = {"* note", "", "2 1e7"}; // a blank line ends the search: none
    ApplyShieldKind(z);
    for (const senhet& c : z.Cables)
        for (const kenhet& k : c.CouplingUnits)
            EXPECT_EQ(k.ShieldType, -1);
    z.ShieldData = {"2 1e7 0.001"};
    ApplyShieldKind(z);
    for (const senhet& c : z.Cables)
        for (const kenhet& k : c.CouplingUnits)
            EXPECT_EQ(k.ShieldType, 0);
    EXPECT_EQ(p.ZoneList[1].Cables[0].CouplingUnits[0].ShieldType, 7);
    // The kind of each first data line: mesh 1, layer 0, frequency points 2.
    const std::pair<TextList, int> kinds[] = {
        {{"1 0.5"}, 1}, {{"* n", " 2 0.5"}, 0}, {{"3 1", "1e6 20"}, 2}, {{"4"}, -1}, {{}, -1},
    };
    for (const auto& [lines, kind] : kinds)
        EXPECT_EQ(ShieldKind(lines), kind) << (lines.empty() ? "" : lines.back());
}

} // namespace
