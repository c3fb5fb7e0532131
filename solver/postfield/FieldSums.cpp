#include "solver/postfield/FieldSums.h"

#include <cmath>
#include <numbers>

namespace postfield {

Elements WeightedElements(const ElementTables& tables) {
    Elements el;
    el.point = tables.elemPoint;
    int i = 0;
    for (int w = 0; w < tables.noWires; ++w) {
        const int n = tables.wireElemCount[w];
        for (int s = 0; s < n; ++s, ++i) {
            const double h = tables.wireElemLength[w];
            el.weight.push_back(s == 0 || s == n - 1 ? h / 2 : h);
            el.dir.push_back(tables.wireDir[w]);
        }
    }
    return el;
}

FarField FarFieldAt(const Elements& el, const std::vector<Complex>& currents, double frequency,
                    Plane plane, double thetaDeg, double phiDeg) {
    constexpr double kDegree = 0.017453292519943295;
    const double omega = 2 * std::numbers::pi * frequency;
    const double k = omega / kLightSpeed;
    const double th = thetaDeg * kDegree, ph = phiDeg * kDegree;
    const double st = std::sin(th), ct = std::cos(th), sp = std::sin(ph), cp = std::cos(ph);
    const double ux = st * cp, uy = st * sp;
    // Σ μ0/(4π)·h·I·e^{jkψ}·û, the image's moment folded in per component.
    Complex sx, sy, sz;
    const std::size_t n = currents.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (el.weight[i] == 0 || currents[i] == Complex(0, 0))
            continue;
        const Vec3& r = el.point[i];
        const Vec3& u = el.dir[i];
        const Complex a = currents[i] * el.weight[i];
        const double xy = ux * r[0] + uy * r[1];
        const double psi = xy + ct * r[2];
        Complex ax = a * Complex(std::cos(k * psi), std::sin(k * psi));
        Complex ay = ax, az = ax;
        if (plane != Plane::None) {
            const double psiImage = xy - ct * r[2];
            const Complex b = a * Complex(std::cos(k * psiImage), std::sin(k * psiImage));
            // PEC image moment (-ux, -uy, uz), PMC (ux, uy, -uz).
            const double horizontal = plane == Plane::PEC ? -1 : 1;
            ax += horizontal * b;
            ay += horizontal * b;
            az -= horizontal * b;
        }
        sx += ax * u[0];
        sy += ay * u[1];
        sz += az * u[2];
    }
    const Complex factor = Complex(0, -omega) * (kMu0 * 0.25 / std::numbers::pi);
    const Complex ex = factor * sx, ey = factor * sy, ez = factor * sz;
    return {ct * cp * ex + ct * sp * ey - st * ez, -sp * ex + cp * ey};
}

NearField NearFieldAt(const Elements& el, const std::vector<Complex>& currents, double frequency,
                      Plane plane, const Vec3& point) {
    const double k = 2 * std::numbers::pi * frequency / kLightSpeed;
    NearField f{};
    auto add = [&](const Vec3& source, const std::array<Complex, 3>& p, double h) {
        const double dx = point[0] - source[0], dy = point[1] - source[1],
                     dz = point[2] - source[2];
        const double r2 = dx * dx + dy * dy + dz * dz;
        if (r2 == 0)
            return; // the field point on an element: that term has no value
        const double r = std::sqrt(r2);
        const double kr = k * r;
        const Complex g(std::cos(kr), -std::sin(kr));
        const Complex hf = (h * 0.25 / std::numbers::pi) * Complex(1, kr) * g / (r2 * r);
        f.h[0] += hf * (p[1] * dz - p[2] * dy);
        f.h[1] += hf * (p[2] * dx - p[0] * dz);
        f.h[2] += hf * (p[0] * dy - p[1] * dx);
        const Complex ef = Complex(0, -kNearEtaOver4Pi * h / k) * g;
        const Complex a = Complex(kr * kr - 1, -kr) / (r2 * r);
        const Complex b = Complex(3 - kr * kr, 3 * kr) / (r2 * r2 * r);
        const Complex pd = p[0] * dx + p[1] * dy + p[2] * dz;
        f.e[0] += ef * (a * p[0] + b * pd * dx);
        f.e[1] += ef * (a * p[1] + b * pd * dy);
        f.e[2] += ef * (a * p[2] + b * pd * dz);
    };
    const std::size_t n = currents.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double h = el.weight[i];
        if (h == 0 || currents[i] == Complex(0, 0))
            continue;
        const Vec3& u = el.dir[i];
        const std::array<Complex, 3> p{currents[i] * u[0], currents[i] * u[1], currents[i] * u[2]};
        add(el.point[i], p, h);
        if (plane == Plane::None)
            continue;
        const Vec3 image{el.point[i][0], el.point[i][1], -el.point[i][2]};
        if (plane == Plane::PEC)
            add(image, {-p[0], -p[1], p[2]}, h);
        else
            add(image, {p[0], p[1], -p[2]}, h);
    }
    return f;
}

} // namespace postfield
