// The polar chart: circles at the radial ticks, spokes at the bottom axis's
// step with their angles outside, and the curves in polar coordinates.
#include "platform/chart/Chart.h"

#include "platform/chart/Drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// The text of an angle in general format: "30", "22.5".
QString AngleText(double degrees) {
    // Six significant digits without trailing zeros, so the spoke labels stay short.
    return QString::number(degrees, 'g', 6);
}

} // namespace

const PolarSeries* Chart::FirstPolar() const {
    for (const auto& s : series_)
        if (const auto* p = dynamic_cast<const PolarSeries*>(s.get()))
            return p;
    return nullptr;
}

// The flag alone is enough, so the code below must cope with a chart in which FirstPolar() is
// null.
bool Chart::IsPolar() const {
    return polar || FirstPolar();
}

double Chart::SpokeStep() const {
    const double step = axes_[int(AxisId::Bottom)].increment;
    // An increment below 1, zero and negative ones included, falls back to 30 degrees, which gives
    // 12 spokes.
    return step >= 1 ? step : 30; // at most 360 spokes
}

PolarFrame Chart::PolarFrameFor(const QRect& area) const {
    const PolarSeries* first = FirstPolar();
    const bool labels = !first || first->circleLabels;
    const QFontMetrics fm(axes_[int(AxisId::Bottom)].labelFont);
    const int line = QFontMetrics(titleFont).height();
    const int top = area.top() + 8 + (titleVisible ? int(titleLines.size()) * line : 0);
    const QRect legend = LegendRectFor(area);
    // With a legend the frame ends 5 pixels before it; without one it may use the full width.
    const int right = legend.isNull() ? area.right() : legend.left() - 5;
    // Room for the widest angle label beside the frame and a line above and below it.
    const int mx = 8 + (labels ? fm.horizontalAdvance(AngleText(330)) + 6 : 0);
    const int my = 8 + (labels ? fm.height() + 4 : 0);
    const QRectF inner(QPointF(area.left() + mx, top + my),
                       QPointF(right - mx, area.bottom() - my));
    PolarFrame f;
    f.centre = inner.center();
    // At least one pixel each way, so a very small area still gives a frame with positive radii.
    f.rx = std::max(1.0, inner.width() / 2);
    f.ry = std::max(1.0, inner.height() / 2);
    if (!first || first->circled)
        f.rx = f.ry = std::min(f.rx, f.ry);
    return f;
}

// CalcPos over 0 to 1 turns the radius into a fraction of the frame. It is held at 0 from below
// but not at 1 from above, so a radius beyond the axis lands outside the frame. Pixel y grows
// downwards, hence the minus: with a linear axis from 0 to 10 and a frame radius of 100, angle 90
// and radius 5 give a point 50 pixels above the centre.
QPointF Chart::PolarPoint(const PolarFrame& f, double angle, double radius) const {
    const double r = std::max(0.0, axes_[int(AxisId::Left)].CalcPos(radius, 0, 1));
    const double a = angle * M_PI / 180;
    return f.centre + QPointF(r * f.rx * std::cos(a), -r * f.ry * std::sin(a));
}

// Uses the widget's own rectangle, so the pixel fits the chart on screen and not a picture
// rendered at another size.
QPointF Chart::PolarToPixel(double angle, double radius) {
    UpdateAutomaticAxes();
    return PolarPoint(Polar(), angle, radius);
}

void Chart::DrawPolar(QPainter& p, const QRect& area) {
    const PolarFrame f = PolarFrameFor(area);
    const Axis& radial = axes_[int(AxisId::Left)];
    const Axis& angular = axes_[int(AxisId::Bottom)];
    const PolarSeries* first = FirstPolar();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Circles at the radial ticks and spokes at the angle step.
    const QFontMetrics rm(radial.labelFont);
    // Spaced by the vertical radius and the label height, because the radii are written up the
    // vertical line through the centre.
    const auto ticks = radial.MajorTicks(f.ry, rm.height() * 2.0);
    p.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
    if (radial.grid)
        for (double v : ticks) {
            // A tick at or below the axis's minimum becomes 0 and draws no circle.
            const double r = std::clamp(radial.CalcPos(v, 0, 1), 0.0, 1.0);
            if (r > 0)
                p.drawEllipse(f.centre, r * f.rx, r * f.ry);
        }
    const double step = SpokeStep();
    // Rounded to whole spokes starting at 0: a step of 30 gives 12, the last at 330, so 360 is not
    // drawn over 0. A step of 50 gives 7, the last at 300.
    const int spokes = int(std::lround(360 / step));
    if (angular.grid)
        for (int k = 0; k < spokes; ++k) {
            const double a = k * step * M_PI / 180;
            p.drawLine(f.centre, f.centre + QPointF(f.rx * std::cos(a), -f.ry * std::sin(a)));
        }
    p.setPen(Qt::black);
    p.drawEllipse(f.centre, f.rx, f.ry);
    if (!first || first->circleLabels) {
        p.setFont(angular.labelFont);
        const QFontMetrics fm(angular.labelFont);
        for (int k = 0; k < spokes; ++k) {
            const double deg = k * step, a = deg * M_PI / 180;
            const QString text = AngleText(deg);
            const double w = fm.horizontalAdvance(text), h = fm.height();
            // Just outside the frame, pushed out by half the text's size.
            const QPointF at = f.centre + QPointF((f.rx + 4 + w / 2) * std::cos(a),
                                                  -(f.ry + 3 + h / 2) * std::sin(a));
            p.drawText(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), Qt::AlignCenter, text);
        }
    }
    // Radii just below their circles, clear of the angle labels above the frame.
    if (radial.labelsVisible) {
        p.setFont(radial.labelFont);
        for (double v : ticks) {
            const double r = radial.CalcPos(v, 0, 1);
            // The small tolerance keeps a tick at the axis's maximum that rounding has put just
            // above 1. Ticks at the centre get no label.
            if (!(r > 0 && r <= 1 + 1e-9))
                continue;
            p.drawText(f.centre + QPointF(3, -r * f.ry + rm.ascent() + 1), radial.Label(v));
        }
        // The frame's radius too, when the last tick leaves room for it.
        const double last =
            ticks.empty() ? 0 : std::clamp(radial.CalcPos(ticks.back(), 0, 1), 0.0, 1.0);
        if ((1 - last) * f.ry > rm.height())
            p.drawText(f.centre + QPointF(3, -f.ry + rm.ascent() + 1), radial.Label(radial.Max()));
    }
    // The curves as sharp as the cartesian ones, clipped to the frame's square.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Set only after the labels are drawn, as the angles stand outside this rectangle. The 2 extra
    // pixels keep curves running along the frame whole.
    p.setClipRect(
        QRectF(f.centre.x() - f.rx - 2, f.centre.y() - f.ry - 2, 2 * f.rx + 4, 2 * f.ry + 4));
    // Every active series is drawn here, polar or not, with X taken as the angle in degrees and Y
    // as the radius.
    for (const auto& sp : series_) {
        const Series& s = *sp;
        if (!s.active)
            continue;
        const auto* polar = dynamic_cast<const PolarSeries*>(&s);
        QPolygonF line;
        std::vector<QPointF> points;
        // Draws the run of points gathered so far and starts a new one; a run of a single point
        // has no line.
        const auto flush = [&] {
            if (line.size() > 1 && s.lineVisible) {
                p.setPen(QPen(s.color, s.penWidth, ToQt(s.lineStyle)));
                p.drawPolyline(line);
            }
            line.clear();
        };
        for (int k = 0; k < s.Count(); ++k) {
            // Such a point breaks the curve instead of being bridged, and it gets no marker
            // either.
            if (!std::isfinite(s.X(k)) || !std::isfinite(s.Y(k)) ||
                (radial.logarithmic && !(s.Y(k) > 0))) {
                flush();
                continue;
            }
            const QPointF at = PolarPoint(f, s.X(k), s.Y(k));
            line << at;
            // Kept apart from the line, which flush empties, so the markers of all runs can be
            // drawn on top at the end.
            points.push_back(at);
        }
        // Closing needs three points or more; with two it would only retrace the same segment.
        if (polar && polar->closeCircle && line.size() > 2)
            line << line.front();
        flush();
        if (s.markerVisible) {
            p.setPen(QPen(s.color, 1));
            p.setBrush(s.color);
            const double r = std::max(1, s.markerSize) / 2.0 + 0.5;
            for (const QPointF& c : points)
                DrawMarker(p, c, s.markerStyle, r);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.restore();
}

} // namespace chart
