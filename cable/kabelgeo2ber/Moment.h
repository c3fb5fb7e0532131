#pragma once
// Two-dimensional moment method of cable cross-sections: the coefficient
// blocks of round conductors (Fourier densities), flat strips (segment
// densities) and tubular shield walls, and the region solvers built on them.
// Lengths are in any one unit; capacitances come out in F/m.
#include "cable/kabelgeo2ber/Kernels.h"

#include <Eigen/Dense>

#include <complex>

namespace kabel {

// Round conductors: potentials at conductor matching points and flux
// conditions at insulation matching points, per unit Fourier coefficient.
// yzr: n × 3 (y, z, radius). Insulated = epsr other than 1. Every block is
// matched on the row object's own surface. The potentials are real; the flux
// conditions take the scalar of the contrasts epsr (complex in a lossy medium).
template <class Scalar> struct CircleBlocksOf {
    Eigen::MatrixXd AA, AD;
    Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic> DA, DD;
};
using CircleBlocks = CircleBlocksOf<double>;
CircleBlocks BQcirk(const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                    const Eigen::VectorXd& epsr, int nfm, double epsir = 1.0,
                    const KernelConstants& k = kSolverKernels);
CircleBlocksOf<std::complex<double>> BQcirk(const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                                            const Eigen::VectorXcd& epsr, int nfm, double epsir,
                                            const KernelConstants& k);

// Strip-to-strip potentials at segment midpoints; a = segment width per strip.
struct StripBlock {
    Eigen::MatrixXd AA;
    Eigen::VectorXd a;
    Eigen::VectorXd diek;
};
StripBlock BDQband(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y, const Eigen::VectorXd& N,
                   const KernelConstants& k = kSolverKernels);

// Couplings between strip segments and round conductors (insulated = epsr > 1).
struct StripCircleBlocks {
    Eigen::MatrixXd JSA, JSD, AJS, DJS;
};
StripCircleBlocks BQplirk(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y,
                          const Eigen::VectorXd& N, const Eigen::MatrixXd& yzr,
                          const Eigen::VectorXd& td, const Eigen::VectorXd& epsr, int nfm,
                          const KernelConstants& k = kSolverKernels);

// With a lossy medium ct is complex (ε′ − jε″ gives the conductance −ω·Im ct).
template <class Scalar> struct CapacitancesOf {
    Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic> ct; // with dielectrics
    Eigen::MatrixXd c0t;                                      // vacuum
    int idiel = 0;
};
using Capacitances = CapacitancesOf<double>;
using LossyCapacitances = CapacitancesOf<std::complex<double>>;

// Round conductors and strips in free space (iref = the reference conductor,
// 1-based, strips first) or over a ground plane at height 0 (iref = −1).
Capacitances CEcirkmom(int iref, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                       const Eigen::VectorXd& epsr, int nfm, const Eigen::MatrixXd& x,
                       const Eigen::MatrixXd& y, const Eigen::VectorXd& N,
                       const KernelConstants& k = kSolverKernels);

// Conductors inside a tubular shield of inner radius R (the reference),
// filled with epsir. Closed forms for one conductor where they hold.
Capacitances ljCtubmom(double R, int Nj, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                       const Eigen::VectorXd& epsr, int nfm, double epsir,
                       const KernelConstants& k = kSolverKernels);
// The same filled with a lossy medium of complex permittivity epsir.
LossyCapacitances ljCtubmom(double R, int Nj, const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                            const Eigen::VectorXd& epsr, int nfm, std::complex<double> epsir,
                            const KernelConstants& k);
// The moment method of ljCtubmom alone, whatever the number of conductors.
Capacitances ljCtubmomMoment(double R, int Nj, const Eigen::MatrixXd& yzr,
                             const Eigen::VectorXd& td, const Eigen::VectorXd& epsr, int nfm,
                             double epsir, const KernelConstants& k = kSolverKernels);
LossyCapacitances ljCtubmomMoment(double R, int Nj, const Eigen::MatrixXd& yzr,
                                  const Eigen::VectorXd& td, const Eigen::VectorXd& epsr, int nfm,
                                  std::complex<double> epsir, const KernelConstants& k);

// Shield wall segment-to-segment potentials (circulant). fi: angles of
// segments 2 … Nj; rr: the shield radius.
Eigen::MatrixXd skrmegenP(const Eigen::VectorXd& fi, double Rt, double ma, int Nj, double rr,
                          double epsir, double eps0 = kEps0Kernel);

// Shield wall ↔ enclosed conductors. fi: all Nj segment angles; epsr
// already divided by epsir (complex in a lossy filling: then DJ is).
template <class Scalar> struct ShieldBlocksOf {
    Eigen::MatrixXd JA, JD, AJ;
    Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic> DJ;
};
using ShieldBlocks = ShieldBlocksOf<double>;
ShieldBlocks skrmPavtrad(const Eigen::VectorXd& fi, double Rt, double ma,
                         const Eigen::MatrixXd& yzr, const Eigen::VectorXd& td,
                         const Eigen::VectorXd& epsr, int nfm, double epsir,
                         double eps0 = kEps0Kernel);
ShieldBlocksOf<std::complex<double>> skrmPavtrad(const Eigen::VectorXd& fi, double Rt, double ma,
                                                 const Eigen::MatrixXd& yzr,
                                                 const Eigen::VectorXd& td,
                                                 const Eigen::VectorXcd& epsr, int nfm,
                                                 double epsir, double eps0);

} // namespace kabel
