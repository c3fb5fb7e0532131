/*
 * Evaluates a generator row in time or frequency, mostly by passing it to the pulses routines in
 * their Core variant. The spectrum of a row whose first number is 17 is worked out here: the row
 * wraps an inner generator and the data of its shield. The shield's factor at each frequency comes
 * first, from a mesh or a solid-wall formula, and then multiplies the inner spectrum element by
 * element. A factor of 1 means no damping.
 */
#include "core/yrlapro/Generators.h"

#include "core/bessel/Bessel.h"
#include "platform/base/Numbers.h"

#include <cmath>
#include <numbers>

namespace yrlapro {

namespace {

constexpr double kShieldMu0 = 4 * std::numbers::pi * 1e-7;

// Counts from 1, so k must not be 0; a position past the row's end reads as 0.
double Elem(const GenRow& p, size_t k) {
    return k <= p.size() ? p[k - 1] : 0.0;
}

} // namespace

Eigen::VectorXd tgenerator(const Eigen::VectorXd& t, const GenRow& pdata,
                           const GeneratorFiles& files, double sveng) {
    (void)sveng;
    return pulses::tgenerator(t, pdata, files, pulses::Variant::Core);
}

Spectrum FdatSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, Eigen::VectorXd fd,
                      Eigen::MatrixXcd U0, const std::string& name) {
    return pulses::FdatSpectrum(jw, pdata, std::move(fd), std::move(U0), name,
                                pulses::Variant::Core);
}

Eigen::RowVectorXcd ShieldDamping(const Eigen::RowVectorXcd& jw, const GenRow& pdata) {
    const bool mesh = Elem(pdata, 9) == 1;
    // Positions 10 to 13 hold the wall's four numbers, and a mesh adds a fifth at 14. A row
    // shorter than 9 reads as a wall and stops here.
    if (pdata.size() < (mesh ? 14u : 13u))
        Fail("A generator behind a shield needs its shield data (" +
             base::FormatShortest(double(pdata.size())) + " numbers given)");
    Eigen::VectorXd pd(mesh ? 5 : 4);
    for (Eigen::Index k = 0; k < pd.size(); ++k)
        pd(k) = pdata[size_t(9 + k)];
    return mesh ? dampnat(jw, pd) : damphom(jw, pd);
}

Spectrum fgenerator(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                    const GeneratorFiles& files) {
    if (Elem(pdata, 1) != 17)
        return pulses::fgenerator(jw, pdata, files, pulses::Variant::Core);
    const Eigen::RowVectorXcd damping = ShieldDamping(jw, pdata);
    // Positions 2 to 8 form the inner row. ShieldDamping has already stopped on fewer than 13
    // numbers, so the range exists.
    const GenRow inner(pdata.begin() + 1, pdata.begin() + 8);
    if (inner[0] == 17)
        Fail("A generator behind a shield cannot itself be one");
    Spectrum s = pulses::fgenerator(jw, inner, files, pulses::Variant::Core);
    s.z = s.z.cwiseProduct(damping);
    return s;
}

Eigen::RowVectorXcd dampnat(const Eigen::RowVectorXcd& jw, const Eigen::VectorXd& pd) {
    const double rskrm = pd(0), mask = pd(1), rw = pd(2), sig = pd(3), myr = pd(4);
    const Eigen::Index nf = jw.size();
    const double Ls = 2e-7 * mask * std::log(1 / (1 - std::exp(-2 * std::numbers::pi * rw / mask)));
    Eigen::RowVectorXcd SH(nf);
    for (Eigen::Index i = 0; i < nf; ++i) {
        const cd s = jw(i);
        const cd k = std::sqrt(-s * myr * kShieldMu0 * sig);
        const cd x = k * rw;
        const cd zw = mask * k / (2 * std::numbers::pi * rw * sig) * bessel::besj0j1(x);
        SH(i) = 1.0 + (s * kShieldMu0 * rskrm) / (3.0 * (zw + s * Ls)) / (1.0 + s * 2.0 * rskrm / 9e8);
    }
    // A magnetic wire keeps a static floor: the low frequencies' real part.
    if (myr != 1) {
        const double d = std::numbers::pi * rw * rw / mask, b = rskrm - d;
        // The static factor tends to 1 as d goes to 0: with b = rskrm the bracket becomes 9·myr,
        // which the two divisions cancel.
        const double shmag0 = (1.0 / 9) / myr *
                              ((2 + myr) * (2 * myr + 1) -
                               2 * (b * b * b / (rskrm * rskrm * rskrm)) * (myr - 1) * (myr - 1));
        // Finds the first sample that reaches the floor. Those before it take the floor as their
        // real part; if none reaches it, K ends at nf and nothing changes.
        Eigen::Index K = 0;
        while (K < nf && !(SH(K).real() >= shmag0))
            ++K;
        if (K < nf)
            for (Eigen::Index i = 0; i < K; ++i)
                SH(i) = cd(shmag0, SH(i).imag());
    }
    return SH.cwiseInverse();
}

Eigen::RowVectorXcd damphom(const Eigen::RowVectorXcd& jw, const Eigen::VectorXd& pd) {
    const double a = pd(0), thick = pd(1), sig = pd(2), myr = pd(3), b = a - thick;
    Eigen::RowVectorXcd kvar(jw.size());
    const cd j(0, 1);
    for (Eigen::Index i = 0; i < jw.size(); ++i) {
        const cd delta = std::sqrt(2.0 * j / (jw(i) * sig * myr * kShieldMu0));
        const cd ka = (1.0 + j) * a / delta, kb = (1.0 + j) * b / delta,
                 kd = (1.0 + j) * thick / delta;
        // cosh and sinh overflow beyond this: no field passes such a wall.
        if (kd.real() > 500) {
            // kd.real() is thick/delta: a 1 mm wall at a delta of 1 µm gives 1000, so the factor
            // is 0.
            kvar(i) = 0;
            continue;
        }
        const cd F1 = (2.0 / 3) * (1.0 + (b / a) / 2 + 0.5 / (ka * ka) - 0.5 / (ka * kb)) +
                      (4.0 / 3) * kd / (ka * kb) * (myr / (2.0 * ka) + (0.25 / myr) * (kb - 1.0 / ka));
        const cd F2 = (1.0 / 3) / myr * (kb + (1.0 / ka) * (b / a + a / b - 1) + 1.0 / (kb * ka * ka)) +
                      (2.0 / 3) * (1.0 / kb - (0.5 / ka) * (1 + b / a) + 1.0 / (2.0 * ka * ka * kb)) +
                      (2 * myr / 3.0) * (1.0 / ka - 1.0 / (ka * ka * kb));
        // Check at thick = 0: b/a = 1 and kd = 0, so F1 = (2/3)·1.5 = 1, the sinh term vanishes
        // and the factor is 1.
        kvar(i) = 1.0 / ((b / a) * (std::cosh(kd) * F1 + std::sinh(kd) * F2));
    }
    return kvar;
}

} // namespace yrlapro
