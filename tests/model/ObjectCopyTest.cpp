// Copy texts of zones and function units and their paste: what a paste changes
// against the copied objects, the whole-text check that refuses a bad text
// before anything changes, and the clipboard files.
#include "Fixture.h"

#include "model/ObjectCopy.h"
#include "model/PortConnections.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"

#include <map>
#include <set>

using namespace modeltest;
namespace fs = std::filesystem;

namespace {

// Indexes of the fixture's zones. P holds S and Q, Q holds T; the list order
// differs from the copy's pre-order (P, S, Q, T) on purpose.
constexpr int kOuter = 0, kT = 1, kP = 2, kS = 3, kQ = 4;
constexpr int kRed = 255;

// The uneven real position and the caller's node number make each port recognisable in a copy
// text.
eport Port(const Project& p, const char* name, int node, int x, int y) {
    eport e(p, node, 0, x, y);
    e.Name = name;
    e.RealX = 1.25;
    e.RealY = -7.5;
    e.RealZ = 3;
    return e;
}

// By default the first end is at port 1 of unit 0; callers change the ends that belong to a zone
// or a junction.
senhet Cable(const Project& p, const char* name, std::vector<xypoint> route) {
    senhet s(p, 0, 0, 1, false);
    s.Name = name;
    s.RoutePoints = std::move(route);
    for (xypoint& q : s.RoutePoints)
        q.RealX = 0.5, q.RealY = 4.25, q.RealZ = -1;
    return s;
}

void ZoneEnd(senhet& s, int end, int zone, int port) {
    (end == 1 ? s.Owner1 : s.Owner2) = zone;
    (end == 1 ? s.Port1 : s.Port2) = port;
    (end == 1 ? s.OnZone1 : s.OnZone2) = true;
}

Project MakeNested() {
    Project p;
    // All five places are made first, because the zones are assigned by index and not in list
    // order.
    p.ZoneList.resize(5);
    zon outer(p, 0, 0, 3000, 3000, 3000, -1);
    outer.Name = "Outer";
    p.ZoneList[kOuter] = outer;

    // P covers x 100..1700 and y 1300..2900, so its port at (1700, 2000) is on the right edge.
    zon P(p, 0, 100, 1600, 2900, 1600, kOuter);
    P.Name = "P";
    P.PositionLocked = true;
    P.OffsetX = 11.5;
    P.EmpFile = "Ej definierad";
    P.Ports.push_back(Port(p, "PP", 3, 1700, 2000));
    // The last argument differs from table to table, so a paste that mixed up inner and outer
    // tables, or those of two ports, would be noticed.
    P.Ports[0].InnerConnections = Table(2, 3, 1, 1);
    P.Ports[0].OuterConnections = Table(2, 3, 1, 7);

    fenhet radio(p, 0, 200, 200, 2000, 200, kP);
    radio.Name = "Radio";
    radio.PositionLocked = true;
    // The port's name is the same text that a paste replaces in EmpFile and ExtraText1, to show
    // that names are left alone.
    radio.Ports.push_back(Port(p, "Ej definierad", 5, 400, 1900));
    radio.Ports[0].OuterConnections = Table(2, 3, 2, 20);
    P.FunctionUnits.push_back(radio);

    senhet link = Cable(p, "Link", {{400, 1900}, {900, 1900}, {900, 2500}, {800, 2500}});
    ZoneEnd(link, 2, kQ, 1);
    link.LineColor = kRed;
    // The per-wire arrays get their size here and must have it before the loop fills them. 1.0 / 3
    // has no short decimal form, so it also tests how numbers are written and read.
    link.setConductorCount(3);
    const int codes[] = {2, 0, 5};
    for (int j = 1; j <= 3; ++j) {
        link.ConductorCodes(j) = codes[j - 1];
        link.LoadR1(j) = 50.0 * j;
        link.LoadL2(j) = 1e-6 * j;
        link.LoadC2(j) = 1.0 / 3;
    }
    kenhet k(p, 0, 650, 1900, 0, 1, 0.5);
    k.Name = "K";
    k.ShieldType = 7;
    k.ExtraText1 = "Ej definierad";
    link.CouplingUnits.push_back(k);
    P.Cables.push_back(link);

    senhet tie = Cable(p, "Tie", {{400, 1900}, {1200, 1500}});
    // An end on a junction names the zone that holds the junction as its owner, so Owner2 is P
    // itself.
    tie.OnZone2 = tie.AtJunction2 = true;
    tie.Owner2 = kP;
    tie.Junction2 = 0;
    P.Cables.push_back(tie);

    senhet entry = Cable(p, "Entry", {{1700, 2000}, {800, 2500}});
    // One end is on the copied root and the other on its child, so both owners have to be
    // translated by a paste.
    ZoneEnd(entry, 1, kP, 1);
    ZoneEnd(entry, 2, kQ, 1);
    P.Cables.push_back(entry);

    knut j(p, 6, 0, 1200, 1500);
    j.Name = "J";
    j.Connections = Table(2, 3, 1, 40);
    P.Junctions.push_back(j);
    p.ZoneList[kP] = P;

    zon Q(p, 0, 200, 600, 2800, 600, kP);
    Q.Name = "Q";
    Q.Ports.push_back(Port(p, "QP", 8, 800, 2500));
    Q.Ports[0].InnerConnections = Table(2, 3, 1, 50);
    Q.Ports[0].OuterConnections = Table(2, 3, 2, 60);
    senhet deep = Cable(p, "Deep", {{800, 2500}, {500, 2600}});
    // This cable links Q with its own child T and tests the translation one level further down.
    ZoneEnd(deep, 1, kQ, 1);
    ZoneEnd(deep, 2, kT, 1);
    Q.Cables.push_back(deep);
    p.ZoneList[kQ] = Q;

    zon T(p, 0, 300, 200, 2700, 200, kQ);
    T.Name = "T";
    T.Ports.push_back(Port(p, "TP", 10, 500, 2600));
    T.Ports[0].OuterConnections = Table(2, 3, 1, 80);
    p.ZoneList[kT] = T;

    zon S(p, 0, 1000, 400, 2800, 400, kP);
    S.Name = "S";
    S.PositionLocked = true;
    p.ZoneList[kS] = S;

    p.ZoneList[kOuter].ChildZones = {kP};
    p.ZoneList[kP].ChildZones = {kS, kQ};
    p.ZoneList[kQ].ChildZones = {kT};

    // A cable outside P that ends at P's port: not part of P's copy.
    fenhet gen(p, 0, 2000, 200, 1000, 200, kOuter);
    gen.Name = "Gen";
    gen.Ports.push_back(Port(p, "GP", 12, 2000, 900));
    p.ZoneList[kOuter].FunctionUnits.push_back(gen);
    senhet feed = Cable(p, "Feed", {{2000, 900}, {1800, 2000}, {1700, 2000}});
    ZoneEnd(feed, 2, kP, 1);
    p.ZoneList[kOuter].Cables.push_back(feed);
    // The counter is above all node numbers used here, so serials given by a paste cannot coincide
    // with old ones.
    p.NodeCounter = 30;
    return p;
}

// Preparing checks the text and fills the plan; the model changes in the commit, which runs only
// on success. The plan is moved in and not used again.
Result Paste(Project& p, std::string_view text, int kind, int target) {
    PastePlan plan;
    const Result r = PreparePaste(p, text, kind, target, plan);
    if (r.ok())
        CommitPaste(p, std::move(plan));
    return r;
}

// The serial numbers of every port and junction of the model.
std::multiset<int> Serials(const Project& p) {
    // A multiset keeps a serial that occurs twice, which a plain set would hide.
    std::multiset<int> serials;
    for (const zon& z : p.ZoneList) {
        for (const eport& e : z.Ports)
            serials.insert(e.NodeNumber);
        for (const fenhet& f : z.FunctionUnits)
            for (const eport& e : f.Ports)
                serials.insert(e.NodeNumber);
        for (const knut& k : z.Junctions)
            serials.insert(k.NodeNumber);
    }
    return serials;
}

// Sets the number of layers to 0 and keeps the other two sizes. Taking the common base type lets
// it serve zones and units alike.
void EmptyOuterTables(boxer& b) {
    for (eport& e : b.Ports)
        FitTable(e.OuterConnections, e.OuterConnections.sizeX(), e.OuterConnections.sizeY(), 0);
}

TEST(ObjectCopy, PastedZoneDiffersFromTheCopiedOneOnlyWhereThePasteSaysSo) {
    Project p = MakeNested();
    const std::string copied = ZoneCopyText(p, kP);
    // After the copy a zone's Number is its list index. Cable ends in the text refer to zones by
    // this number.
    for (size_t i = 0; i < p.ZoneList.size(); ++i)
        EXPECT_EQ(p.ZoneList[i].Number, int(i));

    // The expected result: the original subtree moved by the model's own move
    // to where the paste puts the root (10 right of and 10 below the target's
    // top left corner), then given what the paste changes.
    Project e = p;
    // P's corner goes from (100, 2900) to (10, 2990), a shift of -90 and 90. The target's corner
    // is at (0, 3000).
    const int dx = 10 - 100, dy = 2990 - 2900;
    e.ZoneList[kP].PositionLocked = false;
    int mx = dx, my = dy;
    e.ZoneList[kP].moveBy(e, mx, my, kP, false);
    // The copy lists zones parent first, and the paste appends them in that order: P becomes 5, S
    // 6, Q 7 and T 8.
    const int order[] = {kP, kS, kQ, kT};
    std::map<int, int> newIndex;
    for (int s = 0; s < 4; ++s)
        newIndex[order[s]] = 5 + s;
    for (int old : order) {
        zon& z = e.ZoneList[size_t(old)];
        z.Name = "Copy of " + z.Name;
        z.Number = newIndex[old];
        for (fenhet& f : z.FunctionUnits)
            f.ParentZone = newIndex[old];
        // Owners are translated only for ends on a zone, since for an end on a unit the same field
        // is a unit index. A junction is always in the cable's own zone, so there the new index of
        // that zone is used.
        for (senhet& s : z.Cables) {
            if (s.OnZone1)
                s.Owner1 = s.AtJunction1 ? newIndex[old] : newIndex[s.Owner1];
            if (s.OnZone2)
                s.Owner2 = s.AtJunction2 ? newIndex[old] : newIndex[s.Owner2];
            for (kenhet& k : s.CouplingUnits)
                if (k.ShieldType == 7)
                    k.ShieldType = -1;
        }
    }
    e.ZoneList[kP].EmpFile = "Not defined";
    e.ZoneList[kP].Cables[0].CouplingUnits[0].ExtraText1 = "Not defined";
    EmptyOuterTables(e.ZoneList[kP]);
    // A zone text starts with the kind 0 and the number of zones; saveTree writes the rest, with
    // -1 as the root's parent.
    LineWriter expected;
    expected.Raw("0");
    expected.Raw("4");
    int counter = 0;
    e.ZoneList[kP].saveTree(e, expected, counter, -1);

    const std::multiset<int> before = Serials(p);
    ASSERT_TRUE(Paste(p, copied, kZoneObject, kOuter).ok());
    ASSERT_EQ(p.ZoneList.size(), 9u);
    EXPECT_EQ(ZoneCopyText(p, 5), expected.Data());

    // Where the pieces went: parents by sequence, child lists, relinked ends.
    const int parents[] = {kOuter, 5, 5, 7};
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(p.ZoneList[size_t(5 + s)].ParentZone, parents[s]) << s;
    EXPECT_EQ(p.ZoneList[kOuter].ChildZones, (std::vector<int>{kP, 5}));
    EXPECT_EQ(p.ZoneList[5].ChildZones, (std::vector<int>{6, 7}));
    EXPECT_EQ(p.ZoneList[7].ChildZones, (std::vector<int>{8}));
    const zon& root = p.ZoneList[5];
    EXPECT_EQ(root.X, 10);
    EXPECT_EQ(root.Y, 2990);
    EXPECT_EQ(root.Cables[0].Owner2, 7); // Link: Q's copy
    EXPECT_EQ(root.Cables[1].Owner2, 5); // Tie: the junction's zone
    EXPECT_EQ(root.Cables[2].Owner1, 5); // Entry: the root's own port
    EXPECT_EQ(p.ZoneList[7].Cables[0].Owner2, 8);
    const senhet& link = root.Cables[0];
    EXPECT_EQ(link.LineColor, kRed);
    ASSERT_EQ(link.ConductorCodes.size(), 3);
    EXPECT_EQ(link.ConductorCodes(1), 2);
    EXPECT_EQ(link.ConductorCodes(2), 0);
    EXPECT_EQ(link.ConductorCodes(3), 5);
    EXPECT_EQ(link.CouplingUnits[0].ShieldType, -1);
    // Names inside the copy stay, also one that reads like the placeholder.
    EXPECT_EQ(root.FunctionUnits[0].Name, "Radio");
    EXPECT_EQ(root.FunctionUnits[0].Ports[0].Name, "Ej definierad");
    // Only the root's lock is cleared.
    EXPECT_FALSE(root.PositionLocked);
    EXPECT_TRUE(p.ZoneList[6].PositionLocked);
    EXPECT_TRUE(root.FunctionUnits[0].PositionLocked);
    // The root's outside table keeps its shape and loses the old layers; the
    // inside tables and the tables of the inner zones stay.
    EXPECT_EQ(root.Ports[0].OuterConnections.sizeX(), 2);
    EXPECT_EQ(root.Ports[0].OuterConnections.sizeY(), 3);
    EXPECT_EQ(root.Ports[0].OuterConnections.sizeZ(), 0);
    EXPECT_EQ(root.Ports[0].InnerConnections, p.ZoneList[kP].Ports[0].InnerConnections);
    EXPECT_EQ(p.ZoneList[7].Ports[0].OuterConnections, p.ZoneList[kQ].Ports[0].OuterConnections);

    // Serials: every port and junction of the copy takes new ones; zone ports
    // step the counter by 2, unit ports and junctions by 1 (2 + 1 + 1 + 2 + 2).
    EXPECT_EQ(p.NodeCounter, 30 + 8);
    std::multiset<int> after = Serials(p);
    // Erasing by iterator removes one entry per old serial. Erasing by value would also take an
    // equal serial from the copy and hide a clash.
    for (int v : before)
        after.erase(after.find(v));
    EXPECT_EQ(after, (std::multiset<int>{30, 32, 33, 34, 36}));

    // The model reads back as a project.
    Project read;
    // A wrong index or parent link left by the paste would show when the written project is read
    // again.
    const Result r = ParseProjectFile(FormatProjectFile(p), read);
    EXPECT_TRUE(r.ok()) << r.Text;
}

TEST(ObjectCopy, SecondPasteGivesNewSerialsAndTheSameObjects) {
    Project p = MakeNested();
    const std::string copied = ZoneCopyText(p, kP);
    ASSERT_TRUE(Paste(p, copied, kZoneObject, kOuter).ok());
    ASSERT_TRUE(Paste(p, copied, kZoneObject, kOuter).ok());
    ASSERT_EQ(p.ZoneList.size(), 13u);
    const std::multiset<int> serials = Serials(p);
    std::set<int> distinct(serials.begin(), serials.end());
    EXPECT_EQ(distinct.size(), serials.size());
    // Both copies are alike but for their indexes and serials.
    const auto normalised = [&p](int first) {
        // Works on copies of four zones, so the project itself keeps its indexes and serials.
        std::vector<zon> zones(p.ZoneList.begin() + first, p.ZoneList.begin() + first + 4);
        // Indexes inside the copy become relative to its first zone, so 7 in the first copy and 11
        // in the second both become 2. The target's index 0 is below either start and stays.
        const auto shift = [first](int& index) { index = index >= first ? index - first : index; };
        for (zon& z : zones) {
            z.Number = 0;
            // The child lists hold absolute indexes and can be dropped, because ParentZone still
            // records the same structure.
            z.ChildZones.clear();
            shift(z.ParentZone);
            for (eport& e : z.Ports)
                e.NodeNumber = 0;
            for (fenhet& f : z.FunctionUnits) {
                shift(f.ParentZone);
                for (eport& e : f.Ports)
                    e.NodeNumber = 0;
            }
            for (knut& k : z.Junctions)
                k.NodeNumber = 0;
            for (senhet& s : z.Cables) {
                if (s.OnZone1)
                    shift(s.Owner1);
                if (s.OnZone2)
                    shift(s.Owner2);
            }
        }
        // Equality here also means that both pastes went to the same position.
        return zones;
    };
    EXPECT_TRUE(normalised(5) == normalised(9));
}

TEST(ObjectCopy, PastedUnitIsRenamedUnlockedAndLosesItsCableLayers) {
    Project p = MakeNested();
    const std::string copied = FenhetCopyText(p, kP, 0);
    const std::vector<std::string> lines = base::SplitLines(copied);
    // A unit text has the kind 1 and then the name directly, with no count line between as in a
    // zone text.
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "Radio");

    Project e = p;
    fenhet unit = e.ZoneList[kP].FunctionUnits[0];
    unit.Name = "Copy of Radio";
    unit.ParentZone = kS;
    unit.PositionLocked = false;
    // S's top left corner is (1000, 2800); the unit's was (200, 2000).
    unit.X = 1010;
    unit.Y = 2790;
    // The port is shifted by the same 810 and 790 as the unit, which keeps it on the unit's edge.
    unit.Ports[0].X += 1010 - 200;
    unit.Ports[0].Y += 2790 - 2000;
    EmptyOuterTables(unit);
    e.ZoneList[kS].FunctionUnits.push_back(unit);
    int zero = 0, zero2 = 0;
    // After the fields are set by hand, the expected unit goes through the model's own move with
    // distance 0, so that what a move updates is in place before the texts are compared.
    e.ZoneList[kS].FunctionUnits[0].moveBy(e, zero, zero2, kS, 0, false);

    ASSERT_TRUE(Paste(p, copied, kFunitObject, kS).ok());
    ASSERT_EQ(p.ZoneList[kS].FunctionUnits.size(), 1u);
    EXPECT_EQ(FenhetCopyText(p, kS, 0), FenhetCopyText(e, kS, 0));
    // A single port takes serial 30 and steps the counter by one.
    EXPECT_EQ(p.ZoneList[kS].FunctionUnits[0].Ports[0].NodeNumber, 30);
    EXPECT_EQ(p.NodeCounter, 31);
    // Nothing else of the model changed but real positions.
    EXPECT_EQ(p.ZoneList.size(), 5u);
    EXPECT_EQ(p.ZoneList[kP].FunctionUnits.size(), 1u);
}

TEST(ObjectCopy, TooLargeZoneAsksForAGrownTargetAndGrowsItExactly) {
    Project p = MakeNested();
    const std::string copied = ZoneCopyText(p, kP);
    const std::string model = FormatProjectFile(p);
    PastePlan plan;
    // S is 400 by 400; P is 1600 by 1600.
    ASSERT_TRUE(PreparePaste(p, copied, kZoneObject, kS, plan).ok());
    // A target that is too small is not an error: the plan carries the size needed, the pasted
    // size plus 15, so 1600 becomes 1615. Callers can ask first, and the commit then enlarges the
    // target.
    EXPECT_TRUE(plan.TooLarge);
    EXPECT_EQ(plan.TargetWidth, 1615);
    EXPECT_EQ(plan.TargetHeight, 1615);
    EXPECT_EQ(FormatProjectFile(p), model); // preparing changes nothing
    CommitPaste(p, std::move(plan));
    EXPECT_EQ(p.ZoneList[kS].Width, 1615);
    EXPECT_EQ(p.ZoneList[kS].Height, 1615);
    EXPECT_EQ(p.ZoneList[5].ParentZone, kS);

    // A zone that fits with 15 to spare does not ask.
    Project q = MakeNested();
    q.ZoneList[kS].Width = q.ZoneList[kS].Height = 1615;
    ASSERT_TRUE(PreparePaste(q, copied, kZoneObject, kS, plan).ok());
    EXPECT_FALSE(plan.TooLarge);
}

// Replaces the line `n` (0-based) of a copy text.
std::string WithLine(const std::string& text, size_t n, const std::string& line) {
    std::vector<std::string> lines = base::SplitLines(text);
    lines.at(n) = line;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// A line that is not found is reported as a failure, and 0 is returned so that the calling test
// can go on.
size_t LineOf(const std::string& text, const std::string& line, size_t from = 0) {
    const std::vector<std::string> lines = base::SplitLines(text);
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line)
            return i;
    ADD_FAILURE() << "no line " << line;
    return 0;
}

TEST(ObjectCopy, InvalidTextsAreRefusedWithoutChangingTheModel) {
    const Project original = MakeNested();
    Project work = MakeNested();
    const std::string zone = ZoneCopyText(work, kP);
    const std::string unit = FenhetCopyText(work, kP, 0);
    // A numbering line has the zone's place in the text, its parent's place and its Number. "2 0
    // 4" is Q, third in the text, below P at 0 and with list index 4; "3 2 1" is T below Q.
    const size_t qNumbering = LineOf(zone, "2 0 4");
    const size_t tNumbering = LineOf(zone, "3 2 1");
    const size_t table = LineOf(zone, "2 3 1");

    struct Case {
        const char* what;
        std::string text;
        int kind;
    };
    // Each case breaks one rule. Parents must come earlier in the text, so for Q at place 2 both 2
    // and 3 are refused. Changing T's Number from 1 to 99 leaves the end of cable Deep pointing at
    // a zone that is not there. A table of 200 by 300 by 100 asks for 6 million cells, far more
    // than the text has, and must be refused on its size line.
    std::vector<Case> cases = {
        {"unit text as a zone", unit, kZoneObject},
        {"zone text as a unit", zone, kFunitObject},
        {"empty", "", kZoneObject},
        {"other kind line", WithLine(zone, 0, "2"), kZoneObject},
        {"no zones", "0\r\n0\r\n", kZoneObject},
        {"parent after the zone", WithLine(zone, qNumbering, "2 2 4"), kZoneObject},
        {"parent later in the text", WithLine(zone, qNumbering, "2 3 4"), kZoneObject},
        {"no parent below the root", WithLine(zone, tNumbering, "3 -1 1"), kZoneObject},
        {"cable end on a zone not copied", WithLine(zone, tNumbering, "3 2 99"), kZoneObject},
        {"huge table", WithLine(zone, table, "99999 99999 99999"), kZoneObject},
        {"table larger than the text", WithLine(zone, table, "200 300 100"), kZoneObject},
        {"letters for a number", WithLine(zone, table, "2 x 1"), kZoneObject},
        {"position beyond the drawing",
         WithLine(zone, LineOf(zone, "300 200 2700 200"), "-100000000 200 2700 200"), kZoneObject},
    };
    // Every cut at a line end of either text.
    for (const auto& [text, kind] : {std::pair{zone, kZoneObject}, std::pair{unit, kFunitObject}})
        for (size_t at = text.find('\n'); at + 1 < text.size(); at = text.find('\n', at + 1))
            cases.push_back({"cut", text.substr(0, at + 1), kind});

    // Taken from a second project that no paste has touched, so a change made by any refused text
    // shows up.
    const std::string model = FormatProjectFile(original);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.text.substr(0, 60));
        PastePlan plan;
        const Result r = PreparePaste(work, c.text, c.kind, kOuter, plan);
        EXPECT_EQ(r.Number, 554);
        EXPECT_EQ(r.Text, "Clipboard contains no valid object");
        EXPECT_EQ(FormatProjectFile(work), model);
        // The counter is compared as well, since a refused paste must not use up serials.
        EXPECT_EQ(work.NodeCounter, original.NodeCounter);
    }
    // The untouched texts paste; a target that is not a zone does not.
    PastePlan plan;
    EXPECT_TRUE(PreparePaste(work, zone, kZoneObject, kOuter, plan).ok());
    EXPECT_TRUE(PreparePaste(work, unit, kFunitObject, kOuter, plan).ok());
    // The project has five zones, so 5 is the first index that does not exist.
    EXPECT_EQ(PreparePaste(work, zone, kZoneObject, 5, plan).Number, 554);
}

TEST(ObjectCopy, PastedTreeIsNoDeeperThanTheReaderAccepts) {
    Project p = MakeNested();
    const std::string single = ZoneCopyText(p, kS);
    // S has no children, ports or cables, so its record can be repeated with nothing to change but
    // the numbering line.
    const std::string record = single.substr(single.find("S\r\n"));
    const std::string numbering = "0 -1 3\r\n";
    ASSERT_NE(record.find(numbering), std::string::npos);
    // A chain of n zones, each the parent of the next, pasted into the
    // outermost zone: the last one lies n levels down.
    const auto chain = [&](int n) {
        std::string text = "0\r\n" + std::to_string(n) + "\r\n";
        for (int k = 0; k < n; ++k) {
            // Zone k gets place k, parent k - 1 and Number 100 + k. For k = 0 the parent comes out
            // as -1, which marks the root.
            std::string r = record;
            r.replace(r.find(numbering), numbering.size(),
                      std::to_string(k) + " " + std::to_string(k - 1) + " " +
                          std::to_string(100 + k) + "\r\n");
            text += r;
        }
        return text;
    };
    PastePlan plan;
    EXPECT_TRUE(PreparePaste(p, chain(kMaxZoneDepth), kZoneObject, kOuter, plan).ok());
    EXPECT_EQ(PreparePaste(p, chain(kMaxZoneDepth + 1), kZoneObject, kOuter, plan).Number, 554);
    // One level less room below an inner target.
    EXPECT_EQ(PreparePaste(p, chain(kMaxZoneDepth), kZoneObject, kP, plan).Number, 554);
}

TEST(ObjectCopy, ClipboardFilesHoldTheTextUnchanged) {
    TempDir dir;
    Project p = MakeNested();
    const std::string copied = ZoneCopyText(p, kP);
    // A zone text saved under a unit's extension is still a zone.
    const fs::path file = dir / "P.fen";
    // Saving returns an empty text on success and a message otherwise.
    ASSERT_EQ(SaveClipboardFile(file, copied), "");
    std::string loaded, error;
    ASSERT_TRUE(LoadClipboardFile(file, loaded, error)) << error;
    EXPECT_EQ(loaded, copied);
    // Comparing raw bytes as well shows that neither saving nor loading changes line ends.
    EXPECT_EQ(ReadBytes(file), copied);
    EXPECT_EQ(CopyTextKind(loaded), kZoneObject);

    Project fromMemory = MakeNested(), fromFile = MakeNested();
    ASSERT_TRUE(Paste(fromMemory, copied, kZoneObject, kOuter).ok());
    ASSERT_TRUE(Paste(fromFile, loaded, kZoneObject, kOuter).ok());
    EXPECT_EQ(FormatProjectFile(fromFile), FormatProjectFile(fromMemory));

    // A file in the Windows code page reads as its text.
    WriteBytes(dir / "old.zon", "1\r\nK\xf6k\r\n");
    ASSERT_TRUE(LoadClipboardFile(dir / "old.zon", loaded, error));
    EXPECT_EQ(DescribeClipboard(loaded).Name, "Kök");
    // A folder is no clipboard file and says so.
    EXPECT_FALSE(LoadClipboardFile(dir.path(), loaded, error));
    EXPECT_FALSE(error.empty());
    // The folder "plain" does not exist, so the file cannot be created and a message must come
    // back.
    EXPECT_NE(SaveClipboardFile(dir / "plain" / "x.zon", copied), "");
}

TEST(ObjectCopy, ListsAndClipboardSummary) {
    Project p = MakeNested();
    std::vector<std::string> zones, units;
    for (const CopyListRow& r : CopyListRows(p, kZoneObject))
        zones.push_back(r.Text + "@" + std::to_string(r.Zone));
    for (const CopyListRow& r : CopyListRows(p, kFunitObject))
        units.push_back(r.Text + "@" + std::to_string(r.Zone) + "," + std::to_string(r.Unit));
    // Zones come in list order, not tree order, and the outermost one is left out.
    EXPECT_EQ(zones, (std::vector<std::string>{"T@1", "P@2", "S@3", "Q@4"}));
    // The numbers are the zone's index and the unit's index within that zone.
    EXPECT_EQ(units, (std::vector<std::string>{"Gen in Outer@0,0", "Radio in P@2,0"}));

    struct Case {
        std::string text;
        int message;
        std::string name;
    };
    // The summary looks at the start of the text and does not check the whole: a lone "0" still
    // counts as a zone, without a name, and blanks around the kind are accepted. Empty text has
    // its own message, 555, while text of no known kind gives 0.
    const Case cases[] = {
        {"", 555, ""},
        {ZoneCopyText(p, kS), 556, "S"},
        {FenhetCopyText(p, kOuter, 0), 558, "Gen"},
        {"0\r\n", 556, ""},
        {" 1 \r\nUnit\r\n", 558, "Unit"},
        {"garbage\r\nx\r\ny\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const ClipboardSummary s = DescribeClipboard(c.text);
        EXPECT_EQ(s.Message, c.message);
        EXPECT_EQ(s.Name, c.name);
    }
}

} // namespace
