// The contour series on a chart: its isolines in the plot, its levels as
// one colour bar in the legend.
#include "platform/chart/Chart.h"

#include "platform/chart/Isolines.h"

#include <QPainter>

#include <algorithm>

namespace chart {

// Goes by list order and ignores whether the series is active; null when the chart holds no
// contour series.
const ContourSeries* Chart::FirstContour() const {
    for (const auto& s : series_)
        if (const auto* c = dynamic_cast<const ContourSeries*>(s.get()))
            return c;
    return nullptr;
}

// The lattice is rebuilt from the points on every call, and an empty one leaves the plot without
// isolines. Both axes are the series' own, so the lines follow their current ranges.
void Chart::DrawContour(QPainter& p, const QRect& plot, const ContourSeries& c) {
    const auto v = c.Lattice();
    if (v.empty())
        return;
    const Axis& ax = GetAxis(c.horizAxis);
    const Axis& ay = GetAxis(c.vertAxis);
    const auto [x0, x1] = Span(c.horizAxis, plot);
    const auto [y0, y1] = Span(c.vertAxis, plot);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ContourLevel& level : c.levels) {
        p.setPen(
            QPen(level.color, std::max(1, c.penWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& path : IsolinePaths(v, level.value)) {
            QPolygonF line;
            for (const IsoPoint& q : path)
                line << QPointF(ax.CalcPos(q.x, x0, x1), ay.CalcPos(q.y, y0, y1));
            p.drawPolyline(line);
        }
    }
    p.restore();
}

void Chart::DrawLevelLegend(QPainter& p, const QRect& legend, const ContourSeries& c) {
    const QFontMetrics fm(legendFont);
    const int row = fm.height() + 3;
    // Only whole rows count: with a legend 100 pixels high and rows of 18, five fit, so of eight
    // levels the last five in the list are shown.
    const int rows = std::min(int(c.levels.size()), std::max(0, legend.height() / row));
    // Highest level at the top; the colour boxes touch and make one bar.
    for (int k = 0; k < rows; ++k) {
        // Reads the list from its end, so the levels must be stored in ascending order for the
        // highest to come first.
        const ContourLevel& level = c.levels[c.levels.size() - 1 - size_t(k)];
        const int y = legend.top() + k * row;
        p.fillRect(QRect(legend.left(), y, 12, row), level.color);
        p.setPen(Qt::black);
        p.drawText(QRect(legend.left() + 17, y, legend.width() - 17, row), Qt::AlignVCenter,
                   QString::number(level.value, 'g', 4));
    }
}

} // namespace chart
