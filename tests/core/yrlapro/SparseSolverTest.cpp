// One sparse solver through a run of matrices, as a frequency run's worker
// uses it: it keeps the analysis of a repeated pattern and the factor storage
// of the last factorisation, and must solve every matrix exactly as a fresh
// solver does, whether the pattern stays, moves at the same size and count,
// grows, or needs much more fill than before.
#include "core/yrlapro/Solver.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>
#include <vector>

namespace yrlapro {
namespace {

using cd = std::complex<double>;
using Matrix = Eigen::SparseMatrix<cd>;

std::string SolverTestWhere() {
    return "test";
}

// A diagonally dominant band of half-width `band` with one corner entry, at
// (0, n−1) or at (n−1, 0): the same order and count, another pattern.
Matrix Band(int n, int band, bool upperCorner, double scale) {
    std::vector<Eigen::Triplet<cd>> t;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - band); j <= std::min(n - 1, i + band); ++j)
            t.emplace_back(i, j,
                           i == j ? cd(4.0 * band + 1.0, scale)
                                  : cd(-1.0 / (1.0 + std::abs(i - j)), 0.1 * scale * (i - j)));
    t.emplace_back(upperCorner ? 0 : n - 1, upperCorner ? n - 1 : 0, cd(0.5, scale));
    Matrix A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    A.makeCompressed();
    return A;
}

// A share `density` of the entries filled at random: far more fill than a band's.
Matrix ComplexFilled(int n, unsigned seed, double density) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::bernoulli_distribution filled(density);
    std::vector<Eigen::Triplet<cd>> t;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i == j)
                t.emplace_back(i, j, cd(double(n), 1.0));
            else if (filled(gen))
                t.emplace_back(i, j, cd(u(gen), u(gen)));
    Matrix A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    A.makeCompressed();
    return A;
}

Eigen::VectorXcd SolverTestRhs(Eigen::Index n) {
    Eigen::VectorXcd b(n);
    for (Eigen::Index i = 0; i < n; ++i)
        b(i) = cd(1.0 + double(i % 7), -0.5 * double(i % 3));
    return b;
}

TEST(SparseSolverTest, KeptSolverSolvesEveryMatrixAsAFreshOne) {
    struct Case {
        const char* what;
        Matrix A;
    };
    const std::vector<Case> run = {
        {"first pattern", Band(300, 2, true, 1.0)},
        {"same pattern, other values", Band(300, 2, true, 3.0)},
        {"corner moved: same order and count", Band(300, 2, false, 1.0)},
        {"wider band", Band(300, 4, false, 2.0)},
        {"larger order", Band(420, 3, true, 1.0)},
        {"much more fill", ComplexFilled(200, 7, 0.1)},
        {"back to a sparse band", Band(420, 3, true, 5.0)},
        {"the first again", Band(300, 2, true, 1.0)},
    };
    SparseSolver<cd> kept(1);
    for (const Case& c : run) {
        const Eigen::VectorXcd b = SolverTestRhs(c.A.rows());
        kept.Factor(c.A, SolverTestWhere, true);
        const Eigen::VectorXcd x = kept.Solve(b, SolverTestWhere);
        SparseSolver<cd> fresh(1);
        fresh.Factor(c.A, SolverTestWhere, true);
        const Eigen::VectorXcd y = fresh.Solve(b, SolverTestWhere);
        ASSERT_EQ(x.size(), y.size()) << c.what;
        for (Eigen::Index i = 0; i < x.size(); ++i)
            ASSERT_EQ(x(i), y(i)) << c.what << ", row " << i;
        // And a solution, not just the same one.
        EXPECT_LT((c.A * x - b).norm(), 1e-10 * b.norm()) << c.what;
    }
}

} // namespace
} // namespace yrlapro
