#pragma once
// A display list in integer canvas units: what one paint of a 3D view draws,
// built without any painter so that it can be checked and measured alone.
#include <cstdint>
#include <string>
#include <vector>

namespace view3d {

struct Point3 {
    int X = 0, Y = 0, Z = 0;
    bool operator==(const Point3&) const = default;
};

// A canvas point from doubles, truncated toward zero; false (and `out` left
// alone) when a value is not finite or too large to draw.
bool CanvasPoint(double x, double y, double z, Point3& out);

// Colours are TColor values (0x00BBGGRR).
struct Pen {
    int Color = 0;
    int Width = 1;
    bool Dotted = false;
    bool operator==(const Pen&) const = default;
};

struct Primitive {
    enum class Kind {
        Line,   // A to B
        Text,   // Label at A, not zoomed
        Dot,    // one point at A, as wide as the pen
        Sphere, // filled disc of Radius canvas units about A
        Plane   // filled quadrilateral A, B, C, D
    };
    Kind Shape = Kind::Line;
    Point3 A, B, C, D;
    double Radius = 0;
    std::string Label;
    Pen Stroke;
    int Fill = 0;       // brush colour of spheres and planes
    bool Filled = true; // a solid brush; else the outline only
    bool operator==(const Primitive&) const = default;
};

class Scene {
public:
    std::vector<Primitive> Items;

    void Line(const Point3& a, const Point3& b, const Pen& pen);
    void Text(const Point3& at, std::string label, int color);
    void Dot(const Point3& at, const Pen& pen);
    void Sphere(const Point3& centre, double radius, const Pen& pen, int fill);
    void Plane(const Point3& a, const Point3& b, const Point3& c, const Point3& d, const Pen& pen,
               int fill);
    // The 12 edges of the box with opposite corners `lo` and `hi`.
    void Box(const Point3& lo, const Point3& hi, const Pen& pen);

    size_t Count(Primitive::Kind kind) const;
};

} // namespace view3d
