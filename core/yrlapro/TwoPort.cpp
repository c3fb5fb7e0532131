// Frequency-domain cable two-port: modal data of a lossy multiconductor line
// (skin effect, earth return, shield resistance and transfer impedance) and
// the admittance two-port of a cable.
#include "core/bessel/Bessel.h"
#include "core/yrlapro/LineModels.h"
#include "platform/base/Constants.h"
#include "platform/matrix/Numerics.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>

namespace yrlapro {

namespace {

using phys::kTwoPi;
// σ/ε0 of a ground conductivity of 1e8 S/m: from there on the ground is perfect.
constexpr double kPerfectGround = 1.129409e19;

// Skin-effect internal impedance per metre of a round conductor.
cd InternalImpedance(double w, double sigma, double mur, double a) {
    if (w == 0)
        return 1 / (sigma * phys::kPi * a * a);
    const cd k = std::sqrt(cd(0, -w * kMu0 * mur * sigma));
    // The ratio is accurate and finite at every |ka|: no switch, no step.
    return k / (kTwoPi * a * sigma) * bessel::besj0j1(k * a);
}

// Partial (branch) form of a Maxwell matrix and back: the two are the same map.
Eigen::MatrixXcd MaxwellToBranch(const Eigen::MatrixXcd& C) {
    Eigen::MatrixXcd P = -C;
    P.diagonal() = C.colwise().sum().transpose();
    return P;
}

// Earth-return impedance and the shunt admittance of the outer block over a
// lossy ground.
struct GroundModel {
    Eigen::MatrixXcd zg, y;
};
GroundModel LossyGround(const Eigen::MatrixXcd& Ct, Eigen::Index nOut, double Kpar5, double Kpar6,
                        double Kpar7, const Eigen::MatrixXd& A, const Eigen::MatrixXd& conductors,
                        cd jw) {
    const double mug = Kpar6 * kMu0;
    const cd sig = (Kpar7 + jw * Kpar5) * kEps0Core;
    const cd gg = std::sqrt(jw * mug * sig);
    Eigen::MatrixXcd P = Eigen::MatrixXcd::Zero(A.rows(), A.cols());
    for (Eigen::Index i = 0; i < A.rows(); ++i)
        for (Eigen::Index j = 0; j < A.cols(); ++j)
            if (A(i, j) > 0)
                P(i, j) = std::log(1.0 + 1.0 / (gg * A(i, j))) / kTwoPi;
    // The ground admittance keeps its branch form on these terms alone.
    const Eigen::MatrixXcd invy = P / sig;
    // Two conductors above the ground share their earth return (Carson's
    // mutual term): in Sunde's form the ground is a perfect plane a complex
    // depth 1/γ down, ln(|(hi + hj + 2/γ, x)| / |(hi + hj, x)|)/2π, of which
    // the self term above is the case x = 0, hi = hj. The heights are the
    // diagonal of A, the horizontal places column 5 of the conductor table.
    if (conductors.cols() >= 5 && conductors.rows() >= A.rows() && A.rows() == A.cols())
        for (Eigen::Index i = 0; i < A.rows(); ++i)
            for (Eigen::Index j = 0; j < A.cols(); ++j)
                if (i != j && !(A(i, j) > 0) && A(i, i) > 0 && A(j, j) > 0) {
                    const double H = A(i, i) + A(j, j), x = conductors(i, 4) - conductors(j, 4);
                    const cd D = H + 2.0 / gg;
                    P(i, j) = std::log((D * D + x * x) / (H * H + x * x)) / (2 * kTwoPi);
                }
    GroundModel g;
    g.zg = jw * mug * P;
    const Eigen::MatrixXcd Cp = MaxwellToBranch(Ct.topLeftCorner(nOut, nOut));
    std::vector<Eigen::Index> kept;
    for (Eigen::Index i = 0; i < nOut; ++i)
        if (Cp(i, i) != 0.0)
            kept.push_back(i);
    Eigen::MatrixXcd Yp = matrix::inverse(invy);
    for (Eigen::Index a : kept)
        for (Eigen::Index b : kept)
            // Each partial capacitance in series with the ground admittance of its pair.
            Yp(a, b) = jw * Cp(a, b) / (1.0 + jw * Cp(a, b) * invy(a, b));
    g.y = jw * Ct;
    g.y.topLeftCorner(nOut, nOut) = MaxwellToBranch(Yp);
    return g;
}

// coth and 1/sinh that stay finite for large arguments.
cd Coth(cd x) {
    const cd s = x.real() < 0 ? -1.0 : 1.0;
    const cd e = std::exp(-2.0 * s * x);
    return s * (1.0 + e) / (1.0 - e);
}
cd Csch(cd x) {
    const cd s = x.real() < 0 ? -1.0 : 1.0;
    const cd e = std::exp(-s * x);
    return s * 2.0 * e / (1.0 - e * e);
}

// τ·coth τ: 1 at DC, τ at high frequency.
cd TauCoth(cd tau) {
    if (std::abs(tau) < 1e-3) // the series, where coth's 1 − e^{−2τ} would cancel
        return 1.0 + tau * tau / 3.0 - tau * tau * tau * tau / 45.0;
    return tau * Coth(tau);
}

// Below this |1 − e^{−2γℓ}| the nodal solution of the admittance two-port
// loses about ε/|1 − e^{−2γℓ}|² (its determinant is a difference of terms of
// that size), at this bound about 100·ε.
constexpr double kMinTwoPortDenominator = 0.1;

// The wall of a shield with a transfer-impedance model, in conductor
// voltages referred to the ground. Its inner circuit (the enclosed conductors
// against the wall's inner surface) and its outer circuit (the wall against
// the ground and the other outer conductors) couple through the transfer
// impedance; referred to the ground, every enclosed conductor's voltage
// carries the shield's as well, so
//   z(s, s) += Zoo,  z(s, e) = z(e, s) += Zoo − Zt,  z(e, f) += Zii + Zoo − 2·Zt
// for every pair e, f of enclosed conductors, the mutual entries as much as
// the diagonal ones. At DC (Zii = Zoo = Zt = R0) a coax's loop is then
// R_inner + R_shield and a shield current drives Zt per metre into the inner
// circuit. Zii and Zoo come from the diffusion through the wall
// (ShieldWallImpedances) for every kind of shield: a tube's with its radii; a
// braid's from the equivalent wall of its wires, the wire diameter thick, that
// its Zt's resistive part diffuses through (its hole inductance couples the
// circuits, so it stays in Zt alone); a measured shield's from the wall data
// its row gives (ωg = ∞ without them: R0, the file's resistance at its lowest
// frequency, at every frequency).
struct ShieldTerm {
    Eigen::Index cs;                    // the shield's conductor (0-based)
    std::vector<Eigen::Index> enclosed; // every conductor inside it, nested ones too
    cd Zii, Zoo, Zt; // Zt as passed: the negated transfer impedance
};

// The conductors inside shield `cs` (1-based): its own block and, through every
// shield in it, theirs. A record without owners has one shield block, block 2.
std::vector<Eigen::Index> EnclosedConductors(int cs, const Eigen::VectorXd& blkend,
                                             const std::vector<int>& blockShield) {
    std::vector<Eigen::Index> out;
    std::vector<int> open = {cs};
    // A block names its shield once, so each block is taken at most once.
    for (size_t guard = 0; !open.empty() && guard <= blockShield.size(); ++guard) {
        const int shield = open.back();
        open.pop_back();
        Eigen::Index b = blockShield.empty() && shield == cs ? 1 : 0;
        for (size_t q = 0; q < blockShield.size(); ++q)
            if (blockShield[q] == shield)
                b = Eigen::Index(q) + 1;
        if (b <= 0 || b >= blkend.size())
            continue; // a shield around no conductor owns no block
        for (Eigen::Index i = Eigen::Index(blkend(b - 1)); i < Eigen::Index(blkend(b)); ++i) {
            out.push_back(i);
            if (std::find(blockShield.begin(), blockShield.end(), int(i) + 1) != blockShield.end())
                open.push_back(int(i) + 1);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<ShieldTerm> ShieldTerms(const Eigen::VectorXd& blkend, const Eigen::VectorXd& skrmdat1,
                                    const std::vector<bool>& Ktr, const Eigen::RowVectorXcd& Zt,
                                    const Eigen::VectorXd& R0, const Eigen::VectorXd& wg, double w,
                                    Eigen::Index n, const std::vector<int>& blockShield,
                                    const Eigen::MatrixXd& wallRadii) {
    std::vector<ShieldTerm> terms;
    if (Zt.size() == 0)
        return terms;
    Eigen::Index k = 0; // the shield's entry of Zt
    for (Eigen::Index i = 0; i < Eigen::Index(Ktr.size()); ++i) {
        if (!Ktr[size_t(i)])
            continue;
        const Eigen::Index cs = Eigen::Index(skrmdat1(i));
        if (cs >= 1 && cs <= n && k < Zt.size()) { // not the reference itself
            if (blockShield.empty() && blkend.size() > 2)
                Fail("Cable: which shield encloses which of its " +
                     std::to_string(blkend.size() - 1) +
                     " shield blocks is not known, so the transfer impedances cannot be placed");
            const bool tube = wallRadii.rows() > i && wallRadii.cols() >= 2;
            const WallImpedances z = ShieldWallImpedances(w, R0(i), wg(i), tube ? wallRadii(i, 0) : 0,
                                                          tube ? wallRadii(i, 1) : 0);
            terms.push_back(
                {cs - 1, EnclosedConductors(int(cs), blkend, blockShield), z.inner, z.outer, Zt(k)});
        }
        ++k;
    }
    return terms;
}

// The wall terms of every modelled shield on top of z (the shield's own
// diagonal entry is its resistance, set with the internal impedances).
void AddShieldTerms(Eigen::MatrixXcd& z, const std::vector<ShieldTerm>& terms) {
    for (const ShieldTerm& t : terms) {
        for (Eigen::Index e : t.enclosed) {
            z(e, t.cs) += t.Zoo + t.Zt;
            z(t.cs, e) += t.Zoo + t.Zt;
            for (Eigen::Index f : t.enclosed)
                z(e, f) += t.Zii + t.Zoo + 2.0 * t.Zt;
        }
    }
}

} // namespace

WallImpedances ShieldWallImpedances(double w, double R0, double wg, double a, double b) {
    const cd T = std::isfinite(wg) && wg > 0 ? TauCoth(cd(1, 1) * std::sqrt(w / wg)) : cd(1);
    if (!(a > 0 && b > a))
        return {R0 * T, R0 * T};
    // Each surface: R0·T·sqrt(r'/r) less (plus) its curvature term R0·sqrt(r'/r)·d/(2r),
    // Schelkunoff's γ/(2πσr)·(1 ∓ 1/(2γr)) once the skin is thin, and a remainder
    // that fades as 1/T and brings the DC value to R0, the transfer resistance.
    const double d = b - a;
    auto surface = [&](double s, double curvature) {
        return R0 * (s * (T - curvature) + (1.0 - s * (1.0 - curvature)) / T);
    };
    return {surface(std::sqrt(b / a), d / (2 * a)), surface(std::sqrt(a / b), -d / (2 * b))};
}

ModalRecord berYc(const LineParams& strcY, const Eigen::VectorXd& blkend,
                  const Eigen::VectorXd& skrmdat1, const std::vector<bool>& Ktr,
                  const Eigen::MatrixXd& Kpar4, double Kpar5, double Kpar6, double Kpar7,
                  const Eigen::MatrixXd& Kpar9, cd jw, const Eigen::RowVectorXcd& Zt,
                  const Eigen::VectorXd& R0, const Eigen::VectorXd& wg, bool groundPlane,
                  const std::vector<int>& blockShield, const Eigen::MatrixXd& wallRadii) {
    const Eigen::Index n = Kpar4.rows();
    const double w = jw.imag();
    const Eigen::Index nOut = blkend.size() ? Eigen::Index(blkend(0)) : n;
    // Shields whose transfer-impedance model carries their wall.
    std::vector<bool> modelled(size_t(n), false);
    const Eigen::Index s = Eigen::Index(Ktr.size());
    for (Eigen::Index i = 0; i < s && Zt.size() > 0; ++i)
        if (Ktr[size_t(i)] && skrmdat1(i) >= 1 && skrmdat1(i) <= double(n))
            modelled[size_t(skrmdat1(i)) - 1] = true;
    Eigen::VectorXcd zw = Eigen::VectorXcd::Zero(n);
    for (Eigen::Index i = 0; i < n; ++i)
        if (Kpar4(i, 0) < 1e8 && Kpar4(i, 2) > 0 && !modelled[size_t(i)])
            zw(i) = InternalImpedance(w, Kpar4(i, 0), Kpar4(i, 1), Kpar4(i, 2));

    // An imperfect ground only where the cable lies over a ground plane.
    const bool mark = groundPlane && std::fabs(Kpar7) < kPerfectGround;
    Eigen::MatrixXcd y = jw * strcY.Ct;
    Eigen::MatrixXcd zg;
    if (mark) {
        GroundModel g = LossyGround(strcY.Ct, nOut, Kpar5, Kpar6, Kpar7, Kpar9, Kpar4, jw);
        zg = std::move(g.zg);
        y = std::move(g.y);
    }
    Eigen::MatrixXcd z = jw * strcY.Lt;
    const std::vector<ShieldTerm> terms =
        ShieldTerms(blkend, skrmdat1, Ktr, Zt, R0, wg, w, n, blockShield, wallRadii);
    for (const ShieldTerm& t : terms)
        zw(t.cs) = t.Zoo;
    z.diagonal() += zw;
    if (mark)
        z.topLeftCorner(nOut, nOut) += zg;
    AddShieldTerms(z, terms);

    ModalRecord r;
    if (n == 1) {
        r.Xv = r.iXv = Eigen::MatrixXcd::Ones(1, 1);
        r.gam = Eigen::VectorXcd::Constant(1, std::sqrt(z(0, 0) * y(0, 0)));
        r.Yc = Eigen::MatrixXcd::Constant(1, 1, r.gam(0) / z(0, 0));
        return r;
    }
    Eigen::ComplexEigenSolver<Eigen::MatrixXcd> es(z * y);
    r.Xv = es.eigenvectors();
    r.gam = es.eigenvalues().cwiseSqrt();
    r.iXv = matrix::inverse(r.Xv);
    r.Yc = matrix::solve(z, r.Xv * r.gam.asDiagonal() * r.iXv);
    return r;
}

ModalRecord pardata2Y(cd jw, const Kpar& par, const Eigen::RowVectorXcd& Zt, double xL, int m) {
    const Eigen::VectorXd& blkend = par.blkend;
    Eigen::VectorXd skrmdat1, wg, R0;
    std::vector<bool> Ktr;
    if (Zt.size() > 0) {
        const Eigen::Index h = par.shields.rows() / 2;
        skrmdat1 = par.shields.col(0);
        wg = par.shields.col(2).head(h);
        R0 = par.shields.col(2).segment(h, h);
        for (Eigen::Index i = 0; i < h; ++i)
            Ktr.push_back(wg(i) > 0);
    }
    const double K5 = par.epsGround.value_or(1), K6 = par.muGround.value_or(1),
                 K7 = par.sigmaGround.value_or(1e20);
    // Strips only: the outer record is the whole cable.
    const bool full = m == 1 && par.full.has_value();
    const LineParams& rec = full ? *par.full : par.outer;
    ModalRecord r;
    if (rec.Xv.size() > 0) {
        r.Yc = rec.Yc;
        r.Xv = rec.Xv;
        r.iXv = rec.iXv;
        r.gam = jw * rec.d;
        // A scalar 1 stands for the identity.
        const Eigen::Index n = rec.Yc.rows();
        if (r.Xv.size() == 1 && n > 1) {
            r.Xv = r.iXv = Eigen::MatrixXcd::Identity(n, n);
            r.gam = Eigen::VectorXcd::Constant(n, jw * rec.d(0));
        }
    } else if (full) {
        r = berYc(rec, blkend, skrmdat1, Ktr, par.conductors, K5, K6, K7, par.groundDistance, jw,
                  Zt, R0, wg, par.groundPlane, par.blockShield, par.wallRadii);
    } else {
        const Eigen::Index nOut = blkend.size() ? Eigen::Index(blkend(0)) : rec.Ct.rows();
        r = berYc(rec, blkend.head(std::min<Eigen::Index>(1, blkend.size())), {}, {},
                  par.conductors.topRows(nOut), K5, K6, K7, par.groundDistance, jw, {}, {}, {},
                  par.groundPlane, {});
    }
    const Eigen::Index n = r.gam.size();
    Eigen::VectorXcd ct(n), cs(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        ct(i) = Coth(r.gam(i) * xL);
        cs(i) = Csch(r.gam(i) * xL);
    }
    const Eigen::MatrixXcd Y11 = r.Yc * r.Xv * ct.asDiagonal() * r.iXv;
    const Eigen::MatrixXcd Y12 = -r.Yc * r.Xv * cs.asDiagonal() * r.iXv;
    r.Y0.resize(2 * n, 2 * n);
    r.Y0 << Y11, Y12, Y12, Y11;
    return r;
}

bool AdmittanceWellConditioned(const ModalRecord& r, double xL) {
    for (Eigen::Index k = 0; k < r.gam.size(); ++k)
        if (std::abs(1.0 - std::exp(-2.0 * r.gam(k) * xL)) < kMinTwoPortDenominator)
            return false;
    return true;
}

Eigen::MatrixXcd LineWaveForm(const ModalRecord& r, double xL) {
    const Eigen::Index n = r.gam.size();
    const Eigen::VectorXcd e = (-r.gam * xL).array().exp();
    const Eigen::MatrixXcd YP = r.Yc * r.Xv * e.asDiagonal() * r.iXv;
    // Yc·P·Yc⁻¹ carries the currents along the line as P the voltages.
    const Eigen::MatrixXcd PI =
        matrix::solve(r.Yc.transpose(), Eigen::MatrixXcd(YP.transpose())).transpose();
    const Eigen::MatrixXcd Id = Eigen::MatrixXcd::Identity(n, n);
    Eigen::MatrixXcd W(2 * n, 4 * n);
    W << r.Yc, -YP, -Id, -PI, -YP, r.Yc, -PI, -Id;
    return W;
}

} // namespace yrlapro
