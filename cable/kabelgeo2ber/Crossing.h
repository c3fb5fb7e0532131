#pragma once
// Cutting the strips of one flat conductor where they cross, so that the
// moment method sees strips that touch nowhere.
#include <Eigen/Dense>

namespace kabel {

// Crossing point (x, y) of the lines through two strips; column k of x and
// y holds the two ends of line k. Parallel lines give non-finite values.
Eigen::RowVector2d linjekors(const Eigen::Matrix2d& x, const Eigen::Matrix2d& y);

// Where the pieces of a cut strip take their columns 5 … from.
enum class PieceAttributes {
    FirstRow, // the first row of the table (the solver's group number)
    CutRow,   // the strip that was cut (the core's strip attributes)
};

// Strip rows x1, x2, y1, y2, attributes…: each crossing strip is cut into
// two pieces stopping just short of the crossing; pieces go on top, pieces
// of at most 1 % of the bounding-box diagonal are dropped. Passes repeat
// until one makes no cut.
Eigen::MatrixXd splitCrossingStrips(const Eigen::MatrixXd& planklump, PieceAttributes attributes);

// The solver's form: five columns, the last the group number.
Eigen::MatrixXd plankorsning2(const Eigen::MatrixXd& planklump);

} // namespace kabel
