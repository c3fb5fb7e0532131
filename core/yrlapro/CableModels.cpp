#include "core/yrlapro/CableModels.h"

#include "core/yrlapro/LineModels.h"

#include "platform/matrix/Numerics.h"

#include <cmath>

namespace yrlapro {

void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt) {
    for (size_t i = 0; i < cables.size(); ++i) {
        kabeldata& k = cables[i];
        if (!defs[i].LC) {
            GeometryCableModel(k, defs[i], tidsdom, dt);
            continue;
        }
        const Eigen::MatrixXd& L = (*defs[i].LC)[0];
        const Eigen::MatrixXd& C = (*defs[i].LC)[1];
        const matrix::EigResult e = matrix::eig(L * C);
        if ((e.values.array().imag() != 0).any() || (e.values.array().real() <= 0).any())
            Fail("Cable " + k.name + ": L·C must have positive real eigenvalues");
        const Eigen::MatrixXd Xv = e.vectors.real();
        const Eigen::MatrixXd iXv = matrix::inverse(Xv);
        const Eigen::VectorXd lambda = e.values.real();
        if (tidsdom) {
            k.Xv = Xv;
            k.iXv = iXv;
            k.v = lambda.cwiseSqrt().cwiseInverse();
            k.Zc = Xv * k.v.asDiagonal() * iXv * L;
            k.langd.resize(k.v.size());
            for (Eigen::Index m = 0; m < k.v.size(); ++m)
                k.langd(m) = matrix::roundHalfAway(k.length / k.v(m) / dt);
            continue;
        }
        LineParams p;
        p.Xv = Xv.cast<std::complex<double>>();
        p.iXv = iXv.cast<std::complex<double>>();
        p.d = lambda.cwiseSqrt().cast<std::complex<double>>();
        p.Yc = (matrix::inverse(L) * Xv * lambda.cwiseSqrt().asDiagonal() * iXv)
                   .cast<std::complex<double>>();
        Kpar par;
        par.outer = p;
        par.sigmaGround = 1;
        par.full = p;
        k.par = par;
    }
}

} // namespace yrlapro
