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

// Round conductors (yzr, td, epsr) and strips (x, y, N) as the moment system
// takes them.
struct Conductors {
    MatrixXd yzr, x, y;
    VectorXd td, epsr, N;
    Index n = 0; // round conductors
};

Conductors TakeConductors(const MatrixXd& yzrIn, const VectorXd& tdIn, const VectorXd& epsrIn,
                          const MatrixXd& xIn, const MatrixXd& yIn, const VectorXd& NIn,
                          bool stripsGiven) {
    Conductors c;
    c.n = yzrIn.size() > 0 ? yzrIn.rows() : 0;
    c.yzr = c.n > 0 ? yzrIn : MatrixXd(0, 3);
    c.td = tdIn;
    c.epsr = epsrIn;
    if (stripsGiven) {
        c.x = xIn;
        c.y = yIn;
        c.N = NIn;
        if (c.x.rows() != c.N.size() || c.y.rows() != c.N.size() || c.x.cols() != 2 ||
            c.y.cols() != 2)
            matrix::mlfError("CEcirkmom: strip ends must be K x 2 tables, one row per count");
    } else {
        c.x.resize(0, 2);
        c.y.resize(0, 2);
        c.N.resize(0);
    }
    return c;
}

// The system is singular when the conductors' logarithmic capacity is
// one length unit; solving in lengths far below the extent avoids that,
// and the result does not depend on the unit.
void ScaleToSmallLengths(Conductors& c) {
    double extent = 0;
    for (Index i = 0; i < c.n; ++i)
        extent = std::max({extent, std::abs(c.yzr(i, 0)) + c.yzr(i, 2) + std::abs(c.td(i)),
                           std::abs(c.yzr(i, 1)) + c.yzr(i, 2) + std::abs(c.td(i))});
    if (c.x.size() > 0)
        extent = std::max({extent, c.x.cwiseAbs().maxCoeff(), c.y.cwiseAbs().maxCoeff()});
    if (extent > 0 && std::isfinite(extent)) {
        const double scale = 1 / (10 * extent);
        c.yzr *= scale;
        c.td *= scale;
        c.x *= scale;
        c.y *= scale;
    }
}

// The images in the ground plane follow the given conductors.
void AddImages(Conductors& c) {
    MatrixXd image = c.yzr;
    image.col(1) *= -1;
    c.yzr = stack(c.yzr, image);
    c.td = stack(c.td, c.td);
    if (c.epsr.size() > 0)
        c.epsr = stack(c.epsr, c.epsr);
    c.x = stack(c.x, c.x);
    MatrixXd ny = -c.y;
    c.y = stack(c.y, ny);
    c.N = stack(c.N, c.N);
    c.n *= 2;
}

// The insulated round conductors (permittivity other than 1); a conductor
// without insulation thickness counts as bare.
std::vector<Index> CoatedConductors(Conductors& c) {
    if (c.epsr.size() > 0) {
        for (Index i = 0; i < c.n; ++i)
            if (c.td(i) == 0)
                c.epsr(i) = 1;
    } else {
        c.epsr = VectorXd::Ones(c.n);
    }
    std::vector<Index> coated;
    for (Index i = 0; i < c.n; ++i)
        if (c.epsr(i) != 1) {
            coated.push_back(i);
            if (c.N.size() > 0 && c.epsr(i) < 1)
                matrix::mlfError(
                    "an insulation permittivity below 1 cannot be combined with strips");
        }
    return coated;
}

// The moment system: coefficient blocks, right-hand sides E (conductor j
// at 1 V), charge weights W, and the charge row and weight of each coated
// conductor. Unknowns: strip segments first, then each circle's harmonics.
struct MomentSystem {
    MatrixXd A, AD, DA, DD, E, W;
    std::vector<Index> row;
    std::vector<double> weight;
    Index S = 0; // strip segments
};

MomentSystem Assemble(const Conductors& c, const std::vector<Index>& coated, int nfm,
                      const KernelConstants& k) {
    const Index K = c.N.size(), n = c.n;
    const int nf = 2 * nfm + 1;
    MomentSystem s;
    CircleBlocks circ;
    if (n > 0)
        circ = BQcirk(c.yzr, c.td, c.epsr, nfm, 1.0, k);
    VectorXd a;
    if (K > 0) {
        StripBlock sb = BDQband(c.x, c.y, c.N, k);
        a = sb.a;
        if (n > 0) {
            StripCircleBlocks sc = BQplirk(c.x, c.y, c.N, c.yzr, c.td, c.epsr, nfm, k);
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
    const Index S = K > 0 ? Index(c.N.sum()) : 0;
    const Index U = S + n * nf;
    std::vector<Index> first(K);
    for (Index i = 0, p = 0; i < K; p += Index(c.N(i)), ++i)
        first[i] = p;

    s.E = MatrixXd::Zero(U, K + n);
    s.W = MatrixXd::Zero(K + n, U);
    for (Index i = 0; i < K; ++i) {
        s.E.block(first[i], i, Index(c.N(i)), 1).setOnes();
        s.W.block(i, first[i], 1, Index(c.N(i))).setConstant(a(i));
    }
    for (Index j = 0; j < n; ++j) {
        s.E.block(S + j * nf, K + j, nf, 1).setOnes();
        s.W(K + j, S + j * nf) = kTwoPi * c.yzr(j, 2);
    }
    for (Index i : coated) {
        s.row.push_back(K + i);
        s.weight.push_back(kTwoPi * (c.yzr(i, 2) + c.td(i)));
    }
    s.DD = circ.DD;
    s.S = S;
    return s;
}

// The potentials of the images are opposite, so the solution is odd in the
// plane: the system of the given half only, each image folded onto its
// conductor.
void KeepGivenHalf(MomentSystem& s, const Conductors& c, Index nd, int nfm) {
    const int nf = 2 * nfm + 1;
    const Index K = c.N.size(), S = s.S;
    const Index K0 = K / 2, n0 = c.n / 2, S0 = S / 2, nd0 = nd / 2;
    Mirror m, md;
    m.addSegments(0, S0, S0);
    for (Index j = 0; j < n0; ++j)
        m.addCircle(S + j * nf, S + (n0 + j) * nf, nfm);
    for (Index i = 0; i < nd0; ++i)
        md.addCircle(i * nf, (nd0 + i) * nf, nfm);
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

// A bare wire over the plane has its closed form.
Capacitances BareWireOverPlane(double h, double r) {
    if (!(h > r))
        matrix::mlfError("a conductor's centre must lie higher above the plane than its radius");
    const double Kg = std::acosh(h / r) / kTwoPi;
    Capacitances out;
    out.ct = MatrixXd::Constant(1, 1, kEps0Closed / Kg);
    out.c0t = out.ct;
    return out;
}

} // namespace

Capacitances CEcirkmom(int iref, const MatrixXd& yzrIn, const VectorXd& tdIn,
                       const VectorXd& epsrIn, int nfm, const MatrixXd& xIn, const MatrixXd& yIn,
                       const VectorXd& NIn, const KernelConstants& k) {
    if (yzrIn.size() > 0)
        detail::checkRoundTable(yzrIn, k.checkColumns);
    const Index nIn = yzrIn.size() > 0 ? yzrIn.rows() : 0;
    const bool plane = iref == -1;
    const bool stripsGiven = NIn.size() > 0 && (NIn.array() != 0).all();
    detail::checkCount("CEcirkmom", "td", tdIn.size(), nIn);
    if (epsrIn.size() > 0)
        detail::checkCount("CEcirkmom", "epsr", epsrIn.size(), nIn);

    if (plane && nIn == 1 && NIn.size() > 0 && (NIn.array() == 0).all() &&
        (tdIn(0) == 0 || epsrIn.size() == 0 || epsrIn(0) == 1))
        return BareWireOverPlane(yzrIn(0, 1), yzrIn(0, 2));
    if (plane)
        for (Index i = 0; i < nIn; ++i)
            if (!(yzrIn(i, 1) > yzrIn(i, 2)))
                matrix::mlfError(
                    "a conductor's centre must lie higher above the plane than its radius");

    Conductors c = TakeConductors(yzrIn, tdIn, epsrIn, xIn, yIn, NIn, stripsGiven);
    ScaleToSmallLengths(c);
    if (plane)
        AddImages(c);
    const std::vector<Index> coated = CoatedConductors(c);
    const int nd = int(coated.size());
    MomentSystem s = Assemble(c, coated, nfm, k);
    if (plane)
        KeepGivenHalf(s, c, Index(nd), nfm);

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

} // namespace kabel
