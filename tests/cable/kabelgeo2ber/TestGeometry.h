/*
 * Turns brace lists into Eigen matrices and vectors, and gives a relative error for comparing
 * results.
 */
#pragma once
// Small builders for the kernel tests' tables.
#include <Eigen/Dense>

#include <cmath>
#include <initializer_list>

namespace kabeltest {

inline Eigen::MatrixXd rows(std::initializer_list<std::initializer_list<double>> r) {
    // The first row sets the width, so r needs at least one row and all rows the same length.
    Eigen::MatrixXd m(r.size(), r.begin()->size());
    int i = 0;
    for (const auto& row : r) {
        int j = 0;
        for (double v : row)
            m(i, j++) = v;
        ++i;
    }
    return m;
}

inline Eigen::VectorXd vec(std::initializer_list<double> v) {
    Eigen::VectorXd out(v.size());
    int i = 0;
    for (double x : v)
        out(i++) = x;
    return out;
}

// Scaled by b alone, so b must be nonzero: rel(3, 2) is 0.5.
inline double rel(double a, double b) {
    return std::abs(a - b) / std::abs(b);
}

} // namespace kabeltest
