/*
 * Computes, for each frequency, the factor by which one shell scales a field, which the
 * assessments multiply into their curves. skalsk is the way in and chooses by shell type: a table
 * of attenuations, a homogeneous layer through sftkR, or a wire mesh through volnat. The table and
 * mesh paths yield shielding ratios that are inverted at the end, whereas sftkR already returns
 * the inverse.
 */
#include "environment/yrlarad/Shells.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"
#include "shield/shellfactor/ShellFactor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace yrlarad {

namespace {

// Type 3: the table's ratio, interpolated linearly; the shell passes the field
// unchanged outside the table's band.
Eigen::VectorXd FrequencyPoints(const Eigen::VectorXd& f, const Curve& table) {
    std::vector<double> x, r;
    // The first and last elements of f are taken as its lowest and highest frequency, so f must be
    // ascending and not empty.
    const double first = table.f[0], last = table.f[table.size() - 1];
    if (first > f[0]) {
        x.push_back(0);
        r.push_back(1);
        // Places the ratio 1 right up to the table's first row, so the shielding starts as a jump
        // and not as a slope from 0 Hz.
        if (first * (1 - mindf) > 0) {
            x.push_back(first * (1 - mindf));
            r.push_back(1);
        }
    }
    for (Eigen::Index i = 0; i < table.size(); ++i) {
        x.push_back(table.f[i]);
        // Decibels of attenuation become a field ratio: 20 dB gives 10, which the inverse at the
        // end turns into a factor of 0.1.
        r.push_back(std::pow(10.0, table.v[i] / 20));
    }
    if (last < f[f.size() - 1]) {
        x.push_back(last * (1 + mindf));
        r.push_back(1);
        // The end point is added only if it lies above the nudged one, which keeps the sample
        // frequencies ascending.
        if (f[f.size() - 1] > x.back()) {
            x.push_back(f[f.size() - 1]);
            r.push_back(1);
        }
    }
    Eigen::VectorXd ratio;
    // A single sample gives no interval to interpolate in, so only frequencies equal to it get its
    // ratio.
    if (x.size() == 1)
        ratio = (f.array() == x[0]).select(Eigen::VectorXd::Constant(f.size(), r[0]), NAN);
    else
        ratio = matrix::interp1(Eigen::Map<Eigen::VectorXd>(x.data(), Eigen::Index(x.size())),
                                Eigen::Map<Eigen::VectorXd>(r.data(), Eigen::Index(r.size())),
                                f);
    return ratio.cwiseInverse();
}

} // namespace

Eigen::VectorXcd sftkR(double a, double b, const Eigen::VectorXd& delta, double mur) {
    Eigen::VectorXcd t(delta.size());
    for (Eigen::Index i = 0; i < delta.size(); ++i) {
        const auto S = shield::HomogeneousShellFactor(a, b, delta[i], mur);
        // Where no shell factor is returned, the result is zero and the shell lets nothing
        // through.
        t[i] = S ? 1.0 / *S : std::complex<double>(0);
    }
    return t;
}

Eigen::VectorXcd volnat(const Eigen::VectorXd& f, double a, double am, double rw, double sigma,
                        double mur) {
    Eigen::VectorXcd se(f.size());
    for (Eigen::Index i = 0; i < f.size(); ++i)
        se[i] = shield::MeshShellFactor(f[i], a, am, rw, sigma, mur, shield::kFieldExposureSwitch);
    return se;
}

Eigen::VectorXd skalsk(const Eigen::VectorXd& f, const Shell& shell, double avst) {
    // Returns before FrequencyPoints could read the first element of an empty vector.
    if (f.size() == 0)
        return {};
    if (shell.type == 3)
        return FrequencyPoints(f, shell.table);
    // The radius is capped at the distance passed in, so a 5 m shell with an object 2 m away is
    // computed as 2 m.
    const double R = std::min(shell.radius, avst);
    if (shell.type == 2) {
        // The inner radius R − thickness must stay above zero. The test uses the capped radius, so
        // a layer thinner than the described radius can still be refused.
        if (!(shell.thickness < R))
            throw matrix::ModuleError(shell.where + ": the layer thickness " +
                                      base::FormatShortest(shell.thickness) +
                                      " m is not below the shell radius " +
                                      base::FormatShortest(R) + " m");
        const Eigen::VectorXd delta = f.unaryExpr(
            [&](double x) { return shield::SkinDepth(x, shell.sigma, shell.mur); });
        return sftkR(R, R - shell.thickness, delta, shell.mur).cwiseAbs();
    }
    // The shield description holds the wire's diameter.
    const double rw = shell.wireDiameter / 2;
    // Types other than 2 and 3 end here as a mesh. Only the magnitude matters to the callers, and
    // it is inverted into a factor on the field.
    return volnat(f, R, shell.meshWidth, rw, shell.sigma, shell.mur).cwiseAbs().cwiseInverse();
}

} // namespace yrlarad
