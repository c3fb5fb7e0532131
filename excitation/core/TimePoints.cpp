/*
 * Keeps an editable list of time and value pairs ordered by time, and fits plot limits around it.
 * Add and SetTime end in SortByTime, so an index held by a caller can go stale; SetTime and Remove
 * return the index to use next. The list itself is public, so the order holds only for changes
 * made through these methods.
 */
#include "excitation/core/TimePoints.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace excitation {

bool TimePoints::Add(double t, double y, const PlotLimits& lim) {
    if (t < 0)
        return false;
    // A point is refused only when it is close in both directions: on a time span of 10, dx is
    // 0.1. The comparison is strict, so a zero span refuses nothing.
    const double dx = 0.01 * (lim.xmax - lim.xmin), dy = 0.01 * (lim.ymax - lim.ymin);
    for (const TimePoint& p : points)
        if (std::fabs(p.t - t) < dx && std::fabs(p.y - y) < dy)
            return false;
    points.push_back({t, y});
    SortByTime(-1);
    return true;
}

std::optional<int> TimePoints::SetTime(int index, double t, PlotLimits& lim) {
    // Written as !(t >= 0) so that NaN is refused too, before a limit or a point is touched.
    if (!(t >= 0) || !Valid(index))
        return std::nullopt;
    lim.xmin = std::min(lim.xmin, t);
    lim.xmax = std::max(lim.xmax, t);
    points[size_t(index)].t = t;
    return SortByTime(index);
}

bool TimePoints::SetValue(int index, double y, PlotLimits& lim) {
    if (!Valid(index) || std::isnan(y))
        return false;
    lim.ymin = std::min(lim.ymin, y);
    lim.ymax = std::max(lim.ymax, y);
    points[size_t(index)].y = y;
    return true;
}

int TimePoints::SortByTime(int follow) {
    // Sorts indexes instead of points, so the followed point is recognised by its old index even
    // among equal times.
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return points[size_t(a)].t < points[size_t(b)].t; });
    std::vector<TimePoint> sorted;
    sorted.reserve(points.size());
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(points[size_t(order[i])]);
        if (order[i] == follow)
            moved = int(i);
    }
    points = std::move(sorted);
    return moved;
}

int TimePoints::Remove(int index) {
    if (!Valid(index))
        return -1;
    points.erase(points.begin() + index);
    if (points.empty())
        return -1;
    // Removing index 2 of three points selects 1; removing index 0 selects the point that moved
    // into its place.
    return std::min(index, int(points.size()) - 1);
}

std::optional<PlotLimits> TimePoints::AutoScale() const {
    if (points.empty())
        return std::nullopt;
    auto [tlo, thi] = std::minmax_element(points.begin(), points.end(),
                                          [](auto& a, auto& b) { return a.t < b.t; });
    auto [ylo, yhi] = std::minmax_element(points.begin(), points.end(),
                                          [](auto& a, auto& b) { return a.y < b.y; });
    // A single time or value gets a span of its own so that the axis is not empty.
    auto margin = [](double lo, double hi) {
        // A single point at t = 5 gets a margin of 0.5, so the axis runs from 4.5 to 5.5; at t = 0
        // the floor of 1e-12 applies.
        const double m = 0.1 * (hi - lo);
        return m > 0 ? m : std::max(0.1 * std::fabs(lo), 1e-12);
    };
    const double mx = margin(tlo->t, thi->t), my = margin(ylo->y, yhi->y);
    PlotLimits lim;
    lim.xmin = std::max(tlo->t - mx, 0.0);
    lim.xmax = thi->t + mx;
    lim.ymin = ylo->y - my;
    lim.ymax = yhi->y + my;
    return lim;
}

bool TimePoints::OutsideView(const PlotLimits& lim) const {
    for (const TimePoint& p : points)
        if (p.t < lim.xmin || p.t > lim.xmax || p.y < lim.ymin || p.y > lim.ymax)
            return true;
    return false;
}

} // namespace excitation
