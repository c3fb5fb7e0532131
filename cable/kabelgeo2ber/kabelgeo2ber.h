#pragma once
// Per-unit-length parameters of a lossless multiconductor cable from its
// cross-section: round conductors, tubular shields nested to any depth,
// flat strips and strip groups, over a reference plane or in free space.
#include <Eigen/Dense>

namespace kabel {

// Discretisation; the defaults are the program's.
struct Kabelgeo2berOptions {
    int nfm = 6;             // harmonics per circle outside the shields
    int nfmShield = 8;       // harmonics per circle inside a shield
    int Nj = 300;            // segments of a shield wall
    int stripSegments = 300; // segments shared by all strips (plus 2 per strip)
};

struct CableParameters {
    Eigen::MatrixXd Ct;   // capacitance, Maxwell form, F/m
    Eigen::MatrixXd Lt;   // inductance, H/m
    Eigen::MatrixXd Z;    // characteristic impedance, Ω
    Eigen::VectorXd v;    // velocity per conductor or mode (fastest first), m/s
    Eigen::MatrixXd Cdel; // partial capacitances, F/m
    Eigen::MatrixXd Zdel; // partial impedances, Ω (Inf where there is no coupling)
};

// skrm: shields, 8 columns (x, y, inner radius, wall, jacket, filling εr,
// filling εr'' (unused), jacket εr); cled: round conductors, 5 columns (x,
// y, radius, insulation, insulation εr); plan: strips, 5 columns (x1, x2,
// y1, y2, group: > 0 joins strips into one conductor, < 0 a strip of its
// own, 0 ignored); yjpl: height of the reference plane, |yjpl| >= 1e8 for
// none. The reference's conductivity, εr and µr are accepted and unused.
// Lengths in any one unit. Throws matrix::ModuleError with a clear text.
CableParameters kabelgeo2ber(const Eigen::MatrixXd& skrm, const Eigen::MatrixXd& cled,
                             const Eigen::MatrixXd& plan, double yjpl, double sigmaRef = 0,
                             double epsRef = 1, double muRef = 1,
                             const Kabelgeo2berOptions& options = {});

} // namespace kabel
