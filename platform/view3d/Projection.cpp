/*
 * Turns canvas points into panel pixels and steps the angles that steer this transform. A
 * Projector reduces its options once to sines, cosines, a zoom factor and an eye distance, so
 * Project only does arithmetic and changed options need a new Projector. StepView and StepAngle
 * change angles through the same one-degree steps, so the limits hold for buttons and drags alike.
 */
#include "platform/view3d/Projection.h"

#include <cmath>
#include <numbers>

namespace view3d {

bool Drawable(double value) {
    return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
}

namespace {
double Radians(int degrees) {
    return double(degrees) * std::numbers::pi / 180.0;
}
} // namespace

// Perspective 10 puts the eye 20000 / 10 = 2000 units away, 100 only 200; distance 0 marks the
// parallel view, which Scale tests for.
Projector::Projector(const ViewOptions& options, int xc, int yc)
    : xc_(xc), yc_(yc), cosR_(std::cos(Radians(options.Rotation))),
      sinR_(std::sin(Radians(options.Rotation))), cosE_(std::cos(Radians(options.Elevation))),
      sinE_(std::sin(Radians(options.Elevation))), zoom_(options.Zoom / 100.0),
      distance_(options.Perspective > 0 ? 20000.0 / options.Perspective : 0.0),
      horiz_(options.HorizOffset), vert_(options.VertOffset) {}

double Projector::Scale(double turnedDepth) const {
    if (distance_ <= 0)
        return 1.0;
    // At distance 2000 a depth of 2000 gives scale 0.5 and a depth of -1000 gives 2; the cutoff at
    // 1 keeps the divisor from reaching zero.
    const double d = distance_ + turnedDepth;
    return d <= 1.0 ? 0.0 : distance_ / d;
}

std::optional<Pixel> Projector::Project(double x, double y, double z) const {
    const double u = x - xc_, v = y - yc_, w = z;
    const double u1 = u * cosR_ - w * sinR_;
    const double w1 = u * sinR_ + w * cosR_;
    const double v2 = v * cosE_ + w1 * sinE_;
    const double w2 = -v * sinE_ + w1 * cosE_;
    const double f = Scale(w2);
    // Written as a negated test so that a NaN scale is refused too.
    if (!(f > 0))
        return std::nullopt;
    const double px = xc_ + horiz_ + zoom_ * f * u1;
    const double py = yc_ + vert_ + zoom_ * f * v2;
    // Must come before lround, whose result has to fit an int.
    if (!Drawable(px) || !Drawable(py))
        return std::nullopt;
    return Pixel{int(std::lround(px)), int(std::lround(py))};
}

int StepAngleDown(int angle, bool fullCircle) {
    if (fullCircle)
        return angle - 1 < 0 ? 359 : angle - 1;
    return angle > 270 ? angle - 1 : angle;
}

int StepAngleUp(int angle, bool fullCircle) {
    if (fullCircle)
        return angle + 1 > 360 ? 1 : angle + 1;
    return angle < 360 ? angle + 1 : angle;
}

void StepView(ViewOptions& o, ViewStep step, bool fullCircle) {
    switch (step) {
    case ViewStep::Left:
        o.HorizOffset -= 5;
        break;
    case ViewStep::Right:
        o.HorizOffset += 5;
        break;
    case ViewStep::Up:
        o.VertOffset -= 5;
        break;
    case ViewStep::Down:
        o.VertOffset += 5;
        break;
    case ViewStep::RotNeg:
        o.Rotation = StepAngleDown(o.Rotation, fullCircle);
        break;
    case ViewStep::RotPos:
        o.Rotation = StepAngleUp(o.Rotation, fullCircle);
        break;
    case ViewStep::ElevNeg:
        o.Elevation = StepAngleDown(o.Elevation, fullCircle);
        break;
    case ViewStep::ElevPos:
        o.Elevation = StepAngleUp(o.Elevation, fullCircle);
        break;
    }
}

int StepAngle(int angle, int steps, bool fullCircle) {
    // Stepping singly applies the wrap or stop at each degree: 358 with 5 steps on the full circle
    // goes 359, 360, 1, 2, 3.
    for (; steps > 0; --steps)
        angle = StepAngleUp(angle, fullCircle);
    for (; steps < 0; ++steps)
        angle = StepAngleDown(angle, fullCircle);
    return angle;
}

int AngleLimitMessage(int rotation, int elevation, bool fullCircle) {
    // The rotation is tested first, so its message wins when both angles are out of range.
    const int lo = fullCircle ? 0 : 270;
    if (rotation < lo || rotation > 360)
        return fullCircle ? 290 : 291;
    if (elevation < lo || elevation > 360)
        return fullCircle ? 292 : 293;
    return 0;
}

} // namespace view3d
