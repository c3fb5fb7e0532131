#pragma once
// Sparse LU of the network equations. A singular matrix or a solution that is
// not finite stops the run with a text naming the analysis and its time or
// frequency, instead of saving NaN.
#include "core/yrlapro/Network.h"

#include "platform/base/Numbers.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <complex>
#include <functional>
#include <string>

namespace yrlapro {

inline std::string TimeText(double sveng, double t) {
    return SvEn(sveng, "tidsanalys, t = ", "time-domain analysis, t = ") + base::FormatShortest(t) +
           " s";
}
// `sv`/`en`: the analysis by name in the two languages.
inline std::string FreqText(double sveng, const char* sv, const char* en, double f) {
    return std::string(sveng == 0 ? sv : en) + ", f = " + base::FormatShortest(f) + " Hz";
}

template <class T> class SparseSolver {
public:
    using Matrix = Eigen::SparseMatrix<T>;
    using Vector = Eigen::Matrix<T, Eigen::Dynamic, 1>;
    explicit SparseSolver(double sveng) : sveng_(sveng) {}

    // `newPattern`: the nonzero pattern may differ from the last factorisation.
    void Factor(const Matrix& A, const std::function<std::string()>& where,
                bool newPattern = false) {
        if (!analysed_ || newPattern) {
            lu_.analyzePattern(A);
            analysed_ = true;
        }
        lu_.factorize(A);
        if (lu_.info() != Eigen::Success)
            Singular(where);
    }
    Vector Solve(const Vector& b, const std::function<std::string()>& where) {
        Vector x = lu_.solve(b);
        if (lu_.info() != Eigen::Success || !x.allFinite())
            Singular(where);
        return x;
    }
    [[noreturn]] void Singular(const std::function<std::string()>& where) const {
        Fail(SvEn(sveng_, "Nätverkets ekvationer är singulära (",
                  "The network equations are singular (") +
             where() + ")");
    }

private:
    double sveng_;
    bool analysed_ = false;
    Eigen::SparseLU<Matrix, Eigen::COLAMDOrdering<int>> lu_;
};

} // namespace yrlapro
