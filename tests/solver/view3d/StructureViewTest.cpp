// The structure view's projection, display list and connection marks,
// checked against hand computations.
#include "platform/view3d/Projection.h"
#include "solver/view3d/Connections.h"
#include "solver/view3d/Projection.h"
#include "solver/view3d/StructureScene.h"
#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

using gridrows::Row;
using quill::SolverProject;
using view3d::Point3;
using view3d::Primitive;

namespace {

// Builds a project from wire cells given as text, just as they would be typed. The unit is the
// number of grid units in a metre, so 100 means centimetres.
SolverProject Project(std::vector<std::vector<std::string>> wires, double unit = 1) {
    SolverProject p{quill::InputGrids(20, 8, 8, 8)};
    p.grids.WireGridUnit = unit;
    for (std::size_t r = 0; r < wires.size(); ++r)
        Row(p.grids.WireGrid, r, wires[r], 1);
    return p;
}

// Picks the line primitives in drawing order. A negative colour or width matches any value, so a
// test can narrow the search to one kind of line.
std::vector<Primitive> Lines(const view3d::Scene& s, int color = -1, int width = -1) {
    std::vector<Primitive> out;
    for (const Primitive& p : s.Items)
        if (p.Shape == Primitive::Kind::Line && (color < 0 || p.Stroke.Color == color) &&
            (width < 0 || p.Stroke.Width == width))
            out.push_back(p);
    return out;
}

// Expected canvas point for a position in metres, with the centre at (400, 300) of an 800 x 600
// view. A failed conversion is reported here, but the test goes on.
Point3 At(double x, double y, double z, double extent) {
    Point3 p;
    EXPECT_TRUE(quill::MetresToCanvas(x, y, z, extent, 400, 300, p));
    return p;
}

// The axes would add three lines and three texts to a scene, so they are off unless a test wants
// them counted.
quill::StructureStyle Plain() {
    quill::StructureStyle s;
    s.showaxis = false;
    return s;
}

const quill::CurrentDisplay kNoCurrents;

} // namespace

// 800 x 600 at the reset angles without perspective; extent 1 m.
TEST(SolverViewProjection, HandComputedPixels) {
    // The angles 320 and 340 act as turns of -40 and -20 degrees. The y point lands 200 cos 40 =
    // 153 pixels right of the centre, at 553, and the z point 200 cos 20 = 188 above it, at 112.
    const view3d::ViewOptions options{320, 340, 0, 100, 0, 0};
    const view3d::Projector projector(options, 400, 300);
    const struct {
        double x, y, z;
        Point3 canvas;
        view3d::Pixel pixel;
    } cases[] = {{0, 0, 0, {400, 300, 0}, {400, 300}},
                 {1, 0, 0, {400, 300, -200}, {271, 352}},
                 {0, 1, 0, {600, 300, 0}, {553, 344}},
                 {0, 0, 1, {400, 100, 0}, {400, 112}}};
    for (const auto& c : cases) {
        const Point3 p = At(c.x, c.y, c.z, 1);
        // The extent maps to 200 canvas units: y goes right, z goes up (a smaller canvas Y) and x
        // goes along negative canvas Z.
        EXPECT_EQ(p, c.canvas) << c.x << c.y << c.z;
        EXPECT_EQ(projector.Project(p.X, p.Y, p.Z), c.pixel) << c.x << c.y << c.z;
    }
    Point3 p;
    EXPECT_FALSE(quill::MetresToCanvas(1, 0, 0, 0, 400, 300, p)); // no extent
}

TEST(SolverViewProjection, ResetFitsTheStructureInEveryUnit) {
    // The same wire in metres and typed as 100 in a centimetre grid.
    for (const auto& [unit, end] : {std::pair{1.0, "1"}, {100.0, "100"}}) {
        const SolverProject p = Project({{"0", "0", "0", end, "0", "0", "0.001", "3"}}, unit);
        const double extent = quill::FitViewExtent(p, '.');
        // The extent comes back in the grid's unit, not in metres: 1 for the metre grid and 100
        // for the centimetre grid. The canvas points below are therefore the same for both.
        EXPECT_EQ(extent, unit);
        const auto lines =
            Lines(quill::StructureScene(p, Plain(), extent, 400, 300, {}, kNoCurrents, '.'));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].A, (Point3{400, 300, 0}));
        EXPECT_EQ(lines[0].B, (Point3{400, 300, -200}));
    }
    // A 2 m structure reaches 200 units; a cavity raises the extent in the
    // grid's unit; a cell that is no number ends the fit.
    SolverProject p = Project({{"0", "-2", "0", "0", "1", "0", "0.001", "3"}});
    // The fit takes the largest coordinate by absolute value, so the end at -2 decides and not the
    // one at 1.
    EXPECT_EQ(quill::FitViewExtent(p, '.'), 2);
    EXPECT_EQ(At(0, -2, 0, 2), (Point3{200, 300, 0}));
    p.grids.WireGridUnit = 1000;
    p.options.Greens.GreenFreeSpace = false;
    p.options.Greens.CavityLx = 0.5;
    EXPECT_EQ(quill::FitViewExtent(p, '.'), 1000); // Ly = Lz = 1 m
    // The unreadable cell stops the fit before the 5000 beside it is counted. The result 2 instead
    // of 1000 shows that the cavity is passed over as well.
    Row(p.grids.WireGrid, 1, {"-", "5000"}, 1);
    EXPECT_EQ(quill::FitViewExtent(p, '.'), 2);
}

TEST(SolverViewScene, SourcesLoadsAndLabelsFollowTheWireOrder) {
    SolverProject p = Project({{"0", "0", "0", "0", "0", "1", "0.001", "4", "a"},
                               {"0", "1", "0", "0", "1", "1", "0.001", "4", "b"}});
    // The source on wire 2 is the grid's first row; labels count in wire order.
    Row(p.grids.VoltGrid, 0, {"2", "0.5", "1", "0", "", "v2"});
    // This source sits on wire 1 but in the second grid row. It must be labelled V1, which a count
    // by grid row would give to the other source.
    Row(p.grids.VoltGrid, 1, {"1", "0.5", "1", "0", "", "v1"});
    Row(p.grids.ImpGrid, 0, {"1", "-1", "50", "0", "0", "", "z1"});
    quill::StructureStyle s = Plain();
    s.showsources = s.showloads = true;
    s.labels.volt = s.labels.voltIds = true;
    s.labels.imp = true; // tags
    s.labels.wires = s.labels.wireIds = true;
    const view3d::Scene scene = quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.');
    // N = 4, p = 0.5: basis function trunc(2.5) = 2, from 1.5/5 to 2.5/5.
    const auto sources = Lines(scene, s.colors.Generator, 3);
    // The source on wire 1 comes first although its grid row is second, because the scene goes
    // wire by wire.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].A, At(0, 0, 0.3, 1));
    EXPECT_EQ(sources[0].B, At(0, 0, 0.5, 1));
    EXPECT_EQ(sources[1].A, At(0, 1, 0.3, 1));
    // A load at position -1 covers the whole wire, its tag at the middle.
    const auto loads = Lines(scene, s.colors.Impedance, 3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].A, At(0, 0, 0, 1));
    EXPECT_EQ(loads[0].B, At(0, 0, 1, 1));
    std::vector<std::pair<std::string, Point3>> texts;
    for (const Primitive& i : scene.Items)
        if (i.Shape == Primitive::Kind::Text)
            texts.emplace_back(i.Label, i.A);
    // The order is part of the check: for each wire its own label, then its source, then its load.
    // The source label stands where its line begins, at 0.3, while wire and load labels stand at
    // the middle.
    const std::vector<std::pair<std::string, Point3>> expected{{"w1", At(0, 0, 0.5, 1)},
                                                               {"V1", At(0, 0, 0.3, 1)},
                                                               {"z1", At(0, 0, 0.5, 1)},
                                                               {"w2", At(0, 1, 0.5, 1)},
                                                               {"V2", At(0, 1, 0.3, 1)}};
    EXPECT_EQ(texts, expected);
}

TEST(SolverViewScene, BasisSegmentsWarningColourAndTyping) {
    // The wire starts 0.01 m below z = 0 and so crosses the plane.
    SolverProject p = Project({{"0", "0", "-0.01", "0", "0", "1", "0.001", "3"}});
    quill::StructureStyle s = Plain();
    const struct { bool pec, pmc; } planes[] = {{true, false}, {false, true}};
    s.colors.Warning = 0x123456; // told apart from the wire colour
    for (auto c : planes) {
        p.grids.groundplane = c.pec;
        p.grids.pmcplane = c.pmc;
        const auto scene = quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.');
        // Crossing the plane brings the warning colour with PEC alone; with PMC the wire keeps its
        // normal colour.
        EXPECT_EQ(Lines(scene).at(0).Stroke.Color, c.pec ? 0x123456 : s.colors.Wire);
        EXPECT_EQ(scene.Count(Primitive::Kind::Plane), 1u); // the plane in both cases
    }
    // Basis segments: N of them, alternating, the wire's ends undrawn.
    s.showbasis = true;
    s.identifiedRow = 1;
    const auto lines = Lines(quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.'));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Stroke, (view3d::Pen{s.colors.Basis1, 3}));
    EXPECT_EQ(lines[1].Stroke.Color, s.colors.Basis2);
    // The wire is 1.01 m long and N = 3 gives four pieces of 0.2525 m. The first segment starts
    // half a piece in, at -0.01 + 0.12625 = 0.11625 m.
    EXPECT_EQ(lines[0].A, At(0, 0, -0.01 + 1.01 * 0.5 / 4, 1));
    // A cell being typed ends the wires there; the axes are still drawn.
    s.showbasis = false;
    s.showaxis = true;
    Row(p.grids.WireGrid, 1, {"0", "1", "-"}, 1);
    // This row is complete, yet it must not be drawn because it follows the unfinished one. That
    // leaves one wire and three axes.
    Row(p.grids.WireGrid, 2, {"0", "0", "0", "1", "1", "1", "0.001", "3"}, 1);
    const auto scene = quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.');
    EXPECT_EQ(Lines(scene).size(), 1u + 3u);
    EXPECT_EQ(scene.Count(Primitive::Kind::Text), 3u);
}

TEST(SolverViewScene, NearFieldGridIsCountedBeforeItIsDrawn) {
    // Points count up to half a step past the stop value. Here 0, 0.5 and 1 lie within 1.25, which
    // gives 3.
    EXPECT_EQ(quill::AxisPointCount(0, 1, 0.5), 3);
    EXPECT_EQ(quill::AxisPointCount(0, 1.2, 0.5), 3); // 1.5 lies beyond 1.45
    EXPECT_EQ(quill::AxisPointCount(1, 0, 0.5), 0);
    SolverProject p = Project({});
    p.options.xstart = "0", p.options.xstop = "1", p.options.xstep = "0.5";
    p.options.ystart = "0", p.options.ystop = "0", p.options.ystep = "1";
    p.options.zstart = "50", p.options.zstop = "50", p.options.zstep = "1";
    p.options.nearUnit = 2; // centimetres
    quill::StructureStyle s = Plain();
    s.shownearfields = true;
    auto scene = quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.');
    // Three x values times one y and one z value give three dots. The count is asserted first
    // because the third item is read next.
    ASSERT_EQ(scene.Count(Primitive::Kind::Dot), 3u); // no wires, extent 1
    // The third dot is at x = 1 cm and z = 50 cm, which is 0.01 m and 0.5 m: the near-field unit
    // applies here, not the wire grid's.
    EXPECT_EQ(scene.Items[2].A, At(0.01, 0, 0.5, 1));
    EXPECT_EQ(scene.Items[2].Stroke.Width, 5);
    // A zero, negative, tiny or unreadable step draws nothing at once.
    for (const char* step : {"0", "-0.1", "1e-9", "x"}) {
        // A step of 1e-9 would ask for about a billion points along x, so the count has to turn it
        // down before any dot is made.
        p.options.xstep = step;
        scene = quill::StructureScene(p, s, 1, 400, 300, {}, kNoCurrents, '.');
        EXPECT_EQ(scene.Count(Primitive::Kind::Dot), 0u) << step;
    }
}

TEST(SolverViewConnections, MarksByTheJoinRules) {
    // Two wires meeting at (1, 0, 0), N = 9: a half segment is 1/20.
    auto marks =
        quill::BuildConnectionMarks(Project({{"0", "0", "0", "1", "0", "0", "0.001", "9"},
                                             {"1", "0", "0", "1", "1", "0", "0.001", "9"}}),
                                    '.');
    // One joint gives two marks, the end of the earlier wire first and then the start of the later
    // one.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].end, (std::array<double, 3>{1, 0, 0}));
    EXPECT_NEAR(marks[0].inner[0], 0.95, 1e-12);
    EXPECT_NEAR(marks[1].inner[1], 0.05, 1e-12);

    // The tolerance is 0.001 times the earlier wire's radius, strictly.
    const struct {
        const char* gap;
        const char* r1;
        const char* r2;
        // Expected number of marks. In the first case the limit is 0.001 x 0.001 = 1e-6, above the
        // gap of 9e-7. In the second it is 5e-7, so the wires stay apart even though the later
        // wire is much thicker. In the third the gap of 1.1e-6 just exceeds 1e-6.
        std::size_t marks;
    } gaps[] = {{"0.0000009", "0.001", "0.0001", 2},
                {"0.0000009", "0.0005", "0.01", 0},
                {"0.0000011", "0.001", "0.001", 0}};
    for (const auto& g : gaps)
        EXPECT_EQ(
            quill::BuildConnectionMarks(Project({{"0", "0", "0", "1", "0", "0", g.r1, "3"},
                                                 {"1", "0", g.gap, "2", "0", "0", g.r2, "3"}}),
                                        '.')
                .size(),
            g.marks)
            << g.gap << " " << g.r1;

    // Three wires at one point: six marks.
    EXPECT_EQ(quill::BuildConnectionMarks(Project({{"0", "0", "0", "1", "0", "0", "0.001", "3"},
                                                   {"0", "0", "0", "0", "1", "0", "0.001", "3"},
                                                   {"0", "0", "0", "0", "0", "1", "0.001", "3"}}),
                                          '.')
                  .size(),
              6u);

    // Ground plane: PEC marks an end within the radius, PMC none.
    SolverProject v = Project({{"0", "0", "0.0005", "0", "0", "1", "0.001", "3"}});
    v.grids.pmcplane = true;
    EXPECT_TRUE(quill::BuildConnectionMarks(v, '.').empty());
    // The PMC flag stays set, so this also shows that it does not suppress the PEC contact.
    v.grids.groundplane = true;
    marks = quill::BuildConnectionMarks(v, '.');
    ASSERT_EQ(marks.size(), 1u);
    // The mark keeps the typed height and is not moved onto the plane at z = 0.
    EXPECT_EQ(marks[0].end[2], 0.0005);

    // Cavity of Lx = 0.5 m with the grid in millimetres.
    SolverProject c =
        Project({{"499.9995", "200", "200", "300", "200", "200", "0.001", "3"}}, 1000);
    // The cavity walls count once free space is off. The wire's start is 0.0005 mm short of the
    // wall at 500 mm, within its radius of 0.001 mm.
    c.options.Greens.GreenFreeSpace = false;
    c.options.Greens.CavityLx = 0.5;
    marks = quill::BuildConnectionMarks(c, '.');
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].end[0], 499.9995);

    // A cell being typed stops the search there, silently.
    EXPECT_EQ(quill::BuildConnectionMarks(Project({{"0", "0", "0", "1", "0", "0", "0.001", "3"},
                                                   {"1", "0", "0", "2", "0", "0", "0.001", "3"},
                                                   {"2", "0", "0", "1.", "-"}}),
                                          '.')
                  .size(),
              2u);
    EXPECT_TRUE(quill::BuildConnectionMarks(Project({}), '.').empty());
}

TEST(SolverViewConnections, DrawnAsHalfSegmentsInTheGridUnit) {
    const SolverProject p = Project({{"0", "0", "0", "100", "0", "0", "0.1", "9"},
                                     {"100", "0", "0", "100", "100", "0", "0.1", "9"}},
                                    100);
    quill::StructureStyle s = Plain();
    s.showconnections = true;
    // The marks are in centimetres like the grid, so the scene has to scale them together with the
    // wires.
    const auto marks = quill::BuildConnectionMarks(p, '.');
    const auto lines = Lines(quill::StructureScene(p, s, 100, 400, 300, marks, kNoCurrents, '.'),
                             s.colors.Connection, 2);
    ASSERT_EQ(lines.size(), 2u);
    // Expected points are in metres with extent 1, which matches 100 cm at extent 100. Half a
    // piece with N = 9 is 5 cm, so the line runs from 1 m back to 0.95 m.
    EXPECT_EQ(lines[0].A, At(1, 0, 0, 1));
    EXPECT_EQ(lines[0].B, At(0.95, 0, 0, 1));
}
