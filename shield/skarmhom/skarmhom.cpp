/*
 * Evaluates the homogeneous shell's factor one frequency at a time, each frequency first turned
 * into a skin depth. The dB form gives a number where the complex form has to stop.
 */
#include "shield/skarmhom/skarmhom.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "shield/shellfactor/ShellFactor.h"

namespace shield {

Eigen::VectorXcd skarmhom(const Eigen::VectorXd& f, double a, double b, double sig, double myr) {
    Eigen::VectorXcd sh(f.size());
    for (Eigen::Index i = 0; i < f.size(); ++i) {
        // An empty result means this wall is too thick at f[i]; the error then ends the whole
        // call.
        const auto v = HomogeneousShellFactor(a, b, SkinDepth(f[i], sig, myr), myr);
        if (!v)
            matrix::mlfError("skarmhom: the wall is 500 skin depths thick or more at " +
                             base::FormatG(f[i]) + " Hz; its factor is given in dB only");
        sh[i] = *v;
    }
    return sh;
}

Eigen::VectorXd skarmhomDb(const Eigen::VectorXd& f, double a, double b, double sig, double myr) {
    Eigen::VectorXd sh(f.size());
    for (Eigen::Index i = 0; i < f.size(); ++i)
        sh[i] = HomogeneousShellFactorDb(a, b, SkinDepth(f[i], sig, myr), myr);
    return sh;
}

} // namespace shield
