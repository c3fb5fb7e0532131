/*
 * Builds the linear system for round, possibly insulated conductors and solves it for their
 * charges. CircleBlocksFor fills AA and AD with potentials at points on the metal, and DA and DD
 * with the flux condition at points on the insulation's outer surface. The caller factors AA, or a
 * larger matrix holding it, in CheckedLuOf, solves for the uncoated case and hands both to
 * coatedCharges, which adds the effect of the insulation.
 */
#include "cable/kabelgeo2ber/Moment.h"
#include "cable/kabelgeo2ber/RingField.h"

#include <vector>

namespace kabel {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

namespace detail {

template <class Matrix>
CheckedLuOf<Matrix>::CheckedLuOf(const Matrix& A, const char* what) : what_(what) {
    // An empty system is legal: lu_ stays unfactored, and solve then answers with zero rows.
    if (A.rows() == 0)
        return;
    if (!A.allFinite())
        matrix::mlfError(std::string(what) + ": the system holds non-finite values");
    // The estimate is tested as "not greater than" the bound, so a NaN rcond is refused as well.
    lu_.compute(A);
    // Coincident, overlapping or touching conductors (or, unscaled, a
    // logarithmic capacity of one length unit) make the system singular.
    if (!(lu_.rcond() > 1e-15))
        matrix::mlfError(std::string(what) +
                         ": singular system (conductors overlap, touch or lie on the plane)");
}

template <class Matrix> Matrix CheckedLuOf<Matrix>::solve(const Matrix& B) const {
    if (lu_.rows() == 0)
        return Matrix(0, B.cols());
    Matrix X = lu_.solve(B);
    if (!X.allFinite())
        matrix::mlfError(std::string(what_) + ": singular system");
    return X;
}

// The template bodies are in this source file, so a scalar type links elsewhere only if it is
// instantiated here; the same holds for coatedCharges.
template class CheckedLuOf<MatrixXd>;
template class CheckedLuOf<Eigen::MatrixXcd>;

// Solves A x + AD d = E together with DA x + DD d = 0, where x0 already satisfies A x0 = E.
// Putting x = x0 - AinvAD d into the second equation leaves a smaller system for d alone. A and AD
// are real in both instantiations, so a real factorisation also serves complex permittivities.
template <class Scalar>
Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>
coatedCharges(const CheckedLu& luA, const MatrixXd& x0, const MatrixXd& AD,
              const Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>& DA,
              const Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>& DD, const MatrixXd& W,
              const std::vector<Index>& row, const std::vector<double>& weight, int nf,
              const char* what) {
    using Mat = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
    const Mat AinvAD = luA.solve(AD).template cast<Scalar>();
    const Mat d = -solveChecked(Mat(DD - DA * AinvAD), Mat(DA * x0.cast<Scalar>()), what);
    Mat cg = W.cast<Scalar>() * (x0.cast<Scalar>() - AinvAD * d);
    // Row c * nf of d is the constant term of coated conductor c; cosines and sines integrate to
    // zero round the ring and add no net charge. With nf = 5 the second coated conductor is read
    // from row 5.
    for (std::size_t c = 0; c < row.size(); ++c)
        cg.row(row[c]) += weight[c] * d.row(Index(c) * nf);
    return cg;
}

template MatrixXd coatedCharges(const CheckedLu&, const MatrixXd&, const MatrixXd&, const MatrixXd&,
                                const MatrixXd&, const MatrixXd&, const std::vector<Index>&,
                                const std::vector<double>&, int, const char*);
template Eigen::MatrixXcd coatedCharges(const CheckedLu&, const MatrixXd&, const MatrixXd&,
                                        const Eigen::MatrixXcd&, const Eigen::MatrixXcd&,
                                        const MatrixXd&, const std::vector<Index>&,
                                        const std::vector<double>&, int, const char*);

} // namespace detail

namespace {

// Rows are matching points and columns the constant, cosine and sine terms of the density, nf of
// each per conductor. With n = 3, nfm = 2 and two coated conductors, nf is 5, AA is 15 x 15, DA 10
// x 15, AD 15 x 10 and DD 10 x 10.
template <class Scalar>
CircleBlocksOf<Scalar> CircleBlocksFor(const MatrixXd& yzr, const VectorXd& td,
                                       const Eigen::Matrix<Scalar, Eigen::Dynamic, 1>& epsr,
                                       int nfm, double epsir, const KernelConstants& k) {
    detail::checkRoundTable(yzr, k.checkColumns);
    const Index n = yzr.rows();
    detail::checkCount("BQcirk", "td", td.size(), n);
    detail::checkCount("BQcirk", "epsr", epsr.size(), n);
    if (nfm < 0)
        matrix::mlfError("BQcirk: negative number of harmonics");
    const double eps = epsir * k.eps0;
    const int nf = 2 * nfm + 1;
    const std::vector<double> phi = detail::matchingAngles(nf);
    // Coated means a permittivity other than exactly 1, whatever td says. CEcirkmom builds its
    // list by the same test in the same ascending order, and block c must match entry c of that
    // list.
    std::vector<Index> D;
    for (Index j = 0; j < n; ++j)
        if (epsr(j) != 1.0)
            D.push_back(j);
    const Index nd = Index(D.size());

    auto centreY = [&](Index i) { return yzr(i, 0); };
    auto centreZ = [&](Index i) { return yzr(i, 1); };
    auto rw = [&](Index i) { return yzr(i, 2); };
    auto ins = [&](Index i) { return yzr(i, 2) + td(i); };
    // Matching point q of object i on its own surface of radius rho, seen
    // from the centre of object j.
    auto seen = [&](Index i, double rho, int q, Index j) {
        // About its own centre a point's radius and angle are already known, so no rounding enters
        // from a detour through coordinates.
        if (i == j)
            return detail::RingPoint{rho, phi[q]};
        return detail::ringPoint(centreY(i) + rho * std::cos(phi[q]),
                                 centreZ(i) + rho * std::sin(phi[q]), centreY(j), centreZ(j));
    };

    CircleBlocksOf<Scalar> out;
    out.AA.setZero(n * nf, n * nf);
    for (Index i = 0; i < n; ++i)
        for (int q = 0; q < nf; ++q)
            for (Index j = 0; j < n; ++j)
                detail::ringPotential(out.AA, i * nf + q, j * nf, seen(i, rw(i), q, j), rw(j), nfm,
                                      eps);
    if (nd == 0)
        return out;

    out.DA.setZero(nd * nf, n * nf);
    out.AD.setZero(n * nf, nd * nf);
    out.DD.setZero(nd * nf, nd * nf);
    for (Index c = 0; c < nd; ++c) {
        const Index i = D[c];
        for (int q = 0; q < nf; ++q)
            for (Index j = 0; j < n; ++j)
                detail::ringFlux(out.DA, c * nf + q, j * nf, seen(i, ins(i), q, j), rw(j), nfm,
                                 phi[q], epsr(i) - 1.0);
    }
    for (Index i = 0; i < n; ++i)
        for (int q = 0; q < nf; ++q)
            for (Index c = 0; c < nd; ++c) {
                const Index j = D[c];
                // A conductor's own points lie inside its insulation ring.
                detail::ringPotential(out.AD, i * nf + q, c * nf, seen(i, rw(i), q, j), ins(j), nfm,
                                      eps, i == j);
            }
    for (Index ci = 0; ci < nd; ++ci) {
        const Index i = D[ci];
        for (int q = 0; q < nf; ++q)
            for (Index cj = 0; cj < nd; ++cj) {
                const Index j = D[cj];
                const Index row = ci * nf + q, col0 = cj * nf;
                if (i != j) {
                    detail::ringFlux(out.DD, row, col0, seen(i, ins(i), q, j), ins(j), nfm, phi[q],
                                     epsr(i) - 1.0);
                    continue;
                }
                // Self terms complete the row to continuity of the normal flux.
                const Scalar g = -(epsr(i) + 1.0) / 2.0;
                // The constant term makes no field inside its own ring, so only the jump of -1
                // remains. A harmonic contributes minus half its density just inside, which gives
                // -(epsr - 1) / 2 - 1 = g; epsr = 3 makes g = -2.
                out.DD(row, col0) = -1;
                for (int m = 1; m <= nfm; ++m) {
                    out.DD(row, col0 + m) = g * std::cos(m * phi[q]);
                    out.DD(row, col0 + nfm + m) = g * std::sin(m * phi[q]);
                }
            }
    }
    return out;
}

} // namespace

CircleBlocks BQcirk(const MatrixXd& yzr, const VectorXd& td, const VectorXd& epsr, int nfm,
                    double epsir, const KernelConstants& k) {
    return CircleBlocksFor(yzr, td, epsr, nfm, epsir, k);
}

CircleBlocksOf<std::complex<double>> BQcirk(const MatrixXd& yzr, const VectorXd& td,
                                            const Eigen::VectorXcd& epsr, int nfm, double epsir,
                                            const KernelConstants& k) {
    return CircleBlocksFor(yzr, td, epsr, nfm, epsir, k);
}

} // namespace kabel
