#pragma once
// The view transform of the 3D panels: an integer canvas point (X right, Y
// down, Z into the screen) turned by the rotation, tilted by the elevation,
// seen in perspective and zoomed and shifted onto a pixel. One transform for
// every 3D view, so a picture looks the same in both programs.
#include <optional>

namespace view3d {

// The panel's view options: whole degrees, Perspective 0..100 (0: parallel),
// Zoom in per cent, offsets in pixels.
struct ViewOptions {
    int Rotation = 320;
    int Elevation = 340;
    int Perspective = 10;
    int Zoom = 100;
    int HorizOffset = 0;
    int VertOffset = 0;

    bool operator==(const ViewOptions&) const = default;
};

struct Pixel {
    int X = 0, Y = 0;
    bool operator==(const Pixel&) const = default;
};

// Largest size of a canvas or pixel value that is still drawn: beyond it, or
// not finite, the primitive is skipped (its int conversion would be undefined).
inline constexpr double kLargestCoordinate = 1e6;
bool Drawable(double value);

class Projector {
public:
    // `xc`, `yc`: the centre of the panel, the point the view turns about.
    Projector(const ViewOptions& options, int xc, int yc);

    // The pixel of canvas point (x, y, z); nullopt when it lies behind the eye
    // (distance plus depth at most 1) or its pixel is too far out to draw.
    std::optional<Pixel> Project(double x, double y, double z) const;
    // The perspective's scale at canvas depth `depth` after turning (1 without
    // perspective); not above 0 when the point is behind the eye.
    double Scale(double turnedDepth) const;

private:
    double xc_, yc_, cosR_, sinR_, cosE_, sinE_, zoom_, distance_, horiz_, vert_;
};

// The same drawing at the same angles, nothing else: the angle steps of the
// navigation (one degree a step). With `fullCircle` (the OpenGL canvas) an
// angle below 0 becomes 359 and one above 360 becomes 1; without it an angle
// only goes down while above 270 and up while below 360.
int StepAngleDown(int angle, bool fullCircle);
int StepAngleUp(int angle, bool fullCircle);
// `steps` steps up (positive) or down (negative), as a mouse drag of that many pixels.
int StepAngle(int angle, int steps, bool fullCircle);
// One tick of the 3D views' move and turn buttons (each view zooms its own way):
// 5 pixels of offset or one degree of rotation or elevation.
enum class ViewStep { Left, Right, Up, Down, RotNeg, RotPos, ElevNeg, ElevPos };
void StepView(ViewOptions& o, ViewStep step, bool fullCircle);

// What the typed angles of the rotation dialog break, as a message number of
// the message table: 0 when both are within their limits (both ends
// inclusive), else 290/291 for the rotation or 292/293 for the elevation.
int AngleLimitMessage(int rotation, int elevation, bool fullCircle);

} // namespace view3d
