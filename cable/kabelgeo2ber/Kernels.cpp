/*
 * Evaluates the closed-form potential and field integrals of a straight charged segment and
 * reshapes capacitance matrices. The array integrals test whether the whole input lies on the
 * segment's line, then loop over the entries; the scalar overloads wrap their arguments as 1 × 1
 * arrays and take the same path. Creduce joins or grounds conductors in partial form and goes in
 * and out of it through partialForm.
 */
#include "cable/kabelgeo2ber/Kernels.h"

#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kabel {

using Eigen::ArrayXXd;
using Eigen::Index;
using Eigen::MatrixXd;

namespace {

// A 1 × 1 array stands for every entry of a larger one.
double at(const ArrayXXd& v, Index r, Index c) {
    return v.size() == 1 ? v(0, 0) : v(r, c);
}

void checkSameShape(const char* function, const ArrayXXd& a, const ArrayXXd& b) {
    if (b.size() != 1 && (a.rows() != b.rows() || a.cols() != b.cols()))
        matrix::mlfError(std::string(function) + ": arguments of different sizes");
}

} // namespace

ArrayXXd logx2y2(const ArrayXXd& na, const ArrayXXd& h, double a) {
    checkSameShape("logx2y2", na, h);
    ArrayXXd out(na.rows(), na.cols());
    // The on-line forms are chosen for the array as a whole; an array mixing zero and nonzero
    // heights takes the general branch, which handles a zero height by itself.
    const bool hZero = (h == 0.0).all() && h.size() > 0;
    const bool naZero = (na == 0.0).all() && na.size() > 0;
    const double half = a / 2;
    for (Index c = 0; c < na.cols(); ++c)
        for (Index r = 0; r < na.rows(); ++r) {
            const double x = na(r, c);
            const double hh = at(h, r, c);
            double v;
            if (hZero && naZero) {
                // At the segment's own midpoint the integrand is singular but its integral finite:
                // a = 2 gives 2 · (1 − ln 1) = 2.
                v = a * (1 - std::log(std::abs(a) / 2));
            } else if (hZero) {
                // Symmetry lets |na| stand for both sides. The logarithms need |na| above |a|/2, a
                // point beyond the ends: na = 2, a = 2 gives 2 − 3 ln 3 + ln 1 ≈ −1.296.
                const double n = std::abs(x);
                v = a - (n + half) * std::log(n + half) + (n - half) * std::log(n - half);
            } else {
                // On the segment's line the angle term vanishes (its limit).
                const double angle =
                    hh == 0.0 ? 0.0
                              : hh * (std::atan((half + x) / hh) + std::atan((half - x) / hh));
                v = -(angle + ((half + x) / 2) * std::log(hh * hh + (x + half) * (x + half)) +
                      ((half - x) / 2) * std::log(hh * hh + (x - half) * (x - half)) - a);
            }
            out(r, c) = v;
        }
    return out;
}

double logx2y2(double na, double h, double a) {
    return logx2y2(ArrayXXd::Constant(1, 1, na), ArrayXXd::Constant(1, 1, h), a)(0, 0);
}

ArrayXXd dfltcirk(const ArrayXXd& na, const ArrayXXd& y, double a, const ArrayXXd& SI,
                  const ArrayXXd& CO) {
    checkSameShape("dfltcirk", na, y);
    checkSameShape("dfltcirk", na, SI);
    checkSameShape("dfltcirk", na, CO);
    constexpr double inv2pi = 0.15915494309189535;
    const bool yZero = (y == 0.0).all() && y.size() > 0;
    const double half = a / 2;
    ArrayXXd out(na.rows(), na.cols());
    for (Index c = 0; c < na.cols(); ++c)
        for (Index r = 0; r < na.rows(); ++r) {
            const double x = na(r, c);
            const double yy = at(y, r, c);
            const double si = at(SI, r, c);
            const double co = at(CO, r, c);
            if (yZero) {
                // On the line beyond the segment the angle terms cancel and only the field along
                // it is left. The ratio is positive on either side: na = 1.5, a = 1 gives −SI · ln
                // 2 / 2π.
                out(r, c) = -si * std::log((x + half) / (x - half)) / kTwoPi;
            } else {
                out(r, c) =
                    inv2pi * (co * (std::atan((half + x) / yy) + std::atan((half - x) / yy)) -
                              (si / 2) * (std::log(yy * yy + (half + x) * (half + x)) -
                                          std::log(yy * yy + (half - x) * (half - x))));
            }
        }
    return out;
}

double dfltcirk(double na, double y, double a, double SI, double CO) {
    auto one = [](double v) { return ArrayXXd::Constant(1, 1, v); };
    return dfltcirk(one(na), one(y), a, one(SI), one(CO))(0, 0);
}

MatrixXd partialForm(const MatrixXd& M) {
    MatrixXd P = -M;
    // The sums come from M itself, before the diagonal is replaced. [3 −1; −1 2] becomes [2 1; 1
    // 1], and a second pass restores it.
    const Eigen::VectorXd colSums = M.colwise().sum().transpose();
    P.diagonal() = colSums;
    return P;
}

MatrixXd Creduce(std::vector<int> cnr, const MatrixXd& Ct) {
    if (cnr.size() < 2)
        return Ct;
    const Index n = Ct.rows();
    if (Ct.cols() != n)
        matrix::mlfError("Creduce: the capacitance matrix is not square");
    // Sorting puts the surviving conductor, or the 0 of the reference, in front, so the loops from
    // k = 1 run over the members to remove. The numbers must be distinct: a repeated member would
    // be added twice.
    std::sort(cnr.begin(), cnr.end());
    for (int c : cnr)
        if (c < 0 || c > n)
            matrix::mlfError("Creduce: conductor " + std::to_string(c) + " is not in a " +
                             std::to_string(n) + " x " + std::to_string(n) + " matrix");
    MatrixXd P = partialForm(Ct);
    const int nled = cnr.front();
    std::vector<bool> keep(n, true);
    for (std::size_t k = 1; k < cnr.size(); ++k)
        keep[cnr[k] - 1] = false;
    if (nled == 0) {
        // Grounding: mutual capacitances to the members become capacitance
        // to the reference.
        for (Index j = 0; j < n; ++j) {
            // The mean of the two mirrored entries evens out a slight asymmetry of the matrix.
            // Grounding conductor 2 of partial [2 1; 1 1] leaves 2 + 1 = 3 for conductor 1.
            double refC = 0;
            for (std::size_t k = 1; k < cnr.size(); ++k) {
                const Index m = cnr[k] - 1;
                refC += (P(m, j) + P(j, m)) / 2;
            }
            P(j, j) += refC;
        }
    } else {
        const Index l = nled - 1;
        // Summed before the rows and columns are added, which would mix in the members' mutual
        // capacitances; those vanish once the members are one conductor. Partial [2 1; 1 1] joins
        // to 2 + 1 = 3.
        double refC = P(l, l);
        for (std::size_t k = 1; k < cnr.size(); ++k)
            refC += P(cnr[k] - 1, cnr[k] - 1);
        for (std::size_t k = 1; k < cnr.size(); ++k) {
            const Index m = cnr[k] - 1;
            if (m == l)
                continue;
            P.row(l) += P.row(m);
        }
        for (std::size_t k = 1; k < cnr.size(); ++k) {
            const Index m = cnr[k] - 1;
            if (m == l)
                continue;
            P.col(l) += P.col(m);
        }
        P(l, l) = refC;
    }
    std::vector<Index> kept;
    for (Index i = 0; i < n; ++i)
        if (keep[i])
            kept.push_back(i);
    MatrixXd R(kept.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        for (std::size_t j = 0; j < kept.size(); ++j)
            R(i, j) = P(kept[i], kept[j]);
    return partialForm(R);
}

MatrixXd msubfill(const MatrixXd& a, Index nver, Index nhor) {
    nver = std::max<Index>(nver, 0);
    nhor = std::max<Index>(nhor, 0);
    MatrixXd b(a.rows() * nver, a.cols() * nhor);
    for (Index j = 0; j < a.cols(); ++j)
        for (Index i = 0; i < a.rows(); ++i)
            b.block(i * nver, j * nhor, nver, nhor).setConstant(a(i, j));
    return b;
}

// A column starts at its number times the n·nf rows, and block g lies g·nf rows down. For n = 2,
// nf = 2, nx = 1 the positions are 0, 1 and 6, 7.
Eigen::Matrix<Index, Eigen::Dynamic, Eigen::Dynamic> diagind(Index n, Index nf, Index nx) {
    nx = std::max<Index>(nx, 0);
    Eigen::Matrix<Index, Eigen::Dynamic, Eigen::Dynamic> di(nf, n * nx);
    for (Index g = 0; g < n; ++g)
        for (Index l = 0; l < nx; ++l)
            for (Index k = 0; k < nf; ++k)
                di(k, g * nx + l) = (g * nx + l) * n * nf + g * nf + k;
    return di;
}

MatrixXd cmatsum(const MatrixXd& B, Index nf) {
    if (nf == 1)
        return B;
    if (nf < 1 || B.rows() % nf != 0 || B.cols() % nf != 0)
        matrix::mlfError("cmatsum: the matrix is not made of blocks of " + std::to_string(nf));
    const Index m = B.rows() / nf, n = B.cols() / nf;
    // With nf = 3, C(1, 0) is row 3 of B summed over columns 0 to 2; the other rows of a block are
    // not read.
    MatrixXd C(m, n);
    for (Index k = 0; k < m; ++k)
        for (Index j = 0; j < n; ++j)
            C(k, j) = B.row(k * nf).segment(j * nf, nf).sum();
    return C;
}

} // namespace kabel
