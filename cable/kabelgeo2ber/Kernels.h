#pragma once
// Constants, segment integrals and small matrix functions shared by the
// cross-section kernels of the cable parameter solver and the simulation core.
#include "platform/base/Constants.h"

#include <Eigen/Dense>

#include <vector>

namespace kabel {

// Vacuum permittivity of the moment-method kernels.
inline constexpr double kEps0Kernel = 8.85418781762039e-12;
// Vacuum permittivity of the closed forms (and of every kernel of the core).
inline constexpr double kEps0Closed = 8.8541853e-12;
inline constexpr double kMu0 = phys::kMu0;
// The wave impedance and 1/c² the kernels compute with, as rounded values.
inline constexpr double kZ0 = 376.730367;
inline constexpr double kInvLightSpeed2 = 1.1126500560536185e-17;
inline constexpr double kLightSpeed = phys::kC0;
inline constexpr double kTwoPi = phys::kTwoPi;

// What differs between the solver's kernels and the core's: the vacuum
// permittivity of the moment-method matrices and the column check of the
// round-conductor table.
struct KernelConstants {
    double eps0 = kEps0Kernel;
    bool checkColumns = true;
};
inline constexpr KernelConstants kSolverKernels{kEps0Kernel, true};
inline constexpr KernelConstants kCoreKernels{kEps0Closed, false};

// Integral of ln(1/r) along a segment of width a centred on the origin along
// the first axis, r the distance from (na, h). Odd in a. The on-line forms
// are taken only when h (and na) are 0 in every entry.
Eigen::ArrayXXd logx2y2(const Eigen::ArrayXXd& na, const Eigen::ArrayXXd& h, double a);
double logx2y2(double na, double h, double a);

// ε0 times the field of the unit density on that segment at (na, y), along
// the direction (−SI, CO). SI and CO have the size of na (or are 1 × 1).
Eigen::ArrayXXd dfltcirk(const Eigen::ArrayXXd& na, const Eigen::ArrayXXd& y, double a,
                         const Eigen::ArrayXXd& SI, const Eigen::ArrayXXd& CO);
double dfltcirk(double na, double y, double a, double SI, double CO);

// Maxwell form ↔ partial form: off-diagonal negated, diagonal = column sums.
// The same formula goes both ways.
Eigen::MatrixXd partialForm(const Eigen::MatrixXd& M);

// Joins the conductors numbered in cnr (1-based; 0 stands for the reference)
// into the smallest of them; fewer than two entries return Ct unchanged.
Eigen::MatrixXd Creduce(std::vector<int> cnr, const Eigen::MatrixXd& Ct);

// Every entry of a spread to an nver × nhor block of copies.
Eigen::MatrixXd msubfill(const Eigen::MatrixXd& a, Eigen::Index nver, Eigen::Index nhor);

// Column-major linear positions (0-based) of the n diagonal blocks of size
// nf × nx in an (n·nf) × (n·nx) matrix, as an nf × (n·nx) array.
Eigen::Matrix<Eigen::Index, Eigen::Dynamic, Eigen::Dynamic> diagind(Eigen::Index n, Eigen::Index nf,
                                                                    Eigen::Index nx = 1);

// Per pair of circles: the constant-coefficient row of block row k summed
// over the nf columns of block column j. nf = 1 returns B.
Eigen::MatrixXd cmatsum(const Eigen::MatrixXd& B, Eigen::Index nf);

} // namespace kabel
