/*
 * Computes the wires of flat and round bodies as pairs of end points in metres, and writes such a
 * mesh into the wire grid in the grid's unit. Flat faces interpolate between their corners, with
 * EdgePoint for shared edges; ellipses, cylinders and spheres take their points from OnEllipse,
 * which gets its angles from CosSinDegrees, as the helix does directly. Points are computed from
 * their indices, so wires that meet at an index share identical coordinates. A generator returns
 * an empty mesh for input that its check or its count limits refuse, and the grid changes only in
 * AppendWires.
 */
#include "solver/geometry/Shapes.h"

#include "solver/project/WireEdit.h"

#include <algorithm>
#include <cmath>

namespace geo {

namespace {

constexpr double kPi = 3.141592653589793;

Point Add(const Point& a, const Point& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point Scale(const Point& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}

double Norm2(const Point& a) {
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
}

// Divides by the length, so a zero vector must be kept out. Ellipse, Cylinder and Helix run their
// checks first, and those test the same Norm2: a vector so short that its square underflows to 0
// is refused too.
Point Unit(const Point& a) {
    return Scale(a, 1 / std::sqrt(Norm2(a)));
}

// Point k of m + 1 on the edge between two body corners, counted from the
// lower-numbered one; both faces of the edge get the same numbers.
Point EdgePoint(const Point& from, int fromId, const Point& to, int toId, int k, int m) {
    const bool up = fromId < toId;
    const Point& lo = up ? from : to;
    const Point& hi = up ? to : from;
    // Going from corner 3 to corner 1 with m = 4, k = 1 becomes j = 3, three quarters of the way
    // from corner 1. The face that walks the edge from 1 to 3 reaches the same j at its k = 3 and
    // repeats the same arithmetic.
    const int j = up ? k : m - k;
    // The corners are returned untouched, because lo + 1 * (hi - lo) may differ from hi in the
    // last digit.
    if (j == 0)
        return lo;
    if (j == m)
        return hi;
    const double f = static_cast<double>(j) / m;
    return {lo[0] + f * (hi[0] - lo[0]), lo[1] + f * (hi[1] - lo[1]), lo[2] + f * (hi[2] - lo[2])};
}

// The bilinear map of four corners: b runs from Q1 to Q2, a from Q1 to Q4.
Point Bilinear(const std::array<Point, 4>& q, double a, double b) {
    // Both parameters run from -1 to 1. At a = -1, b = -1 only the first term remains, 0.25 * 2 *
    // 2 * Q1 = Q1; at a = 1, b = 1 the result is Q3.
    Point p{};
    for (std::size_t c = 0; c < 3; ++c)
        p[c] = 0.25 * (((1 - a) * q[0][c]) * (1 - b) + ((1 - a) * q[1][c]) * (1 + b) +
                       ((1 + a) * q[2][c]) * (1 + b) + ((1 + a) * q[3][c]) * (1 - b));
    return p;
}

// Spreads m nodes evenly over the range Bilinear expects: m = 3 gives -1, 0, 1. It needs m >= 2,
// as m = 1 divides by zero; Plate and Box turn smaller counts away first.
double Node(int i, int m) {
    return (2.0 * i) / (m - 1) - 1;
}

// One four-cornered face: ma nodes along a, mb along b. With corner ids the
// points on the face's rim come from EdgePoint.
struct Face {
    std::array<Point, 4> q;
    std::array<int, 4> ids{}; // 0: no shared edges
    int ma, mb;

    Point At(int i, int j) const {
        // Only the first id is tested, so a face must be given either all four ids or none. At a
        // corner two of the rim conditions hold, and it does not matter which one answers, since
        // EdgePoint returns the corner itself on both edges.
        if (ids[0] != 0) {
            if (j == 0)
                return EdgePoint(q[0], ids[0], q[3], ids[3], i, ma - 1);
            if (j == mb - 1)
                return EdgePoint(q[1], ids[1], q[2], ids[2], i, ma - 1);
            if (i == 0)
                return EdgePoint(q[0], ids[0], q[1], ids[1], j, mb - 1);
            if (i == ma - 1)
                return EdgePoint(q[3], ids[3], q[2], ids[2], j, mb - 1);
        }
        return Bilinear(q, Node(i, ma), Node(j, mb));
    }

    // Takes ma - 1 steps on each of mb lines. A face of 3 by 4 nodes gets 2 * 4 = 8 wires here and
    // 3 * 3 = 9 from AlongB.
    void AlongA(Mesh& m) const {
        for (int i = 0; i + 1 < ma; ++i)
            for (int j = 0; j < mb; ++j)
                m.push_back({At(i, j), At(i + 1, j)});
    }
    void AlongB(Mesh& m) const {
        for (int j = 0; j + 1 < mb; ++j)
            for (int i = 0; i < ma; ++i)
                m.push_back({At(i, j), At(i, j + 1)});
    }
};

// Point j of grid row i of a triangular face (row 0 the P1–P2 edge, row n P3).
Point TrianglePoint(const std::array<Point, 3>& p, const std::array<int, 3>& id, int n, int j,
                    int i) {
    // Row n is the single point P3. This test has to come before the division by n - i below,
    // which would be by zero there.
    if (i == n)
        return p[2];
    if (i == 0)
        return EdgePoint(p[0], id[0], p[1], id[1], j, n);
    if (j == 0)
        return EdgePoint(p[0], id[0], p[2], id[2], i, n);
    if (j == n - i)
        return EdgePoint(p[1], id[1], p[2], id[2], i, n);
    // t moves both ends of the row towards P3, and f then divides the row between them. With n =
    // 4, i = 1, j = 1 the ends q1 and q2 lie a quarter of the way up, and the point a third of the
    // way from q1 to q2.
    const double t = static_cast<double>(i) / n;
    const double f = static_cast<double>(j) / (n - i);
    Point out{};
    for (std::size_t c = 0; c < 3; ++c) {
        const double q1 = p[0][c] + t * (p[2][c] - p[0][c]);
        const double q2 = p[1][c] + t * (p[2][c] - p[1][c]);
        out[c] = q1 + f * (q2 - q1);
    }
    return out;
}

// Cosine and sine of an angle in degrees. At multiples of 90 degrees they
// are exact, so a point the formulas put on an axis gets 0 there, not the
// last-digit error of the library's functions at a rounded multiple of pi.
struct CosSin {
    double cos, sin;
};
CosSin CosSinDegrees(double degrees) {
    // fmod keeps the sign, so turn lies strictly between -360 and 360. A full 360 becomes 0, which
    // makes the last point of a closed ellipse equal to its first.
    const double turn = std::fmod(degrees, 360.0); // exact
    if (std::fmod(turn, 90.0) == 0) {
        static constexpr CosSin kQuarters[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // The quotient runs from -3 to 3; adding 4 before the remainder keeps the index from going
        // negative. -90 gives -1, then 3, hence cosine 0 and sine -1.
        return kQuarters[(static_cast<int>(turn / 90) + 4) % 4];
    }
    const double a = turn * kPi / 180;
    return {std::cos(a), std::sin(a)};
}

// Adding +0 turns a -0 into 0, which a cell shows without its sign.
Point Unsigned(Point p) {
    for (double& x : p)
        x += 0.0;
    return p;
}

// The point of an ellipse with full axes a2, b2 at `degrees`, offset h·w.
Point OnEllipse(const Point& m, const Point& u, const Point& v, const Point& w, double degrees,
                double a2, double b2, double h) {
    const CosSin t = CosSinDegrees(degrees);
    // The axes are full lengths, so they are halved: a2 = 1 reaches 0.5 to each side of m.
    const double p = t.cos * (a2 * 0.5), q = t.sin * (b2 * 0.5);
    Point out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = ((u[c] * p + m[c]) + v[c] * q) + h * w[c];
    return Unsigned(out);
}

// Has to pass before Unit is applied to either direction.
std::optional<Refusal> CheckDirections(const Point& major, const Point& minor) {
    if (Norm2(major) == 0)
        return Refusal{"Length of major axis is zero", "maxt"};
    if (Norm2(minor) == 0)
        return Refusal{"Length of minor axis is zero", "mixt"};
    return std::nullopt;
}

} // namespace

bool TagInUse(const quill::CellTable& t, const std::string& tag) {
    return !tag.empty() && !quill::TaggedRows(t, tag).empty();
}

std::optional<std::string> AppendWires(quill::InputGrids& g, const Mesh& mesh,
                                       const WireStyle& style, char mark) {
    quill::CellTable& t = g.WireGrid;
    if (auto refusal = quill::AppendRefusal(t, static_cast<int>(mesh.size())))
        return refusal;
    const double u = g.WireGridUnit;
    // Radius and basis are the same for the whole mesh, so their text is made once.
    const std::string radius = quill::CellText(style.radius * u, mark);
    const std::string basis = std::to_string(style.basis);
    // Counted after the refusal test, which has made sure that the rows from here on can take the
    // mesh; the loop does not test the index again.
    auto row = static_cast<std::size_t>(quill::WireCount(t));
    for (const GenWire& w : mesh) {
        auto& cells = t[row++];
        for (std::size_t c = 0; c < 3; ++c) {
            cells[c + 1] = quill::CellText(w.a[c] * u, mark);
            cells[c + 4] = quill::CellText(w.b[c] * u, mark);
        }
        cells[7] = radius;
        cells[8] = basis;
        cells[9] = style.tag;
    }
    return std::nullopt;
}

// Only the upright triangles are visited. The inverted ones between them need no wires of their
// own, since each of their sides belongs to an upright neighbour. For n = 2 the rows hold 2 and 1
// triangles, which makes 9 wires.
Mesh Triangle(const std::array<Point, 3>& p, int n, std::array<int, 3> corners) {
    Mesh m;
    if (n < 1)
        return m;
    m.reserve(static_cast<std::size_t>(3 * n * (n + 1) / 2));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= n - 1 - i; ++j) {
            const Point a = TrianglePoint(p, corners, n, j, i);
            const Point b = TrianglePoint(p, corners, n, j + 1, i);
            const Point d = TrianglePoint(p, corners, n, j, i + 1);
            m.push_back({a, b});
            m.push_back({b, d});
            m.push_back({d, a});
        }
    return m;
}

// Hands the body's own corner numbers to Triangle, so faces 123 and 124 compute the points of edge
// 1–2 identically. Each edge lies in two faces: n = 1 gives 12 wires for the 6 edges.
Mesh Tetrahedron(const std::array<Point, 4>& c, int n) {
    const std::array<std::array<int, 3>, 4> faces = {{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};
    Mesh m;
    for (const auto& f : faces) {
        const Mesh face = Triangle({c[f[0] - 1], c[f[1] - 1], c[f[2] - 1]}, n, f);
        m.insert(m.end(), face.begin(), face.end());
    }
    return m;
}

Mesh Plate(const std::array<Point, 4>& q, int np, int ns) {
    Mesh m;
    if (np < 2 || ns < 2)
        return m;
    // Zero ids switch the edge matching off. A plate has no neighbouring face, so its rim comes
    // from the bilinear map as well.
    const Face f{q, {0, 0, 0, 0}, np, ns};
    f.AlongA(m);
    f.AlongB(m);
    return m;
}

Mesh Box(const std::array<Point, 8>& c, int np, int ns, int nt) {
    Mesh m;
    if (np < 2 || ns < 2 || nt < 2)
        return m;
    struct FaceRow {
        std::array<int, 4> corners;
        int ma, mb;
        bool alongAFirst;
    };
    // Direction a runs from the first listed corner to the fourth, b from the first to the second.
    // Faces that share an edge must give it the same node count, or their points would not
    // coincide: edge 1–4 has np nodes as a in face 1234 and as b in face 1485.
    const FaceRow faces[] = {{{1, 2, 3, 4}, np, ns, true},  {{5, 6, 7, 8}, np, ns, true},
                             {{1, 2, 6, 5}, nt, ns, false}, {{3, 4, 8, 7}, nt, ns, false},
                             {{1, 4, 8, 5}, nt, np, false}, {{2, 3, 7, 6}, nt, np, false}};
    for (const FaceRow& row : faces) {
        Face f{{}, row.corners, row.ma, row.mb};
        for (std::size_t k = 0; k < 4; ++k)
            f.q[k] = c[static_cast<std::size_t>(row.corners[k] - 1)];
        // Affects only the order in which the wires reach the grid, not which wires there are.
        if (row.alongAFirst) {
            f.AlongA(m);
            f.AlongB(m);
        } else {
            f.AlongB(m);
            f.AlongA(m);
        }
    }
    return m;
}

std::optional<Refusal> CheckEllipse(const EllipseSpec& s) {
    return CheckDirections(s.majorDir, s.minorDir);
}

Mesh Ellipse(const EllipseSpec& s) {
    Mesh m;
    if (CheckEllipse(s) || s.wires < 1 || s.count < 1)
        return m;
    const Point u = Unit(s.majorDir), v = Unit(s.minorDir), none{0, 0, 0};
    const double theta = s.arc ? s.arcAngle : 360;
    // Ring i shrinks in equal steps: major = 1 and count = 2 give axes of 1 and 0.5, and i = count
    // is the centre, where the spokes of the innermost ring end. Without an arc, j = wires falls
    // on 360 degrees and so on point 0, which closes the ring.
    const auto point = [&](int i, int j) {
        if (i == s.count)
            return s.centre;
        const double a = s.major - i * (s.major / s.count), b = s.minor - i * (s.minor / s.count);
        return OnEllipse(s.centre, u, v, none, (j * theta) / s.wires, a, b, 0);
    };
    for (int i = 0; i < s.count; ++i)
        for (int j = 0; j < s.wires; ++j) {
            m.push_back({point(i, j), point(i, j + 1)});
            if (s.connect)
                m.push_back({point(i, j), point(i + 1, j)});
            // An open arc has one point more than it has ring wires, so its last point needs a
            // spoke of its own. On a closed ellipse that point is point 0, which already has one.
            if (s.connect && s.arc && j == s.wires - 1)
                m.push_back({point(i, j + 1), point(i + 1, j + 1)});
        }
    return m;
}

std::optional<Refusal> CheckCylinder(const CylinderSpec& s) {
    if (s.length == 0)
        return Refusal{"Length cannot be zero, use ellipse instead", "lengtht"};
    return CheckDirections(s.majorDir, s.minorDir);
}

// Follows the loops of Cylinder term by term, so the two must change together: the rings of end 1,
// of the middle and of end 2, then the longitudinal wires, then the radial wires of each cap. An
// arc adds one wire to each longitudinal or radial set, which is e. The default spec gives 21 + 0
// + 21 + 21 = 63.
int CylinderWireCount(const CylinderSpec& s) {
    const int m1 = s.endcap1 ? s.rings1 : 1, m2 = s.endcap2 ? s.rings2 : 1;
    const bool end2 = s.sizePercent != 0;
    const int e = s.wires + (s.arc ? 1 : 0);
    return m1 * s.wires + (s.ellipses - 2) * s.wires + (end2 ? m2 * s.wires : 0) +
           (s.ellipses - 1) * e + (s.endcap1 ? m1 * e : 0) + (s.endcap2 && end2 ? m2 * e : 0);
}

// Writes the rings and caps from end 1 to end 2, with each longitudinal section following the ring
// it starts from. Point k = nW equals point 0 on a closed body and is the free end of an arc,
// which is why the arc cases add one more wire there.
Mesh Cylinder(const CylinderSpec& s) {
    Mesh m;
    if (CheckCylinder(s) || s.wires < 1 || s.ellipses < 2)
        return m;
    const Point u = Unit(s.majorDir), v = Unit(s.minorDir);
    // The length runs along u × v: directions x and y give z. Swapping the two directions, or a
    // negative length, builds the body to the other side.
    const Point w{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double theta = s.arc ? s.arcAngle : 360;
    const double size = s.sizePercent * 0.01, len = s.length;
    const int nW = s.wires, nL = s.ellipses;
    // Without a cap the end still has its one outer ring, hence 1 and not 0.
    const int m1 = s.endcap1 ? s.rings1 : 1, m2 = s.endcap2 ? s.rings2 : 1;
    const auto phi = [&](int k) { return k * theta / nW; };
    const auto mantle = [&](int r, int k) {
        // The cross-section changes linearly from full size at r = 0 to `size` at the last ring.
        // With 50 percent and three ellipses the factors are 1, 0.75 and 0.5.
        const double c = 1 + (size - 1) * r / (nL - 1);
        return OnEllipse(s.centre, u, v, w, phi(k), s.major * c, s.minor * c, r * len / (nL - 1));
    };
    const Point centre2 = Add(s.centre, Scale(w, len));
    // The outer cap rings are the end rings of the mantle, so the wires meet.
    const auto cap1 = [&](int q, int k) {
        if (q == 0)
            return mantle(0, k);
        if (q == m1)
            return s.centre;
        return OnEllipse(s.centre, u, v, w, phi(k), s.major - q * s.major / m1,
                         s.minor - q * s.minor / m1, 0);
    };
    const auto cap2 = [&](int q, int k) {
        if (q == 0)
            return mantle(nL - 1, k);
        if (q == m2)
            return centre2;
        const double a = size * s.major, b = size * s.minor;
        return OnEllipse(s.centre, u, v, w, phi(k), a - q * a / m2, b - q * b / m2, len);
    };
    for (int q = 0; q < m1; ++q)
        for (int k = 0; k < nW; ++k) {
            m.push_back({cap1(q, k), cap1(q, k + 1)});
            // The first section of the mantle belongs to the outer ring only; without this test
            // each inner cap ring would write it again.
            if (q == 0) {
                m.push_back({mantle(0, k), mantle(1, k)});
                if (s.arc && k == nW - 1)
                    m.push_back({mantle(0, nW), mantle(1, nW)});
            }
            if (s.endcap1) {
                m.push_back({cap1(q, k), cap1(q + 1, k)});
                if (s.arc && k == nW - 1)
                    m.push_back({cap1(q, nW), cap1(q + 1, nW)});
            }
        }
    // Covers the rings between the ends, so with two ellipses it does not run and the section
    // written above is the whole mantle.
    for (int r = 1; r <= nL - 2; ++r)
        for (int k = 0; k < nW; ++k) {
            m.push_back({mantle(r, k), mantle(r, k + 1)});
            m.push_back({mantle(r, k), mantle(r + 1, k)});
            if (s.arc && k == nW - 1)
                m.push_back({mantle(r, nW), mantle(r + 1, nW)});
        }
    // At 0 percent the mantle narrows to a tip at centre2. A ring or cap there would consist of
    // zero-length wires, so both are left out.
    if (size != 0)
        for (int q = 0; q < m2; ++q)
            for (int k = 0; k < nW; ++k) {
                m.push_back({cap2(q, k), cap2(q, k + 1)});
                if (s.endcap2) {
                    m.push_back({cap2(q, k), cap2(q + 1, k)});
                    if (s.arc && k == nW - 1)
                        m.push_back({cap2(q, nW), cap2(q + 1, nW)});
                }
            }
    return m;
}

// Builds one ellipse in the x-y plane and turns copies of it about the x axis through the centre,
// in steps of 180 / ne degrees; half a turn is enough because each ellipse covers both sides. The
// poles lie on that axis and stay in place, so the ellipses share them. The defaults give 10 * 20
// ellipse wires and 10 * 18 parallels, 380 in all.
Mesh Sphere(const SphereSpec& s) {
    Mesh m;
    // An odd count is raised by one, 21 to 22, so that a vertex falls on the second pole at nw /
    // 2.
    const int nw = s.wires + s.wires % 2, ne = s.ellipses;
    if (nw < 2 || ne < 1)
        return m;
    const Point u{1, 0, 0}, v{0, 1, 0}, none{0, 0, 0};
    // Vertex k of the first ellipse; k = nw is computed at 2π like the others.
    std::vector<Point> first;
    for (int k = 0; k <= nw; ++k)
        first.push_back(OnEllipse(s.centre, u, v, none, k * 360.0 / nw, s.major, s.minor, 0));
    const auto turned = [&](int j, int k) {
        const CosSin alpha = CosSinDegrees(j * 180.0 / ne);
        const Point& p = first[static_cast<std::size_t>(k)];
        const double y = p[1] - s.centre[1], z = p[2] - s.centre[2];
        return Unsigned({p[0], s.centre[1] + (y * alpha.cos - z * alpha.sin),
                         s.centre[2] + (y * alpha.sin + z * alpha.cos)});
    };
    for (int k = 0; k < nw; ++k)
        m.push_back({first[static_cast<std::size_t>(k)], first[static_cast<std::size_t>(k) + 1]});
    // The loops address vertex i + 1, so the poles are i = h and i = d. For nw = 20 these are 9
    // and 19, that is vertex 10 and vertex 20, the latter being vertex 0 again.
    const int d = nw - 1, h = d / 2;
    for (int j = 1; j < ne; ++j) {
        for (int i = 0; i <= d; ++i)
            m.push_back({turned(j, i), turned(j, i + 1)});
        // Parallels from the previous ellipse at every vertex but the poles.
        for (int i = 0; i <= d; ++i)
            if (i != h && i != d)
                m.push_back({turned(j - 1, i + 1), turned(j, i + 1)});
        // Closes the body from the last ellipse back to the first. Half a turn takes vertex k to
        // the place of vertex nw - k, so vertex i + 1 meets nw - 1 - i: with nw = 20, vertex 1 is
        // joined to vertex 19.
        if (j == ne - 1)
            for (int i = 0; i <= d; ++i)
                if (i != h && i != d)
                    m.push_back({first[static_cast<std::size_t>(nw - 1 - i)], turned(j, i + 1)});
    }
    return m;
}

// The first failure is the one reported. The negated comparisons let a NaN fail as well.
std::optional<Refusal> CheckHelix(const HelixSpec& s) {
    if (!(s.radius > 0))
        return Refusal{"Helix radius must be greater than zero", "helixrt"};
    if (!(s.turns >= 1))
        return Refusal{"Number of turns must be greater or equal to unity", "helixnot"};
    if (!(s.spacing > 0))
        return Refusal{"Spacing between turns must be greater than zero", "helixspt"};
    if (Norm2(s.axis) == 0)
        return Refusal{"Length of direction vector is zero", "axt"};
    if (!(s.wireRadius > 0))
        return Refusal{"Wire radius must be greater than zero", "radiust"};
    return std::nullopt;
}

// Places the points on a helix about z, then tilts it by the polar angle and swings it by the
// azimuth. The base lies on the helix's axis, so the first wire starts one radius away from it.
// wireRadius is checked but has no part in the mesh.
Mesh Helix(const HelixSpec& s) {
    Mesh m;
    if (CheckHelix(s) || s.wires < 1)
        return m;
    const Point axis = Unit(s.axis);
    // The axis's polar and azimuth angles through their cosines and sines,
    // taken from its components: exact for an axis along x, y or z.
    const double cosPolar = std::clamp(axis[2], -1.0, 1.0);
    const double sinPolar = std::hypot(axis[0], axis[1]);
    // An axis along z has no azimuth; taking it as 0 avoids 0 / 0 and leaves x and y as they are.
    const double cosAzimuth = sinPolar == 0 ? 1 : axis[0] / sinPolar;
    const double sinAzimuth = sinPolar == 0 ? 0 : axis[1] / sinPolar;
    const auto point = [&](int k) {
        const CosSin phi = CosSinDegrees(k * 360.0 / s.wires);
        const double xl = s.radius * phi.cos;
        // The turning sense is only the sign of the local y, which mirrors the helix.
        const double yl = (s.clockwise ? 1 : -1) * s.radius * phi.sin;
        // After s.wires steps the height has grown by one spacing.
        const double zl = s.spacing * k / s.wires;
        const double along = cosPolar * xl + sinPolar * zl;
        return Unsigned({s.base[0] + cosAzimuth * along - sinAzimuth * yl,
                         s.base[1] + sinAzimuth * along + cosAzimuth * yl,
                         s.base[2] - sinPolar * xl + cosPolar * zl});
    };
    // Far more wires than any grid holds are not computed; the placement refuses them.
    const double total = std::min(s.wires * s.turns, 1e6 + 1);
    for (int k = 0; k < total; ++k)
        m.push_back({point(k), point(k + 1)});
    return m;
}

} // namespace geo
