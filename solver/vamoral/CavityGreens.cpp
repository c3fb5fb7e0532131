#include "solver/vamoral/CavityGreens.h"

#include "platform/base/Constants.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace vamoral {

namespace {

constexpr double Pi = phys::kPi;

// Per cavity, wave number and tolerance: Ewald's parameter, the extent of
// the mode sum and every mode's damped weight. Read-only once built.
struct Setup {
    double lx, ly, lz;
    Complex k;
    double tolerance;
    double e = 0;
    double threshold = 0;
    bool realK = false;
    bool valid = false; // false: a mode of a lossless cavity or no convergence
    int shells = 0;
    int mx = 0, my = 0, mz = 0;
    std::vector<Complex> weight; // (mx+1)(my+1)(mz+1), p fastest

    Complex& W(int m, int n, int p) {
        return weight[(std::size_t(m) * (my + 1) + n) * (mz + 1) + p];
    }
    const Complex& W(int m, int n, int p) const {
        return weight[(std::size_t(m) * (my + 1) + n) * (mz + 1) + p];
    }
};

// Highest mode index of an axis of length l with wave number up to kmax.
int Extent(double kmax, double l) {
    return static_cast<int>(std::floor(kmax * l / Pi + 1e-9));
}

double ModeK2(const Setup& st, int m, int n, int p) {
    const double kx = m * Pi / st.lx, ky = n * Pi / st.ly, kz = p * Pi / st.lz;
    return kx * kx + ky * ky + kz * kz;
}

// exp((k^2 - K^2)/(4E^2)) / (K^2 - k^2); zero for modes that no output uses
// (two or more indices zero).
Complex ModeWeight(const Setup& st, int m, int n, int p, bool& onMode) {
    if ((m == 0) + (n == 0) + (p == 0) >= 2)
        return 0;
    const double kk = ModeK2(st, m, n, p);
    const Complex k2 = st.k * st.k;
    const Complex d = kk - k2;
    if (std::abs(d) <= 1e-10 * kk)
        onMode = true;
    return std::exp((k2 - kk) / (4 * st.e * st.e)) / d;
}

std::shared_ptr<const Setup> BuildSetup(double lx, double ly, double lz, Complex k, double tol) {
    auto st = std::make_shared<Setup>();
    st->lx = lx;
    st->ly = ly;
    st->lz = lz;
    st->k = k;
    st->tolerance = tol;
    st->realK = k.imag() == 0;
    st->e = EwaldParameter(lx, ly, lz, k);
    st->threshold = tol / std::min({lx, ly, lz});
    const double scale = 32 * Pi / (lx * ly * lz);
    // Shells of the mode sum are spherical in wave number, width dk: a flat
    // or long cavity does not make the sum run over a needlessly long box.
    const double dk = std::max(Pi / std::max({lx, ly, lz}), st->e / 4);
    bool onMode = false;
    int shells = 0;
    for (int s = 1; s <= MaxShells; ++s) {
        const double inner = (s - 1) * dk, outer = s * dk;
        double bound = 0;
        for (int m = 0; m <= Extent(outer, lx); ++m)
            for (int n = 0; n <= Extent(outer, ly); ++n)
                for (int p = 0; p <= Extent(outer, lz); ++p) {
                    const double kk = ModeK2(*st, m, n, p);
                    if (kk > outer * outer || (s > 1 && kk <= inner * inner))
                        continue;
                    bound += std::abs(ModeWeight(*st, m, n, p, onMode));
                }
        bound *= scale;
        // Only past the wave number does the Gaussian make later shells smaller.
        if (inner > std::abs(k) && bound <= st->threshold) {
            shells = s;
            break;
        }
    }
    if (shells == 0 || onMode)
        return st; // not valid
    st->shells = shells;
    st->mx = Extent(shells * dk, lx);
    st->my = Extent(shells * dk, ly);
    st->mz = Extent(shells * dk, lz);
    st->weight.assign(std::size_t(st->mx + 1) * (st->my + 1) * (st->mz + 1), 0);
    for (int m = 0; m <= st->mx; ++m)
        for (int n = 0; n <= st->my; ++n)
            for (int p = 0; p <= st->mz; ++p)
                st->W(m, n, p) = ModeWeight(*st, m, n, p, onMode);
    st->valid = !onMode;
    return st;
}

bool SameKey(const Setup& s, double lx, double ly, double lz, Complex k, double tol) {
    return s.lx == lx && s.ly == ly && s.lz == lz && s.k == k && s.tolerance == tol;
}

// A few recent set-ups, shared between threads; the fill of one frequency
// uses one, which each thread also keeps at hand without locking (nor
// touching the shared count). Valid until the thread's next call.
const Setup& GetSetup(double lx, double ly, double lz, Complex k, double tol) {
    thread_local std::shared_ptr<const Setup> last;
    if (last && SameKey(*last, lx, ly, lz, k, tol))
        return *last;
    static std::mutex mutex;
    static std::list<std::shared_ptr<const Setup>> recent;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (SameKey(**it, lx, ly, lz, k, tol)) {
                recent.splice(recent.begin(), recent, it);
                last = recent.front();
                return *last;
            }
        }
    }
    auto built = BuildSetup(lx, ly, lz, k, tol);
    std::lock_guard<std::mutex> lock(mutex);
    recent.push_front(built);
    if (recent.size() > 8)
        recent.pop_back();
    last = built;
    return *last;
}

// Per axis: cos(K x) cos(K x') (times 2 for K > 0) and sin(K x) sin(K x'),
// from the differences x - x' and sums x + x' so that swapping the points
// gives the same numbers.
void AxisFactors(int count, double l, double x, double xs, std::vector<double>& cc,
                 std::vector<double>& ss) {
    cc.resize(count + 1);
    ss.resize(count + 1);
    const double a = Pi * (x - xs) / l, b = Pi * (x + xs) / l;
    const Complex ra(std::cos(a), std::sin(a)), rb(std::cos(b), std::sin(b));
    Complex ca = 1, cb = 1;
    for (int m = 0; m <= count; ++m) {
        if (m > 0) {
            // Fresh values every 16 steps keep the rotation's error small.
            if (m % 16 == 0) {
                ca = Complex(std::cos(m * a), std::sin(m * a));
                cb = Complex(std::cos(m * b), std::sin(m * b));
            } else {
                ca *= ra;
                cb *= rb;
            }
        }
        const double sum = ca.real() + cb.real(), diff = ca.real() - cb.real();
        cc[m] = m == 0 ? 0.5 * sum : sum;
        ss[m] = 0.5 * diff;
    }
}

struct Sums {
    Complex xx, yy, zz, phi;
};

Sums ModeSum(const Setup& st, const CavityQuery& q) {
    // Per-thread buffers: no allocation per call.
    thread_local std::vector<double> ccx, ssx, ccy, ssy, ccz, ssz;
    AxisFactors(st.mx, st.lx, q.observation.x, q.source.x, ccx, ssx);
    AxisFactors(st.my, st.ly, q.observation.y, q.source.y, ccy, ssy);
    AxisFactors(st.mz, st.lz, q.observation.z, q.source.z, ccz, ssz);
    Sums out{};
    for (int m = 0; m <= st.mx; ++m)
        for (int n = 0; n <= st.my; ++n) {
            const Complex* w = &st.W(m, n, 0);
            Complex ts = 0, tc = 0;
            for (int p = 0; p <= st.mz; ++p) {
                ts += w[p] * ssz[p];
                tc += w[p] * ccz[p];
            }
            out.xx += (ccx[m] * ssy[n]) * ts;
            out.yy += (ssx[m] * ccy[n]) * ts;
            out.zz += (ssx[m] * ssy[n]) * tc;
            out.phi += (ssx[m] * ssy[n]) * ts;
        }
    const double scale = 16 * Pi / (st.lx * st.ly * st.lz);
    out.xx *= scale;
    out.yy *= scale;
    out.zz *= scale;
    out.phi *= 2 * scale;
    return out;
}

// One image at distance r: (1/2R) sum over +- of exp(+-jkR) erfc(RE +- jk/2E),
// each exp(-jkR) erfc(.) formed as Gamma w(.) so nothing overflows.
Complex ImageTerm(const Setup& st, double r) {
    const double e = st.e;
    const Complex k = st.k;
    const Complex c = Complex(0, 1) * k / (2 * e); // jk/(2E)
    if (r == 0) {
        // Coinciding points: the limit of the term minus 1/R (real for a real k).
        return Complex(0, -1) * k * (1.0 - Erfc(c)) - (2 * e / std::sqrt(Pi)) * std::exp(-c * c);
    }
    const Complex gamma = std::exp(-r * r * e * e + k * k / (4 * e * e));
    const Complex phase = std::exp(Complex(0, -1) * k * r); // exp(-jkR)
    auto part = [&](Complex z, Complex ph) {
        const Complex jz(-z.imag(), z.real());
        if (z.real() >= 0)
            return gamma * Faddeeva(jz);
        return 2.0 * ph - gamma * Faddeeva(-jz);
    };
    const Complex z1 = r * e - c;
    if (st.realK)
        return Complex(part(z1, phase).real() / r, 0);
    const Complex z2 = r * e + c;
    return (part(z1, phase) + part(z2, 1.0 / phase)) / (2 * r);
}

// Whether an image term is far below the shell threshold: |w| <= 1 above
// the real axis bounds it by |Gamma|/R.
bool Negligible(const Setup& st, double r) {
    const double e = st.e;
    const Complex c = Complex(0, 1) * st.k / (2 * e);
    if (r * e - std::abs(c.real()) < 0)
        return false;
    const double exponent = -r * r * e * e + (st.k * st.k).real() / (4 * e * e);
    return std::exp(exponent) < 1e-6 * st.threshold * r;
}

// Signed image sum: buckets by the reflections (x, y, z) of the source.
bool ImageSum(const Setup& st, const CavityQuery& q, Sums& out, int& shellsUsed) {
    const double dx[2] = {q.observation.x - q.source.x, q.observation.x + q.source.x};
    const double dy[2] = {q.observation.y - q.source.y, q.observation.y + q.source.y};
    const double dz[2] = {q.observation.z - q.source.z, q.observation.z + q.source.z};
    Complex bucket[2][2][2] = {};
    for (int s = 0; s <= MaxShells; ++s) {
        double bound = 0;
        for (int nx = -s; nx <= s; ++nx)
            for (int ny = -s; ny <= s; ++ny)
                for (int nz = -s; nz <= s; ++nz) {
                    if (std::max({std::abs(nx), std::abs(ny), std::abs(nz)}) != s)
                        continue;
                    for (int a = 0; a < 2; ++a) {
                        const double x = dx[a] - 2 * nx * st.lx;
                        for (int b = 0; b < 2; ++b) {
                            const double y = dy[b] - 2 * ny * st.ly;
                            for (int c = 0; c < 2; ++c) {
                                const double z = dz[c] - 2 * nz * st.lz;
                                const double r = std::sqrt(x * x + y * y + z * z);
                                if (Negligible(st, r))
                                    continue;
                                const Complex t = ImageTerm(st, r);
                                bucket[a][b][c] += t;
                                bound += std::abs(t);
                            }
                        }
                    }
                }
        if (s >= 1 && bound <= st.threshold) {
            shellsUsed = s;
            // G_xx keeps the sign of an x-reflection and flips with y and z;
            // G_phi flips with every reflection.
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b)
                    for (int c = 0; c < 2; ++c) {
                        const double sx = a ? -1 : 1, sy = b ? -1 : 1, sz = c ? -1 : 1;
                        out.xx += (sy * sz) * bucket[a][b][c];
                        out.yy += (sx * sz) * bucket[a][b][c];
                        out.zz += (sx * sy) * bucket[a][b][c];
                        out.phi += (sx * sy * sz) * bucket[a][b][c];
                    }
            return true;
        }
    }
    return false;
}

bool Finite(double v) {
    return std::isfinite(v);
}

} // namespace

double EwaldParameter(double lx, double ly, double lz, Complex k) {
    // Six times the balance point of the two sums' term counts: an image
    // term (two complex erfc) costs far more than a mode (a few products).
    const double base = 6 * std::sqrt(Pi) / (2 * std::cbrt(lx * ly * lz));
    return std::max(base, std::abs(k) / 6);
}

CavityValues CavityGreens(const CavityQuery& q) {
    CavityValues v;
    v.shells = MaxShells + 1;
    const bool inputsFinite =
        Finite(q.lx) && Finite(q.ly) && Finite(q.lz) && Finite(q.k.real()) && Finite(q.k.imag()) &&
        Finite(q.tolerance) && Finite(q.observation.x) && Finite(q.observation.y) &&
        Finite(q.observation.z) && Finite(q.source.x) && Finite(q.source.y) && Finite(q.source.z);
    if (!inputsFinite || q.lx <= 0 || q.ly <= 0 || q.lz <= 0 || q.tolerance <= 0)
        return v;
    const Setup* st = &GetSetup(q.lx, q.ly, q.lz, q.k, q.tolerance);
    if (!st->valid)
        return v;
    Sums images{};
    int imageShells = 0;
    if (!ImageSum(*st, q, images, imageShells))
        return v;
    const Sums modes = ModeSum(*st, q);
    v.gxx = images.xx + modes.xx;
    v.gyy = images.yy + modes.yy;
    v.gzz = images.zz + modes.zz;
    v.gphi = images.phi + modes.phi;
    v.shells = std::max(imageShells, st->shells);
    for (Complex g : {v.gxx, v.gyy, v.gzz, v.gphi})
        if (!Finite(g.real()) || !Finite(g.imag()))
            return CavityValues{{}, {}, {}, {}, MaxShells + 1};
    return v;
}

} // namespace vamoral
