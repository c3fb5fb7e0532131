/*
 * Cuts flat strips until a whole pass finds no crossing. splitCrossingStrips takes the rows in
 * pairs, asks linjekors where their lines meet, and checks that the point lies on both strips. It
 * then replaces the first strip of the pair by at most two shortened pieces. The second strip
 * stays whole, since the pieces stop short of it.
 */
#include "cable/kabelgeo2ber/Crossing.h"

#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kabel {

using Eigen::Index;
using Eigen::MatrixXd;

// Column s of x and y holds the two ends of line s. The lines count as endless, so the caller must
// test the ends. Each is written as -dy X + dx Y = dx y0 - dy x0. For (0,0)-(2,2) and (0,2)-(2,0)
// that is -2X + 2Y = 0 and 2X + 2Y = 4; elimination leaves 4Y = 4 and so the point (1, 1).
Eigen::RowVector2d linjekors(const Eigen::Matrix2d& x, const Eigen::Matrix2d& y) {
    const double dx0 = x(1, 0) - x(0, 0), dx1 = x(1, 1) - x(0, 1);
    const double dy0 = y(1, 0) - y(0, 0), dy1 = y(1, 1) - y(0, 1);
    Eigen::Matrix2d A;
    A << -dy0, dx0, -dy1, dx1;
    Eigen::Vector2d K(dx0 * y(0, 0) - dy0 * x(0, 0), dx1 * y(0, 1) - dy1 * x(0, 1));
    // Gaussian elimination with partial pivoting; a zero pivot means parallel lines.
    if (std::abs(A(1, 0)) > std::abs(A(0, 0))) {
        A.row(0).swap(A.row(1));
        std::swap(K(0), K(1));
    }
    const double inf = std::numeric_limits<double>::infinity();
    if (A(0, 0) == 0)
        return {inf, inf};
    const double f = A(1, 0) / A(0, 0);
    const double a11 = A(1, 1) - f * A(0, 1);
    const double k1 = K(1) - f * K(0);
    if (a11 == 0)
        return {inf, inf};
    const double Y = k1 / a11;
    return {(K(0) - A(0, 1) * Y) / A(0, 0), Y};
}

namespace {

bool within(double v, double a, double b, double tol) {
    return v >= std::min(a, b) - tol && v <= std::max(a, b) + tol;
}

// Every pass cuts at least one strip; far more passes than any drawing
// needs means the cutting does not settle.
constexpr int kMaxPasses = 1000;

} // namespace

MatrixXd splitCrossingStrips(const MatrixXd& planklump, PieceAttributes attributes) {
    if (planklump.cols() < 4)
        matrix::mlfError("strip table needs the columns x1, x2, y1, y2");
    MatrixXd klump = planklump;
    if (klump.rows() < 2)
        return klump;
    if (!klump.leftCols(4).allFinite())
        matrix::mlfError("strip table holds a value that is not a number");
    const Index extra = klump.cols() - 4;
    const double xmax = klump.leftCols(2).maxCoeff(), xmin = klump.leftCols(2).minCoeff();
    const double ymax = klump.middleCols(2, 2).maxCoeff(), ymin = klump.middleCols(2, 2).minCoeff();
    const double xymax = std::hypot(xmax - xmin, ymax - ymin);
    // Crossing coordinates come out of a division; a rounding's worth of
    // slack keeps a crossing on a strip's end from being missed.
    const double tol = 1e-12 * xymax;
    // Taken from the input, because cutting puts pieces on top and so changes row 0 of klump.
    const Eigen::RowVectorXd firstAttributes = planklump.row(0).tail(extra);

    for (int pass = 0;; ++pass) {
        if (pass == kMaxPasses)
            matrix::mlfError("flat conductor strips still cross after " +
                             std::to_string(kMaxPasses) + " passes");
        bool cut = false;
        const Index m = klump.rows();
        for (Index i = 0; i + 1 < m; ++i) {
            for (Index k = i + 1; k < m; ++k) {
                // Rows dropped earlier in the pass shorten the table.
                if (k >= klump.rows())
                    break;
                Eigen::Matrix2d x, y;
                x << klump(i, 0), klump(k, 0), klump(i, 1), klump(k, 1);
                y << klump(i, 2), klump(k, 2), klump(i, 3), klump(k, 3);
                Eigen::RowVector2d P = linjekors(x, y);
                if (!std::isfinite(P(0)) || !std::isfinite(P(1)))
                    continue;
                // An axis-parallel strip fixes one coordinate exactly.
                for (int s = 0; s < 2; ++s) {
                    // The exact value also keeps the pieces of a level strip level: when yi1
                    // equals P(1), bb1 comes out as yi1.
                    if (y(0, s) == y(1, s))
                        P(1) = y(0, s);
                    if (x(0, s) == x(1, s))
                        P(0) = x(0, s);
                }
                bool crosses = true;
                for (int s = 0; s < 2; ++s)
                    crosses = crosses && within(P(0), x(0, s), x(1, s), tol) &&
                              within(P(1), y(0, s), y(1, s), tol);
                if (!crosses)
                    continue;
                const double xi1 = klump(i, 0), xi2 = klump(i, 1);
                const double yi1 = klump(i, 2), yi2 = klump(i, 3);
                // Each piece stops a ten-thousandth of its length short of the crossing, so that
                // it no longer meets strip k. A strip from 0 to 10 cut at 5 gives 0 to 4.9995 and
                // 5.0005 to 10.
                const double aa1 = P(0) + (xi1 - P(0)) / 10000, aa2 = P(0) + (xi2 - P(0)) / 10000;
                const double bb1 = P(1) + (yi1 - P(1)) / 10000, bb2 = P(1) + (yi2 - P(1)) / 10000;
                // Stubs of about 1 % of the drawing's diagonal or less are dropped. A crossing at
                // a strip's end therefore leaves at most one piece, and a strip short on both
                // sides disappears.
                const bool keep1 = std::hypot(aa2 - xi1, bb2 - yi1) > 0.01 * xymax;
                const bool keep2 = std::hypot(xi2 - aa1, yi2 - bb1) > 0.01 * xymax;
                const Eigen::RowVectorXd attr = attributes == PieceAttributes::FirstRow
                                                    ? firstAttributes
                                                    : Eigen::RowVectorXd(klump.row(i).tail(extra));
                MatrixXd pieces(int(keep1) + int(keep2), klump.cols());
                Index p = 0;
                if (keep1) {
                    pieces.row(p).head(4) << xi1, aa1, yi1, bb1;
                    pieces.row(p++).tail(extra) = attr;
                }
                if (keep2) {
                    pieces.row(p).head(4) << aa2, xi2, bb2, yi2;
                    pieces.row(p++).tail(extra) = attr;
                }
                // Pieces go first and the other rows keep their order behind them, so the result's
                // rows do not follow the input's. Rows pushed past m wait for the next pass.
                MatrixXd next(pieces.rows() + klump.rows() - 1, klump.cols());
                next.topRows(pieces.rows()) = pieces;
                next.middleRows(pieces.rows(), i) = klump.topRows(i);
                next.bottomRows(klump.rows() - i - 1) = klump.bottomRows(klump.rows() - i - 1);
                klump = next;
                cut = true;
                break;
            }
            if (i + 1 >= klump.rows())
                break;
        }
        // Without a cut the table kept its m rows, so this pass tested every pair.
        if (!cut)
            return klump;
    }
}

// The single attribute of a cut piece comes from row 0 of the table, whichever strip was cut;
// uncut strips keep their own.
MatrixXd plankorsning2(const MatrixXd& planklump) {
    if (planklump.rows() > 0 && planklump.cols() != 5)
        matrix::mlfError("plankorsning2: a strip row has five columns");
    return splitCrossingStrips(planklump, PieceAttributes::FirstRow);
}

} // namespace kabel
