#pragma once
// The listing of a computed cross-section's per-unit-length parameters, each
// matrix row followed by its conductor's name. No Qt.
#include <Eigen/Core>

#include <string>
#include <vector>

namespace cable {

// The six results of the cross-section computation (conductor order of the
// computation's assembled matrices).
struct CableParResults {
    Eigen::MatrixXd Ct, Lt, Z; // F/m, H/m, Ω
    Eigen::VectorXd v;         // m/s
    Eigen::MatrixXd Cdel, Zdel;
};

// The name of each result row i (1-based): the name of the topology row
// whose column 3 holds i; `names` has one entry per topology row. "?" for a
// row no topology row claims.
std::vector<std::string> ResultRowNames(const Eigen::MatrixXd& topology,
                                        const std::vector<std::string>& names, Eigen::Index n);

// `value` in exponent form with `digits` significant digits and an exponent of
// at least two digits with its sign ("2.998E+08").
std::string ExponentNumber(double value, int digits);

// The listing's lines: capacitance, inductance, characteristic impedance,
// velocities, partial capacitance and partial impedance, with `decimals`
// decimals (1 … 17).
std::vector<std::string> CableParListing(const CableParResults& r,
                                         const std::vector<std::string>& rowNames, int decimals);

} // namespace cable
