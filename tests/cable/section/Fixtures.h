/*
 * Builds single conductors and a view from a few numbers for the section tests; fields without a
 * parameter, such as names and marks, stay as the section types set them, so a test assigns those
 * afterwards.
 */
#pragma once
// Small builders of cross-section conductors for the tests (millimetres).
#include "cable/section/CrossSection.h"

namespace sectiontest {

inline section::cledare Circle(double x, double y, double r, double t = 0, double eps = 1) {
    section::cledare c;
    c.x = x, c.y = y, c.r = r, c.t = t, c.eps = eps;
    return c;
}

inline section::skarmledare Shield(double x, double y, double ri, double t = 0.1, double ti = 0) {
    section::skarmledare s;
    s.x = x, s.y = y, s.ri = ri, s.t = t, s.ti = ti;
    return s;
}

// wh may be negative: Hor(6, 1, -4) covers x from 2 to 6. A grupp of -1 means no group.
inline section::horledare Hor(double x, double y, double wh, int grupp = -1) {
    section::horledare h;
    h.x = x, h.y = y, h.wh = wh, h.grupp = grupp;
    return h;
}

inline section::vertledare Vert(double x, double y, double wh, int grupp = -1) {
    section::vertledare v;
    v.x = x, v.y = y, v.wh = wh, v.grupp = grupp;
    return v;
}

// 100 × 50 pixels over 0..10 mm × 0..5 mm: 0.1 mm per pixel.
inline section::View TenByFive() {
    section::View v;
    v.ViewXMin = 0, v.ViewXMax = 10, v.ViewYMin = 0, v.ViewYMax = 5;
    v.W = 100, v.H = 50;
    return v;
}

} // namespace sectiontest
