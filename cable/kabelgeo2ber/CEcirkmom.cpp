#include "cable/kabelgeo2ber/Moment.h"
#include "cable/kabelgeo2ber/RingField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kabel {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

namespace {

MatrixXd select(const MatrixXd& M, const std::vector<Index>& rows, const std::vector<Index>& cols) {
    MatrixXd out(rows.size(), cols.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < cols.size(); ++j)
            out(i, j) = M(rows[i], cols[j]);
    return out;
}

// Unknowns of the conductors above the plane and of their images, with the
// sign an image's coefficient takes when every conductor is at the
// opposite potential of its image: densities change sign, except the sine
// harmonics of circles (the mirror turns the angle φ into −φ).
struct Mirror {
    std::vector<Index> given, image;
    std::vector<double> sign;
    void addSegments(Index first, Index count, Index imageFirst) {
        for (Index s = 0; s < count; ++s) {
            given.push_back(first + s);
            image.push_back(imageFirst + s);
            sign.push_back(-1);
        }
    }
    void addCircle(Index first, Index imageFirst, int nfm) {
        for (int q = 0; q < 2 * nfm + 1; ++q) {
            given.push_back(first + q);
            image.push_back(imageFirst + q);
            sign.push_back(q <= nfm ? -1 : 1);
        }
    }
};

// M(rows, given columns) plus M(rows, image columns) with the image signs.
MatrixXd fold(const MatrixXd& M, const std::vector<Index>& rows, const Mirror& m) {
    MatrixXd out(rows.size(), m.given.size());
    for (std::size_t c = 0; c < m.given.size(); ++c)
        for (std::size_t r = 0; r < rows.size(); ++r)
            out(r, c) = M(rows[r], m.given[c]) + m.sign[c] * M(rows[r], m.image[c]);
    return out;
}

// Maxwell matrix under zero total charge, the reference conductor (1-based;
// none when iref names no conductor) removed.
MatrixXd removeConstant(const MatrixXd& cg, int iref) {
    std::vector<Index> incap;
    for (Index i = 0; i < cg.rows(); ++i)
        if (i + 1 != iref)
            incap.push_back(i);
    const VectorXd r = cg.rowwise().sum();
    const Eigen::RowVectorXd s = cg.colwise().sum();
    const double T = cg.sum();
    return select(cg - r * s / T, incap, incap);
}

MatrixXd stack(const MatrixXd& a, const MatrixXd& b) {
    MatrixXd out(a.rows() + b.rows(), std::max(a.cols(), b.cols()));
    if (a.rows() > 0)
        out.topRows(a.rows()) = a;
    if (b.rows() > 0)
        out.bottomRows(b.rows()) = b;
    return out;
}

MatrixXd sideBySide(const MatrixXd& a, const MatrixXd& b) {
    MatrixXd out(std::max(a.rows(), b.rows()), a.cols() + b.cols());
    if (a.cols() > 0)
        out.leftCols(a.cols()) = a;
    if (b.cols() > 0)
        out.rightCols(b.cols()) = b;
    return out;
}

} // namespace

Capacitances CEcirkmom(int iref, const MatrixXd& yzrIn, const VectorXd& tdIn,
                       const VectorXd& epsrIn, int nfm, const MatrixXd& xIn, const MatrixXd& yIn,
                       const VectorXd& NIn, const KernelConstants& k) {
    if (yzrIn.size() > 0)
        detail::checkRoundTable(yzrIn, k.checkColumns);
    Index n = yzrIn.size() > 0 ? yzrIn.rows() : 0;
    const bool plane = iref == -1;
    const bool stripsGiven = NIn.size() > 0 && (NIn.array() != 0).all();
    detail::checkCount("CEcirkmom", "td", tdIn.size(), n);
    if (epsrIn.size() > 0)
        detail::checkCount("CEcirkmom", "epsr", epsrIn.size(), n);

    // A bare wire over the plane has its closed form.
    if (plane && n == 1 && NIn.size() > 0 && (NIn.array() == 0).all() &&
        (tdIn(0) == 0 || epsrIn.size() == 0 || epsrIn(0) == 1)) {
        const double h = yzrIn(0, 1), r = yzrIn(0, 2);
        if (!(h > r))
            matrix::mlfError(
                "a conductor's centre must lie higher above the plane than its radius");
        const double Kg = std::acosh(h / r) / kTwoPi;
        Capacitances out;
        out.ct = MatrixXd::Constant(1, 1, kEps0Closed / Kg);
        out.c0t = out.ct;
        return out;
    }
    if (plane)
        for (Index i = 0; i < n; ++i)
            if (!(yzrIn(i, 1) > yzrIn(i, 2)))
                matrix::mlfError(
                    "a conductor's centre must lie higher above the plane than its radius");

    MatrixXd yzr = n > 0 ? yzrIn : MatrixXd(0, 3);
    VectorXd td = tdIn;
    VectorXd epsr = epsrIn;
    MatrixXd x, y;
    VectorXd N;
    if (stripsGiven) {
        x = xIn;
        y = yIn;
        N = NIn;
        if (x.rows() != N.size() || y.rows() != N.size() || x.cols() != 2 || y.cols() != 2)
            matrix::mlfError("CEcirkmom: strip ends must be K x 2 tables, one row per count");
    } else {
        x.resize(0, 2);
        y.resize(0, 2);
        N.resize(0);
    }

    // The system is singular when the conductors' logarithmic capacity is
    // one length unit; solving in lengths far below the extent avoids that,
    // and the result does not depend on the unit.
    double extent = 0;
    for (Index i = 0; i < n; ++i)
        extent = std::max({extent, std::abs(yzr(i, 0)) + yzr(i, 2) + std::abs(td(i)),
                           std::abs(yzr(i, 1)) + yzr(i, 2) + std::abs(td(i))});
    if (x.size() > 0)
        extent = std::max({extent, x.cwiseAbs().maxCoeff(), y.cwiseAbs().maxCoeff()});
    if (extent > 0 && std::isfinite(extent)) {
        const double scale = 1 / (10 * extent);
        yzr *= scale;
        td *= scale;
        x *= scale;
        y *= scale;
    }

    if (plane) {
        MatrixXd image = yzr;
        image.col(1) *= -1;
        yzr = stack(yzr, image);
        td = stack(td, td);
        if (epsr.size() > 0)
            epsr = stack(epsr, epsr);
        x = stack(x, x);
        MatrixXd ny = -y;
        y = stack(y, ny);
        N = stack(N, N);
        n *= 2;
    }
    const Index K = N.size();
    int nd = 0;
    if (epsr.size() > 0) {
        for (Index i = 0; i < n; ++i)
            if (td(i) == 0)
                epsr(i) = 1;
    } else {
        epsr = VectorXd::Ones(n);
    }
    std::vector<Index> coated;
    for (Index i = 0; i < n; ++i)
        if (epsr(i) != 1) {
            coated.push_back(i);
            if (K > 0 && epsr(i) < 1)
                matrix::mlfError(
                    "an insulation permittivity below 1 cannot be combined with strips");
        }
    nd = int(coated.size());

    const int nf = 2 * nfm + 1;
    CircleBlocks circ;
    if (n > 0)
        circ = BQcirk(yzr, td, epsr, nfm, 1.0, k);
    MatrixXd A, AD, DA;
    VectorXd a;
    if (K > 0) {
        StripBlock sb = BDQband(x, y, N, k);
        a = sb.a;
        if (n > 0) {
            StripCircleBlocks sc = BQplirk(x, y, N, yzr, td, epsr, nfm, k);
            A = stack(sideBySide(sb.AA, sc.JSA), sideBySide(sc.AJS, circ.AA));
            AD = stack(sc.JSD, circ.AD);
            DA = sideBySide(sc.DJS, circ.DA);
        } else {
            A = sb.AA;
        }
    } else {
        A = circ.AA;
        AD = circ.AD;
        DA = circ.DA;
    }
    const Index S = K > 0 ? Index(N.sum()) : 0;
    const Index U = S + n * nf;
    std::vector<Index> first(K);
    for (Index i = 0, p = 0; i < K; p += Index(N(i)), ++i)
        first[i] = p;

    // Right-hand sides (conductor j at 1 V) and charge weights.
    MatrixXd E = MatrixXd::Zero(U, K + n);
    MatrixXd W = MatrixXd::Zero(K + n, U);
    for (Index i = 0; i < K; ++i) {
        E.block(first[i], i, Index(N(i)), 1).setOnes();
        W.block(i, first[i], 1, Index(N(i))).setConstant(a(i));
    }
    for (Index j = 0; j < n; ++j) {
        E.block(S + j * nf, K + j, nf, 1).setOnes();
        W(K + j, S + j * nf) = kTwoPi * yzr(j, 2);
    }

    std::vector<Index> row;
    std::vector<double> weight;
    for (Index i : coated) {
        row.push_back(K + i);
        weight.push_back(kTwoPi * (yzr(i, 2) + td(i)));
    }
    MatrixXd DD = circ.DD;
    if (plane) {
        // The potentials of the images are opposite, so the solution is
        // odd in the plane: solve for the given half only.
        const Index K0 = K / 2, n0 = n / 2, S0 = S / 2, nd0 = Index(nd) / 2;
        Mirror m, md;
        m.addSegments(0, S0, S0);
        for (Index j = 0; j < n0; ++j)
            m.addCircle(S + j * nf, S + (n0 + j) * nf, nfm);
        for (Index c = 0; c < nd0; ++c)
            md.addCircle(c * nf, (nd0 + c) * nf, nfm);
        std::vector<Index> conductors;
        for (Index i = 0; i < K0; ++i)
            conductors.push_back(i);
        for (Index j = 0; j < n0; ++j)
            conductors.push_back(K + j);
        E = select(E, m.given, conductors);
        W = select(W, conductors, m.given);
        A = fold(A, m.given, m);
        if (nd0 > 0) {
            AD = fold(AD, m.given, md);
            DA = fold(DA, md.given, m);
            DD = fold(DD, md.given, md);
        }
        row.resize(nd0);
        weight.resize(nd0);
        for (Index& r : row)
            r -= K0;
    }

    Capacitances out;
    const detail::CheckedLu luA(A, "CEcirkmom");
    const MatrixXd x0 = luA.solve(E);
    const MatrixXd cg0 = W * x0;
    out.c0t = plane ? cg0 : removeConstant(cg0, iref);
    if (nd > 0) {
        const MatrixXd cg =
            detail::coatedCharges(luA, x0, AD, DA, DD, W, row, weight, nf, "CEcirkmom");
        out.ct = plane ? cg : removeConstant(cg, iref);
    } else {
        out.ct = out.c0t;
    }
    out.idiel = nd;
    out.ct = (out.ct + out.ct.transpose()).eval() / 2;
    out.c0t = (out.c0t + out.c0t.transpose()).eval() / 2;
    return out;
}

} // namespace kabel
