// The view transform against points worked out by hand, and the angle rules
// of the navigation and the rotation dialog.
#include "platform/view3d/Projection.h"
#include "platform/view3d/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using view3d::Pixel;
using view3d::Projector;
using view3d::ViewOptions;

// An 800 x 600 panel: the view turns about (400, 300). The canvas points are
// two opposite top corners of a 10 x 10 x 3 m zone drawn with a 10 m span:
// (5, 5, 1.5) m gives (500, 270, -100), (-5, -5, 1.5) m gives (300, 270, 100).
struct Case {
    const char* what;
    ViewOptions options;
    Pixel first, second;
};

TEST(ProjectionTest, CornersOfTheZoneLandOnTheirHandWorkedPixels) {
    // Turning 270 swaps the two corners' columns, 500 for 300. Zoom 200 doubles the distance from
    // the centre and the offsets are added unscaled: the start view puts the first corner about
    // 12.3 right of 400, so the zoomed case gives 400 + 10 + 24.7, rounded to 435.
    const Case cases[] = {
        {"no turn", {.Rotation = 360, .Elevation = 360, .Perspective = 0}, {500, 270}, {300, 270}},
        {"quarter turn",
         {.Rotation = 270, .Elevation = 360, .Perspective = 0},
         {300, 270},
         {500, 270}},
        {"start view",
         {.Rotation = 320, .Elevation = 340, .Perspective = 0},
         {412, 320},
         {388, 224}},
        {"start view, perspective",
         {.Rotation = 320, .Elevation = 340, .Perspective = 10},
         {413, 322},
         {388, 228}},
        {"zoomed and shifted",
         {.Rotation = 320,
          .Elevation = 340,
          .Perspective = 0,
          .Zoom = 200,
          .HorizOffset = 10,
          .VertOffset = -5},
         {435, 335},
         {385, 142}},
    };
    for (const Case& c : cases) {
        const Projector p(c.options, 400, 300);
        EXPECT_EQ(p.Project(500, 270, -100), c.first) << c.what;
        EXPECT_EQ(p.Project(300, 270, 100), c.second) << c.what;
    }
}

TEST(ProjectionTest, PointsBehindTheEyeOrOutOfReachAreNotDrawn) {
    // Perspective 100: the eye is 200 units in front of the screen.
    const Projector near({.Rotation = 360, .Elevation = 360, .Perspective = 100}, 400, 300);
    // The point lies on the axis through the eye, so perspective cannot push its pixel out of
    // range and depth alone decides. One unit in front of the eye is already refused, two units
    // are still drawn.
    EXPECT_FALSE(near.Project(400, 300, -199));
    EXPECT_FALSE(near.Project(400, 300, -250));
    EXPECT_TRUE(near.Project(400, 300, -198));
    const Projector flat({.Rotation = 360, .Elevation = 360, .Perspective = 0, .Zoom = 100}, 0, 0);
    // NaN compares false with everything, so a range check must be written to refuse it explicitly
    // or by a failed "inside" test.
    EXPECT_FALSE(flat.Project(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    EXPECT_FALSE(flat.Project(2e6, 0, 0));
    const Projector huge({.Rotation = 360, .Elevation = 360, .Perspective = 0, .Zoom = 1000000}, 0,
                         0);
    // The coordinate itself is small here; only the zoom, a factor of 10000, carries the pixel out
    // of reach. The limit therefore has to apply to the result as well as to the input.
    EXPECT_FALSE(huge.Project(1000, 0, 0));
}

TEST(ProjectionTest, CanvasPointsTruncateTowardZeroAndRefuseWhatCannotBeDrawn) {
    // Starting from 7 shows that the successful call writes all three coordinates, the zero
    // included.
    view3d::Point3 p{7, 7, 7};
    // Flooring would turn -1.9 into -2 and rounding would turn 1.9 into 2; truncation gives -1 and
    // 1.
    EXPECT_TRUE(view3d::CanvasPoint(1.9, -1.9, 0, p));
    EXPECT_EQ(p, (view3d::Point3{1, -1, 0}));
    EXPECT_FALSE(view3d::CanvasPoint(std::numeric_limits<double>::infinity(), 0, 0, p));
    EXPECT_FALSE(view3d::CanvasPoint(0, 1e6 + 1, 0, p));
    // The two refused calls must leave the last good point untouched.
    EXPECT_EQ(p, (view3d::Point3{1, -1, 0}));
}

TEST(ProjectionTest, AngleStepsKeepTheirLimitsOrWrapOnTheFullCircle) {
    struct Step {
        int angle;
        bool fullCircle;
        // Without the full circle an angle stays within 270 to 360. On the full circle 0 and 360
        // are the same direction, so both step to 359 and 1.
        int down, up;
    } const steps[] = {
        {270, false, 270, 271}, {360, false, 359, 360}, {300, false, 299, 301},
        {0, true, 359, 1},      {360, true, 359, 1},    {1, true, 0, 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(view3d::StepAngleDown(s.angle, s.fullCircle), s.down) << s.angle;
        EXPECT_EQ(view3d::StepAngleUp(s.angle, s.fullCircle), s.up) << s.angle;
    }
    // A drag of many pixels stops at the limit.
    EXPECT_EQ(view3d::StepAngle(350, 40, false), 360);
    // 280 - 40 would be 240, below the lower limit.
    EXPECT_EQ(view3d::StepAngle(280, -40, false), 270);
    // 358 + 4 = 362, which wraps to 2.
    EXPECT_EQ(view3d::StepAngle(358, 4, true), 2);
}

TEST(ProjectionTest, TypedAnglesAreCheckedAgainstTheLimitsOfTheCanvas) {
    struct Typed {
        int rotation, elevation;
        bool fullCircle;
        // 0 means accepted. The full circle takes 0 to 360, else 290 for the rotation or 292 for
        // the elevation; the limited range takes 270 to 360, else 291 or 293.
        int message;
    } const typed[] = {
        {300, 340, true, 0},    {0, 360, true, 0},      {-1, 0, true, 290},   {361, 0, true, 290},
        {0, 361, true, 292},    {200, 340, false, 291}, {270, 360, false, 0}, {360, 270, false, 0},
        {300, 269, false, 293}, {300, 361, false, 293},
    };
    for (const Typed& t : typed)
        EXPECT_EQ(view3d::AngleLimitMessage(t.rotation, t.elevation, t.fullCircle), t.message)
            << t.rotation << " " << t.elevation;
}

TEST(ProjectionTest, ABoxHasTwelveEdgesBetweenItsCorners) {
    view3d::Scene s;
    s.Box({0, 0, 0}, {1, 2, 3}, {});
    // An assertion, since the sum below means nothing with another number of edges.
    ASSERT_EQ(s.Items.size(), 12u);
    double length = 0;
    for (const auto& line : s.Items)
        length += std::abs(line.B.X - line.A.X) + std::abs(line.B.Y - line.A.Y) +
                  std::abs(line.B.Z - line.A.Z);
    // Adding coordinate differences gives the true length only for edges parallel to an axis. Four
    // edges run in each direction, so the sum is 24, and small whole numbers add exactly in a
    // double.
    EXPECT_EQ(length, 4 * (1 + 2 + 3));
}

} // namespace
