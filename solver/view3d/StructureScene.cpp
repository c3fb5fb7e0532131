/*
 * Builds the display list of one paint in a single pass, appending the ground plane, the wires
 * with their labels and feeds, the near-field points, connection marks, axes, plane wave and
 * cavity box in that order. Painter holds the growing scene and the projection, and the drawing
 * helpers add to it. Lengths from the wire grid and the view extent are divided by the grid unit
 * first, so the projection works in metres. The wire number, the feed counters and the index of
 * the current value run on from wire to wire, so the wire rows must be walked in grid order.
 */
#include "solver/view3d/StructureScene.h"

#include "solver/view3d/ColorMap.h"
#include "solver/view3d/Projection.h"

#include <cmath>
#include <numbers>

namespace quill {

long long AxisPointCount(double start, double stop, double step) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(stop))
        return 0;
    // The half step absorbs rounding in the division, so a stop that lies on the grid is kept. For
    // 0 to 1 by 0.25 this is floor(1.125 / 0.25) + 1 = 5 points.
    const double n = std::floor((stop + step / 2 - start) / step) + 1;
    if (!(n > 0))
        return 0;
    // The limit is applied before the cast, because a double too large for long long cannot be
    // converted. One more than the limit is enough for DrawNearField to refuse the grid.
    return n > double(kMaxNearFieldPoints) ? kMaxNearFieldPoints + 1 : (long long)n;
}

namespace {

using view3d::Pen;
using view3d::Point3;

struct Painter {
    view3d::Scene scene;
    double extent; // metres drawn as 200 units
    int xc, yc;

    bool At(double x, double y, double z, Point3& p) const {
        return MetresToCanvas(x, y, z, extent, xc, yc, p);
    }
    // A line with an end that cannot be drawn is left out whole, not clipped.
    void Line(const double* a, const double* b, const Pen& pen) {
        Point3 p, q;
        if (At(a[0], a[1], a[2], p) && At(b[0], b[1], b[2], q))
            scene.Line(p, q, pen);
    }
    void Text(const double* a, const std::string& label, int color) {
        Point3 p;
        if (At(a[0], a[1], a[2], p))
            scene.Text(p, label, color);
    }
    // A pixel vector from the centre: like a point, without the extent.
    Point3 Pixels(double vx, double vy, double vz) const {
        Point3 p;
        // The offset does not scale with the structure, so what is drawn through here keeps its
        // size at every extent. A vector that cannot be placed falls back to the centre.
        if (!view3d::CanvasPoint(xc + vy, yc - vz, -vx, p))
            p = {xc, yc, 0};
        return p;
    }
};

// A straight wire from a to b in metres with its number of basis functions; At gives the point at
// fraction t, 0 at a and 1 at b.
struct WireShape {
    double a[3], b[3];
    int basis;
    void At(double t, double* out) const {
        for (int k = 0; k < 3; ++k)
            out[k] = a[k] + t * (b[k] - a[k]);
    }
};

// Segment of basis function k: P((k - 0.5)/(N + 1)) to P((k + 0.5)/(N + 1)).
void BasisSegment(const WireShape& w, double k, double* p, double* q) {
    // With N = 3, function 1 covers 0.125 to 0.375 of the wire and function 3 covers 0.625 to
    // 0.875. The stretch of 0.5/(N + 1) at each end belongs to no function.
    w.At((k - 0.5) / (w.basis + 1), p);
    w.At((k + 0.5) / (w.basis + 1), q);
}

// Infinities and NaN count as unreadable, so callers can compare and truncate the value without
// further checks.
std::optional<double> Number(const CellTable& t, std::size_t r, std::size_t c, char mark) {
    const std::optional<double> v = CellNumber(CellOf(t, r, c), mark);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// Sources or loads of wire `w` from one grid: a segment at their position, a
// load with a negative position along the whole wire.
void DrawFeeds(Painter& out, const CellTable& grid, int tagColumn, bool wholeWireLoads,
               const WireShape& shape, int w, int color, int width, bool label, bool ids,
               const char* prefix, int& counter, char mark) {
    // The counter belongs to the caller and goes up only for rows drawn here. As the calls come
    // wire by wire, the numbers follow the wires and not the grid rows: with rows for wires 2 and
    // 1, the second row gets number 1.
    for (std::size_t r = 0; r < grid.size(); ++r) {
        if (CellOf(grid, r, 0).empty())
            continue;
        const std::optional<double> wire = Number(grid, r, 0, mark);
        const std::optional<double> p = Number(grid, r, 1, mark);
        // The wire cell is matched against the count of filled wire rows, so blank rows in the
        // wire grid do not shift it. A row without a readable wire or position is skipped and
        // takes no number.
        if (!wire || *wire != w || !p)
            continue;
        double a[3], b[3];
        if (wholeWireLoads && *p < 0) {
            std::copy(shape.a, shape.a + 3, a);
            std::copy(shape.b, shape.b + 3, b);
        } else {
            // Maps position 0 to function 1 and position 1 to function N. With N = 5, position 0.5
            // gives k = 3, the segment from 2.5/6 to 3.5/6 of the wire.
            const double k = std::trunc((shape.basis - 1) * *p + 1);
            BasisSegment(shape, k, a, b);
        }
        // A negative tag column means the grid has no tags, so the numbered form is used whatever
        // `ids` says.
        const std::string text = ids || tagColumn < 0
                                     ? prefix + std::to_string(counter)
                                     : std::string(CellOf(grid, r, std::size_t(tagColumn)));
        if (label) {
            if (wholeWireLoads && *p < 0) {
                double mid[3];
                shape.At(0.5, mid);
                out.Text(mid, text, color);
            } else {
                out.Text(a, text, color);
            }
        }
        out.Line(a, b, Pen{color, width});
        ++counter;
    }
}

void DrawNearField(Painter& out, const ProjectOptions& o, int color, char mark) {
    // The factor is units per metre, so dividing by it turns the fields into metres.
    const double unit = NearUnitFactor(o.nearUnit);
    auto f = [&](const std::string& s) { return FieldOrZero(s, mark) / unit; };
    const double start[3]{f(o.xstart), f(o.ystart), f(o.zstart)};
    const double stop[3]{f(o.xstop), f(o.ystop), f(o.zstop)};
    const double step[3]{f(o.xstep), f(o.ystep), f(o.zstep)};
    long long n[3];
    double total = 1;
    for (int k = 0; k < 3; ++k) {
        n[k] = AxisPointCount(start[k], stop[k], step[k]);
        total *= double(n[k]);
    }
    // An axis without points makes the product 0. An axis cut off at the limit plus one exceeds
    // the limit by itself, since the other counts are then at least 1. A grid of 100 x 100 x 100
    // is still drawn, one of 101 x 100 x 100 is not.
    if (total == 0 || total > double(kMaxNearFieldPoints))
        return;
    const Pen pen{color, 5};
    for (long long i = 0; i < n[0]; ++i)
        for (long long j = 0; j < n[1]; ++j)
            for (long long k = 0; k < n[2]; ++k) {
                Point3 p;
                // Each position is computed from its index, so rounding errors do not add up along
                // an axis.
                if (out.At(start[0] + double(i) * step[0], start[1] + double(j) * step[1],
                           start[2] + double(k) * step[2], p))
                    out.scene.Dot(p, pen);
            }
}

void DrawPlaneWave(Painter& out, const ProjectOptions& o, int color, char mark) {
    const double rad = std::numbers::pi / 180;
    const double t = FieldOrZero(o.planetheta, mark) * rad, f = FieldOrZero(o.planephi, mark) * rad,
                 g = FieldOrZero(o.planegamma, mark) * rad;
    // The unit vectors of spherical coordinates: k points outward along the given angles, th along
    // growing theta and ph along growing phi.
    const double k[3]{std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)};
    const double th[3]{std::cos(t) * std::cos(f), std::cos(t) * std::sin(f), -std::sin(t)};
    const double ph[3]{-std::sin(f), std::cos(f), 0};
    double pol[3];
    for (int i = 0; i < 3; ++i)
        pol[i] = -std::cos(g) * th[i] + std::sin(g) * ph[i];
    const Point3 origin = out.Pixels(0, 0, 0);
    const Point3 tip = out.Pixels(100 * k[0], 100 * k[1], 100 * k[2]);
    out.scene.Line(origin, tip, Pen{color, 1});
    out.scene.Line(
        tip,
        out.Pixels(100 * k[0] + 25 * pol[0], 100 * k[1] + 25 * pol[1], 100 * k[2] + 25 * pol[2]),
        Pen{color, 2});
    // The foot is the tip dropped to z = 0; the two lines through it show the height and the phi
    // direction of the arrow.
    const Point3 foot = out.Pixels(100 * k[0], 100 * k[1], 0);
    out.scene.Line(tip, foot, Pen{color, 1, true});
    out.scene.Line(foot, origin, Pen{color, 1, true});
}

} // namespace

view3d::Scene StructureScene(const SolverProject& project, const StructureStyle& style,
                             double viewExtent, int xc, int yc,
                             const std::vector<ConnectionMark>& marks,
                             const CurrentDisplay& currents, char mark) {
    const InputGrids& g = project.grids;
    const StructureColors& c = style.colors;
    const double unit = g.WireGridUnit;
    Painter out{{}, viewExtent / unit, xc, yc};
    const int lw = style.LineWidth;

    if ((g.groundplane || g.pmcplane) && !style.hideground) {
        // The sizes are canvas units measured from the centre to each side, so 200 gives a plane
        // 400 wide, whatever the extent.
        const int sx = style.GroundPlaneSizeX, sy = style.GroundPlaneSizeY;
        out.scene.Plane({xc - sy, yc, -sx}, {xc + sy, yc, -sx}, {xc + sy, yc, sx},
                        {xc - sy, yc, sx}, Pen{c.Groundplane, 1}, c.Groundplane);
    }

    int volts = 1, currs = 1, loads = 1;
    // The basis display takes precedence over the current colours. The palette must not be empty
    // because it is indexed below.
    const bool colouring =
        style.plotcurrent && !style.showbasis && currents.Active() && !currents.colors.empty();
    std::size_t point = 0; // current point of the next segment
    int w = 1;
    for (std::size_t r = 0; r < g.WireGrid.size(); ++r) {
        // A row with an empty first coordinate is no wire and does not advance w.
        if (CellOf(g.WireGrid, r, 1).empty())
            continue;
        WireShape shape{};
        bool readable = true;
        for (std::size_t col = 1; col <= 6 && readable; ++col) {
            const std::optional<double> v = Number(g.WireGrid, r, col, mark);
            readable = v.has_value();
            if (readable)
                (col <= 3 ? shape.a[col - 1] : shape.b[col - 4]) = *v / unit;
        }
        const std::optional<double> n = Number(g.WireGrid, r, 8, mark);
        // Only the wire loop ends here: the wires before this row stay and the later parts are
        // still drawn. The upper bound also keeps the cast to int and N + 2 in range.
        if (!readable || !n || *n < 0 || *n > 1e6 || *n != std::trunc(*n))
            break; // the rest of the structure is being typed
        shape.basis = int(*n);
        // identifiedRow counts grid rows, blank ones included, unlike w.
        const bool identified = int(r) + 1 == style.identifiedRow;
        const Pen pen{identified ? c.IdWire : c.Wire, identified ? lw + 2 : lw};
        const int N = shape.basis;
        double p[3], q[3];
        if (style.showbasis) {
            for (int k = 1; k <= N; ++k) {
                BasisSegment(shape, k, p, q);
                out.Line(p, q, Pen{k % 2 ? c.Basis1 : c.Basis2, pen.Width});
            }
        } else if (colouring) {
            // Each wire takes N + 2 values: one per basis function and one for each short end
            // piece. With N = 3 the cuts are 0, 0.125, 0.375, 0.625, 0.875 and 1. `point` must
            // advance for every piece, even one without a value, or the following wires would take
            // their neighbours' colours.
            for (int s = 0; s < N + 2; ++s, ++point) {
                shape.At(s == 0 ? 0 : (s - 0.5) / (N + 1), p);
                shape.At(s == N + 1 ? 1 : (s + 0.5) / (N + 1), q);
                // Wires added since the load have no value: drawn plain.
                const int color = point < currents.values.size()
                                      ? currents.colors[std::size_t(ColorIndex(
                                            currents.values[point], currents.min, currents.max,
                                            int(currents.colors.size()), currents.logarithmic))]
                                      : pen.Color;
                out.Line(p, q, Pen{color, pen.Width});
            }
        } else {
            // One end below z = 0 is enough for the warning colour. This applies to groundplane
            // only, not to pmcplane.
            const bool below = g.groundplane && (shape.a[2] < 0 || shape.b[2] < 0);
            out.Line(shape.a, shape.b, below ? Pen{c.Warning, pen.Width} : pen);
        }
        if (style.labels.wires) {
            shape.At(0.5, p);
            out.Text(p,
                     style.labels.wireIds ? "w" + std::to_string(w)
                                          : std::string(CellOf(g.WireGrid, r, 9)),
                     pen.Color);
        }
        if (style.showsources) {
            DrawFeeds(out, g.VoltGrid, 5, false, shape, w, c.Generator, lw + 2, style.labels.volt,
                      style.labels.voltIds, "V", volts, mark);
            // Current sources have no tag column here, so they are labelled by number.
            DrawFeeds(out, g.CurrSourceGrid, -1, false, shape, w, c.Generator, lw + 2,
                      style.labels.curr, true, "I", currs, mark);
        }
        if (style.showloads)
            DrawFeeds(out, g.ImpGrid, 6, true, shape, w, c.Impedance, lw + 2, style.labels.imp,
                      style.labels.impIds, "Z", loads, mark);
        ++w;
    }

    if (style.shownearfields)
        DrawNearField(out, project.options, c.NearField, mark);

    if (style.showconnections)
        for (const ConnectionMark& m : marks) {
            // Marks are in the grid's unit like the wire cells and need the same division.
            const double a[3]{m.end[0] / unit, m.end[1] / unit, m.end[2] / unit};
            const double b[3]{m.inner[0] / unit, m.inner[1] / unit, m.inner[2] / unit};
            out.Line(a, b, Pen{c.Connection, lw + 1});
        }

    if (style.showaxis) {
        const Pen axis{c.CoordSystem, 1};
        // The axes are 50 canvas units long at any extent, and x runs to negative depth, toward
        // the viewer.
        const Point3 o{xc, yc, 0};
        const std::pair<Point3, const char*> ends[]{
            {{xc + 50, yc, 0}, "y"}, {{xc, yc - 50, 0}, "z"}, {{xc, yc, -50}, "x"}};
        for (const auto& [end, name] : ends) {
            out.scene.Line(o, end, axis);
            out.scene.Text(end, name, c.CoordSystem);
        }
    }

    if (style.showplanewave)
        DrawPlaneWave(out, project.options, c.CoordSystem, mark);

    const engine::GreensFunctionSettings& green = project.options.Greens;
    if (!green.GreenFreeSpace) {
        Point3 lo, hi;
        // The box has one corner at the origin and is left out if either corner cannot be drawn.
        if (out.At(0, 0, 0, lo) && out.At(green.CavityLx, green.CavityLy, green.CavityLz, hi))
            out.scene.Box(lo, hi, Pen{c.CoordSystem, 1, true});
    }
    // The scene is a member of a local object, which a plain return would copy.
    return std::move(out.scene);
}

} // namespace quill
