/*
 * Computes the mesh factor per frequency and, for magnetic wire, lifts the leading entries to a
 * static floor. The dB form starts from that corrected result.
 */
#include "shield/skarmnat/skarmnat.h"

#include "shield/shellfactor/ShellFactor.h"

#include <cmath>

namespace shield {

double MeshStaticFactor(double rskrm, double mask, double rw, double myr) {
    // With rw = 1 mm and mask = 10 mm, d is about 0.314 mm.
    const double d = 3.141592653589793 * rw * rw / mask;
    const double ba = (rskrm - d) / rskrm;
    // For myr = 1 this gives (1/9)·3·3 = 1, no static shielding.
    return (1.0 / 9.0) / myr *
           ((2 + myr) * (2 * myr + 1) - 2 * ba * ba * ba * (myr - 1) * (myr - 1));
}

Eigen::VectorXcd skarmnat(const Eigen::VectorXd& f, double rskrm, double mask, double rw,
                          double sig, double myr) {
    Eigen::VectorXcd sh(f.size());
    for (Eigen::Index i = 0; i < f.size(); ++i)
        sh[i] = MeshShellFactor(f[i], rskrm, mask, rw, sig, myr, kMeshDialogSwitch);
    if (myr != 1) {
        // Below the static factor the mesh model misses the wire's own
        // magnetic shielding; a mesh that never reaches it is at it throughout.
        const double shmag0 = MeshStaticFactor(rskrm, mask, rw, myr);
        // Order of f matters: the loop ends at the first entry reaching the floor, and later ones
        // stay untouched.
        for (Eigen::Index i = 0; i < sh.size() && sh[i].real() < shmag0; ++i)
            sh[i].real(shmag0);
    }
    return sh;
}

Eigen::VectorXd skarmnatDb(const Eigen::VectorXd& f, double rskrm, double mask, double rw,
                           double sig, double myr) {
    const Eigen::VectorXcd sh = skarmnat(f, rskrm, mask, rw, sig, myr);
    return sh.unaryExpr([](std::complex<double> v) { return 20 * std::log10(std::abs(v)); });
}

} // namespace shield
