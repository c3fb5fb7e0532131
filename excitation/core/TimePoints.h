#pragma once
// The points of the time-function editor and what the mouse and the point
// fields do to them: adding, moving, deleting, keeping them in time order and
// fitting the plot limits around them.
#include <optional>
#include <vector>

namespace excitation {

struct TimePoint {
    double t, y;
};

struct PlotLimits {
    double xmin, xmax, ymin, ymax;
};

class TimePoints {
public:
    std::vector<TimePoint> points;

    // Appends (t, y) and sorts, unless t < 0 or a point lies within 1 % of
    // both spans of the limits. False when nothing was added.
    bool Add(double t, double y, const PlotLimits& lim);

    // Gives point `index` the time t (not negative), moving a limit out to
    // t when it lies outside, then sorts. Returns where that point is now;
    // nullopt (nothing changed) for a negative time or an index out of range.
    std::optional<int> SetTime(int index, double t, PlotLimits& lim);

    // Gives point `index` the value y, moving a limit out to y when needed.
    bool SetValue(int index, double y, PlotLimits& lim);

    // Stable sort by time; returns the new position of the point at `follow`
    // (-1 stays -1).
    int SortByTime(int follow);

    // Removes point `index`; returns the position to select afterwards (the
    // same, or the new last point), -1 when none is left or index is invalid.
    int Remove(int index);

    // Limits with 10 % margins around the points, the time axis from 0 or
    // above; nullopt without points.
    std::optional<PlotLimits> AutoScale() const;

    // Whether some point lies outside the limits.
    bool OutsideView(const PlotLimits& lim) const;

    bool Valid(int index) const { return index >= 0 && index < int(points.size()); }
};

} // namespace excitation
