#pragma once
// The simulation core's variants of the cross-section kernels: the same
// kernels with ε0 = 8.8541853e-12 throughout and no column check of the
// round-conductor table, plus the array functions the core's cable models use.
#include "cable/kabelgeo2ber/Moment.h"

#include <Eigen/Dense>

#include <vector>

namespace kabel::core {

Capacitances CEcirkmom(int iref, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                       const Eigen::VectorXd& epsr, int nfm, const Eigen::MatrixXd& x,
                       const Eigen::MatrixXd& y, const Eigen::VectorXd& N);

Capacitances ljCtubmom(double R, int Nj, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                       const Eigen::VectorXd& epsr, int nfm, double epsir);
// A lossy filling ε′ − jε″: its loss reaches ct whatever the conductors' coatings.
LossyCapacitances ljCtubmom(double R, int Nj, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                            const Eigen::VectorXd& epsr, int nfm, std::complex<double> epsir);

Eigen::MatrixXd Creduce(const std::vector<int>& cnr, const Eigen::MatrixXd& Ct);

Eigen::MatrixXd blkdiag(const std::vector<Eigen::MatrixXd>& blocks);

// Strip rows x1, x2, y1, y2 and four attributes (column 8 the cluster);
// every piece of a cut strip keeps the cut strip's attributes.
Eigen::MatrixXd plankorsning2(const Eigen::MatrixXd& planklump);

// Two-input grid: X1(p, q) = x1(p), X2(p, q) = x2(q); one input serves for both.
struct Grid {
    Eigen::MatrixXd X1, X2;
};
Grid ndgrid(const Eigen::VectorXd& x1, const Eigen::VectorXd& x2);
Grid ndgrid(const Eigen::VectorXd& x1);

// Inverse permutation of the dimensions of a matrix (order 1-based, a
// permutation of 1 … k, k >= 2); the result must again be a matrix.
Eigen::MatrixXd ipermute(const Eigen::MatrixXd& b, const std::vector<int>& order);

} // namespace kabel::core
