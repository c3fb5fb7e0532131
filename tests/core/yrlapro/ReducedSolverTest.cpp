// The step solver of the time-domain run against a dense LU of the same system.
#include "core/yrlapro/ReducedSolver.h"
#include "platform/matrix/Module.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace yrlapro {
namespace {

using SolverTriplets = std::vector<Eigen::Triplet<double>>;

std::string NoWhere() { return "test"; }

// An RC ladder of `sections` in modified-nodal form: node rows first, then
// the source row (V(node 0) = b, a zero on its diagonal), then one capacitor
// row per node (−1 on the diagonal, C/dt towards its node).
struct Ladder {
    Eigen::SparseMatrix<double> A;
    std::vector<Eigen::Index> capacitorRows;
};

Ladder RcLadder(int sections, double capDiagonal, bool coupleFirstTwo) {
    const Eigen::Index n = sections, src = n, nY = 2 * n + 1;
    SolverTriplets t;
    for (Eigen::Index i = 0; i + 1 < n; ++i) {
        const double g = 1.0 / (10.0 + double(i));
        t.emplace_back(i, i, g);
        t.emplace_back(i + 1, i + 1, g);
        t.emplace_back(i, i + 1, -g);
        t.emplace_back(i + 1, i, -g);
    }
    t.emplace_back(0, src, 1.0);
    t.emplace_back(src, 0, 1.0);
    Ladder l;
    for (Eigen::Index i = 0; i < n; ++i) {
        const Eigen::Index r = n + 1 + i;
        t.emplace_back(i, r, 1.0);
        t.emplace_back(r, i, 0.05 * double(i + 1));
        t.emplace_back(r, r, i == 1 ? capDiagonal : -1.0);
        l.capacitorRows.push_back(r);
    }
    if (coupleFirstTwo)
        t.emplace_back(n + 1, n + 2, 0.3); // the first row also holds the second's variable
    l.A.resize(nY, nY);
    l.A.setFromTriplets(t.begin(), t.end());
    l.A.makeCompressed();
    return l;
}

// About a third of the entries filled, diagonally dominant: the factors get
// dense column blocks, unlike a ladder's.
Eigen::SparseMatrix<double> DenseRandom(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::bernoulli_distribution filled(0.35);
    SolverTriplets t;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i == j)
                t.emplace_back(i, j, 0.5 * double(n) + u(gen));
            else if (filled(gen))
                t.emplace_back(i, j, u(gen));
    Eigen::SparseMatrix<double> A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    A.makeCompressed();
    return A;
}

void ExpectSolves(ReducedSolver& solver, const Eigen::SparseMatrix<double>& A, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Eigen::VectorXd b(A.rows());
    for (Eigen::Index i = 0; i < b.size(); ++i)
        b(i) = u(gen);
    const Eigen::VectorXd want = Eigen::MatrixXd(A).partialPivLu().solve(b);
    Eigen::VectorXd x = Eigen::VectorXd::Zero(A.rows());
    solver.SolveInto(b, x, NoWhere);
    solver.EliminatedInto(b, x);
    EXPECT_LT((x - want).cwiseAbs().maxCoeff(), 1e-12 * (1.0 + want.cwiseAbs().maxCoeff()));
}

struct SolveCase {
    const char* name;
    Eigen::SparseMatrix<double> A;
    std::vector<Eigen::Index> rows;
    Eigen::Index eliminated;
};

std::vector<SolveCase> Cases() {
    std::vector<SolveCase> c;
    Ladder plain = RcLadder(8, -1.0, false);
    c.push_back({"every capacitor row out", plain.A, plain.capacitorRows, 8});
    // A zero pivot cannot be eliminated; a row holding another eliminated
    // variable neither: both stay in the factorised part.
    Ladder zero = RcLadder(8, 0.0, false);
    c.push_back({"zero pivot stays", zero.A, zero.capacitorRows, 7});
    Ladder coupled = RcLadder(8, -1.0, true);
    c.push_back({"coupled row stays", coupled.A, coupled.capacitorRows, 7});
    c.push_back({"dense blocks, nothing to eliminate", DenseRandom(40, 7), {}, 0});
    return c;
}

TEST(ReducedSolverTest, SolvesLikeADenseLu) {
    for (const SolveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ReducedSolver solver(-1, c.A, c.rows);
        EXPECT_EQ(solver.Eliminated(), c.eliminated);
        solver.Factor(c.A, NoWhere);
        ExpectSolves(solver, c.A, 1);
        ExpectSolves(solver, c.A, 2); // a second right-hand side on the same factors
    }
}

TEST(ReducedSolverTest, RefactorsWhenValuesChangeInPlace) {
    // A diode changes a diagonal in place; a switch opening here takes the
    // source row off its node and puts −1 on a diagonal that had no entry.
    Ladder l = RcLadder(6, -1.0, false);
    ReducedSolver solver(-1, l.A, l.capacitorRows);
    solver.Factor(l.A, NoWhere);
    ExpectSolves(solver, l.A, 3);
    l.A.coeffRef(2, 2) += 5.0;
    l.A.coeffRef(6, 0) = 0.0;
    l.A.coeffRef(6, 6) = -1.0;
    l.A.makeCompressed();
    solver.Factor(l.A, NoWhere);
    ExpectSolves(solver, l.A, 4);
}

TEST(ReducedSolverTest, SingularSystemStopsTheRun) {
    Ladder l = RcLadder(4, -1.0, false);
    l.A.coeffRef(4, 0) = 0.0; // the source row left empty
    ReducedSolver solver(-1, l.A, l.capacitorRows);
    try {
        solver.Factor(l.A, NoWhere);
        ADD_FAILURE() << "a singular system was factorised";
    } catch (const matrix::ModuleError& e) {
        EXPECT_NE(std::string(e.what()).find("singular (test)"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace yrlapro
