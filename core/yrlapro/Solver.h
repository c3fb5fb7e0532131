#pragma once
// Sparse LU of the network equations. A singular matrix or a solution that is
// not finite stops the run with a text naming the analysis and its time or
// frequency, instead of saving NaN.
#include "core/yrlapro/Network.h"

#include "platform/base/Numbers.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <complex>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace yrlapro {

inline std::string TimeText(double sveng, double t) {
    return SvEn(sveng, "tidsanalys, t = ", "time-domain analysis, t = ") + base::FormatShortest(t) +
           " s";
}
// `sv`/`en`: the analysis by name in the two languages.
inline std::string FreqText(double sveng, const char* sv, const char* en, double f) {
    return std::string(sveng == 0 ? sv : en) + ", f = " + base::FormatShortest(f) + " Hz";
}

// Eigen's sparse LU sizes its factor storage on every factorisation from a
// fixed fill estimate and grows it by halves while it factorises; a run of
// factorisations then frees and reallocates it each time, and every worker
// thread's allocator keeps the spread. This one sizes it from the fill the
// last factorisation needed, so a repeated pattern finds its storage in place.
// The storage size does not enter the arithmetic.
template <class Matrix>
class ReusingSparseLU : public Eigen::SparseLU<Matrix, Eigen::COLAMDOrdering<int>> {
public:
    // After a factorisation of `annz` entries: the fill estimate that holds
    // what it needed (never less than before, so the storage keeps its size).
    void FitFill(Eigen::Index annz) {
        const auto& glu = this->m_glu;
        const Eigen::Index n = glu.xlusup.size() - 1;
        if (n <= 0)
            return;
        const Eigen::Index lusup = glu.xlusup(n), ucol = glu.xusub(n), lsub = glu.xlsub(n);
        const Eigen::Index m = this->m_mat.rows();
        Eigen::Index f = 1;
        // The estimates memInit makes from the fill ratio f.
        auto fits = [&](Eigen::Index f) {
            const Eigen::Index lu = std::min(f * (annz + 1) / n, m) * n;
            const Eigen::Index l = std::max<Eigen::Index>(4, f) * (annz + 1) / 4;
            return lu >= lusup && lu >= ucol && l >= lsub;
        };
        while (!fits(f) && std::min(f * (annz + 1) / n, m) < m)
            ++f;
        // A little room for a frequency whose pivots fill a few more entries.
        f += std::max<Eigen::Index>(1, f / 8);
        if (!fitted_ || f > this->m_perfv.fillfactor)
            this->m_perfv.fillfactor = f;
        fitted_ = true;
    }

private:
    bool fitted_ = false;
};

template <class T> class SparseSolver {
public:
    using Matrix = Eigen::SparseMatrix<T>;
    using Vector = Eigen::Matrix<T, Eigen::Dynamic, 1>;
    explicit SparseSolver(double sveng) : sveng_(sveng) {}

    // `newPattern`: the nonzero pattern may differ from the last factorisation;
    // it is analysed again only where it does (the analysis depends on the
    // pattern alone, so the factors are the same either way).
    void Factor(const Matrix& A, const std::function<std::string()>& where,
                bool newPattern = false) {
        if (!analysed_ || (newPattern && !SamePattern(A))) {
            lu_.analyzePattern(A);
            analysed_ = true;
            if (newPattern)
                KeepPattern(A);
        }
        lu_.factorize(A);
        if (lu_.info() != Eigen::Success)
            Singular(where);
        lu_.FitFill(A.nonZeros());
        flat_ = false;
    }
    Vector Solve(const Vector& b, const std::function<std::string()>& where) {
        Vector x = lu_.solve(b);
        if (lu_.info() != Eigen::Success || !x.allFinite())
            Singular(where);
        return x;
    }
    // The same solution into `x`, for runs that solve one matrix many times:
    // the factors are copied once into plain row arrays, so a solve is one pass
    // over them with no allocation once `x` has its size.
    void SolveInto(const Vector& b, Vector& x, const std::function<std::string()>& where) {
        if (!flat_)
            Flatten();
        const Eigen::Index n = b.size();
        const int* pr = lu_.rowsPermutation().indices().data();
        const int* pc = lu_.colsPermutation().indices().data();
        const T* bb = b.data();
        T* w = work_.data();
        for (Eigen::Index i = 0; i < n; ++i)
            w[pr[i]] = bb[i];
        // Row by row, each row's term from the row just solved last: that value
        // stays in a register, so the chain from row to row does not wait for
        // a store and a load. Terms come in the order a column sweep would
        // apply them, so the rounding is that of one.
        const int* lp = lp_.data();
        const int* li = li_.data();
        const T* lx = lx_.data();
        const T* ln = ln_.data();
        T prev = T(0);
        for (Eigen::Index i = 0; i < n; ++i) {
            T s = w[i];
            for (int q = lp[i]; q < lp[i + 1]; ++q)
                s -= lx[q] * w[li[q]];
            s -= ln[i] * prev;
            w[i] = s;
            prev = s;
        }
        const int* up = up_.data();
        const int* ui = ui_.data();
        const T* ux = ux_.data();
        const T* un = un_.data();
        const T* ud = ud_.data();
        prev = T(0);
        for (Eigen::Index i = n - 1; i >= 0; --i) {
            T s = w[i];
            for (int q = up[i]; q < up[i + 1]; ++q)
                s -= ux[q] * w[ui[q]];
            s -= un[i] * prev;
            s *= ud[i];
            w[i] = s;
            prev = s;
        }
        x.resize(n);
        T* xx = x.data();
        for (Eigen::Index i = 0; i < n; ++i)
            xx[i] = w[pc[i]];
        if (!x.allFinite())
            Singular(where);
    }
    [[noreturn]] void Singular(const std::function<std::string()>& where) const {
        Fail(SvEn(sveng_, "Nätverkets ekvationer är singulära (",
                  "The network equations are singular (") +
             where() + ")");
    }

private:
    bool SamePattern(const Matrix& A) const {
        if (!A.isCompressed() || A.rows() != rows_ || A.cols() != Eigen::Index(outer_.size()) - 1 ||
            A.nonZeros() != Eigen::Index(inner_.size()))
            return false;
        return std::equal(outer_.begin(), outer_.end(), A.outerIndexPtr()) &&
               std::equal(inner_.begin(), inner_.end(), A.innerIndexPtr());
    }
    void KeepPattern(const Matrix& A) {
        if (!A.isCompressed()) {
            outer_.clear();
            inner_.clear();
            rows_ = -1;
            return;
        }
        rows_ = A.rows();
        outer_.assign(A.outerIndexPtr(), A.outerIndexPtr() + A.cols() + 1);
        inner_.assign(A.innerIndexPtr(), A.innerIndexPtr() + A.nonZeros());
    }

    // L without its unit diagonal and U without its diagonal, row by row in the
    // permuted numbering the factorisation works in; the entry next to the
    // diagonal apart (`ln_`, `un_`, zero when there is none), U's diagonal as
    // reciprocals.
    void Flatten() {
        const auto L = lu_.matrixL();
        const auto U = lu_.matrixU();
        const int n = int(L.rows());
        std::vector<Eigen::Triplet<T, int>> lower, upper;
        ud_.assign(size_t(n), T(0));
        for (int j = 0; j < n; ++j) {
            // A supernode column holds its U part down to the diagonal, then L.
            for (typename std::decay_t<decltype(L.m_mapL)>::InnerIterator it(L.m_mapL, j); it;
                 ++it) {
                const int i = int(it.index());
                if (i > j)
                    lower.emplace_back(i, j, it.value());
                else if (i == j)
                    ud_[size_t(j)] = T(1) / it.value();
                else
                    upper.emplace_back(i, j, it.value());
            }
            for (typename std::decay_t<decltype(U.m_mapU)>::InnerIterator it(U.m_mapU, j); it; ++it)
                upper.emplace_back(int(it.index()), j, it.value());
        }
        // Rows of L in ascending, of U in descending column order: the order in
        // which a column sweep reaches them.
        std::stable_sort(lower.begin(), lower.end(),
                         [](const auto& a, const auto& b) { return a.row() < b.row(); });
        std::stable_sort(upper.begin(), upper.end(), [](const auto& a, const auto& b) {
            return a.row() != b.row() ? a.row() < b.row() : a.col() > b.col();
        });
        auto rows = [n](const std::vector<Eigen::Triplet<T, int>>& e, int step, std::vector<int>& p,
                        std::vector<int>& idx, std::vector<T>& val, std::vector<T>& next) {
            p.assign(size_t(n) + 1, 0);
            idx.clear();
            val.clear();
            next.assign(size_t(n), T(0));
            size_t q = 0;
            for (int i = 0; i < n; ++i) {
                for (; q < e.size() && e[q].row() == i; ++q) {
                    if (e[q].col() == i + step) {
                        next[size_t(i)] += e[q].value();
                    } else {
                        idx.push_back(e[q].col());
                        val.push_back(e[q].value());
                    }
                }
                p[size_t(i) + 1] = int(idx.size());
            }
        };
        rows(lower, -1, lp_, li_, lx_, ln_);
        rows(upper, 1, up_, ui_, ux_, un_);
        work_.resize(n);
        flat_ = true;
    }

    double sveng_;
    bool analysed_ = false;
    bool flat_ = false;
    std::vector<int> lp_, li_, up_, ui_;
    std::vector<T> lx_, ln_, ux_, un_, ud_;
    Vector work_;
    Eigen::Index rows_ = -1;
    std::vector<int> outer_, inner_; // the analysed pattern, compressed
    ReusingSparseLU<Matrix> lu_;
};

} // namespace yrlapro
