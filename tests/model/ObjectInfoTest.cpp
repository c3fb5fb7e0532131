// The object information window's content for the object under the pointer,
// and its zone-port and cable cross-section pictures, drawn on a surface that
// records what is drawn.
#include "model/ObjectInfo.h"
#include "platform/base/Messages.h"
#include "platform/paint/DrawSurface.h"
#include "tests/model/FilterRows.h"
#include "tests/model/Fixture.h"
#include "tests/model/fuzz/SectionCheck.h"
#include "tests/support/ReplayFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using base::LoadStr;
using Shown = ObjectInfoContent::Picture;

// Outer zone 0 (0..1000 × 1000..0), inner zone 1 (100..600 × 900..300) with a
// zone port on its left edge at (100, 500), a unit at 200..300 × 800..700 with
// a port at (300, 750), a junction at (400, 600), and a cable from the unit's
// port over the junction's point to (500, 600) with a coupling unit.
Project InfoFixture() {
    Project p;
    // The zone arguments run number, left, width, top, height, parent. Y grows upwards, so the
    // inner zone's 900 and 600 give the span 900 down to 300. A parent of -1 marks the outermost
    // zone.
    p.ZoneList.push_back(zon(p, 0, 0, 1000, 1000, 1000, -1));
    p.ZoneList[0].Name = "Hall";
    // The two radio paths use different separators, so cutting them down to a file name has to
    // handle both the slash and the backslash.
    p.ZoneList[0].RadioFile = "/lib/radio/r1.rad";
    p.ZoneList[0].RadioBackgroundFile = "C:\\lib\\bg.rbg";
    p.ZoneList.push_back(zon(p, 1, 100, 500, 900, 600, 0));
    // The link from parent to child is set by hand here; the child's own last argument, 0, gives
    // the other direction.
    p.ZoneList[0].ChildZones = {1};
    // Taken after both zones are in the list, because a later push_back could move them and leave
    // z dangling.
    zon& z = p.ZoneList[1];
    z.Name = "Room";
    z.RealSizeX = 2.5, z.RealSizeY = 3, z.RealSizeZ = 4;
    z.addEport(p, 1, 100, 500);
    z.Ports[0].Name = "Wall";
    z.Ports[0].FilterFile = LoadStr(0);
    // Left, width, top and height again: 200 + 100 = 300 and 800 - 100 = 700. The port added below
    // at (300, 750) therefore lies on the unit's right edge.
    z.addFenhet(p, 200, 100, 800, 100, 1);
    fenhet& f = z.FunctionUnits[0];
    f.Name = "Rack";
    f.Emission = {"/data/a.emi", "C:\\x\\b.emi"};
    f.addEport(p, 2, 300, 750);
    f.Ports[0].Name = "P1";
    z.addKnut(p, 3, 400, 600);
    z.Junctions[0].Name = "J";
    // The middle dimension is the one that reaches the description: 4 here is the "4" expected for
    // the junction.
    z.Junctions[0].Connections = i3Darray(1, 4, 1);
    // The cable is built in order: start at the unit's port, one bend, then the end. It runs down
    // from (300, 750) to (300, 600) and right to (500, 600), so it covers the junction's point
    // (400, 600).
    z.addSenhet(p, 300, 750, 0, 1, false, false, -1);
    z.addRoutePoint(0, 300, 600);
    z.finishSenhet(0, 500, 600, 1, -1, true, true, 0);
    senhet& c = z.Cables[0];
    c.Name = "C";
    c.Length = 12.5;
    // Placed on the second segment, at the same height as the junction, so a pointer at (450, 600)
    // hits both the cable and the coupling unit.
    c.addKenhet(p, 450, 600, 1, 2);
    c.CouplingUnits[0].Name = "K";
    return p;
}

// Gives the text alone, for checks that do not concern the picture. With the default services
// there is no reader for computed equivalents.
std::vector<std::string> Lines(Project& p, int x, int y, ObjectInfoServices s = {}) {
    return DescribeObjectAt(p, x, y, s).Lines;
}

TEST(ObjectInfo, WhatIsDescribedWhere) {
    Project p = InfoFixture();
    // Outside every zone: nothing.
    const ObjectInfoContent none = DescribeObjectAt(p, 2000, 2000, {});
    EXPECT_TRUE(none.Lines.empty());
    EXPECT_EQ(none.Shown, Shown::None);
    // The cable passes over the junction's point: the cable is described.
    EXPECT_EQ(Lines(p, 400, 600).front(), LoadStr(591) + "C");
    // Away from the cable, the junction.
    p.ZoneList[1].Junctions[0].X = 560;
    // The new point (560, 400) is still inside the inner zone but well off the cable's path at y =
    // 600, so the cable no longer takes precedence.
    p.ZoneList[1].Junctions[0].Y = 400;
    EXPECT_EQ(Lines(p, 560, 400),
              (std::vector<std::string>{LoadStr(588) + "J", LoadStr(417) + "4"}));
    // On the coupling unit of a segment.
    const std::vector<std::string> k = Lines(p, 450, 600);
    // A fatal check, because the lines below index into k and would read past its end if the
    // description were shorter.
    ASSERT_GE(k.size(), 6u);
    EXPECT_EQ(k[0], LoadStr(590) + "K");
    EXPECT_EQ(k[1], LoadStr(760) + LoadStr(761));
    EXPECT_EQ(k[2], LoadStr(767) + LoadStr(329));
    EXPECT_EQ(k[3], LoadStr(768) + "30");
    // The unit's port rather than the zone's or the unit's body.
    EXPECT_EQ(Lines(p, 300, 755).front(), LoadStr(580) + "P1");
    // This point is inside the unit but 50 away from its port horizontally, so the body is
    // described.
    EXPECT_EQ(Lines(p, 250, 720).front(), LoadStr(582) + "Rack");
    // Two units right of the port's centre: the hit area has some tolerance, and the port wins
    // over the zone around it.
    EXPECT_EQ(Lines(p, 102, 500).front(), LoadStr(580) + "Wall");
    EXPECT_EQ(Lines(p, 150, 400).front(), LoadStr(593) + "Room");
}

TEST(ObjectInfo, ZonesUnitsAndCables) {
    Project p = InfoFixture();
    // The point lies in the inner zone, clear of the unit, the cable, the junction and the port.
    const ObjectInfoContent room = DescribeObjectAt(p, 150, 400, {});
    EXPECT_EQ(room.Lines,
              (std::vector<std::string>{LoadStr(593) + "Room", LoadStr(594) + "2.5,3,4) m",
                                        LoadStr(595) + LoadStr(0)}));
    EXPECT_EQ(room.Shown, Shown::Circuit);
    EXPECT_TRUE(room.RefPlaneLabel);
    // The grounding list was brought up to date: the unit and the port have symbols.
    EXPECT_EQ(room.PictureLines, p.ZoneList[1].Notes);
    EXPECT_FALSE(room.PictureLines.empty());
    p.ZoneList[1].ShieldData = {"* s"};
    EXPECT_EQ(Lines(p, 150, 400)[2], LoadStr(595) + LoadStr(719));
    // The outermost zone names its radio files instead of a shield.
    const std::vector<std::string> hall = Lines(p, 800, 100);
    // (800, 100) is right of the inner zone's edge at 600, so the outer zone is hit. The
    // background file comes before the radio file, each without its folder.
    EXPECT_EQ(hall[2], LoadStr(599) + "bg.rbg");
    EXPECT_EQ(hall[3], LoadStr(597) + "r1.rad");

    const ObjectInfoContent rack = DescribeObjectAt(p, 250, 720, {});
    // Both emission files are listed by name, joined with a comma, although one path uses slashes
    // and the other backslashes.
    EXPECT_EQ(rack.Lines[1], LoadStr(583) + "a.emi, b.emi");
    EXPECT_EQ(rack.Lines[2], LoadStr(584) + LoadStr(0)); // the list as it stands
    EXPECT_EQ(rack.Shown, Shown::Circuit);
    EXPECT_FALSE(rack.RefPlaneLabel);
    EXPECT_EQ(rack.PictureLines, p.ZoneList[1].FunctionUnits[0].Notes);

    senhet& c = p.ZoneList[1].Cables[0];
    // On the cable's first, vertical segment, between y = 750 and y = 600.
    ObjectInfoContent cable = DescribeObjectAt(p, 300, 650, {});
    EXPECT_EQ(cable.Lines, (std::vector<std::string>{LoadStr(591) + "C", LoadStr(592) + "12.5 m",
                                                     LoadStr(407) + LoadStr(0)}));
    EXPECT_FALSE(cable.PigtailEnd1 || cable.PigtailEnd2);
    // The changes go through the reference into the project, so the next description sees them. A
    // WireCount of 3 is expected to read as "2", one fewer.
    c.WireCount = 3;
    c.setConductorCount(3);
    // One nonzero entry at the second end is enough to set PigtailEnd2, while PigtailEnd1 must
    // stay false.
    c.LoadC2(2) = 1e-9;
    c.CableData = {"* x", "Geometridata"};
    cable = DescribeObjectAt(p, 300, 650, {});
    EXPECT_EQ(cable.Lines[2], LoadStr(407) + "2");
    EXPECT_FALSE(cable.PigtailEnd1);
    EXPECT_TRUE(cable.PigtailEnd2);
    EXPECT_EQ(cable.Shown, Shown::CableSection);
    EXPECT_EQ(cable.PictureLines, c.CableData);
}

TEST(ObjectInfo, CouplingUnitWaveformsAndKinds) {
    Project p = InfoFixture();
    kenhet& k = p.ZoneList[1].Cables[0].CouplingUnits[0];
    // Each row pairs a coupling kind with a waveform number and gives the expected texts and line
    // count. The rows of three lines hold just the name, the kind and the waveform; the first row
    // has three more. Waveform 99 has no name and must give an empty text.
    struct Case {
        int kind, waveform;
        std::string kindText, waveformText;
        size_t lines;
    } cases[] = {{0, 8, LoadStr(761), LoadStr(339), 6},
                 {5, 13, LoadStr(766), "DC", 3},
                 {2, 1, LoadStr(763), "DEXP", 3},
                 {1, 99, LoadStr(762), "", 3}};
    for (const Case& c : cases) {
        // The same coupling unit is altered in place for each row, so both fields have to be set
        // every time or a row would inherit the previous one's value.
        k.CouplingType = c.kind;
        k.WaveformType = c.waveform;
        const std::vector<std::string> l = Lines(p, 450, 600);
        // Fatal, so that l[1] and l[2] are not read from a list that is too short.
        ASSERT_EQ(l.size(), c.lines) << c.kind;
        EXPECT_EQ(l[1], LoadStr(760) + c.kindText);
        EXPECT_EQ(l[2], LoadStr(767) + c.waveformText);
    }
}

TEST(ObjectInfo, UnitPortsByTheirCircuit) {
    TempDir dir;
    Project p = InfoFixture();
    eport& e = p.ZoneList[1].FunctionUnits[0].Ports[0];
    EXPECT_EQ(Lines(p, 300, 755)[1], LoadStr(581) + LoadStr(0));
    const std::string mat = (dir.path() / "eq.mat").string();
    // The content is a dummy; the numbers expected further down come from the reader stub, not
    // from this file.
    modeltest::WriteBytes(mat, "x");
    // A circuit whose first entry is "E" names a computed equivalent, and the second entry is the
    // path of its matrix file.
    e.Circuit = {"E", mat};
    // Without a reader, or when it fails, the equivalent is only "Computed", quietly.
    EXPECT_EQ(Lines(p, 300, 755),
              (std::vector<std::string>{LoadStr(580) + "P1", LoadStr(581) + LoadStr(478)}));
    ObjectInfoServices s;
    s.ReadEquivalent = [](const std::string&, EquivalentSummary&) { return false; };
    // A reader that returns false leaves the name and the kind, without an error text or
    // half-filled numbers.
    EXPECT_EQ(Lines(p, 300, 755, s).size(), 2u);
    s.ReadEquivalent = [](const std::string&, EquivalentSummary& e) {
        // These three values become the three extra lines, in this order. The last, 1.5e9, must be
        // written out as 1500000000 and not with an exponent. The parameter e hides the port of
        // the same name.
        e = {3, 201, 1.5e9};
        return true;
    };
    const ObjectInfoContent eq = DescribeObjectAt(p, 300, 755, s);
    EXPECT_EQ(eq.Lines, (std::vector<std::string>{LoadStr(580) + "P1", LoadStr(581) + LoadStr(478),
                                                  LoadStr(417) + "3", LoadStr(448) + ": 201",
                                                  LoadStr(479) + "1500000000"}));
    EXPECT_EQ(eq.Shown, Shown::None);
    // Component lines in place of the "E" entry make the port passive: the label changes and the
    // circuit itself becomes the picture.
    e.Circuit = {"R 1 1 1 2 50 R1", "A 1 2 In"};
    const ObjectInfoContent passive = DescribeObjectAt(p, 300, 755, s);
    EXPECT_EQ(passive.Lines[1], LoadStr(581) + LoadStr(67));
    EXPECT_EQ(passive.Shown, Shown::Circuit);
    EXPECT_EQ(passive.PictureLines, e.Circuit);
}

TEST(ObjectInfo, ZonePortFilterText) {
    TempDir dir;
    Project p = InfoFixture();
    eport& e = p.ZoneList[1].Ports[0];
    // Both sides have a middle dimension of 3, and since they agree this becomes the number of
    // through conductors.
    e.InnerConnections = i3Darray(0, 3, 0);
    e.OuterConnections = i3Darray(0, 3, 0);
    ObjectInfoContent c = DescribeObjectAt(p, 102, 500, {});
    EXPECT_EQ(c.Lines[1], LoadStr(451) + LoadStr(0));
    EXPECT_EQ(c.Shown, Shown::Port);
    EXPECT_EQ(c.ThroughCount, 3);
    // Tables of different terminal counts: the picture gets 0.
    e.OuterConnections = i3Darray(0, 4, 0);
    EXPECT_EQ(DescribeObjectAt(p, 102, 500, {}).ThroughCount, 0);
    const std::string trm = (dir.path() / "f.trm").string();
    modeltest::WriteBytes(trm, "* f\n" + filterrows::Row(2) + "\n" + filterrows::Row(2) + "\n");
    e.FilterFile = trm;
    c = DescribeObjectAt(p, 102, 500, {});
    EXPECT_EQ(c.Lines[1], LoadStr(451) + "f.trm");
    // The text shows the bare file name, but the picture gets the full path because it has to open
    // the file.
    EXPECT_EQ(c.PortFilterFile, trm);
    // This file is not created. A filter that cannot be found reads the same as no filter.
    e.FilterFile = (dir.path() / "gone.trm").string();
    EXPECT_EQ(Lines(p, 102, 500)[1], LoadStr(451) + LoadStr(0));
    // FilterFile still names the missing file here, so this also shows that a filter circuit takes
    // precedence over it and replaces the port picture.
    e.FilterCircuit = {"A 1 1 a", "B 3 1 b"};
    c = DescribeObjectAt(p, 102, 500, {});
    EXPECT_EQ(c.Lines[1], LoadStr(451) + LoadStr(719) + " " + LoadStr(724));
    EXPECT_EQ(c.Shown, Shown::Circuit);
    EXPECT_EQ(c.PictureLines, e.FilterCircuit);
}

// ---------------------------------------------------------------- pictures

// Records lines, ellipses, rectangles and texts with the state they were drawn in.
struct Recorder : DrawSurface {
    // For 'L', a, b is the start and c, d the end; for 'E' and 'R' they are the left, top, right
    // and bottom of the box; for 'T' only a, b is used.
    struct Shape {
        char kind; // 'L' line, 'E' ellipse, 'R' rectangle, 'T' text
        int a, b, c, d;
        int pen, width, brush;
        bool clear;
        std::string text;
    };
    std::vector<Shape> shapes;
    int x = 0, y = 0;
    // Copies the pen and brush as they are at this moment, because the drawing code changes them
    // between shapes.
    void Add(char kind, int a, int b, int c, int d, std::string text = {}) {
        shapes.push_back({kind, a, b, c, d, PenColor, PenWidth, BrushColor, BrushClear, text});
    }
    void Rectangle(int l, int t, int r, int b) override { Add('R', l, t, r, b); }
    // The corner sizes are dropped. Plain, rounded and filled rectangles all count as 'R', so a
    // count cannot tell them apart.
    void RoundRect(int l, int t, int r, int b, int, int) override { Add('R', l, t, r, b); }
    void Ellipse(int l, int t, int r, int b) override { Add('E', l, t, r, b); }
    void MoveTo(int px, int py) override { x = px, y = py; }
    // The end becomes the new position, as on a real surface, so a chain of LineTo calls is
    // recorded as joined segments.
    void LineTo(int px, int py) override {
        Add('L', x, y, px, py);
        x = px, y = py;
    }
    void TextOut(int px, int py, const std::string& text) override { Add('T', px, py, 0, 0, text); }
    // A fixed 6 px per character makes text positions predictable: "Pigtail" is 42 px wide.
    int TextWidth(const std::string& text) override { return 6 * int(text.size()); }
    int TextHeight(const std::string&) override { return 12; }
    // Pixels are not recorded, so no check here can notice them.
    void SetPixel(int, int, int) override {}
    void FillRect(int l, int t, int r, int b) override { Add('R', l, t, r, b); }
    size_t Count(char kind) const {
        return size_t(std::count_if(shapes.begin(), shapes.end(),
                                    [kind](const Shape& s) { return s.kind == kind; }));
    }
    // Direction matters: a line drawn from its other end does not match.
    bool HasLine(int x1, int y1, int x2, int y2) const {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) {
            return s.kind == 'L' && s.a == x1 && s.b == y1 && s.c == x2 && s.d == y2;
        });
    }
    // The ellipses' centres' y, in drawing order.
    std::vector<int> DotRows() const {
        // The dots have a radius of 4, so the centre is 4 below the box's top.
        std::vector<int> rows;
        for (const Shape& s : shapes)
            if (s.kind == 'E')
                rows.push_back(s.b + 4);
        return rows;
    }
};

// In a 110 × 110 picture the unit square maps with q = 100 and a margin of
// 0.05: X(u) = 100 u + 5, Y(v) = 105 − 100 v.
TEST(ObjectInfoPicture, ZonePortTerminals) {
    TempDir dir;
    // Writes a filter file of a comment line and two equal rows. The argument goes to the row
    // helper and is not the terminal count: 0 gives a filter of one terminal.
    auto trm = [&](const std::string& name, int connections) {
        const std::string path = (dir.path() / name).string();
        modeltest::WriteBytes(path, "* f\n" + filterrows::Row(connections) + "\n" +
                                        filterrows::Row(connections) + "\n");
        return path;
    };
    struct Case {
        const char* what;
        std::string file;
        int through;
        bool filterBlock;
        // Heights run evenly from v = 0.1 to v = 0.9, bottom first: Y = 105 - 10 = 95 and 105 - 90
        // = 15, with a third terminal halfway at 55. Each appears twice, once per side.
        std::vector<int> rows; // terminal heights of the blue and lime dots, pairwise
    } cases[] = {
        {"filter of 2 terminals", trm("two.trm", 2), 0, true, {95, 95, 15, 15}},
        {"upper-case extension", trm("TWO.TRM", 2), 0, true, {95, 95, 15, 15}},
        {"filter of 1 terminal", trm("one.trm", 0), 1, false, {}},
        {"no filter, 3 through", LoadStr(0), 3, false, {95, 95, 55, 55, 15, 15}},
        {"missing filter, 2 through",
         (dir.path() / "gone.trm").string(),
         2,
         false,
         {95, 95, 15, 15}},
        {"no filter, 1 through", LoadStr(0), 1, false, {}},
    };
    for (const Case& c : cases) {
        ObjectInfoContent content;
        content.PortFilterFile = c.file;
        content.ThroughCount = c.through;
        Recorder r;
        DrawPortPicture(r, content, 110, 110);
        EXPECT_EQ(r.DotRows(), c.rows) << c.what;
        // With a single terminal, the reference alone, there is nothing to connect, and not even
        // the frame may be drawn.
        if (c.rows.empty()) {
            EXPECT_TRUE(r.shapes.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(r.Count('R'), c.filterBlock ? 1u : 0u) << c.what;
        // The reference and its two drops to the frame.
        EXPECT_TRUE(r.HasLine(45, 95, 45, 105)) << c.what;
        EXPECT_TRUE(r.HasLine(65, 95, 65, 105)) << c.what;
        // The top conductor: straight through, or to the filter block and on.
        if (c.filterBlock) {
            // The block interrupts the conductor between u = 0.3 and u = 0.7, that is from x = 35
            // to x = 75.
            EXPECT_TRUE(r.HasLine(5, 15, 35, 15) && r.HasLine(75, 15, 105, 15)) << c.what;
            EXPECT_FALSE(r.HasLine(5, 15, 105, 15)) << c.what;
        } else {
            EXPECT_TRUE(r.HasLine(5, 15, 105, 15)) << c.what;
        }
        // The wall through the port frame's middle, to the picture's edges.
        EXPECT_TRUE(r.HasLine(55, 105, 55, 110) && r.HasLine(55, 5, 55, 0)) << c.what;
    }
    // Blue on the inside (left), lime outside.
    ObjectInfoContent three;
    three.ThroughCount = 2;
    Recorder r;
    DrawPortPicture(r, three, 110, 110);
    ASSERT_EQ(r.Count('E'), 4u);
    // The dots come last in the drawing, in pairs of inside then outside, so the final two shapes
    // are the top terminal's.
    EXPECT_EQ(r.shapes[size_t(r.shapes.size() - 2)].brush, colours::Blue);
    EXPECT_EQ(r.shapes.back().brush, colours::Lime);
    // The outer dot is centred on X(1) = 105, and its box starts one radius to the left.
    EXPECT_EQ(r.shapes.back().a, 105 - 4);
}

TEST(ObjectInfoPicture, CableSection) {
    struct Case {
        const char* what;
        // After the "Geometridata" heading comes one skipped line, then four counts, then the
        // records in the order of the counts. A record under either of the first two counts draws
        // a line, the third count gives shields and the fourth discs.
        TextList lines;
        // The underscore keeps the expected number of drawn lines apart from the input text above.
        size_t lines_, shields, discs;
    } cases[] = {
        {"no geometry", {"* x", "Matrisdata", "1"}, 0, 0, 0},
        {"zero counts", {"Geometridata", "* counts", "0 0 0 0"}, 0, 0, 0},
        {"no counts line", {"Geometridata", "* counts"}, 0, 0, 0},
        {"kind-3 shield takes two lines",
         {"  Geometridata ", "*", "1 0 1 1", "0 0 0.01", "0 0 0.005 0 0 0 0 0 0 0 3",
          "second line of the shield", "0.002 0 0.001"},
         1,
         1,
         1},
        {"decimal commas", {"Geometridata", "*", "0 1 0 1", "0,01 0 0,02", "0 0 0,001"}, 1, 0, 1},
        {"a record that is no number stops there",
         {"Geometridata", "*", "0 0 0 2", "0 0 0.001", "x 0 0.001"},
         0,
         0,
         1},
    };
    for (const Case& c : cases) {
        ObjectInfoContent content;
        content.PictureLines = c.lines;
        Recorder r;
        DrawCableSection(r, content, 200, 100);
        size_t shields = 0, discs = 0;
        // Shields and discs are both ellipses; a clear brush marks the shield, a filled one the
        // disc.
        for (const Recorder::Shape& s : r.shapes)
            if (s.kind == 'E')
                ++(s.clear ? shields : discs);
        EXPECT_EQ(r.Count('L'), c.lines_) << c.what;
        EXPECT_EQ(shields, c.shields) << c.what;
        EXPECT_EQ(discs, c.discs) << c.what;
        // Neither pigtail flag is set in these rows, so no text may appear.
        EXPECT_EQ(r.Count('T'), 0u) << c.what;
    }
    // A 2 cm shield round a 1 cm disc in 220 × 110: extent 4 cm each way, so
    // g = min(220, 110) / 0.04 / 1.1 = 2500 px/m, centred at (110, 55).
    ObjectInfoContent content;
    // The third number of a record is the radius in metres, and the eleventh of a shield record is
    // its kind. Kind 1 takes one line, unlike kind 3 above.
    content.PictureLines = {"Geometridata", "*", "0 0 1 1", "0 0 0.02 0 0 0 0 0 0 0 1", "0 0 0.01"};
    content.PigtailEnd1 = content.PigtailEnd2 = true;
    Recorder r;
    DrawCableSection(r, content, 220, 110);
    ASSERT_EQ(r.Count('E'), 2u);
    const Recorder::Shape& shield = r.shapes[0];
    // The radius is 0.02 × 2500 = 50 px, so the box spans 110 ± 50 across and 55 ± 50 down.
    EXPECT_EQ(shield.a, 60);
    EXPECT_EQ(shield.b, 5);
    EXPECT_EQ(shield.c, 160);
    EXPECT_EQ(shield.d, 105);
    EXPECT_EQ(shield.pen, colours::Red);
    EXPECT_TRUE(shield.clear);
    const Recorder::Shape& disc = r.shapes[1];
    // 0.01 × 2500 = 25 px on either side of x = 110.
    EXPECT_EQ(disc.a, 85);
    EXPECT_EQ(disc.c, 135);
    EXPECT_EQ(disc.brush, colours::Red);
    // "Pigtail" at both top corners.
    ASSERT_EQ(r.Count('T'), 2u);
    EXPECT_EQ(r.shapes[2].a, 2);
    // Right-aligned by the recorder's text width, 7 × 6 = 42, with the same 2 px margin as on the
    // left.
    EXPECT_EQ(r.shapes[3].a, 220 - 42 - 2);
    EXPECT_EQ(r.shapes[3].b, 2);
}

TEST(ObjectInfoPicture, CableSectionSeedsAndFoundInputs) {
    const auto seeds = testsupport::FilesIn(std::filesystem::path(YRLA_SOURCE_DIR) /
                                            "tests/model/fuzz/seeds/cable_section");
    // Without this, an empty or misplaced folder would let the loop pass without checking
    // anything.
    ASSERT_GE(seeds.size(), 3u);
    for (const auto& file : seeds) {
        SCOPED_TRACE(file.filename().string());
        // The checker returns a description of what went wrong, and an empty string when the input
        // drew properly.
        EXPECT_EQ(sectioncheck::Check(modeltest::ReadBytes(file)), "");
    }
    // A negative radius draws the circle it stands for, not a box turned inside out.
    EXPECT_EQ(sectioncheck::Check("Geometridata\n*\n0 0 0 1\n0 0 -0.01\n"), "");
}

} // namespace
