#pragma once
// Isolines of a lattice of values v[i][j] at fixed levels by marching
// squares; a saddle cell is decided by the mean of its corners. Cells with a
// corner that is not a finite number are left out. No Qt: the contour series
// draws what these return, and tests check them against closed forms.
#include <vector>

namespace chart {

struct IsoPoint {
    double x = 0, y = 0; // lattice coordinates: x along i, y along j
};

struct Segment {
    double x1, y1, x2, y2;
};

// The pieces of the isoline at `level`, one or two per cell.
std::vector<Segment> Isolines(const std::vector<std::vector<double>>& v, double level);

// The same pieces joined into polylines; a closed line ends on its first point.
std::vector<std::vector<IsoPoint>> IsolinePaths(const std::vector<std::vector<double>>& v,
                                                double level);

} // namespace chart
