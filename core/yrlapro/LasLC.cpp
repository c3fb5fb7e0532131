/*
 * Turns the per-metre L and C matrices of a cable into line data for either domain. Both routes
 * decompose L·C once and build their results from the same modes, so the time-domain Zc and the
 * frequency-domain Yc are inverses of each other. The file variants only load the matrices and
 * pass the file name on as the cable's name in errors.
 */
#include "core/yrlapro/LasLC.h"

#include "platform/matrix/MatFile.h"
#include "platform/matrix/Numerics.h"

namespace yrlapro {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Column i of Xv, row i of iXv and lambda(i) belong to one mode; reorder them only together.
struct LCEigen {
    MatrixXd Xv, iXv;
    VectorXd lambda;
};

// The modes of L·C; the checks keep the eigen-decomposition and the products
// away from matrices they are not defined for.
LCEigen ModesOfLCMatrices(const MatrixXd& L, const MatrixXd& C, const std::string& what) {
    if (L.rows() == 0 || L.rows() != L.cols() || C.rows() != L.rows() || C.cols() != L.cols())
        Fail(what + ": L and C must be square matrices of one size");
    if (!L.allFinite() || !C.allFinite())
        Fail(what + ": L and C must hold finite numbers");
    const matrix::EigResult e = matrix::eig(L * C);
    // The imaginary parts are compared with exact zero, without tolerance. A zero eigenvalue would
    // make the velocity 1/√λ infinite.
    if ((e.values.array().imag() != 0).any() || (e.values.array().real() <= 0).any())
        Fail(what + ": L·C must have positive real eigenvalues");
    LCEigen m;
    m.Xv = e.vectors.real();
    m.iXv = matrix::inverse(m.Xv);
    m.lambda = e.values.real();
    return m;
}

// `L` and `C` of a MAT-file, both real.
std::array<MatrixXd, 2> LoadLC(const std::filesystem::path& filnamn) {
    const matrix::MatVariables v = matrix::LoadMat(filnamn, {"L", "C"});
    const std::string name = filnamn.filename().string();
    std::array<MatrixXd, 2> lc;
    for (int i = 0; i < 2; ++i) {
        const matrix::MatValue& m = v.Get(i == 0 ? "L" : "C");
        if (m.Kind() != matrix::MatKind::Double || m.Dimensions().size() != 2)
            Fail(name + ": " + (i == 0 ? "L" : "C") + " must be a real two-dimensional matrix");
        lc[i] = m.Real();
    }
    return lc;
}

} // namespace

ModalData ModalDataOfLC(const MatrixXd& L, const MatrixXd& C, const std::string& what) {
    const LCEigen e = ModesOfLCMatrices(L, C, what);
    ModalData m;
    m.Xv = e.Xv;
    m.iXv = e.iXv;
    // For one conductor with L = 2.5e-7 and C = 1e-10, λ = 2.5e-17, so v = 2e8 and Zc = 2e8 ·
    // 2.5e-7 = 50.
    m.v = e.lambda.cwiseSqrt().cwiseInverse();
    m.Zc = m.Xv * m.v.asDiagonal() * m.iXv * L;
    return m;
}

Kpar ParamsOfLC(const MatrixXd& L, const MatrixXd& C, const std::string& what) {
    const LCEigen e = ModesOfLCMatrices(L, C, what);
    const VectorXd d = e.lambda.cwiseSqrt();
    LineParams p;
    p.Xv = e.Xv.cast<cd>();
    p.iXv = e.iXv.cast<cd>();
    p.d = d.cast<cd>();
    // With the same numbers d = 5e-9 and Yc = 5e-9 / 2.5e-7 = 0.02, which is 1/50.
    p.Yc = (matrix::inverse(L) * e.Xv * d.asDiagonal() * e.iXv).cast<cd>();
    Kpar par;
    par.outer = p;
    par.sigmaGround = 1;
    par.full = p;
    return par;
}

ModalData lasLC2Zc(const std::filesystem::path& filnamn) {
    const auto [L, C] = LoadLC(filnamn);
    return ModalDataOfLC(L, C, filnamn.filename().string());
}

Kpar lasLC2par(const std::filesystem::path& filnamn) {
    const auto [L, C] = LoadLC(filnamn);
    return ParamsOfLC(L, C, filnamn.filename().string());
}

} // namespace yrlapro
