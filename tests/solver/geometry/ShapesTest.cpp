/*
 * Checks the wire meshes generated for helices, spheres, cylinders, triangles, tetrahedra, boxes,
 * plates and ellipses, and the way they enter the input grid. Most tests build a spec, turn it
 * into a mesh, write it with AppendWires and read the cells back as numbers, so the text
 * conversion is tested along with the geometry. Expected values are closed forms, wire counts and
 * vertex counts rather than stored meshes. Faces of boxes and tetrahedra write their common edges
 * twice, and those tests run DeleteDuplicateWires after the append to see that the copies are
 * recognised. Specs that cannot be built are tested through the Check functions, which give a
 * message and the input field it belongs to.
 */
#include "solver/geometry/Shapes.h"

#include "solver/project/WireEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace geo;
using quill::InputGrids;

namespace {

// A wire read back from its grid row.
struct Row {
    Point a, b;
    std::string radius, basis, tag;
};

// Goes through the grid's text cells on purpose: coordinates that lose digits when written show up
// in the comparisons. Cells 1 to 3 hold end 1, 4 to 6 end 2, then radius, basis count and tag.
// With unit 1000 a mesh coordinate of 1 is read back as 1000.
std::vector<Row> Added(const Mesh& mesh, const WireStyle& style = {}, double unit = 1,
                       char mark = '.') {
    InputGrids g(30000, 1, 1, 1);
    g.WireGridUnit = unit;
    // AppendWires returns a message when it refuses and nullopt when the wires were written.
    EXPECT_EQ(AppendWires(g, mesh, style, mark), std::nullopt);
    std::vector<Row> rows;
    for (int r = 0; r < quill::WireCount(g.WireGrid); ++r) {
        const auto& cells = g.WireGrid[static_cast<std::size_t>(r)];
        Row row;
        for (std::size_t c = 0; c < 3; ++c) {
            row.a[c] = *quill::CellNumber(cells[c + 1], mark);
            row.b[c] = *quill::CellNumber(cells[c + 4], mark);
        }
        row.radius = cells[7];
        row.basis = cells[8];
        row.tag = cells[9];
        rows.push_back(row);
    }
    return rows;
}

void ExpectPoint(const Point& got, const Point& want, const std::string& what) {
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], 1e-12) << what << " coordinate " << c;
}

void ExpectRows(const std::vector<Row>& rows, const std::vector<std::pair<Point, Point>>& want,
                const std::string& what) {
    // The assertion keeps the loop from indexing past the end of want. It leaves only this helper,
    // so a caller carries on after a failure.
    ASSERT_EQ(rows.size(), want.size()) << what;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ExpectPoint(rows[k].a, want[k].first, what + " row " + std::to_string(k + 1) + " end 1");
        ExpectPoint(rows[k].b, want[k].second, what + " row " + std::to_string(k + 1) + " end 2");
    }
}

double Distance(const Point& p, const Point& q) {
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// The vertices of a mesh, points closer than 1e-12 taken as one, with the
// number of wire ends at each.
std::vector<std::pair<Point, int>> Vertices(const std::vector<Row>& rows) {
    std::vector<std::pair<Point, int>> v;
    for (const Row& r : rows)
        for (const Point& p : {r.a, r.b}) {
            // A linear search with a tolerance, because the same vertex reached along two wires
            // may differ in its last digits. The first point found stands for the vertex. The
            // counts add up to twice the number of rows.
            auto at = std::find_if(v.begin(), v.end(),
                                   [&](const auto& e) { return Distance(e.first, p) < 1e-12; });
            if (at == v.end())
                v.push_back({p, 1});
            else
                ++at->second;
        }
    return v;
}

// The rows left after the box or tetrahedron's duplicate search.
int KeptAfterDuplicates(const Mesh& mesh) {
    // Uses its own grid instead of Added, since the duplicates have to be deleted before the rows
    // are counted.
    InputGrids g(30000, 1, 1, 1);
    EXPECT_EQ(AppendWires(g, mesh, {}, '.'), std::nullopt);
    quill::DeleteDuplicateWires(g, '.');
    return quill::WireCount(g.WireGrid);
}

} // namespace

TEST(Helix, DefaultsAndTheirClosedForm) {
    const std::vector<Row> rows = Added(Helix({}));
    // 8 turns of 21 wires. Each wire climbs 0.25 / 21, so wire 168 ends at 8 * 0.25 = 2.
    ASSERT_EQ(rows.size(), 168u);
    ExpectRows({rows[0]},
               {{{0.1, 0, 0}, {0.0955572805786141, 0.0294755174410904, 0.0119047619047619}}},
               "wire 1");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Point& p = rows[k].b;
        EXPECT_NEAR(std::hypot(p[0], p[1]), 0.1, 1e-12) << k;
        EXPECT_NEAR(p[2], (k + 1) * 0.25 / 21, 1e-12) << k;
        if (k > 0)
            ExpectPoint(rows[k].a, rows[k - 1].b, "joined");
    }
    ExpectPoint(rows.back().b, {0.1, 0, 2}, "last end");
    // The opposite winding changes only the sign of y; the order of the wires and their heights
    // stay the same.
    HelixSpec ccw;
    ccw.clockwise = false;
    const std::vector<Row> mirror = Added(Helix(ccw));
    ASSERT_EQ(mirror.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        ExpectPoint(mirror[k].b, {rows[k].b[0], -rows[k].b[1], rows[k].b[2]}, "mirrored");
}

TEST(Helix, FractionsAxesAndRefusals) {
    // Turns times wires per turn, with a started wire counted whole: 1.1 * 4 = 4.4 gives 5 wires.
    // Three wires per turn are accepted as they are, unlike the sphere, which raises 3 to 4.
    const struct {
        double turns;
        int wires;
        std::size_t count;
    } counts[] = {{1.5, 4, 6}, {1.1, 4, 5}, {1, 3, 3}};
    for (const auto& c : counts) {
        HelixSpec s;
        s.turns = c.turns;
        s.wires = c.wires;
        EXPECT_EQ(Helix(s).size(), c.count) << c.turns;
    }
    HelixSpec along;
    along.axis = {2, 0, 0};
    const Mesh m = Helix(along);
    // Turning the helix axis from z to x carries the start point from (0.1, 0, 0) to (0, 0, -0.1).
    ExpectPoint(m[0].a, {0, 0, -0.1}, "start on the x axis");
    EXPECT_NEAR(m.back().b[0], 2, 1e-12);
    HelixSpec down;
    down.axis = {0, 0, -1};
    // The axis gives only the direction. This one has length 1 and the one above length 2, yet
    // both helices are 2 long, from turns times spacing.
    EXPECT_NEAR(Helix(down).back().b[2], -2, 1e-12);

    // Each entry spoils one field of a default spec, so the message can come only from that field.
    const struct {
        std::function<void(HelixSpec&)> set;
        const char* message;
        const char* field;
    } refusals[] = {
        {[](HelixSpec& s) { s.radius = 0; }, "Helix radius must be greater than zero", "helixrt"},
        {[](HelixSpec& s) { s.turns = 0.5; }, "Number of turns must be greater or equal to unity",
         "helixnot"},
        {[](HelixSpec& s) { s.spacing = -1; }, "Spacing between turns must be greater than zero",
         "helixspt"},
        {[](HelixSpec& s) {
             s.axis = {0, 0, 0};
         },
         "Length of direction vector is zero", "axt"},
        {[](HelixSpec& s) { s.wireRadius = 0; }, "Wire radius must be greater than zero",
         "radiust"},
    };
    for (const auto& r : refusals) {
        HelixSpec s;
        r.set(s);
        const auto refusal = CheckHelix(s);
        ASSERT_TRUE(refusal) << r.message;
        EXPECT_EQ(refusal->message, r.message);
        EXPECT_EQ(refusal->field, r.field);
        // A refused spec yields an empty mesh, so a caller that skips CheckHelix gets no wires
        // rather than bad ones.
        EXPECT_TRUE(Helix(s).empty());
    }
}

// Where a formula gives an exact zero (the cosine of 90 degrees, the sine of
// a full turn) the cell holds 0, not the trigonometric functions' last-digit
// error; a small coordinate that belongs to the input keeps its value.
TEST(Shapes, ZeroWhereTheFormulaGivesZero) {
    // Four wires per turn put the ends at multiples of 90 degrees, where the computed cosine or
    // sine is about 1e-16 instead of 0.
    HelixSpec quarter;
    quarter.wires = 4;
    HelixSpec alongX = quarter;
    alongX.axis = {2, 0, 0};
    // The base offset is as small as the trigonometric error itself, 0.1 * cos(90 degrees) being
    // about 6e-18 in doubles. Rounding every tiny coordinate to 0 would pass the other cases and
    // fail this one.
    HelixSpec offset = quarter;
    offset.base = {1e-17, 0, 0};
    SphereSpec sphere;
    sphere.wires = 4;
    sphere.ellipses = 2;
    CylinderSpec cylinder;
    cylinder.wires = 4;
    const struct {
        const char* what;
        Mesh mesh;
        // Counted from 0: row 20 is the wire that closes the first turn of 21, and row 4 the first
        // wire of the second ellipse of four.
        std::size_t row;
        std::array<const char*, 6> cells; // x1 y1 z1 x2 y2 z2
    } cases[] = {
        {"helix after a turn", Helix({}), 20, {"", "", "", "0.1", "0", "0.25"}},
        {"helix at a quarter turn", Helix(quarter), 0, {"0.1", "0", "0", "0", "0.1", "0.0625"}},
        {"helix along x", Helix(alongX), 1, {"0.0625", "0.1", "0", "0.125", "0", "0.1"}},
        {"helix off the axis by 1e-17", Helix(offset), 0, {"", "", "", "1E-17", "0.1", ""}},
        {"sphere turned by 90 degrees", Sphere(sphere), 4, {"0.5", "0", "0", "0", "0", "0.5"}},
        {"cylinder ring", Cylinder(cylinder), 0, {"0.5", "0", "0", "0", "0.5", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputGrids g(200, 1, 1, 1);
        ASSERT_EQ(AppendWires(g, c.mesh, {}, '.'), std::nullopt);
        // Compares the text itself, since a number within 1e-12 would let the last-digit error
        // through. The shift by one is there because the coordinates begin in column 1; a text
        // without a first character leaves its column unchecked.
        for (std::size_t k = 0; k < 6; ++k)
            if (*c.cells[k])
                EXPECT_EQ(g.WireGrid[c.row][k + 1], c.cells[k]) << "column " << k + 1;
    }
}

TEST(Sphere, DefaultsLieOnTheSphere) {
    const std::vector<Row> rows = Added(Sphere({}));
    ASSERT_EQ(rows.size(), 380u);
    const auto vertices = Vertices(rows);
    // Two poles with 20 wires each and 180 other vertices with 4 each make 40 + 720 = 760 wire
    // ends, twice the 380 wires.
    EXPECT_EQ(vertices.size(), 182u);
    int poles = 0;
    for (const auto& [p, wires] : vertices) {
        EXPECT_NEAR(Distance(p, {0, 0, 0}), 0.5, 1e-12);
        // The ellipses cross on the x axis, so the poles lie at x = 0.5 and x = -0.5.
        if (std::abs(std::abs(p[0]) - 0.5) < 1e-12) {
            ++poles;
            EXPECT_EQ(wires, 20);
        } else {
            EXPECT_EQ(wires, 4) << p[0] << " " << p[1] << " " << p[2];
        }
    }
    EXPECT_EQ(poles, 2);

    // Axes are given as full lengths: major = 2 makes the half axes 1, 0.5 and 0.5, hence x^2 +
    // 4y^2 + 4z^2 = 1.
    SphereSpec ellipsoid;
    ellipsoid.major = 2;
    for (const Row& r : Added(Sphere(ellipsoid)))
        for (const Point& p : {r.a, r.b})
            EXPECT_NEAR(p[0] * p[0] + 4 * p[1] * p[1] + 4 * p[2] * p[2], 1, 1e-12);
}

TEST(Sphere, TwoEllipsesOfFourWires) {
    SphereSpec s;
    s.ellipses = 2;
    s.wires = 3; // raised to 4
    const double h = 0.5;
    // Rows 1 to 4 are the ellipse in the xy plane, rows 5 to 8 the one in the xz plane. The last
    // four join their side points into a ring at x = 0, which gives 2 * 4 + 4 = 12 wires.
    ExpectRows(Added(Sphere(s)),
               {{{h, 0, 0}, {0, h, 0}},
                {{0, h, 0}, {-h, 0, 0}},
                {{-h, 0, 0}, {0, -h, 0}},
                {{0, -h, 0}, {h, 0, 0}},
                {{h, 0, 0}, {0, 0, h}},
                {{0, 0, h}, {-h, 0, 0}},
                {{-h, 0, 0}, {0, 0, -h}},
                {{0, 0, -h}, {h, 0, 0}},
                {{0, h, 0}, {0, 0, h}},
                {{0, -h, 0}, {0, 0, -h}},
                {{0, -h, 0}, {0, 0, h}},
                {{0, h, 0}, {0, 0, -h}}},
               "sphere 2 x 4");
    // A single ellipse has no neighbour to be joined to, so only its own 20 wires remain.
    s.ellipses = 1;
    s.wires = 20;
    EXPECT_EQ(Sphere(s).size(), 20u);
}

TEST(Cylinder, DefaultsConeAndTaper) {
    const std::vector<Row> rows = Added(Cylinder({}));
    // Two rings of 21 wires and 21 wires between them. A vertex therefore has two ring wires and
    // one longitudinal wire, the 3 expected below.
    ASSERT_EQ(rows.size(), 63u);
    // Keyed by height in thousandths, so that rounding gathers the vertices of a ring without
    // comparing doubles for equality.
    std::map<long, int> ringVertices;
    for (const auto& [p, wires] : Vertices(rows)) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), 0.5, 1e-12);
        EXPECT_EQ(wires, 3);
        ++ringVertices[std::lround(p[2] * 1000)];
    }
    EXPECT_EQ(ringVertices, (std::map<long, int>{{0, 21}, {1000, 21}}));

    CylinderSpec cone;
    // At 0 percent the second ring shrinks to a point: 21 ring wires and 21 wires to the apex are
    // left, and the cap asked for at that end adds nothing.
    cone.sizePercent = 0;
    cone.endcap2 = true; // no end 2 at all
    const std::vector<Row> coneRows = Added(Cylinder(cone));
    ASSERT_EQ(coneRows.size(), 42u);
    for (std::size_t k = 1; k < 42; k += 2) // ring wire, then its wire to the apex
        ExpectPoint(coneRows[k].b, {0, 0, 1}, "apex");

    CylinderSpec taper;
    taper.ellipses = 4;
    taper.sizePercent = 50;
    const std::vector<Row> taperRows = Added(Cylinder(taper));
    // 4 rings and 3 spans of 21 wires each, 84 + 63 = 147.
    EXPECT_EQ(taperRows.size(), 147u);
    // The radius falls linearly from 0.5 to 0.25 along the length: at z = 1/3 it is 0.5 - 0.25 / 3
    // = 5/12.
    const std::pair<double, double> rings[] = {
        {0, 0.5}, {1.0 / 3, 5.0 / 12}, {2.0 / 3, 1.0 / 3}, {1, 0.25}};
    for (const auto& [z, radius] : rings) {
        int found = 0;
        for (const auto& [p, wires] : Vertices(taperRows))
            if (std::abs(p[2] - z) < 1e-12) {
                EXPECT_NEAR(std::hypot(p[0], p[1]), radius, 1e-12) << z;
                ++found;
            }
        // Without this count a missing ring would pass, as no radius would be compared at that
        // height.
        EXPECT_EQ(found, 21) << z;
    }
}

// The count of ring, longitudinal and radial wires over caps, arcs and sizes.
TEST(Cylinder, CountFormula) {
    for (bool arc : {false, true})
        for (bool cap1 : {false, true})
            for (bool cap2 : {false, true})
                for (double size : {0.0, 40.0, 100.0})
                    for (int rings : {1, 3}) {
                        CylinderSpec s;
                        s.arc = arc;
                        s.arcAngle = 360;
                        s.endcap1 = cap1;
                        s.endcap2 = cap2;
                        s.rings1 = rings;
                        s.rings2 = rings + 1;
                        s.sizePercent = size;
                        s.ellipses = 3;
                        s.wires = 5;
                        // m1 and m2 are the concentric rings at each end, one when there is no
                        // cap. e is the number of lines between rings: an arc of 5 wires has 6
                        // ends, even at 360 degrees, where a closed ring has 5.
                        const int m1 = cap1 ? rings : 1, m2 = cap2 ? rings + 1 : 1, e = 5 + arc;
                        // End rings, the middle ring, two spans of longitudinal wires, then the
                        // cap spokes. With size 0 the ring and spokes of end 2 drop out. For an
                        // arc with both caps, rings = 3 and size 40: m1 = 3, m2 = 4, e = 6, so 15
                        // + 5 + 20 + 12 + 18 + 24 = 94.
                        const int expected = m1 * 5 + 5 + (size != 0) * m2 * 5 + 2 * e +
                                             cap1 * m1 * e + (cap2 && size != 0) * m2 * e;
                        EXPECT_EQ(static_cast<int>(Cylinder(s).size()), expected);
                        // The count computed from the spec alone has to agree with the mesh
                        // actually built.
                        EXPECT_EQ(CylinderWireCount(s), expected);
                    }
    CylinderSpec half;
    half.arc = true;
    const std::vector<Row> rows = Added(Cylinder(half));
    // The default arc is a half turn, open at its ends, so its 21 wires have 22 ends and need 22
    // longitudinal wires.
    EXPECT_EQ(rows.size(), 21u + 22u + 21u);
    ExpectPoint(rows[0].a, {0.5, 0, 0}, "arc start");
    // Ring wires and longitudinal wires alternate, which makes row 40 the 21st and last wire of
    // the first arc.
    ExpectPoint(rows[40].b, {-0.5, 0, 0}, "arc end");
    CylinderSpec zero;
    zero.length = 0;
    EXPECT_EQ(CheckCylinder(zero)->message, "Length cannot be zero, use ellipse instead");
    // The length is made valid again so that the next refusal can come only from the minor axis.
    zero.length = 1;
    zero.minorDir = {0, 0, 0};
    EXPECT_EQ(CheckCylinder(zero)->message, "Length of minor axis is zero");
    EXPECT_EQ(CheckCylinder(zero)->field, "mixt");
}

TEST(Triangle, RowsOfTheFaces) {
    const Point c1{0, 0, 0}, c2{1, 0, 0}, c3{1, 1, 0}, c4{1, 1, 1};
    ExpectRows(Added(Triangle({c1, c2, c3}, 1)), {{c1, c2}, {c2, c3}, {c3, c1}}, "n = 1");
    ExpectRows(Added(Triangle({c1, c2, c3}, 2)),
               {{{0, 0, 0}, {0.5, 0, 0}},
                {{0.5, 0, 0}, {0.5, 0.5, 0}},
                {{0.5, 0.5, 0}, {0, 0, 0}},
                {{0.5, 0, 0}, {1, 0, 0}},
                {{1, 0, 0}, {1, 0.5, 0}},
                {{1, 0.5, 0}, {0.5, 0, 0}},
                {{0.5, 0.5, 0}, {1, 0.5, 0}},
                {{1, 0.5, 0}, {1, 1, 0}},
                {{1, 1, 0}, {0.5, 0.5, 0}}},
               "n = 2");
    // One small triangle of three wires is written for each of n(n + 1) / 2 positions; the gaps
    // between them are closed by their neighbours, so no edge repeats within a face. For n = 15
    // that is 120 * 3 = 360.
    EXPECT_EQ(Triangle({c1, c2, c3}, 15).size(), 360u);

    InputGrids g(100, 1, 1, 1);
    ASSERT_EQ(AppendWires(g, Tetrahedron({c1, c2, c3, c4}, 1), {}, '.'), std::nullopt);
    quill::DeleteDuplicateWires(g, '.');
    std::vector<Row> rows;
    // The rows are read here rather than by Added, because they are wanted after the deletion. Of
    // each edge shared by two faces one row survives, leaving six.
    ExpectRows(
        [&] {
            std::vector<Row> r;
            for (int k = 0; k < quill::WireCount(g.WireGrid); ++k) {
                Row row;
                for (std::size_t c = 0; c < 3; ++c) {
                    row.a[c] =
                        *quill::CellNumber(g.WireGrid[static_cast<std::size_t>(k)][c + 1], '.');
                    row.b[c] =
                        *quill::CellNumber(g.WireGrid[static_cast<std::size_t>(k)][c + 4], '.');
                }
                r.push_back(row);
            }
            return r;
        }(),
        {{c1, c2}, {c2, c3}, {c3, c1}, {c2, c4}, {c4, c1}, {c3, c4}}, "tetrahedron n = 1");
    // Four faces of 9 wires make 36. Each of the 6 edges is split into 2 wires and written twice,
    // so 12 go and 24 stay.
    EXPECT_EQ(KeptAfterDuplicates(Tetrahedron({c1, c2, c3, c4}, 2)), 24);
}

// Edges shared by two faces are computed once: every duplicate is found.
TEST(Box, SharedEdgesAreFoundAsDuplicates) {
    std::array<Point, 8> cube{};
    // Corners 0 to 3 go round the bottom face, and corners 4 to 7 lie above them in the same
    // order.
    const Point unit[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (std::size_t k = 0; k < 8; ++k)
        cube[k] = unit[k];
    // The numbers are points along an edge, not wires: 5 points give 4 wires, a face has 2 * 5 * 4
    // = 40, and six faces have 240.
    const Mesh box = Box(cube, 5, 5, 5);
    ASSERT_EQ(box.size(), 240u);
    const std::vector<Row> rows = Added(box);
    ExpectRows({rows[0], rows[40]}, {{{0, 0, 0}, {0, 0.25, 0}}, {{0, 0, 1}, {0, 0.25, 1}}},
               "box rows 1 and 41");
    // The 12 edges of 4 wires are each written by two faces, so 48 copies go.
    EXPECT_EQ(KeptAfterDuplicates(box), 192);

    std::array<Point, 8> half{};
    for (std::size_t k = 0; k < 8; ++k)
        half[k] = {unit[k][0] * 0.5, unit[k][1] * 0.5, unit[k][2] * 0.5};
    // Steps of 0.5 / 7 have no exact binary form, unlike the quarters above, so an edge computed
    // differently by its two faces could escape the search. Expected are 6 * 112 = 672 wires, less
    // 12 * 7 = 84 copies.
    const Mesh fine = Box(half, 8, 8, 8);
    EXPECT_EQ(fine.size(), 672u);
    EXPECT_EQ(KeptAfterDuplicates(fine), 588);
    EXPECT_EQ(KeptAfterDuplicates(
                  Tetrahedron({Point{0, 0, 0}, {1, 0, 0}, {0, 0, 0.3}, {0.3, 0.3, 0}}, 7)),
              294);
}

TEST(Plate, DefaultsAndEdges) {
    const std::array<Point, 4> q = {Point{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Row> rows = Added(Plate(q, 5, 5));
    ASSERT_EQ(rows.size(), 40u);
    // The first 20 rows run from the side of corners 1 and 2 towards corners 4 and 3; row 21
    // starts the wires of the other direction.
    ExpectRows(
        {rows[0], rows[1], rows[20]},
        {{{0, 0, 0}, {0, 0.25, 0}}, {{0.25, 0, 0}, {0.25, 0.25, 0}}, {{0, 0, 0}, {0.25, 0, 0}}},
        "plate");
    ExpectRows(Added(Plate(q, 2, 2)), {{q[0], q[3]}, {q[1], q[2]}, {q[0], q[1]}, {q[3], q[2]}},
               "plate 2 x 2");
}

TEST(Ellipse, DefaultsAndConcentricArcs) {
    const std::vector<Row> rows = Added(Ellipse({}));
    ASSERT_EQ(rows.size(), 21u);
    ExpectPoint(rows[0].a, {0.5, 0, 0}, "start");
    ExpectPoint(rows[0].b, {0.47778640289307, 0.147377587205452, 0}, "first end");
    // Looks at the cell text, because ExpectPoint would accept a y of 1e-16 in place of 0.
    InputGrids g(30, 1, 1, 1);
    ASSERT_EQ(AppendWires(g, Ellipse({}), {}, '.'), std::nullopt);
    EXPECT_EQ(g.WireGrid[20][5], "0"); // back at 360 degrees

    EllipseSpec arcs;
    arcs.major = 2;
    arcs.arc = true;
    arcs.arcAngle = 90;
    arcs.count = 2;
    arcs.connect = true;
    arcs.wires = 4;
    const std::vector<Row> spokes = Added(Ellipse(arcs));
    // Two arcs of 4 wires and 5 spokes from each: 8 + 10 = 18. The outer arc's spokes end on the
    // inner arc, and the inner arc's spokes end at the centre.
    ASSERT_EQ(spokes.size(), 18u);
    ExpectPoint(spokes[0].a, {1, 0, 0}, "outer start");
    ExpectPoint(spokes[1].b, {0.5, 0, 0}, "first spoke");
    // Rows 10 to 18 belong to the inner arc, an arc wire and a spoke in turn. The fifth spoke
    // follows the fourth directly, which is why index 17 is tested beside the even ones.
    for (std::size_t k = 9; k < 18; ++k)
        if (k % 2 == 0 || k == 17)
            ExpectPoint(spokes[k].b, {0, 0, 0}, "inner spoke");
    EllipseSpec zero;
    zero.majorDir = {0, 0, 0};
    EXPECT_EQ(CheckEllipse(zero)->message, "Length of major axis is zero");
}

// Metre fields land in the grid's unit; the radius too.
TEST(AppendWires, MillimetreGridAndRefusals) {
    const std::vector<Row> mm =
        Added(Triangle({Point{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1), {0.001, 3, "t"}, 1000);
    ExpectRows(
        mm,
        {{{0, 0, 0}, {1000, 0, 0}}, {{1000, 0, 0}, {1000, 1000, 0}}, {{1000, 1000, 0}, {0, 0, 0}}},
        "mm");
    // The radius of 0.001 is scaled like the coordinates, while basis count and tag are passed on
    // unchanged.
    EXPECT_EQ(mm[0].radius, "1");
    EXPECT_EQ(mm[0].basis, "3");
    EXPECT_EQ(mm[0].tag, "t");

    InputGrids g(100, 1, 1, 1);
    // 90 of 100 rows are taken, so the default sphere's 380 wires cannot fit but a triangle's 3
    // can.
    for (std::size_t r = 0; r < 90; ++r)
        g.WireGrid[r][1] = g.WireGrid[r][6] = std::to_string(r);
    const quill::CellTable was = g.WireGrid;
    EXPECT_EQ(AppendWires(g, Sphere({}), {}, '.'),
              "Not enough rows in wire grid, increase the number of rows in Settings");
    // A refusal must leave the grid exactly as it was, with no part of the mesh written.
    EXPECT_EQ(g.WireGrid, was);
    // Losing its first coordinate makes the row count as empty although column 6 is still filled.
    // The message counts rows from 1, so index 4 is reported as row 5.
    g.WireGrid[4][1].clear();
    const quill::CellTable gap = g.WireGrid;
    EXPECT_EQ(AppendWires(g, Triangle({Point{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1), {}, '.'),
              "Error: Empty row 5 in wiregrid");
    EXPECT_EQ(g.WireGrid, gap);

    g.WireGrid[0][9] = "Sphere 1";
    EXPECT_TRUE(TagInUse(g.WireGrid, "Sphere 1"));
    // Tags are compared with regard to case.
    EXPECT_FALSE(TagInUse(g.WireGrid, "sphere 1"));
    EXPECT_FALSE(TagInUse(g.WireGrid, ""));
}

// A tetrahedron over an older wire and its reversed duplicate: the duplicate
// goes with the tetrahedron's own twice-written edges, and its source moves to
// the older wire at the mirrored position.
TEST(Tetrahedron, OlderDuplicatesHandTheirSourcesOn) {
    InputGrids g(100, 5, 5, 5);
    const char* older[2][6] = {{"0", "0", "0", "1", "0", "0"}, {"1", "0", "0", "0", "0", "0"}};
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 6; ++c)
            g.WireGrid[r][c + 1] = older[r][c];
    // The first cell is the wire number and the second the position along that wire. Wire 2 runs
    // the other way, so 0.25 on it is the same place as 1 - 0.25 = 0.75 on wire 1.
    g.VoltGrid[0] = {"2", "0.25", "1", "0", "", "on the duplicate"};
    g.ImpGrid[0] = {"1", "0.5", "50", "0", "0", "", "on the first"};
    const Point c1{0, 0, 0}, c2{1, 0, 0}, c3{1, 1, 0}, c4{1, 1, 1};
    ASSERT_EQ(AppendWires(g, Tetrahedron({c1, c2, c3, c4}, 1), {}, '.'), std::nullopt);
    quill::DeleteDuplicateWires(g, '.');
    // The older wire 1 stays; the tetrahedron's 1 -> 2 edge goes too.
    EXPECT_EQ(quill::WireCount(g.WireGrid), 1 + 5);
    EXPECT_EQ(g.VoltGrid[0][0], "1");
    EXPECT_EQ(g.VoltGrid[0][1], "0.75");
    // The load was on the surviving wire already. Rows are deleted only behind it, so its number
    // stays 1.
    EXPECT_EQ(g.ImpGrid[0][0], "1");
}
