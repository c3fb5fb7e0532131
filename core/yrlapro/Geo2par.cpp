// Line data of a geometry-defined cable: the parameter list of the frequency
// domain (with the modal data of lossless cables computed once) and the
// modal data of the time domain.
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>

namespace yrlapro {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Lossless modal data of a record: identity modes of one delay, or the modes of L·C.
void AddLosslessModes(LineParams& p, bool identity, double delay) {
    const MatrixXd L = p.Lt.real(), C = p.Ct.real();
    const Eigen::Index n = L.rows();
    MatrixXd Xv, iXv;
    VectorXd d;
    if (identity) {
        Xv = iXv = MatrixXd::Identity(n, n);
        d = VectorXd::Constant(n, delay);
    } else {
        const LCModes m = ModesOfLC(L, C);
        Xv = m.Xv;
        iXv = m.iXv;
        d = m.lambda.cwiseSqrt();
    }
    p.Xv = Xv.cast<cd>();
    p.iXv = iXv.cast<cd>();
    p.d = d.cast<cd>();
    // This is L⁻¹·sqrt(L·C). One conductor with L = 2.5e-7 and C = 1e-10 has d = 5e-9 and Yc =
    // 0.02, a 50 ohm line.
    p.Yc = (matrix::inverse(L) * Xv * d.asDiagonal() * iXv).cast<cd>();
}

bool AllPerfect(const MatrixXd& sigwR, Eigen::Index rows) {
    return rows <= sigwR.rows() && (sigwR.col(0).head(rows).array() >= 1e8).all();
}

} // namespace

// L·C is in general not symmetric, so the eigenproblem is solved on Lcᵀ·C·Lc with L = Lc·Lcᵀ,
// which has the same eigenvalues and real orthogonal vectors. Xv and iXv map these back, so that
// Xv·diag(lambda)·iXv = L·C.
LCModes ModesOfLC(const MatrixXd& L, const MatrixXd& C) {
    const Eigen::Index n = L.rows();
    const Eigen::LLT<MatrixXd> llt((L + L.transpose()) / 2);
    if (llt.info() != Eigen::Success)
        Fail("Cable: the inductance matrix is not positive definite");
    const MatrixXd Lc = llt.matrixL();
    const MatrixXd M = Lc.transpose() * C * Lc;
    const Eigen::SelfAdjointEigenSolver<MatrixXd> es((M + M.transpose()) / 2);
    // The negated test makes NaN fail too. Callers take the square root of lambda, and geo2Zc also
    // inverts it.
    if (es.info() != Eigen::Success || !(es.eigenvalues().array() > 0).all())
        Fail("Cable: the modes of the line have no positive L·C eigenvalues");
    LCModes m;
    m.lambda = es.eigenvalues();
    m.Xv = Lc * es.eigenvectors();
    m.iXv = es.eigenvectors().transpose() *
            Lc.triangularView<Eigen::Lower>().solve(MatrixXd::Identity(n, n));
    return m;
}

// Starts from def's own kpar, so entries not set here keep their values. With s.p equal to 1 only
// the outer record is filled, otherwise outer and full.
Kpar geo2par(const tK& def) {
    Kpar par = def.kpar;
    const SkrmcledResult s = skrmcled(def);
    par.shields = s.skrmdata.real();
    par.conductors = s.sigwR;
    par.blkend = s.blkend;
    par.groundDistance = s.A;
    par.blockShield = s.blockShield;
    par.groundPlane = def.refL == -1;
    LineParams outer = s.CtLt;
    if (s.p == 1) {
        if (def.Pjpl) {
            outer.Xv = outer.iXv = Eigen::MatrixXcd::Ones(1, 1);
            outer.d = Eigen::VectorXcd::Constant(1, kVacuumDelay);
            outer.Yc = matrix::inverse(outer.Lt) * kVacuumDelay;
        }
        par.outer = outer;
        return par;
    }
    const Eigen::Index nOut = s.blkend.size() ? Eigen::Index(s.blkend(0)) : 0;
    if (nOut > 0 && def.Pjpl && AllPerfect(s.sigwR, nOut)) {
        // The delay counts only when idiel(0, 0) is 0; a value of 2.25 in idiel(0, 1) then gives
        // 1.5 times the vacuum delay.
        AddLosslessModes(outer, s.idiel(0, 0) == 0, kVacuumDelay * std::sqrt(s.idiel(0, 1)));
        // Cleared only now, since AddLosslessModes reads both matrices.
        outer.Ct.resize(0, 0);
        outer.Lt.resize(0, 0);
    }
    LineParams full = s.strcYc;
    // A lossy shield filling (complex Ct) makes the line lossy, whatever its conductors.
    if (def.Pjpl && AllPerfect(s.sigwR, s.sigwR.rows()) && (full.Ct.imag().array() == 0).all()) {
        // One common delay needs every row to be 0 and 1 in these columns; otherwise the modes are
        // solved from L·C.
        const bool vacuum =
            (s.idiel.col(0).array() == 0).all() && (s.idiel.col(1).array() == 1).all();
        AddLosslessModes(full, vacuum, kVacuumDelay);
    }
    par.outer = outer;
    par.full = full;
    return par;
}

ModalData geo2Zc(const tK& defIn) {
    // The time-domain lines carry no dielectric loss.
    tK def = defIn;
    if (def.skrm.rows() > 0)
        def.skrm.col(4) = def.skrm.col(4).real().cast<cd>();
    const SkrmcledResult s = skrmcled(def);
    ModalData m;
    const bool flat = s.p == 1;
    const MatrixXd L = (flat ? s.CtLt.Lt : s.strcYc.Lt).real();
    const Eigen::Index n = L.rows();
    if (flat || (s.idiel.col(0).array() == 0).all()) {
        m.Xv = m.iXv = MatrixXd::Identity(n, n);
        m.v = VectorXd::Constant(n, kLightSpeed);
    } else {
        const LCModes e = ModesOfLC(L, s.strcYc.Ct.real());
        m.Xv = e.Xv;
        m.iXv = e.iXv;
        m.v = e.lambda.cwiseSqrt().cwiseInverse();
    }
    // The inverse of the Yc form above, (L·C)^(-1/2)·L. One conductor with L = 2.5e-7 and v = 2e8
    // gives 50 ohms.
    m.Zc = m.Xv * m.v.asDiagonal() * m.iXv * L;
    return m;
}

// The frequency domain sets only par and ignores dt; the time domain sets the modal fields and
// leaves par alone.
void GeometryCableModel(kabeldata& k, const tK& def, bool tidsdom, double dt) {
    if (!tidsdom) {
        k.par = geo2par(def);
        return;
    }
    StoreModalData(k, geo2Zc(def), dt);
}

void StoreModalData(kabeldata& k, const ModalData& m, double dt) {
    k.Xv = m.Xv;
    k.iXv = m.iXv;
    k.v = m.v;
    k.Zc = m.Zc;
    k.langd.resize(m.v.size());
    // Travel time in whole steps: 31 m at 3e8 m/s with dt = 1e-8 s is 10.33, stored as 10. Less
    // than half a step gives 0.
    for (Eigen::Index i = 0; i < m.v.size(); ++i)
        k.langd(i) = matrix::roundHalfAway(k.length / m.v(i) / dt);
}

std::array<MatrixXd, 2> PiSectionMatrices(const tK& def) {
    const SkrmcledResult s = skrmcled(def);
    const LineParams& p = s.p == 1 ? s.CtLt : s.strcYc;
    // The returned matrices are copies, so they outlive s, to which p refers.
    return {p.Lt.real(), p.Ct.real()};
}

} // namespace yrlapro
