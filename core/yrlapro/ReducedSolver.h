#pragma once
// Solves a sparse system after eliminating a set of rows that each hold one
// variable on its own: row r reads d_r·x_r + Σ a_rc·x_c = b_r with no other
// eliminated variable in it. The capacitor rows of the time-domain system are
// such rows; taking them out first halves the order of the matrix that is
// factorised and solved at every step; the eliminated variables are worked
// out only when asked for.
#include "core/yrlapro/Solver.h"

#include <Eigen/SparseCore>

#include <functional>
#include <string>
#include <vector>

namespace yrlapro {

class ReducedSolver {
public:
    using Matrix = Eigen::SparseMatrix<double>;
    using Where = std::function<std::string()>;

    // `rows`: the rows to eliminate, ascending. Rows that do not qualify (a
    // zero diagonal, or another eliminated variable in the row) stay in.
    ReducedSolver(double sveng, const Matrix& A, const std::vector<Eigen::Index>& rows);

    // Factorises A, which keeps the nonzero pattern it had at construction and
    // the eliminated rows and columns as they were.
    void Factor(const Matrix& A, const Where& where);
    // The kept variables of x = A⁻¹·b, the eliminated ones left as they were;
    // `x` keeps its storage once it has the order of A.
    void SolveInto(const Eigen::VectorXd& b, Eigen::VectorXd& x, const Where& where);
    // The eliminated variables of the last solve, same `b`.
    void EliminatedInto(const Eigen::VectorXd& b, Eigen::VectorXd& x) const;

    Eigen::Index Eliminated() const { return Eigen::Index(out_.size()); }

private:
    struct Term {
        Eigen::Index at;
        double value;
    };

    std::vector<Eigen::Index> out_;    // eliminated rows (full numbering)
    std::vector<Eigen::Index> kept_;   // full row of each reduced row
    std::vector<Eigen::Index> pos_;    // reduced row of each full row, −1 when eliminated
    std::vector<double> diag_;         // d_r of each eliminated row
    std::vector<double> inverse_;      // 1/d_r
    std::vector<size_t> rowStart_;     // a_rc of each eliminated row, c reduced
    std::vector<Term> rowTerms_;
    std::vector<size_t> colStart_;     // entries of each eliminated column in kept rows
    std::vector<Term> colTerms_;
    Matrix reduced_;
    SparseSolver<double> lu_;
    Eigen::VectorXd rhs_, sol_;
};

} // namespace yrlapro
