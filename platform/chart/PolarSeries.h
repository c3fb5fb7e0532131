#pragma once
// A curve of a polar chart: x is the angle in degrees, counter-clockwise
// from the right, y the radius on the chart's left axis. A chart holding one
// draws its frame as circles and spokes; the bottom axis's increment is the
// step of the spokes.
#include "platform/chart/Series.h"

namespace chart {

class PolarSeries : public Series {
public:
    // The frame's look comes from the chart's first polar curve.
    bool circled = true;      // round whatever the plot's shape
    bool circleLabels = true; // the spokes' angles outside the frame
    bool closeCircle = false; // the last point joined to the first
};

} // namespace chart
