/*
 * Solves a sparse linear system by first eliminating chosen rows that do not couple to each other,
 * so that the LU factorisation only sees the smaller system of kept unknowns. The constructor
 * fixes which rows go, Factor builds and factorises the reduced matrix for the current values, and
 * SolveInto solves for the kept unknowns. EliminatedInto then recovers the others from the
 * solution SolveInto left in sol_, so it must follow that call and be given the same b.
 */
#include "core/yrlapro/ReducedSolver.h"

#include <algorithm>

namespace yrlapro {

namespace {

using ReducedRowMatrix = Eigen::SparseMatrix<double, Eigen::RowMajor>;

} // namespace

// Out-of-range entries in rows are ignored. The matrices later given to Factor must keep this size
// and must not add entries linking two eliminated rows, because such an entry would have no
// position in the reduced system.
ReducedSolver::ReducedSolver(double sveng, const Matrix& A, const std::vector<Eigen::Index>& rows)
    : lu_(sveng) {
    const Eigen::Index n = A.rows();
    std::vector<char> candidate(size_t(n), 0);
    for (Eigen::Index r : rows)
        if (r >= 0 && r < n)
            candidate[size_t(r)] = 1;
    const ReducedRowMatrix RA = A;
    std::vector<char> gone(size_t(n), 0);
    for (Eigen::Index r : rows) {
        if (r < 0 || r >= n)
            continue;
        bool pivot = false, coupled = false;
        for (ReducedRowMatrix::InnerIterator it(RA, r); it; ++it) {
            // A stored entry in another candidate's column blocks elimination even if its value is
            // zero, so the choice rests on the pattern except for the pivot itself.
            if (it.col() == r)
                pivot = it.value() != 0.0;
            else if (candidate[size_t(it.col())])
                coupled = true;
        }
        // The gone test keeps a row listed twice from being eliminated twice.
        if (pivot && !coupled && !gone[size_t(r)]) {
            gone[size_t(r)] = 1;
            out_.push_back(r);
        }
    }
    // Maps a full index to its reduced index, with -1 marking an eliminated row.
    pos_.assign(size_t(n), -1);
    for (Eigen::Index r = 0; r < n; ++r)
        if (!gone[size_t(r)]) {
            pos_[size_t(r)] = Eigen::Index(kept_.size());
            kept_.push_back(r);
        }
    rhs_.resize(Eigen::Index(kept_.size()));
    sol_.resize(Eigen::Index(kept_.size()));
}

void ReducedSolver::Factor(const Matrix& A, const Where& where) {
    const ReducedRowMatrix RA = A;
    const size_t ns = out_.size();
    diag_.assign(ns, 0.0);
    // The terms of eliminated row s occupy the range from start[s] up to start[s + 1], hence the
    // leading zero.
    rowStart_.assign(1, 0);
    colStart_.assign(1, 0);
    rowTerms_.clear();
    colTerms_.clear();
    std::vector<Eigen::Triplet<double>> tr;
    tr.reserve(size_t(A.nonZeros()));
    for (Eigen::Index c = 0; c < A.outerSize(); ++c) {
        const Eigen::Index pc = pos_[size_t(c)];
        if (pc < 0)
            continue;
        for (Matrix::InnerIterator it(A, c); it; ++it)
            if (pos_[size_t(it.row())] >= 0)
                tr.emplace_back(pos_[size_t(it.row())], pc, it.value());
    }
    for (size_t s = 0; s < ns; ++s) {
        const Eigen::Index r = out_[s];
        for (ReducedRowMatrix::InnerIterator it(RA, r); it; ++it) {
            if (it.col() == r)
                diag_[s] = it.value();
            else
                rowTerms_.push_back({pos_[size_t(it.col())], it.value()});
        }
        for (Matrix::InnerIterator it(A, r); it; ++it)
            if (it.row() != r)
                colTerms_.push_back({pos_[size_t(it.row())], it.value()});
        rowStart_.push_back(rowTerms_.size());
        colStart_.push_back(colTerms_.size());
        // The constructor tested the pivot with its own matrix values; these may differ, so it is
        // tested again before the division.
        if (diag_[s] == 0.0)
            lu_.Singular(where);
        // With rows (2, 1) and (4, 5) and the first eliminated, this adds -4 * 1 / 2 = -2 to the
        // kept 5. setFromTriplets sums entries at the same place, giving 3.
        for (size_t i = colStart_[s]; i < colStart_[s + 1]; ++i)
            for (size_t j = rowStart_[s]; j < rowStart_[s + 1]; ++j)
                tr.emplace_back(colTerms_[i].at, rowTerms_[j].at,
                                -colTerms_[i].value * rowTerms_[j].value / diag_[s]);
    }
    // Multiplied in the steps: two divisions per row would cost more than the
    // reduced solve saves. The pivots of these rows are ±1 in practice, exact
    // either way.
    inverse_.resize(ns);
    for (size_t s = 0; s < ns; ++s)
        inverse_[s] = 1.0 / diag_[s];
    Matrix R(Eigen::Index(kept_.size()), Eigen::Index(kept_.size()));
    R.setFromTriplets(tr.begin(), tr.end());
    R.makeCompressed();
    // The analysis of the pattern is kept only while the pattern stays.
    const bool same = reduced_.rows() == R.rows() && reduced_.nonZeros() == R.nonZeros() &&
                      std::equal(R.outerIndexPtr(), R.outerIndexPtr() + R.outerSize() + 1,
                                 reduced_.outerIndexPtr()) &&
                      std::equal(R.innerIndexPtr(), R.innerIndexPtr() + R.nonZeros(),
                                 reduced_.innerIndexPtr());
    // Replaced only after the comparison above, which needs the previous pattern.
    reduced_ = std::move(R);
    lu_.Factor(reduced_, where, !same);
}

void ReducedSolver::SolveInto(const Eigen::VectorXd& b, Eigen::VectorXd& x, const Where& where) {
    const size_t nk = kept_.size(), ns = out_.size();
    const Eigen::Index* kept = kept_.data();
    const Eigen::Index* out = out_.data();
    const double* inverse = inverse_.data();
    const size_t* colStart = colStart_.data();
    const Term* colTerms = colTerms_.data();
    const double* bb = b.data();
    double* rhs = rhs_.data();
    for (size_t i = 0; i < nk; ++i)
        rhs[i] = bb[kept[i]];
    // Continuing that example with b = (2, 10): f = 2 * 0.5 = 1 and the kept right-hand side
    // becomes 10 - 4 = 6, so the kept unknown is 6 / 3 = 2.
    for (size_t s = 0; s < ns; ++s) {
        const double f = bb[out[s]] * inverse[s];
        for (size_t i = colStart[s]; i < colStart[s + 1]; ++i)
            rhs[colTerms[i].at] -= colTerms[i].value * f;
    }
    lu_.SolveInto(rhs_, sol_, where);
    x.resize(b.size());
    double* xx = x.data();
    const double* sol = sol_.data();
    // Only kept positions of x are written; the eliminated ones are not valid until EliminatedInto
    // has run.
    for (size_t i = 0; i < nk; ++i)
        xx[kept[i]] = sol[i];
}

// Each eliminated row depends on kept unknowns alone, so the order does not matter. In the
// example, (2 - 1 * 2) * 0.5 = 0. x must already have its full size.
void ReducedSolver::EliminatedInto(const Eigen::VectorXd& b, Eigen::VectorXd& x) const {
    const double* sol = sol_.data();
    for (size_t s = 0; s < out_.size(); ++s) {
        double sum = b(out_[s]);
        for (size_t j = rowStart_[s]; j < rowStart_[s + 1]; ++j)
            sum -= rowTerms_[j].value * sol[rowTerms_[j].at];
        x(out_[s]) = sum * inverse_[s];
    }
}

} // namespace yrlapro
