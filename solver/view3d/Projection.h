#pragma once
// Where a point in metres lies on the canvas of a solver 3D view, and the
// view's extent fitted to the structure.
#include "platform/view3d/Scene.h"
#include "solver/project/ProjectFile.h"

namespace quill {

// Canvas units drawn for one extent.
inline constexpr double kExtentPixels = 200;

// (x, y, z) in metres on the canvas centred on (xc, yc): the structure's y to
// the right, z up and x toward the viewer, `extent` metres drawn as 200 units,
// truncated toward zero. False when the extent is not positive or the point
// cannot be drawn.
bool MetresToCanvas(double x, double y, double z, double extent, int xc, int yc,
                    view3d::Point3& out);

// The largest absolute end coordinate of the filled wire rows, in the grid's
// unit, raised by the cavity's sides; a cell that is no number ends the fit
// with what was found so far, without the cavity.
double FitViewExtent(const SolverProject& project, char mark);

// A field's number, 0 when its text is none.
double FieldOrZero(const std::string& text, char mark);
// Near-field units in a metre of the near-field page's unit choice.
double NearUnitFactor(int nearUnit);

} // namespace quill
