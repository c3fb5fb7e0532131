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

// The conductors and strips as the moments see them: scaled, with their
// images when there is a plane, the insulation permittivities filled in.
struct Layout {
    MatrixXd yzr;
    VectorXd td, epsr;
    MatrixXd x, y;
    VectorXd N;
    Index n = 0;               // circular conductors
    std::vector<Index> coated; // those with an insulation other than air
};

// The inputs copied, the strip tables checked, then scaled: the system is
// singular when the conductors' logarithmic capacity is one length unit;
// solving in lengths far below the extent avoids that, and the result does
// not depend on the unit.
Layout ScaledLayout(const MatrixXd& yzrIn, const VectorXd& tdIn, const VectorXd& epsrIn,
                    const MatrixXd& xIn, const MatrixXd& yIn, const VectorXd& NIn, Index n,
                    bool stripsGiven) {
    Layout g;
    g.n = n;
    g.yzr = n > 0 ? yzrIn : MatrixXd(0, 3);
    g.td = tdIn;
    g.epsr = epsrIn;
    if (stripsGiven) {
        g.x = xIn;
        g.y = yIn;
        g.N = NIn;
        if (g.x.rows() != g.N.size() || g.y.rows() != g.N.size() || g.x.cols() != 2 ||
            g.y.cols() != 2)
            matrix::mlfError("CEcirkmom: strip ends must be K x 2 tables, one row per count");
    } else {
        g.x.resize(0, 2);
        g.y.resize(0, 2);
        g.N.resize(0);
    }
    double extent = 0;
    for (Index i = 0; i < n; ++i)
        extent = std::max({extent, std::abs(g.yzr(i, 0)) + g.yzr(i, 2) + std::abs(g.td(i)),
                           std::abs(g.yzr(i, 1)) + g.yzr(i, 2) + std::abs(g.td(i))});
    if (g.x.size() > 0)
        extent = std::max({extent, g.x.cwiseAbs().maxCoeff(), g.y.cwiseAbs().maxCoeff()});
    if (extent > 0 && std::isfinite(extent)) {
        const double scale = 1 / (10 * extent);
        g.yzr *= scale;
        g.td *= scale;
        g.x *= scale;
        g.y *= scale;
    }
    return g;
}

// Every conductor and strip mirrored in the plane, after the given ones.
void AddImages(Layout& g) {
    MatrixXd image = g.yzr;
    image.col(1) *= -1;
    g.yzr = stack(g.yzr, image);
    g.td = stack(g.td, g.td);
    if (g.epsr.size() > 0)
        g.epsr = stack(g.epsr, g.epsr);
    g.x = stack(g.x, g.x);
    MatrixXd ny = -g.y;
    g.y = stack(g.y, ny);
    g.N = stack(g.N, g.N);
    g.n *= 2;
}

// Air where no permittivity or no insulation is given; the coated conductors.
void MarkCoated(Layout& g) {
    const Index K = g.N.size();
    if (g.epsr.size() > 0) {
        for (Index i = 0; i < g.n; ++i)
            if (g.td(i) == 0)
                g.epsr(i) = 1;
    } else {
        g.epsr = VectorXd::Ones(g.n);
    }
    for (Index i = 0; i < g.n; ++i)
        if (g.epsr(i) != 1) {
            g.coated.push_back(i);
            if (K > 0 && g.epsr(i) < 1)
                matrix::mlfError(
                    "an insulation permittivity below 1 cannot be combined with strips");
        }
}

// The moment system: the blocks, the right-hand sides (conductor j at 1 V)
// and the charge weights, and the coated conductors' charge rows.
struct System {
    MatrixXd A, AD, DA, DD, E, W;
    std::vector<Index> row;
    std::vector<double> weight;
    Index S = 0; // strip segments
};

System Assemble(const Layout& g, int nfm, const KernelConstants& k) {
    const Index n = g.n, K = g.N.size();
    const int nf = 2 * nfm + 1;
    System s;
    CircleBlocks circ;
    if (n > 0)
        circ = BQcirk(g.yzr, g.td, g.epsr, nfm, 1.0, k);
    VectorXd a;
    if (K > 0) {
        StripBlock sb = BDQband(g.x, g.y, g.N, k);
        a = sb.a;
        if (n > 0) {
            StripCircleBlocks sc = BQplirk(g.x, g.y, g.N, g.yzr, g.td, g.epsr, nfm, k);
            s.A = stack(sideBySide(sb.AA, sc.JSA), sideBySide(sc.AJS, circ.AA));
            s.AD = stack(sc.JSD, circ.AD);
            s.DA = sideBySide(sc.DJS, circ.DA);
        } else {
            s.A = sb.AA;
        }
    } else {
        s.A = circ.AA;
        s.AD = circ.AD;
        s.DA = circ.DA;
    }
    s.DD = circ.DD;
    s.S = K > 0 ? Index(g.N.sum()) : 0;
    const Index U = s.S + n * nf;
    std::vector<Index> first(K);
    for (Index i = 0, p = 0; i < K; p += Index(g.N(i)), ++i)
        first[i] = p;
    s.E = MatrixXd::Zero(U, K + n);
    s.W = MatrixXd::Zero(K + n, U);
    for (Index i = 0; i < K; ++i) {
        s.E.block(first[i], i, Index(g.N(i)), 1).setOnes();
        s.W.block(i, first[i], 1, Index(g.N(i))).setConstant(a(i));
    }
    for (Index j = 0; j < n; ++j) {
        s.E.block(s.S + j * nf, K + j, nf, 1).setOnes();
        s.W(K + j, s.S + j * nf) = kTwoPi * g.yzr(j, 2);
    }
    for (Index i : g.coated) {
        s.row.push_back(K + i);
        s.weight.push_back(kTwoPi * (g.yzr(i, 2) + g.td(i)));
    }
    return s;
}

// The potentials of the images are opposite, so the solution is odd in the
// plane: the system for the given half only.
void FoldToGivenHalf(System& s, const Layout& g, int nfm) {
    const int nf = 2 * nfm + 1;
    const Index K = g.N.size(), n = g.n, S = s.S;
    const Index K0 = K / 2, n0 = n / 2, S0 = S / 2, nd0 = Index(g.coated.size()) / 2;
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
    s.E = select(s.E, m.given, conductors);
    s.W = select(s.W, conductors, m.given);
    s.A = fold(s.A, m.given, m);
    if (nd0 > 0) {
        s.AD = fold(s.AD, m.given, md);
        s.DA = fold(s.DA, md.given, m);
        s.DD = fold(s.DD, md.given, md);
    }
    s.row.resize(nd0);
    s.weight.resize(nd0);
    for (Index& r : s.row)
        r -= K0;
}

// The Maxwell matrices without and with the insulation, made symmetric.
Capacitances Solve(const System& s, bool plane, int iref, int nd, int nfm) {
    Capacitances out;
    const detail::CheckedLu luA(s.A, "CEcirkmom");
    const MatrixXd x0 = luA.solve(s.E);
    const MatrixXd cg0 = s.W * x0;
    out.c0t = plane ? cg0 : removeConstant(cg0, iref);
    if (nd > 0) {
        const MatrixXd cg = detail::coatedCharges(luA, x0, s.AD, s.DA, s.DD, s.W, s.row, s.weight,
                                                  2 * nfm + 1, "CEcirkmom");
        out.ct = plane ? cg : removeConstant(cg, iref);
    } else {
        out.ct = out.c0t;
    }
    out.idiel = nd;
    out.ct = (out.ct + out.ct.transpose()).eval() / 2;
    out.c0t = (out.c0t + out.c0t.transpose()).eval() / 2;
    return out;
}

} // namespace

Capacitances CEcirkmom(int iref, const MatrixXd& yzrIn, const VectorXd& tdIn,
                       const VectorXd& epsrIn, int nfm, const MatrixXd& xIn, const MatrixXd& yIn,
                       const VectorXd& NIn, const KernelConstants& k) {
    if (yzrIn.size() > 0)
        detail::checkRoundTable(yzrIn, k.checkColumns);
    const Index n = yzrIn.size() > 0 ? yzrIn.rows() : 0;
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

    Layout g = ScaledLayout(yzrIn, tdIn, epsrIn, xIn, yIn, NIn, n, stripsGiven);
    if (plane)
        AddImages(g);
    MarkCoated(g);
    System s = Assemble(g, nfm, k);
    if (plane)
        FoldToGivenHalf(s, g, nfm);
    return Solve(s, plane, iref, int(g.coated.size()), nfm);
}

} // namespace kabel
