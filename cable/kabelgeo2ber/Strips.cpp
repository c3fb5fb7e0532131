/*
 * Builds the coefficient blocks of flat strips cut into equal segments of uniform density: strip
 * to strip in BDQband, strip to round conductor and back in BQplirk. Both validate the tables,
 * then let stripSet number the segments and give each strip a frame in which it lies along X,
 * where logx2y2 and dfltcirk apply. Columns stand for densities and rows for matching points,
 * which are segment midpoints on strips and evenly spaced angles on circles.
 */
#include "cable/kabelgeo2ber/Moment.h"
#include "cable/kabelgeo2ber/RingField.h"

#include <cmath>
#include <vector>

namespace kabel {

using Eigen::ArrayXXd;
using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

namespace {

enum class Direction { Horizontal, Vertical, General };

// The frame in which a strip lies along X.
struct Frame {
    Direction dir = Direction::General;
    double c = 1, s = 0; // general rotation
    double X(double p1, double p2) const {
        switch (dir) {
        case Direction::Horizontal:
            return p1;
        // Swapping the coordinates is a reflection, not a rotation. Distances survive it, but a
        // normal has to be swapped the same way, as BQplirk does.
        case Direction::Vertical:
            return p2;
        default:
            return p1 * c + p2 * s;
        }
    }
    double Y(double p1, double p2) const {
        switch (dir) {
        case Direction::Horizontal:
            return p2;
        case Direction::Vertical:
            return p1;
        default:
            return -p1 * s + p2 * c;
        }
    }
};

// Segments are numbered through all strips: N = 3, 2 gives first = 0, 3 and S = 5, which are the
// row and column positions in the blocks.
struct StripSet {
    Index K = 0;
    std::vector<Index> N, first; // segments and first global segment of each strip
    Index S = 0;
    std::vector<double> a; // segment width
    std::vector<Frame> frame;
};

void checkStrips(const char* function, const MatrixXd& x, const MatrixXd& y, const VectorXd& N) {
    if (x.cols() != 2 || y.cols() != 2 || x.rows() != y.rows())
        matrix::mlfError(std::string(function) + ": strip ends must be K x 2 tables");
    detail::checkCount(function, "N", N.size(), x.rows());
    for (Index i = 0; i < N.size(); ++i)
        if (!(N(i) >= 1) || N(i) != std::floor(N(i)))
            matrix::mlfError(std::string(function) + ": segment counts must be whole numbers >= 1");
}

// allowVertical: the coupling kernel's axis-exchanged case for all-vertical sets.
StripSet stripSet(const MatrixXd& x, const MatrixXd& y, const VectorXd& N, bool allowVertical) {
    StripSet st;
    st.K = x.rows();
    // A special frame applies only when every strip has that direction; one slanted strip puts all
    // of them in rotated frames. Unrotated coordinates keep the height difference of strips on one
    // level exactly zero, which the on-line form of logx2y2 depends on.
    bool horizontal = true, vertical = true;
    for (Index i = 0; i < st.K; ++i) {
        horizontal = horizontal && y(i, 0) == y(i, 1);
        vertical = vertical && x(i, 0) == x(i, 1);
    }
    for (Index i = 0; i < st.K; ++i) {
        const Index n = Index(N(i));
        st.N.push_back(n);
        st.first.push_back(st.S);
        st.S += n;
        Frame f;
        if (horizontal) {
            f.dir = Direction::Horizontal;
            // The width keeps the sign of x2 − x1: from 2 to 0 in 4 segments gives −0.5. Both
            // segment integrals are odd in the width, so the whole column changes sign and density
            // times width is unaffected.
            st.a.push_back((x(i, 1) - x(i, 0)) / double(n));
        } else if (vertical && allowVertical) {
            // Unsigned, as the rotated frame of the strip block gives it: the
            // segment densities must mean the same in every block.
            f.dir = Direction::Vertical;
            st.a.push_back(std::abs(y(i, 1) - y(i, 0)) / double(n));
        } else {
            const double dx = x(i, 1) - x(i, 0), dy = y(i, 1) - y(i, 0);
            const double L = std::hypot(dx, dy);
            // Equal ends leave no direction to compute; the negated test stops a NaN length too.
            if (!(L > 0))
                matrix::mlfError("strip " + std::to_string(i + 1) + " has zero length");
            f.c = dx / L;
            f.s = dy / L;
            st.a.push_back(L / double(n));
        }
        st.frame.push_back(f);
    }
    return st;
}

// Midpoints of strip i's segments in frame f.
void midpoints(const MatrixXd& x, const MatrixXd& y, Index i, Index n, const Frame& f, VectorXd& X,
               VectorXd& Y) {
    X.resize(n);
    Y.resize(n);
    const double X1 = f.X(x(i, 0), y(i, 0)), X2 = f.X(x(i, 1), y(i, 1));
    const double Y1 = f.Y(x(i, 0), y(i, 0)), Y2 = f.Y(x(i, 1), y(i, 1));
    for (Index s = 0; s < n; ++s) {
        // Four segments have their midpoints at t = 0.125, 0.375, 0.625 and 0.875. The frame need
        // not be strip i's own: BDQband also passes that of the strip carrying the charge.
        const double t = (double(s) + 0.5) / double(n);
        X(s) = X1 + t * (X2 - X1);
        Y(s) = Y1 + t * (Y2 - Y1);
    }
}

} // namespace

StripBlock BDQband(const MatrixXd& x, const MatrixXd& y, const VectorXd& N,
                   const KernelConstants& k) {
    checkStrips("BDQband", x, y, N);
    const StripSet st = stripSet(x, y, N, false);
    const double kappa = 1 / (kTwoPi * k.eps0);
    StripBlock out;
    out.AA.setZero(st.S, st.S);
    out.a = Eigen::Map<const VectorXd>(st.a.data(), Index(st.a.size()));
    out.diek = VectorXd::Ones(st.K);
    for (Index i = 0; i < st.K; ++i) {
        const double w = st.a[i];
        const Index n = st.N[i], p0 = st.first[i];
        // Within one strip the potential depends only on how many segments apart two of them lie,
        // so n values fill the n × n block. Height 0 selects the on-line forms, t[0] being a
        // segment's potential at its own midpoint.
        std::vector<double> t(n);
        t[0] = kappa * logx2y2(0, 0, w);
        for (Index m = 1; m < n; ++m)
            t[m] = kappa * logx2y2(double(m) * w, 0, w);
        for (Index r = 0; r < n; ++r)
            for (Index c = 0; c < n; ++c)
                out.AA(p0 + r, p0 + c) = t[std::abs(r - c)];
    }
    for (Index j = 0; j < st.K; ++j) {
        // Columns belong to the charged strip j, so its frame and width serve the whole block
        // column and the other strips only supply matching points. Blocks (i, j) and (j, i)
        // therefore differ in general.
        const Frame& f = st.frame[j];
        VectorXd Xq, Yq;
        midpoints(x, y, j, st.N[j], f, Xq, Yq);
        for (Index i = 0; i < st.K; ++i) {
            if (i == j)
                continue;
            VectorXd Xp, Yp;
            midpoints(x, y, i, st.N[i], f, Xp, Yp);
            const ArrayXXd dX =
                Xp.replicate(1, st.N[j]).array() - Xq.transpose().replicate(st.N[i], 1).array();
            const ArrayXXd dY =
                Yp.replicate(1, st.N[j]).array() - Yq.transpose().replicate(st.N[i], 1).array();
            out.AA.block(st.first[i], st.first[j], st.N[i], st.N[j]) =
                (kappa * logx2y2(dX, dY, st.a[j])).matrix();
        }
    }
    return out;
}

StripCircleBlocks BQplirk(const MatrixXd& x, const MatrixXd& y, const VectorXd& N,
                          const MatrixXd& yzr, const VectorXd& td, const VectorXd& epsr, int nfm,
                          const KernelConstants& k) {
    checkStrips("BQplirk", x, y, N);
    detail::checkRoundTable(yzr, k.checkColumns);
    const Index n = yzr.rows();
    detail::checkCount("BQplirk", "td", td.size(), n);
    detail::checkCount("BQplirk", "epsr", epsr.size(), n);
    const StripSet st = stripSet(x, y, N, true);
    const double eps0 = k.eps0;
    // nfm = 2 gives 5 coefficients per ring and as many matching angles, so each ring has as many
    // equations as unknowns.
    const int nf = 2 * nfm + 1;
    const std::vector<double> phi = detail::matchingAngles(nf);
    // Lists the insulated circles, and c counts within it: if only circle 2 of 0, 1, 2 is
    // insulated, its coating takes columns 0 to nf − 1 of JSD, not those from 2·nf.
    std::vector<Index> D;
    for (Index j = 0; j < n; ++j)
        if (epsr(j) > 1.0)
            D.push_back(j);
    const Index nd = Index(D.size());

    StripCircleBlocks out;
    out.JSA.setZero(st.S, n * nf);
    out.AJS.setZero(n * nf, st.S);
    if (nd > 0) {
        out.JSD.setZero(st.S, nd * nf);
        out.DJS.setZero(nd * nf, st.S);
    }
    // Potentials at the segment midpoints of the ring densities.
    for (Index s = 0; s < st.K; ++s)
        for (Index q = 0; q < st.N[s]; ++q) {
            const double t = (double(q) + 0.5) / double(st.N[s]);
            const double my = x(s, 0) + t * (x(s, 1) - x(s, 0));
            const double mz = y(s, 0) + t * (y(s, 1) - y(s, 0));
            const Index row = st.first[s] + q;
            for (Index j = 0; j < n; ++j)
                detail::ringPotential(out.JSA, row, j * nf,
                                      detail::ringPoint(my, mz, yzr(j, 0), yzr(j, 1)), yzr(j, 2),
                                      nfm, eps0);
            for (Index c = 0; c < nd; ++c) {
                const Index j = D[c];
                // The coating's density sits on its outer surface, hence the radius yzr(j, 2) +
                // td(j). The form used holds for midpoints outside that radius.
                detail::ringPotential(out.JSD, row, c * nf,
                                      detail::ringPoint(my, mz, yzr(j, 0), yzr(j, 1)),
                                      yzr(j, 2) + td(j), nfm, eps0);
            }
        }
    // Potentials and flux conditions at the circles' own matching points.
    const double kappa = 1 / (kTwoPi * eps0);
    for (Index s = 0; s < st.K; ++s) {
        const Frame& f = st.frame[s];
        VectorXd Xs, Ys;
        midpoints(x, y, s, st.N[s], f, Xs, Ys);
        ArrayXXd dX(n * nf, st.N[s]), dY(n * nf, st.N[s]);
        for (Index i = 0; i < n; ++i)
            for (int q = 0; q < nf; ++q) {
                const double py = yzr(i, 0) + yzr(i, 2) * std::cos(phi[q]);
                const double pz = yzr(i, 1) + yzr(i, 2) * std::sin(phi[q]);
                dX.row(i * nf + q) = f.X(py, pz) - Xs.transpose().array();
                dY.row(i * nf + q) = f.Y(py, pz) - Ys.transpose().array();
            }
        out.AJS.middleCols(st.first[s], st.N[s]) = (kappa * logx2y2(dX, dY, st.a[s])).matrix();
        if (nd == 0)
            continue;
        ArrayXXd qX(nd * nf, st.N[s]), qY(nd * nf, st.N[s]), nX(nd * nf, st.N[s]),
            nY(nd * nf, st.N[s]);
        for (Index c = 0; c < nd; ++c) {
            const Index i = D[c];
            const double b = yzr(i, 2) + td(i);
            for (int q = 0; q < nf; ++q) {
                const Index r = c * nf + q;
                const double py = yzr(i, 0) + b * std::cos(phi[q]);
                const double pz = yzr(i, 1) + b * std::sin(phi[q]);
                // dfltcirk gives the field along (−SI, CO). Reversing X turns this into the
                // component along (nX, nY), since its logarithm term is odd in X and its angle
                // term even.
                qX.row(r) = -(f.X(py, pz) - Xs.transpose().array());
                qY.row(r) = f.Y(py, pz) - Ys.transpose().array();
                double cx, cy;
                switch (f.dir) {
                case Direction::Horizontal:
                    cx = std::cos(phi[q]);
                    cy = std::sin(phi[q]);
                    break;
                case Direction::Vertical:
                    cx = std::sin(phi[q]);
                    cy = std::cos(phi[q]);
                    break;
                default:
                    cx = std::cos(phi[q]) * f.c + std::sin(phi[q]) * f.s; // cos(φ − θ)
                    cy = std::sin(phi[q]) * f.c - std::cos(phi[q]) * f.s; // sin(φ − θ)
                }
                nX.row(r).setConstant(cx);
                nY.row(r).setConstant(cy);
            }
        }
        ArrayXXd block = dfltcirk(qX, qY, st.a[s], nX, nY);
        // Each insulated circle's rows are weighted by its contrast with vacuum: epsr = 2.3
        // multiplies the field by 1.3. The weight differs between circles, so it is applied row
        // block by row block after the integral.
        for (Index c = 0; c < nd; ++c)
            block.middleRows(c * nf, nf) *= epsr(D[c]) - 1;
        out.DJS.middleCols(st.first[s], st.N[s]) = block.matrix();
    }
    return out;
}

} // namespace kabel
