#pragma once
// The wire meshes of simple bodies and their placement in the wire grid. The
// shapes are computed in metres, as the dialogs' fields are labelled, and go
// into the grid in its unit. Every body edge that two faces share is computed
// by one expression from its lower-numbered corner, so the duplicate search
// finds both copies exactly.
#include "solver/project/InputGrids.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace geo {

using Point = std::array<double, 3>;

struct GenWire {
    Point a, b;
};
using Mesh = std::vector<GenWire>;

// What every wire of one body gets.
struct WireStyle {
    double radius = 1e-3; // metres
    int basis = 1;
    std::string tag;
};

// A refused input: the text and the field that takes the focus.
struct Refusal {
    std::string message;
    std::string field;
};

// A tag is asked about when it is not empty and a wire already carries it.
bool TagInUse(const quill::CellTable& t, const std::string& tag);

// Writes the mesh below the wire list, one wire a row, coordinates and
// radius turned into the grid's unit. Refused with nothing written when a
// filled row stands below the first blank one or the grid is too short.
std::optional<std::string> AppendWires(quill::InputGrids& g, const Mesh& mesh,
                                       const WireStyle& style, char mark);

// A triangular face P1, P2, P3 cut into n × n small triangles: 3n(n + 1)/2
// wires, rows from the P1–P2 edge towards P3, three wires per upright triangle.
// `corners` numbers the three points so that shared edges match exactly.
Mesh Triangle(const std::array<Point, 3>& p, int n, std::array<int, 3> corners = {1, 2, 3});
// The four faces 123, 124, 134, 234 (duplicates along the edges included).
Mesh Tetrahedron(const std::array<Point, 4>& c, int n);

// The plate through four corners: (np − 1)·ns + np·(ns − 1) wires.
Mesh Plate(const std::array<Point, 4>& q, int np, int ns);
// The six faces of a box of eight corners (edges written twice).
Mesh Box(const std::array<Point, 8>& c, int np, int ns, int nt);

struct EllipseSpec {
    Point centre{0, 0, 0};
    double major = 1, minor = 1; // full axes
    Point majorDir{1, 0, 0}, minorDir{0, 1, 0};
    bool arc = false;
    double arcAngle = 180; // degrees
    int count = 1;         // concentric ellipses
    bool connect = false;
    int wires = 21;
};
std::optional<Refusal> CheckEllipse(const EllipseSpec& s);
Mesh Ellipse(const EllipseSpec& s);

struct CylinderSpec {
    Point centre{0, 0, 0};
    double major = 1, minor = 1;
    Point majorDir{1, 0, 0}, minorDir{0, 1, 0};
    bool arc = false;
    double arcAngle = 180;
    bool endcap1 = false, endcap2 = false;
    int rings1 = 1, rings2 = 1; // concentric ellipses of the caps
    double sizePercent = 100;
    double length = 1;
    int ellipses = 2; // along the length
    int wires = 21;   // on each ellipse
};
std::optional<Refusal> CheckCylinder(const CylinderSpec& s);
Mesh Cylinder(const CylinderSpec& s);
// ring, longitudinal and radial wires by the closed count
int CylinderWireCount(const CylinderSpec& s);

struct SphereSpec {
    Point centre{0, 0, 0};
    double major = 1, minor = 1; // along x, across
    int ellipses = 10;
    int wires = 20; // raised to even
};
Mesh Sphere(const SphereSpec& s);

struct HelixSpec {
    double radius = 0.1;
    double turns = 8;
    double spacing = 0.25;
    bool clockwise = true;
    Point axis{0, 0, 1};
    Point base{0, 0, 0};
    int wires = 21; // on each turn
    double wireRadius = 1e-3;
};
std::optional<Refusal> CheckHelix(const HelixSpec& s);
Mesh Helix(const HelixSpec& s);

} // namespace geo
