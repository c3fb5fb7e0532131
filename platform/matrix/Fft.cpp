#include "platform/matrix/Fft.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace matrix {

namespace {

using Complex = std::complex<double>;

bool isPowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// exp(-2πi·k/n) from sin and cos of the exact angle. The angle is first folded
// by exact integer steps into [0, π/4] (mirror, half turn, quarter turn), so
// the symmetries hold exactly (w[n-k] = conj(w[k]), w[n/4] = -i) and the
// rounding of π·num/den stays below an ulp of a small angle.
Complex unitRoot(uint64_t k, uint64_t n) {
    k %= n;
    const bool mirrored = 2 * k > n;
    if (mirrored)
        k = n - k;
    // The angle is π·num/den with num/den in [0, 1].
    uint64_t num = 2 * k;
    uint64_t den = n;
    const bool obtuse = 2 * num > den; // past π/2: use π - angle
    if (obtuse)
        num = den - num;
    const bool steep = 4 * num > den; // past π/4: use π/2 - angle
    if (steep) {
        num = den - 2 * num;
        den *= 2;
    }
    const double angle = std::numbers::pi * double(num) / double(den);
    double c = std::cos(angle);
    double s = std::sin(angle);
    if (steep)
        std::swap(c, s);
    if (obtuse)
        c = -c;
    return {c, mirrored ? s : -s};
}

// Transforms of a power-of-two length n, in place. The twiddles of the stage
// with butterflies h apart are exp(-2πi·j/(2h)), j < h, stored side by side at
// [h-1, 2h-1) so that every stage reads them in order.
//
// Large transforms are memory bound, so both directions recurse on halves
// until a block fits in cache and finish it there by plain stages: each level
// above that size streams the data once instead of once per stage.
class Radix2 {
public:
    explicit Radix2(size_t n) : n_(n), twiddles_(n > 1 ? n - 1 : 0) {
        if (n < 2)
            return;
        // The last stage holds every root exp(-2πi·k/n), k < n/2; each
        // smaller stage takes every second root of the one above it.
        Complex* top = twiddles_.data() + (n / 2 - 1);
        for (size_t k = 0; k < n / 2; ++k)
            top[k] = unitRoot(k, n);
        for (size_t h = n / 4; h >= 1; h /= 2)
            for (size_t j = 0; j < h; ++j)
                twiddles_[h - 1 + j] = twiddles_[2 * h - 1 + 2 * j];
    }

    size_t size() const { return n_; }
    size_t memory() const { return twiddles_.size(); }

    // Natural order in, bit-reversed order out (decimation in frequency).
    void toBitReversed(Complex* a) const { dif(reinterpret_cast<double*>(a), n_); }

    // Bit-reversed order in, natural order out (decimation in time).
    void fromBitReversed(Complex* a) const { dit(reinterpret_cast<double*>(a), n_); }

    // Natural order in and out.
    void forward(Complex* a) const {
        toBitReversed(a);
        bitReverse(a);
    }

private:
    static constexpr size_t cacheBlock = size_t(1) << 13; // complex entries, 128 KB

    const double* stage(size_t h) const {
        return reinterpret_cast<const double*>(twiddles_.data() + (h - 1));
    }

    // Plain double arithmetic throughout: std::complex's operator* checks for
    // NaN/Inf on every product, which costs more than the butterfly.

    // u, v -> u + v, (u - v)·w for the pairs h apart in [a, a + 2h).
    void difStage(double* a, size_t h) const {
        const double* __restrict w = stage(h);
        double* __restrict lo = a;
        double* __restrict hi = a + 2 * h;
        for (size_t j = 0; j < h; ++j) {
            const double ur = lo[2 * j], ui = lo[2 * j + 1];
            const double vr = hi[2 * j], vi = hi[2 * j + 1];
            const double dr = ur - vr, di = ui - vi;
            const double wr = w[2 * j], wi = w[2 * j + 1];
            lo[2 * j] = ur + vr;
            lo[2 * j + 1] = ui + vi;
            hi[2 * j] = dr * wr - di * wi;
            hi[2 * j + 1] = dr * wi + di * wr;
        }
    }

    // u, v -> u + v·w, u - v·w for the pairs h apart in [a, a + 2h).
    void ditStage(double* a, size_t h) const {
        const double* __restrict w = stage(h);
        double* __restrict lo = a;
        double* __restrict hi = a + 2 * h;
        for (size_t j = 0; j < h; ++j) {
            const double wr = w[2 * j], wi = w[2 * j + 1];
            const double vr = hi[2 * j], vi = hi[2 * j + 1];
            const double tr = wr * vr - wi * vi;
            const double ti = wr * vi + wi * vr;
            const double ur = lo[2 * j], ui = lo[2 * j + 1];
            lo[2 * j] = ur + tr;
            lo[2 * j + 1] = ui + ti;
            hi[2 * j] = ur - tr;
            hi[2 * j + 1] = ui - ti;
        }
    }

    void dif(double* a, size_t n) const {
        if (n < 2)
            return;
        if (n > cacheBlock) {
            difStage(a, n / 2);
            dif(a, n / 2);
            dif(a + n, n / 2);
            return;
        }
        for (size_t h = n / 2; h >= 1; h /= 2)
            for (size_t start = 0; start < n; start += 2 * h)
                difStage(a + 2 * start, h);
    }

    void dit(double* a, size_t n) const {
        if (n < 2)
            return;
        if (n > cacheBlock) {
            dit(a, n / 2);
            dit(a + n, n / 2);
            ditStage(a, n / 2);
            return;
        }
        for (size_t h = 1; h < n; h *= 2)
            for (size_t start = 0; start < n; start += 2 * h)
                ditStage(a + 2 * start, h);
    }

    void bitReverse(Complex* a) const {
        for (size_t i = 1, j = 0; i < n_; ++i) {
            size_t bit = n_ >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(a[i], a[j]);
        }
    }

    size_t n_;
    std::vector<Complex> twiddles_;
};

// Forward transform of one length. A power of two runs radix 2 directly; any
// other length n becomes a circular convolution of length m >= 2n - 1 through
// k·j = (k² + j² - (k - j)²) / 2:
//   X[k] = c[k] · sum_j (x[j]·c[j]) · conj(c[k - j]),  c[j] = exp(-iπ·j²/n).
// The convolution runs forward into bit-reversed order, multiplies there by
// the kernel's spectrum (kept in the same order) and comes back, so it needs
// no permutation.
class Plan {
public:
    explicit Plan(size_t n) : n_(n) {
        if (isPowerOfTwo(n)) {
            radix2_ = std::make_unique<Radix2>(n);
            return;
        }
        size_t m = 1;
        while (m < 2 * n - 1)
            m *= 2;
        radix2_ = std::make_unique<Radix2>(m);
        // j² mod 2n in integers keeps the chirp angle exact for large j; it
        // steps by (j + 1)² - j² = 2j + 1 < 2n.
        chirp_.resize(n);
        const uint64_t period = 2 * uint64_t(n);
        uint64_t square = 0;
        for (size_t j = 0; j < n; ++j) {
            chirp_[j] = unitRoot(square, period);
            square += 2 * uint64_t(j) + 1;
            while (square >= period)
                square -= period;
        }
        // The kernel conj(c) laid out circularly, transformed once; the 1/m
        // of the inverse transform is folded in.
        kernel_.assign(m, Complex(0));
        kernel_[0] = std::conj(chirp_[0]);
        for (size_t j = 1; j < n; ++j)
            kernel_[j] = kernel_[m - j] = std::conj(chirp_[j]);
        radix2_->toBitReversed(kernel_.data());
        for (Complex& v : kernel_)
            v /= double(m);
    }

    size_t size() const { return n_; }

    // Complex entries held, for the cache's budget.
    size_t memory() const { return radix2_->memory() + chirp_.size() + kernel_.size(); }

    // Length of the scratch buffer that forward needs (0 for radix 2).
    size_t workSize() const { return chirp_.empty() ? 0 : radix2_->size(); }

    // In place; work holds workSize() entries.
    void forward(Complex* a, Complex* work) const {
        if (chirp_.empty()) {
            radix2_->forward(a);
            return;
        }
        const size_t m = radix2_->size();
        for (size_t j = 0; j < n_; ++j)
            work[j] = multiply(a[j], chirp_[j]);
        std::fill(work + n_, work + m, Complex(0));
        radix2_->toBitReversed(work);
        // The inverse transform as conj(forward(conj(.))), the conjugations
        // merged into the products before and after.
        for (size_t k = 0; k < m; ++k)
            work[k] = std::conj(multiply(work[k], kernel_[k]));
        radix2_->fromBitReversed(work);
        for (size_t k = 0; k < n_; ++k)
            a[k] = multiply(std::conj(work[k]), chirp_[k]);
    }

private:
    static Complex multiply(Complex a, Complex b) {
        return {a.real() * b.real() - a.imag() * b.imag(),
                a.real() * b.imag() + a.imag() * b.real()};
    }

    size_t n_;
    std::unique_ptr<Radix2> radix2_;
    std::vector<Complex> chirp_;
    std::vector<Complex> kernel_;
};

// Recently used plans of this thread, newest first, within a memory budget
// (a plan larger than the budget is used once and not kept).
std::shared_ptr<const Plan> planFor(size_t n) {
    constexpr size_t budget = size_t(1) << 23; // complex entries, 128 MB
    thread_local std::vector<std::shared_ptr<const Plan>> cache;
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->size() == n) {
            std::shared_ptr<const Plan> plan = cache[i];
            cache.erase(cache.begin() + std::ptrdiff_t(i));
            cache.insert(cache.begin(), plan);
            return plan;
        }
    }
    auto plan = std::make_shared<const Plan>(n);
    if (plan->memory() > budget)
        return plan;
    cache.insert(cache.begin(), plan);
    size_t used = 0;
    for (size_t i = 0; i < cache.size(); ++i) {
        used += cache[i]->memory();
        if (used > budget) {
            cache.resize(i);
            break;
        }
    }
    return plan;
}

} // namespace

namespace detail {

void fftColumns(Eigen::Ref<Eigen::MatrixXcd> x) {
    if (x.size() == 0)
        return;
    const auto plan = planFor(size_t(x.rows()));
    // The scratch buffer is kept between calls (up to 64 MB): fresh large
    // blocks come from the system and every page of them faults on first use.
    constexpr size_t keptScratch = size_t(1) << 22;
    thread_local std::vector<Complex> scratch;
    scratch.resize(std::max(scratch.size(), plan->workSize()));
    for (Eigen::Index c = 0; c < x.cols(); ++c)
        plan->forward(x.col(c).data(), scratch.data());
    if (scratch.size() > keptScratch)
        std::vector<Complex>().swap(scratch);
}

// ifft(X) = conj(fft(conj(X))) / N.
void ifftColumns(Eigen::Ref<Eigen::MatrixXcd> x) {
    x = x.conjugate();
    fftColumns(x);
    x = x.conjugate() / double(std::max<Eigen::Index>(x.rows(), 1));
}

} // namespace detail

} // namespace matrix
