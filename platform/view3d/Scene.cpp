/*
 * Collects the primitives of one picture in a flat list, in the order they are added. The adding
 * methods get a primitive with its shape, first point and pen from Make, append it and then fill
 * in their own extra fields through Items.back(). Box has no kind of its own: it adds lines, so
 * Count finds its edges among the lines.
 */
#include "platform/view3d/Scene.h"

#include "platform/view3d/Projection.h"

#include <algorithm>
#include <cmath>

namespace view3d {

bool CanvasPoint(double x, double y, double z, Point3& out) {
    // All three values are checked before any cast, so `out` is never half written; -2.7 then
    // becomes -2.
    if (!Drawable(x) || !Drawable(y) || !Drawable(z))
        return false;
    out = {int(std::trunc(x)), int(std::trunc(y)), int(std::trunc(z))};
    return true;
}

namespace {
Primitive Make(Primitive::Kind kind, const Point3& a, const Pen& pen) {
    Primitive p;
    p.Shape = kind;
    p.A = a;
    p.Stroke = pen;
    return p;
}
} // namespace

void Scene::Line(const Point3& a, const Point3& b, const Pen& pen) {
    Items.push_back(Make(Primitive::Kind::Line, a, pen));
    Items.back().B = b;
}

void Scene::Text(const Point3& at, std::string label, int color) {
    Items.push_back(Make(Primitive::Kind::Text, at, {.Color = color}));
    Items.back().Label = std::move(label);
}

void Scene::Dot(const Point3& at, const Pen& pen) {
    Items.push_back(Make(Primitive::Kind::Dot, at, pen));
}

void Scene::Sphere(const Point3& centre, double radius, const Pen& pen, int fill) {
    Items.push_back(Make(Primitive::Kind::Sphere, centre, pen));
    Items.back().Radius = radius;
    Items.back().Fill = fill;
}

void Scene::Plane(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
                  const Pen& pen, int fill) {
    Items.push_back(Make(Primitive::Kind::Plane, a, pen));
    Primitive& p = Items.back();
    p.B = b;
    p.C = c;
    p.D = d;
    p.Fill = fill;
}

void Scene::Box(const Point3& lo, const Point3& hi, const Pen& pen) {
    // Bits 1, 2 and 4 of the index choose `hi` for X, Y and Z: corner 5 is (hi.X, lo.Y, hi.Z).
    // Going only from a clear bit to a set one draws each edge once, 8 * 3 / 2 = 12 lines.
    const auto corner = [&](int i) {
        return Point3{i & 1 ? hi.X : lo.X, i & 2 ? hi.Y : lo.Y, i & 4 ? hi.Z : lo.Z};
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit))
                Line(corner(i), corner(i | bit), pen);
}

size_t Scene::Count(Primitive::Kind kind) const {
    return size_t(std::count_if(Items.begin(), Items.end(),
                                [&](const Primitive& p) { return p.Shape == kind; }));
}

} // namespace view3d
