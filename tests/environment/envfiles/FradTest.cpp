// The definition file of the field module: golden files of its edge cases,
// and what the module reads back from it; zone chains and distances.
#include "environment/envfiles/Frad.h"
#include "environment/yrlarad/Definition.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace envfiles;

// A small model: the outer zone O holds Z2, which holds Z1 and Z3.
class FradModel : public ::testing::Test {
protected:
    // The position in ZoneList is the zone's number in all tests: O is 0, Z2 1, Z1 2, Z3 3 and Z4
    // 4. A new zone belongs at the end, or the numbers given to AddUnit and ZoneChain shift.
    FradModel() {
        Zone("O", -1);
        // The note and the empty last line test the row count: the golden files expect this block
        // as "2", "3 0", "1e+06 10".
        Zone("Z2", 0, {"*note", "3 0", "1e+06 10", ""});
        Zone("Z1", 1, {"3 0", "1e+06 20", "1e+08 40"});
        // A shield of notes alone has no data rows and must give no block at all, not a block with
        // the count 0.
        Zone("Z3", 1, {"*only notes"});
        Zone("Z4", 1, {"2 5", "5.76e+07 1", "0.001 0"});
        Write("tx.sre", "0 0 0\n1e+06 1 1\n1e+08 1 1\n");
        Write("a.rad", "3e+09\n1000\n1e-06\n200\n");
        Write("bg.itu", "80\n30\n1e+06\n1e+08\n");
        Write("rx.rae", "*one\n*two\n*three\n1e+06\n3e+07\n10000\n20\n");
        Write("u.ref", "3 0 0\n1e+06 0.001 100000\n");
        Write("v.ref", "3 0 0\n2e+06 0.001 100000\n");
    }
    // The parent is an index into ZoneList, -1 for the outermost zone. "Not defined" is the text
    // that marks a file reference as unset, so a zone starts without environment files.
    void Zone(const std::string& name, int parent, TextList shield = {}) {
        zon z;
        z.Name = name;
        z.ParentZone = parent;
        z.ShieldData = std::move(shield);
        z.RadioFile = z.RadioBackgroundFile = "Not defined";
        z.RadarFiles = {"Not defined"};
        p.ZoneList.push_back(std::move(z));
    }
    // The returned reference points into the zone's vector of units. It holds until the next
    // AddUnit to the same zone, which may move the vector; adding to another zone leaves it valid.
    fenhet& AddUnit(int zone, const std::string& name, std::string emission = "Not defined",
                    std::string radio = "Not defined") {
        fenhet u;
        u.Name = name;
        u.ParentZone = zone;
        u.Emission = {std::move(emission)};
        u.Susceptibility = {"Not defined"};
        u.RadioFile = std::move(radio);
        p.ZoneList[size_t(zone)].FunctionUnits.push_back(std::move(u));
        return p.ZoneList[size_t(zone)].FunctionUnits.back();
    }
    // A failed ASSERT only leaves this function; the calling test goes on without the file.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_EQ(WriteText(dir.path() / name, text), "");
    }
    std::string F(const std::string& name) const { return (dir.path() / name).string(); }
    std::string Text(const FradRequest& r) const {
        const FradResult res = FradText(p, r);
        EXPECT_EQ(res.message, 0);
        EXPECT_EQ(res.error, "");
        return res.text;
    }
    // The file reader dereferences what ReadText returns without testing it, so the text must name
    // only files that can be read.
    yrlarad::Definition ReadBack(const std::string& text) const {
        return yrlarad::ParseDefinition(
            text, "frad.xxx", "/", [](const std::filesystem::path& f) { return *ReadText(f); });
    }

    TempDir dir;
    Project p;
};

TEST_F(FradModel, ImmunityGolden) {
    p.ZoneList[0].RadioFile = F("tx.sre");
    // First radar missing, second present: "200" and that path.
    p.ZoneList[0].RadarFiles = {F("gone.rad"), F("a.rad"), "Not defined"};
    AddUnit(2, "U");
    const std::string text = Text({.swedish = true, .radio = false, .exposed = 0});
    // Blocks go from the unit outwards, Z1 before Z2, each led by its row count; O adds none.
    EXPECT_EQ(text, "SV\nTålighetsbedömning\nMiljö i yttre zon:\nradio\n" + F("tx.sre") +
                        "\nradar\n200\n" + F("a.rad") +
                        "\nSkalskydd:\n3\n3 0\n1e+06 20\n1e+08 40\n2\n3 0\n1e+06 10\nSlut");
    const auto def = std::get<yrlarad::Immunity>(ReadBack(text));
    ASSERT_TRUE(def.radio);
    // Index 1 is already the last row of tx.sre, so its first row, "0 0 0", is not counted as a
    // frequency point.
    EXPECT_EQ(def.radio->f[1], 1e8);
    EXPECT_EQ(def.nR, 200);
    ASSERT_EQ(def.radars.size(), 1u);
    // 1000 is the second line of a.rad, so the radar's data come from the file that the definition
    // names.
    EXPECT_EQ(def.radars[0].fP, 1000);
    ASSERT_EQ(def.shells.size(), 2u);
    // The row "3 0" is part of the written count 3 but not of the table, which leaves 20 and 40 as
    // the values.
    EXPECT_EQ(def.shells[0].table.v[1], 40);
}

TEST_F(FradModel, ImmunityInTheOuterZoneWithoutRadar) {
    p.ZoneList[0].RadarFiles = {"Not defined", F("gone.rad")};
    AddUnit(0, "U");
    // The headings stay when nothing follows them. With no usable radar both the number and the
    // path are left out, and a unit directly in the outer zone has no shield to pass.
    EXPECT_EQ(Text({.exposed = 0}),
              "ENG\nTålighetsbedömning\nMiljö i yttre zon:\nradio\nradar\nSkalskydd:\nSlut");
}

TEST_F(FradModel, ReceptionGolden) {
    p.ZoneList[0].RadioBackgroundFile = F("bg.itu");
    AddUnit(2, "RX", "Not defined", F("rx.rae")); // exposed, in Z1
    AddUnit(3, "A", F("u.ref"));                  // Z3: Z1's block, Z3 has none
    // B's files come out with the radio file v.ref first, then u.ref from the emission list; the
    // "Not defined" entry and the missing gone.ref are dropped.
    fenhet& b = AddUnit(4, "B", F("v.ref"));      // Z4: Z1's, then Z4's
    b.Emission.push_back(F("u.ref"));
    b.Emission.push_back(F("gone.ref"));
    AddUnit(2, "C", F("u.ref")); // same zone: no blocks
    // Exposed unit 0 is RX because O and Z2 hold no units. The distances follow the same running
    // order without RX: 0.4 for C, 2.5 for A and 10 for B, although C was added last. The 0.4 is
    // written as 1.
    const std::string text = Text({.radio = true,
                                   .exposed = 0,
                                   .correction = 1,
                                   .useDistances = true,
                                   .distances = {0.4, 2.5, 10}});
    // Z1's block is shared by RX's own path and by the paths to A and B. Z2 encloses all of them,
    // so its shield counts only towards the outer environment.
    const std::string z1 = "3\n3 0\n1e+06 20\n1e+08 40\n";
    EXPECT_EQ(text, "ENG\nRadiomottagningsbedömning\nRadiobandbredd, fmin, fmax\n"
                    "10000 1e+06 3e+07\nTillåten störnivå:\n20\nMiljö i yttre zon:\n"
                    "bakgrundsnivå\n" +
                        F("bg.itu") + "\nSkalskydd för radio:\n" + z1 +
                        "2\n3 0\n1e+06 10\nBandbreddskorrektion\n1\n"
                        // C (same zone), A (Z3: Z1's block only), B (Z4: Z1's, then Z4's).
                        "Störande objekt:\n" +
                        F("u.ref") +
                        "\n1\nSkalskydd för störande objekt:\n"
                        "Störande objekt:\n" +
                        F("u.ref") + "\n2.5\nSkalskydd för störande objekt:\n" + z1 +
                        "Störande objekt:\n" + F("v.ref") + "\n" + F("u.ref") +
                        "\n10\nSkalskydd för störande objekt:\n" + z1 +
                        "3\n2 5\n5.76e+07 1\n0.001 0\nSlut\n");
    // Reading back shows that the module assigns the values as meant: rx.rae holds fmin, fmax,
    // bandwidth and level in that order, while the definition puts the bandwidth first.
    const auto def = std::get<yrlarad::Reception>(ReadBack(text));
    EXPECT_EQ(def.B, 1e4);
    EXPECT_EQ(def.fmin, 1e6);
    EXPECT_EQ(def.fmax, 3e7);
    EXPECT_EQ(def.maxlevel, 20);
    EXPECT_EQ(def.b, 1);
    ASSERT_EQ(def.objects.size(), 3u);
    EXPECT_EQ(def.objects[0].avst, 1);
    EXPECT_EQ(def.objects[1].avst, 2.5);
    EXPECT_EQ(def.objects[0].shells.size(), 0u);
    EXPECT_EQ(def.objects[2].emissions.size(), 2u);
    EXPECT_EQ(def.objects[2].shells.size(), 2u);
    EXPECT_EQ(def.shells.size(), 2u);
}

TEST_F(FradModel, ReceptionWithoutDistancesOrBackground) {
    AddUnit(0, "RX", F("u.ref"), F("rx.rae"));
    // The language changes only the first line; the headings are Swedish in both. RX's own
    // emission file gives no disturbing object, and the correction defaults to 0.
    EXPECT_EQ(Text({.swedish = true, .radio = true, .exposed = 0}),
              "SV\nRadiomottagningsbedömning\nRadiobandbredd, fmin, fmax\n10000 1e+06 3e+07\n"
              "Tillåten störnivå:\n20\nMiljö i yttre zon:\nbakgrundsnivå\n"
              "Skalskydd för radio:\nBandbreddskorrektion\n0\nSlut\n");
}

TEST_F(FradModel, RefusedReferences) {
    AddUnit(0, "RX", "Not defined", F("bad.rae"));
    // The decimal comma in "1,5" makes the bandwidth unreadable. A missing receiver file below
    // gives the same message, 35.
    Write("bad.rae", "1e6\n3e7\n1,5\n20\n");
    FradResult r = FradText(p, {.radio = true, .exposed = 0});
    EXPECT_EQ(r.message, 35);
    EXPECT_EQ(r.text, "");
    p.ZoneList[0].FunctionUnits[0].RadioFile = F("gone.rae");
    EXPECT_EQ(FradText(p, {.radio = true, .exposed = 0}).message, 35);

    // The definition holds one path a line, so a line break in a name would split it in two. The
    // file exists and is well formed; only its name causes the refusal.
    Write("line\nbreak.sre", "0 0 0\n1e6 1 1\n");
    p.ZoneList[0].RadioFile = F("line\nbreak.sre");
    r = FradText(p, {.exposed = 0});
    EXPECT_NE(r.error.find("line break"), std::string::npos);
    EXPECT_EQ(r.text, "");
}

TEST_F(FradModel, RelativeReferencesAreWrittenAbsoluteAndNormalised) {
    const auto saved = std::filesystem::current_path();
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::current_path(dir.path());
    p.ZoneList[0].RadioFile = "./sub/../tx.sre";
    AddUnit(0, "U");
    const std::string text = Text({.exposed = 0});
    // The working folder belongs to the whole process, so it is restored before the check and
    // before other tests run.
    std::filesystem::current_path(saved);
    EXPECT_NE(text.find("\nradio\n" + F("tx.sre") + "\nradar\n"), std::string::npos) << text;
}

TEST_F(FradModel, ChainsUnitsAndDistances) {
    // The chain runs from the zone itself outwards and stops before the outer zone.
    EXPECT_EQ(ZoneChain(p, 2), (std::vector<int>{2, 1}));
    EXPECT_TRUE(ZoneChain(p, 0).empty());
    // A parent loop does not run away.
    p.ZoneList[1].ParentZone = 2;
    EXPECT_LE(ZoneChain(p, 2).size(), p.ZoneList.size());
    // The loop must be undone here, since the positions below depend on the parents.
    p.ZoneList[1].ParentZone = 0;

    // Two levels: Z1 inside Z2 adds both offsets, the outer zone's not.
    p.ZoneList[0].OffsetX = 100;
    p.ZoneList[1].OffsetX = 1;
    p.ZoneList[2].OffsetY = 2;
    fenhet& a = AddUnit(2, "A");
    a.OffsetZ = 2;
    AddUnit(0, "B");
    const auto units = UnitsInRunningOrder(p);
    ASSERT_EQ(units.size(), 2u);
    // B was added after A but comes first, because its zone has the lower index. A UnitRef is the
    // zone index, then the unit's index within it.
    EXPECT_EQ(units[0], (UnitRef{0, 0})); // zone order first
    // A sums x = 1 from Z2, y = 2 from Z1 and z = 2 of its own. O's 100 is left out for B as well,
    // which puts B at the origin.
    const RealPoint pa = UnitPosition(p, units[1]);
    EXPECT_EQ(pa.x, 1);
    EXPECT_EQ(pa.y, 2);
    EXPECT_EQ(pa.z, 2);
    // |(1, 2, 2)| = 3; 2.37 is cut, not rounded.
    EXPECT_EQ(TruncatedDistance(pa, UnitPosition(p, units[0])), 3);
    // One decimal is kept: 2.37 becomes 2.3, where rounding would give 2.4.
    EXPECT_EQ(TruncatedDistance({0, 0, 0}, {2.37, 0, 0}), 2.3);
    EXPECT_EQ(TruncatedDistance({0, 0, 0}, {0, 0, 0}), 0);
    EXPECT_EQ(UnitItemText(p, units[1], false), "A in Z1");
    EXPECT_EQ(UnitItemText(p, units[1], true), "A i Z1");
}

} // namespace
