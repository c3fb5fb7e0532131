/*
 * Turns the chart's own line and marker styles into Qt drawing calls. One function maps a line
 * style to a pen style, the other draws a marker around a centre point. Neither keeps state or
 * sets a pen or brush, so the caller prepares the painter first.
 */
#pragma once
// Pens and markers shared by the chart's cartesian, polar and contour drawing.
#include "platform/chart/Series.h"

#include <QPainter>

namespace chart {

inline Qt::PenStyle ToQt(LineStyle s) {
    switch (s) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// r is half the marker's extent: with c at (10, 10) and r = 2 the rectangle runs from 8 to 12 on
// both axes. The shapes made of lines take only the pen; a brush shows in the closed ones.
inline void DrawMarker(QPainter& p, QPointF c, MarkerStyle style, double r) {
    switch (style) {
    case MarkerStyle::Circle:
        p.drawEllipse(c, r, r);
        break;
    case MarkerStyle::Triangle:
        // y grows downwards, so the corner at -r is the tip on top.
        p.drawPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(r, r), c + QPointF(-r, r)}));
        break;
    case MarkerStyle::DownTriangle:
        p.drawPolygon(QPolygonF({c + QPointF(0, r), c + QPointF(r, -r), c + QPointF(-r, -r)}));
        break;
    case MarkerStyle::Cross:
        p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
        p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        break;
    case MarkerStyle::DiagCross:
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case MarkerStyle::Star:
        p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
        p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case MarkerStyle::Diamond:
        p.drawPolygon(QPolygonF(
            {c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)}));
        break;
    // Rectangle has no case of its own and lands here.
    default:
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
}

} // namespace chart
