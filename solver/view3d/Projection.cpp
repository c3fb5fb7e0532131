/*
 * Scales points of a 3D view onto the canvas and measures how far a structure reaches from the
 * origin. A coordinate equal to the extent lands kExtentPixels from the centre, so an extent that
 * is zero, negative or not finite cannot be used and is refused.
 */
#include "solver/view3d/Projection.h"

#include <cmath>

namespace quill {

bool MetresToCanvas(double x, double y, double z, double extent, int xc, int yc,
                    view3d::Point3& out) {
    if (!(extent > 0) || !std::isfinite(extent))
        return false;
    const double k = kExtentPixels / extent;
    // Canvas y grows downwards, hence the minus before z.
    return view3d::CanvasPoint(xc + y * k, yc - z * k, -x * k, out);
}

double FitViewExtent(const SolverProject& project, char mark) {
    const CellTable& wires = project.grids.WireGrid;
    double extent = 0;
    for (std::size_t r = 0; r < wires.size(); ++r) {
        if (CellOf(wires, r, 1).empty())
            continue;
        for (std::size_t c = 1; c <= 6; ++c) {
            const std::optional<double> v = CellNumber(CellOf(wires, r, c), mark);
            // A cell that does not read ends the scan with the extent found so far, before the
            // cavity is considered.
            if (!v)
                return extent;
            extent = std::max(extent, std::fabs(*v));
        }
    }
    const engine::GreensFunctionSettings& g = project.options.Greens;
    if (!g.GreenFreeSpace) {
        const double unit = project.grids.WireGridUnit;
        for (const double side : {g.CavityLx, g.CavityLy, g.CavityLz})
            extent = std::max(extent, std::fabs(side * unit));
    }
    return extent;
}

double FieldOrZero(const std::string& text, char mark) {
    const std::optional<double> v = CellNumber(text, mark);
    return v && std::isfinite(*v) ? *v : 0.0;
}

double NearUnitFactor(int nearUnit) {
    return nearUnit == 2 ? 100.0 : nearUnit == 3 ? 1000.0 : 1.0;
}

} // namespace quill
