/*
 * Finds the capacitances of conductors inside a round shield, once with the dielectrics and once
 * in vacuum. A single conductor that is bare, or coated and centred, has a closed form; other
 * cases go to the moment method. There the wall becomes Nj flat segments and each conductor
 * surface a set of harmonics, and one linear system links their charges to the potentials.
 * Coatings are added as a correction that reuses the same factorisation. The scalar type is a
 * template parameter, so lossy and lossless materials share one path.
 */
#include "cable/kabelgeo2ber/Moment.h"
#include "cable/kabelgeo2ber/RingField.h"

#include <cmath>
#include <complex>
#include <optional>
#include <vector>

namespace kabel {

using Eigen::ArrayXXd;
using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// Potential of the wall segments at the wall's own matching points. The segments are equal and
// evenly spaced, so one row is computed and the others are shifted copies of it.
MatrixXd skrmegenP(const VectorXd& fi, double Rt, double ma, int Nj, double rr, double epsir,
                   double eps0) {
    // The angle 0 of the first segment is left out of fi, hence one angle fewer than segments.
    if (Nj < 1 || fi.size() != Nj - 1)
        matrix::mlfError("skrmegenP: " + std::to_string(fi.size()) + " angles for " +
                         std::to_string(Nj) + " segments");
    // With the first segment at angle 0, the first entry of fi is also the step between segments.
    const double afi = Nj > 1 ? fi(0) : kTwoPi;
    const double a = afi * rr;
    VectorXd row(Nj);
    // The integral of ln|x| over a segment of length a, seen from its own centre, is a·(ln(a/2) -
    // 1). The general formula is not used for this term.
    row(0) = a * (std::log(a / 2) - 1);
    for (int kk = 1; kk < Nj; ++kk) {
        const double ph = fi(kk - 1);
        // yy is the distance of the matching point from the line of the segment, and x1 and x2 are
        // the segment's ends measured along that line from the point.
        const double yy = Rt - rr * std::cos(ph);
        const double x0 = rr * std::sin(ph);
        const double x2 = ma / 2 - x0, x1 = -ma / 2 - x0;
        // The chord subtends half the segment angle from any point on the circle.
        row(kk) = 0.5 * (x2 * std::log(yy * yy + x2 * x2) - x1 * std::log(yy * yy + x1 * x1) -
                         2 * ma + yy * afi);
    }
    MatrixXd Dj(Nj, Nj);
    // The index wraps around the circle: with Nj = 4, i = 3 and j = 1 it is (1 - 3 + 4) % 4 = 2.
    // Adding Nj keeps the remainder from being negative.
    for (int i = 0; i < Nj; ++i)
        for (int j = 0; j < Nj; ++j)
            Dj(i, j) = row((j - i + Nj) % Nj);
    return -Dj / (kTwoPi * epsir * eps0);
}

namespace {

template <class Scalar> using MatrixOf = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
template <class Scalar> using VectorOf = Eigen::Matrix<Scalar, Eigen::Dynamic, 1>;

template <class Scalar>
ShieldBlocksOf<Scalar>
ShieldBlocksFor(const VectorXd& fi, double Rt, double ma, const MatrixXd& yzr, const VectorXd& td,
                const VectorOf<Scalar>& epsr, int nfm, double epsir, double eps0) {
    const Index Nseg = fi.size(), n = yzr.rows();
    detail::checkRoundTable(yzr, true);
    detail::checkCount("skrmPavtrad", "td", td.size(), n);
    detail::checkCount("skrmPavtrad", "epsr", epsr.size(), n);
    const double epsi = eps0 * epsir;
    // A circle with nfm harmonics has one constant plus a pair for each harmonic, and the same
    // number of matching points: nfm = 8 gives 17.
    const int nf = 2 * nfm + 1;
    const double ang = kTwoPi / nf;
    // Here epsr is relative to the filling. A ratio of 1 has no boundary to model, so the D blocks
    // hold only the other conductors, in table order; TubeMoment must pick the same ones.
    std::vector<Index> diel;
    for (Index j = 0; j < n; ++j)
        if (epsr(j) != 1.0)
            diel.push_back(j);
    const Index nd = Index(diel.size());

    ShieldBlocksOf<Scalar> out;
    out.JA.setZero(Nseg, nf * n);
    if (nd > 0)
        out.JD.setZero(Nseg, nf * nd);
    for (Index s = 0; s < Nseg; ++s) {
        const double py = Rt * std::cos(fi(s)), pz = Rt * std::sin(fi(s));
        // Each conductor fills nf columns starting at j * nf. The wall is sampled at radius Rt, in
        // the middle of each segment.
        for (Index j = 0; j < n; ++j)
            detail::ringPotential(out.JA, s, j * nf,
                                  detail::ringPoint(py, pz, yzr(j, 0), yzr(j, 1)), yzr(j, 2), nfm,
                                  epsi);
        for (Index c = 0; c < nd; ++c) {
            const Index j = diel[c];
            detail::ringPotential(out.JD, s, c * nf,
                                  detail::ringPoint(py, pz, yzr(j, 0), yzr(j, 1)),
                                  yzr(j, 2) + td(j), nfm, epsi);
        }
    }
    // Matching points in the frame of each wall segment: x0 along it from its
    // centre, y0 across it towards the shield centre.
    auto frame = [&](double py, double pz, ArrayXXd& x0, ArrayXXd& y0, Index row) {
        // A point at the shield centre gives x0 = 0 and y0 = Rt for every segment. With Rt = 1,
        // the point (0.5, 0) lies at x0 = 0 and y0 = 0.5 from the segment at angle 0.
        const double ryz = std::hypot(py, pz), th = std::atan2(pz, py);
        for (Index s = 0; s < Nseg; ++s) {
            x0(row, s) = ryz * std::sin(fi(s) - th);
            y0(row, s) = Rt - ryz * std::cos(fi(s) - th);
        }
    };
    ArrayXXd x0(n * nf, Nseg), y0(n * nf, Nseg);
    // Rows run conductor by conductor with nf points each, the same numbering as the columns of
    // JA.
    for (Index i = 0; i < n; ++i)
        for (int q = 0; q < nf; ++q)
            frame(yzr(i, 0) + yzr(i, 2) * std::cos(q * ang),
                  yzr(i, 1) + yzr(i, 2) * std::sin(q * ang), x0, y0, i * nf + q);
    out.AJ = (logx2y2(x0, y0, ma) / (kTwoPi * epsi)).matrix();
    if (nd > 0) {
        ArrayXXd qx(nd * nf, Nseg), qy(nd * nf, Nseg), si(nd * nf, Nseg), co(nd * nf, Nseg);
        for (Index c = 0; c < nd; ++c) {
            const Index i = diel[c];
            // The flux condition belongs to the outer surface of the coating, not to the metal.
            const double b = yzr(i, 2) + td(i);
            for (int q = 0; q < nf; ++q) {
                const Index r = c * nf + q;
                frame(yzr(i, 0) + b * std::cos(q * ang), yzr(i, 1) + b * std::sin(q * ang), qx, qy,
                      r);
                for (Index s = 0; s < Nseg; ++s) {
                    si(r, s) = -std::sin(fi(s) - q * ang);
                    co(r, s) = -std::cos(fi(s) - q * ang);
                }
            }
        }
        // The cast comes before the scaling because the contrast can be complex while the geometry
        // is real.
        out.DJ = dfltcirk(qx, qy, ma, si, co).matrix().cast<Scalar>();
        // The factor is the ratio minus 1, which would vanish for a coating equal to the filling.
        for (Index c = 0; c < nd; ++c)
            out.DJ.middleRows(c * nf, nf) *= epsr(diel[c]) - 1.0;
    }
    return out;
}

} // namespace

ShieldBlocks skrmPavtrad(const VectorXd& fi, double Rt, double ma, const MatrixXd& yzr,
                         const VectorXd& td, const VectorXd& epsr, int nfm, double epsir,
                         double eps0) {
    return ShieldBlocksFor(fi, Rt, ma, yzr, td, epsr, nfm, epsir, eps0);
}

ShieldBlocksOf<std::complex<double>> skrmPavtrad(const VectorXd& fi, double Rt, double ma,
                                                 const MatrixXd& yzr, const VectorXd& td,
                                                 const Eigen::VectorXcd& epsr, int nfm,
                                                 double epsir, double eps0) {
    return ShieldBlocksFor(fi, Rt, ma, yzr, td, epsr, nfm, epsir, eps0);
}

namespace {

// Maxwell matrix of the enclosed conductors under zero total charge, the
// shield (row 0 of cg) removed.
template <class Matrix> Matrix enclosed(const Matrix& cg) {
    // Subtracting row sum times column sum over the total makes each row and column sum to zero.
    // From 3, -1 / -1, 2 the sums are 2 and 1 and the total 3, so the enclosed entry becomes 2 -
    // 1/3 = 5/3.
    const Matrix full = cg - cg.rowwise().sum() * cg.colwise().sum() / cg.sum();
    return full.bottomRightCorner(cg.rows() - 1, cg.cols() - 1);
}

// A lossy filling is solved in a unit medium with the contrasts ε/ε_fill and
// the charges scaled by ε_fill (capacitances scale with the permittivity of
// the medium), so the potentials stay real and only the flux conditions at
// the coatings carry the loss. A real filling enters the potentials itself.
template <class Scalar>
CapacitancesOf<Scalar> TubeMoment(double R, int Nj, const MatrixXd& yzrIn, const VectorXd& tdIn,
                                  const VectorXd& epsrIn, int nfm, Scalar epsirIn,
                                  const KernelConstants& k) {
    detail::checkRoundTable(yzrIn, k.checkColumns);
    if (yzrIn.rows() == 0)
        matrix::mlfError(k.checkColumns ? "indata ska bestå av tre kolumner med y, z och rw"
                                        : "ljCtubmom: no conductor inside the shield");
    const Index n = yzrIn.rows();
    detail::checkCount("ljCtubmom", "td", tdIn.size(), n);
    detail::checkCount("ljCtubmom", "epsr", epsrIn.size(), n);
    if (Nj < 3 || !(R > 0))
        matrix::mlfError("ljCtubmom: the shield needs a positive radius and at least 3 segments");
    // Lengths relative to the shield keep the log system away from singular.
    const double scale = 1 / (10 * R);
    // The shield radius becomes 0.1 whatever unit was given. Capacitance per length depends on
    // ratios of lengths only, so nothing has to be scaled back.
    const MatrixXd yzr = yzrIn * scale;
    const VectorXd td = tdIn * scale;
    R *= scale;
    // A real filling of 2.3 gives epsir = 2.3 and fill = 1. A complex one gives epsir = 1 and
    // moves whole into fill.
    const double epsir = std::imag(epsirIn) == 0 ? std::real(epsirIn) : 1.0;
    const Scalar fill = epsirIn / epsir;
    VectorOf<Scalar> epsr = epsrIn.cast<Scalar>();
    for (Index i = 0; i < n; ++i)
        if (td(i) == 0)
            epsr(i) = 1;
    // From here on the values are ratios to the filling: a coating of 2.3 in a filling of 4.6
    // becomes 0.5.
    epsr /= epsirIn;

    const double afi = kTwoPi / Nj;
    // The segments are the sides of a regular polygon at distance Rt from the centre, just inside
    // R, with its corners just outside. For Nj = 4, Rt is about 0.900 R and the side ma about
    // 1.801 R.
    const double Rt = R * std::sin(afi / 2) / (afi / 2);
    const double ma = 2 * Rt * std::tan(afi / 2);
    VectorXd fi(Nj);
    for (int s = 0; s < Nj; ++s)
        fi(s) = afi * s;
    const double a = afi * R;
    const int nf = 2 * nfm + 1;

    // The tail drops the angle 0, as skrmegenP expects.
    const MatrixXd JJ = skrmegenP(fi.tail(Nj - 1), Rt, ma, Nj, R, epsir, k.eps0);
    const CircleBlocksOf<Scalar> cb = BQcirk(yzr, td, epsr, nfm, epsir, k);
    const ShieldBlocksOf<Scalar> sh = skrmPavtrad(fi, Rt, ma, yzr, td, epsr, nfm, epsir, k.eps0);
    // With 300 segments, 2 conductors and 8 harmonics there are 300 + 2 · 17 = 334 unknowns.
    const Index U = Nj + n * nf;
    MatrixXd A(U, U);
    // Rows are matching points and columns are charges, with the wall first in both. E, W and the
    // coating blocks follow the same layout.
    A << JJ, sh.JA, sh.AJ, cb.AA;

    MatrixXd E = MatrixXd::Zero(U, n + 1);
    MatrixXd W = MatrixXd::Zero(n + 1, U);
    // Each column of E puts one conductor at unit potential and the others at zero; column 0 is
    // the shield.
    E.block(0, 0, Nj, 1).setOnes();
    // A wall unknown is a charge density, so the weight is the arc length a, and the weights of
    // the whole wall add up to 2πR.
    W.block(0, 0, 1, Nj).setConstant(a);
    for (Index i = 0; i < n; ++i) {
        E.block(Nj + i * nf, i + 1, nf, 1).setOnes();
        // Only the first coefficient of a conductor carries net charge, because the harmonics
        // integrate to zero around the circle.
        W(i + 1, Nj + i * nf) = kTwoPi * yzr(i, 2);
    }
    CapacitancesOf<Scalar> out;
    // The factorisation is kept because the correction for the coatings solves with it again.
    const detail::CheckedLu luA(A, "ljCtubmom");
    const MatrixXd x0 = luA.solve(E);
    const MatrixXd cg0 = W * x0;
    // The charges were found in a medium of permittivity epsir, so dividing by it gives the vacuum
    // value.
    out.c0t = enclosed(cg0) / epsir;

    // The same test as in ShieldBlocksFor, on the same ratios, so block c here belongs to the c-th
    // D block there.
    std::vector<Index> coated;
    for (Index i = 0; i < n; ++i)
        if (epsr(i) != 1.0)
            coated.push_back(i);
    const Index nd = Index(coated.size());
    if (nd > 0) {
        MatrixXd ADf(U, nd * nf);
        MatrixOf<Scalar> DAf(nd * nf, U);
        ADf << sh.JD, cb.AD;
        DAf << sh.DJ, cb.DA;
        std::vector<Index> row;
        std::vector<double> weight;
        for (Index i : coated) {
            // Row 0 of the charge matrix is the shield, so conductor i is in row i + 1.
            row.push_back(i + 1);
            weight.push_back(kTwoPi * (yzr(i, 2) + td(i)));
        }
        const MatrixOf<Scalar> cg =
            detail::coatedCharges(luA, x0, ADf, DAf, cb.DD, W, row, weight, nf, "ljCtubmom");
        // The charges are free charges of the filled system: no further factor.
        out.ct = fill * enclosed(cg);
    } else {
        // Without contrasts the charges already found are enough, and only the factor of a lossy
        // filling is missing.
        out.ct = fill * enclosed(cg0).cast<Scalar>();
    }
    out.idiel = int(nd);
    // Point matching leaves the matrix slightly unsymmetric, so it is averaged with its transpose.
    // The eval is needed because the target also appears, transposed, on the right.
    out.ct = (out.ct + out.ct.transpose()).eval() / 2.0;
    out.c0t = (out.c0t + out.c0t.transpose()).eval() / 2;
    return out;
}

} // namespace

Capacitances ljCtubmomMoment(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                             const VectorXd& epsr, int nfm, double epsir,
                             const KernelConstants& k) {
    return TubeMoment(R, Nj, yzr, td, epsr, nfm, epsir, k);
}

LossyCapacitances ljCtubmomMoment(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                                  const VectorXd& epsr, int nfm, std::complex<double> epsir,
                                  const KernelConstants& k) {
    return TubeMoment(R, Nj, yzr, td, epsr, nfm, epsir, k);
}

namespace {

// The closed forms of one conductor: bare anywhere, or coated at the centre
// (the coating and the filling in series). Empty where the moment method is
// needed.
template <class Scalar>
std::optional<CapacitancesOf<Scalar>> TubeClosedForm(double R, const MatrixXd& yzr,
                                                     const VectorXd& td, const VectorXd& epsrIn,
                                                     Scalar epsir) {
    // Tables of another shape go on to TubeMoment, which has its own checks for them.
    if (!(yzr.rows() == 1 && yzr.cols() == 3 && td.size() == 1 && epsrIn.size() == 1))
        return std::nullopt;
    const double y = yzr(0, 0), z = yzr(0, 1), r = yzr(0, 2);
    const double er = td(0) == 0 ? 1.0 : epsrIn(0);
    CapacitancesOf<Scalar> out;
    if (er == 1) {
        // For a centred wire with r = 1 and R = 10 this is 101 / 20 = 5.05, whose acosh is ln 10,
        // the coaxial value. At contact with the wall the argument falls to 1 and the capacitance
        // would be infinite.
        const double arg = (r * r + R * R - (y * y + z * z)) / (2 * r * R);
        if (!(arg > 1))
            matrix::mlfError("a conductor touches or crosses the wall of its shield");
        const double K = std::acosh(arg) / kTwoPi;
        out.c0t = MatrixXd::Constant(1, 1, kEps0Closed / K);
        out.ct = epsir * out.c0t.template cast<Scalar>();
        out.idiel = std::real(epsir) > 1 || std::imag(epsir) != 0 ? 1 : 0;
        return out;
    }
    // A coated conductor counts as centred within a billionth of the shield radius; further out
    // the field has no such closed form.
    if (!(std::abs(y) < R * 1e-9 && std::abs(z) < R * 1e-9))
        return std::nullopt;
    const double rd = r + td(0);
    const double rdR1 = rd / r, r2Rd = R / rd;
    Scalar ct;
    // Layers of no thickness are left out, since their logarithm would be a zero divisor. For r =
    // 1, coating to 2, R = 4, coating permittivity 2 and filling 1, both logarithms are ln 2, ci
    // is twice cy, and the series value is 2/3 of cy.
    if (r2Rd - 1 > 1e-15 && rdR1 - 1 > 1e-15) {
        const Scalar cy = epsir * kEps0Closed * kTwoPi / std::log(r2Rd);
        const double ci = er * kEps0Closed * kTwoPi / std::log(rdR1);
        ct = ci * cy / (ci + cy);
    } else if (r2Rd - 1 > 1e-15) {
        ct = epsir * kEps0Closed * kTwoPi / std::log(r2Rd);
    } else if (rdR1 - 1 > 1e-15) {
        ct = er * kEps0Closed * kTwoPi / std::log(rdR1);
    } else {
        matrix::mlfError("a conductor touches or crosses the wall of its shield");
    }
    // The branch for the coating alone does not compare the conductor with the wall, so this is
    // tested before ln(R / r) is used as a divisor.
    if (!(R > r))
        matrix::mlfError("a conductor touches or crosses the wall of its shield");
    out.ct = MatrixOf<Scalar>::Constant(1, 1, ct);
    out.c0t = MatrixXd::Constant(1, 1, 5.5632486984005475e-11 / std::log(R / r));
    out.idiel = 1;
    return out;
}

template <class Scalar>
CapacitancesOf<Scalar> Tube(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                            const VectorXd& epsr, int nfm, Scalar epsir, const KernelConstants& k) {
    // The closed form is tried first. Nj and nfm play no part when it applies, so the
    // discretisation does not change such a result.
    if (std::optional<CapacitancesOf<Scalar>> c = TubeClosedForm(R, yzr, td, epsr, epsir))
        return std::move(*c);
    return TubeMoment(R, Nj, yzr, td, epsr, nfm, epsir, k);
}

} // namespace

Capacitances ljCtubmom(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                       const VectorXd& epsr, int nfm, double epsir, const KernelConstants& k) {
    return Tube(R, Nj, yzr, td, epsr, nfm, epsir, k);
}

LossyCapacitances ljCtubmom(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                            const VectorXd& epsr, int nfm, std::complex<double> epsir,
                            const KernelConstants& k) {
    return Tube(R, Nj, yzr, td, epsr, nfm, epsir, k);
}

} // namespace kabel
