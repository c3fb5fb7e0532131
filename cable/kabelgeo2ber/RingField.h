#pragma once
// Fields of a ring of radius b carrying the densities 1, cos mφ and sin mφ
// (φ about the ring's centre, from +y towards +z), in the layout of one
// circle block: constant, nfm cos columns, nfm sin columns. Shared by the
// circle, strip and shield kernels.
#include "platform/matrix/Module.h"

#include <Eigen/Dense>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace kabel::detail {

struct RingPoint {
    double R;   // distance from the ring's centre
    double psi; // direction seen from the ring's centre
};

inline RingPoint ringPoint(double py, double pz, double cy, double cz) {
    const double dy = py - cy, dz = pz - cz;
    return {std::hypot(dy, dz), std::atan2(dz, dy)};
}

// Potential coefficients at a point outside the ring (or inside it when
// `inside`), medium permittivity eps, into M(row, col0 …).
inline void ringPotential(Eigen::MatrixXd& M, Eigen::Index row, Eigen::Index col0, RingPoint p,
                          double b, int nfm, double eps, bool inside = false) {
    M(row, col0) = -(b / eps) * std::log(inside ? b : p.R);
    const double ratio = inside ? p.R / b : b / p.R;
    // (ratio·e^{jψ})^m by repeated products: no trigonometry per harmonic.
    const std::complex<double> step = std::polar(ratio, p.psi);
    std::complex<double> w = 1;
    for (int m = 1; m <= nfm; ++m) {
        w *= step;
        const double f = b / (2 * eps * m);
        M(row, col0 + m) = f * w.real();
        M(row, col0 + nfm + m) = f * w.imag();
    }
}

// factor · ε times the field of the ring along the normal angle phi at a
// point outside the ring. The factor is complex where a lossy medium makes
// the contrast of permittivities complex.
template <class Matrix>
void ringFlux(Matrix& M, Eigen::Index row, Eigen::Index col0, RingPoint p, double b, int nfm,
              double phi, typename Matrix::Scalar factor) {
    const double v = b / p.R;
    const double cd = std::cos(phi - p.psi), sd = std::sin(phi - p.psi);
    M(row, col0) = factor * v * cd;
    const std::complex<double> step = std::polar(1.0, p.psi);
    std::complex<double> w = 1; // e^{jmψ}
    double pw = v;
    for (int m = 1; m <= nfm; ++m) {
        pw *= v;
        w *= step;
        const double cm = w.real(), sm = w.imag();
        M(row, col0 + m) = factor / 2.0 * pw * (cm * cd + sm * sd);
        M(row, col0 + nfm + m) = factor / 2.0 * pw * (sm * cd - cm * sd);
    }
}

inline void checkCount(const char* function, const char* what, Eigen::Index have,
                       Eigen::Index want) {
    if (have != want)
        matrix::mlfError(std::string(function) + ": " + what + " holds " + std::to_string(have) +
                         " values for " + std::to_string(want) + " rows");
}

// The solver names its round-conductor table's shape in its own words; the
// core's variant has no such check, and a table of another shape is a
// plain run-time error there.
inline void checkRoundTable(const Eigen::MatrixXd& yzr, bool checkColumns) {
    if (yzr.cols() == 3)
        return;
    matrix::mlfError(checkColumns ? "indata ska bestå av tre kolumner med y, z och rw"
                                  : "round-conductor table has " + std::to_string(yzr.cols()) +
                                        " columns, not 3");
}

inline std::vector<double> matchingAngles(int nf) {
    std::vector<double> phi(nf);
    for (int q = 0; q < nf; ++q)
        phi[q] = 6.283185307179586 * q / nf;
    return phi;
}

// LU of a system matrix (real, or complex with a lossy medium); a singular
// or non-finite system is an error, never a result.
template <class Matrix> class CheckedLuOf {
public:
    CheckedLuOf(const Matrix& A, const char* what);
    Matrix solve(const Matrix& B) const;

private:
    Eigen::PartialPivLU<Matrix> lu_;
    const char* what_;
};
using CheckedLu = CheckedLuOf<Eigen::MatrixXd>;

template <class Matrix> Matrix solveChecked(const Matrix& A, const Matrix& B, const char* what) {
    return CheckedLuOf<Matrix>(A, what).solve(B);
}

// Charge matrix with coatings. The system [A AD; DA DD]·[x; d] = [E; 0]
// (x the conductor densities, d the bound densities on the coatings) is
// solved through the vacuum LU of A and the small complement
// DD − DA·A⁻¹·AD; x0 = A⁻¹·E is the vacuum solution. A coated conductor's
// charge is its own plus the bound charge of its coating's outer surface
// (weight[c] on the constant coefficient of coating c, into row[c]). The
// flux rows DA, DD are complex where the contrasts of permittivity are.
template <class Scalar>
Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>
coatedCharges(const CheckedLu& luA, const Eigen::MatrixXd& x0, const Eigen::MatrixXd& AD,
              const Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>& DA,
              const Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>& DD,
              const Eigen::MatrixXd& W, const std::vector<Eigen::Index>& row,
              const std::vector<double>& weight, int nf, const char* what);

} // namespace kabel::detail
