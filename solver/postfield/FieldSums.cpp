/*
 * Sums the fields of short current elements, directly and through their mirror images in a ground
 * plane. WeightedElements prepares the geometry once for all blocks; ElementMoments joins it with
 * one block's currents, and FarFieldOfMoments turns those moments into the field of one direction
 * through MomentSums. NearFieldAt takes weights and currents directly and adds the full dipole
 * terms element by element. Everything is matched by index, so the currents must be in the same
 * line order as the elements.
 */
#include "solver/postfield/FieldSums.h"

#include <cmath>
#include <numbers>

namespace postfield {

// A wire of 5 lines with spacing 0.2 gets the weights 0.1, 0.2, 0.2, 0.2, 0.1, which add up to its
// length of 0.8. The index i runs on across wires, since the points of all wires lie in one list.
Elements WeightedElements(const ElementTables& tables) {
    Elements el;
    el.point = tables.elemPoint;
    int i = 0;
    for (int w = 0; w < tables.noWires; ++w) {
        const int n = tables.wireElemCount[w];
        Elements::Run run{i, n};
        for (int s = 0; s < n; ++s, ++i) {
            const double h = tables.wireElemLength[w];
            el.weight.push_back(s == 0 || s == n - 1 ? h / 2 : h);
            el.dir.push_back(tables.wireDir[w]);
        }
        // The end points are moved inward and so break the even spacing; only inner points are
        // compared. Two of them are needed to define a step, hence at least 4 lines.
        if (n >= 4) {
            const Vec3& a = el.point[static_cast<std::size_t>(run.first + 1)];
            const Vec3& b = el.point[static_cast<std::size_t>(run.first + 2)];
            run.step = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double size = std::hypot(run.step[0], run.step[1], run.step[2]);
            // Coinciding inner points give no usable step, and the wire stays with one phase
            // calculation per element.
            run.even = size > 0;
            // Each inner step is compared with the first one, within 1e-12 of its length. One
            // component out of tolerance is enough to make the whole wire uneven.
            for (int e = run.first + 1; run.even && e + 1 < run.first + n - 1; ++e) {
                const Vec3& p = el.point[static_cast<std::size_t>(e)];
                const Vec3& q = el.point[static_cast<std::size_t>(e + 1)];
                for (int c = 0; c < 3; ++c)
                    if (std::abs(q[c] - p[c] - run.step[c]) > 1e-12 * size)
                        run.even = false;
            }
        }
        el.runs.push_back(run);
    }
    return el;
}

namespace {

// e^{jx} as two reals, both from one call.
inline void Turn(double x, double& re, double& im) {
    ::sincos(x, &im, &re);
}

} // namespace

namespace {

// Σ h·I·e^{jkψ}·û over the elements, the image moments folded in, as three
// complex sums (real and imaginary parts apart).
template <bool Image>
std::array<double, 6> MomentSums(const Elements& el, const double* ar, const double* ai, double k,
                                 double ux, double uy, double ct, double horizontal) {
    // The order is x, y, z, each as real part then imaginary part; FarFieldOfMoments relies on it.
    std::array<double, 6> d{};
    for (const Elements::Run& run : el.runs) {
        // Per wire: Σ h·I·e^{jkψ} of the elements (s) and of their images (m).
        double sr = 0, si = 0, mr = 0, mi = 0;
        // The complex product of moment and phase, written out in reals: (ar + j·ai)(er + j·ei),
        // and the same moment with the image's phase.
        auto add = [&](int e, double er, double ei, double gr, double gi) {
            sr += ar[e] * er - ai[e] * ei;
            si += ar[e] * ei + ai[e] * er;
            if constexpr (Image) {
                mr += ar[e] * gr - ai[e] * gi;
                mi += ar[e] * gi + ai[e] * gr;
            }
        };
        // The image lies at -z, so its phase differs only in the sign of the ct * z term.
        auto direct = [&](int e) {
            const Vec3& r = el.point[static_cast<std::size_t>(e)];
            const double xy = ux * r[0] + uy * r[1];
            double er, ei, gr = 0, gi = 0;
            Turn(k * (xy + ct * r[2]), er, ei);
            if constexpr (Image)
                Turn(k * (xy - ct * r[2]), gr, gi);
            add(e, er, ei, gr, gi);
        };
        const int last = run.first + run.count - 1;
        if (!run.even) {
            for (int e = run.first; e <= last; ++e)
                direct(e);
        } else {
            // Both ends are off the even step and get their own phases; the rotation below covers
            // only the points between them.
            direct(run.first);
            direct(last);
            const Vec3& r = el.point[static_cast<std::size_t>(run.first + 1)];
            const double xy = ux * r[0] + uy * r[1];
            const double sxy = ux * run.step[0] + uy * run.step[1];
            double er, ei, gr = 0, gi = 0, rr, ri, qr = 1, qi = 0;
            Turn(k * (xy + ct * r[2]), er, ei);
            Turn(k * (sxy + ct * run.step[2]), rr, ri);
            if constexpr (Image) {
                Turn(k * (xy - ct * r[2]), gr, gi);
                Turn(k * (sxy - ct * run.step[2]), qr, qi);
            }
            // Uses e^{j(x+s)} = e^{jx}·e^{js}: each further element costs a complex multiplication
            // instead of a sine and cosine. The new real part waits in nr because the imaginary
            // part still needs the old one.
            for (int e = run.first + 1; e < last; ++e) {
                add(e, er, ei, gr, gi);
                const double nr = er * rr - ei * ri;
                ei = er * ri + ei * rr;
                er = nr;
                if constexpr (Image) {
                    const double mr2 = gr * qr - gi * qi;
                    gi = gr * qi + gi * qr;
                    gr = mr2;
                }
            }
        }
        // The first element's direction stands for the whole wire, which holds because
        // WeightedElements gives all elements of a wire the same one. The direction can therefore
        // be applied once, after the sum. For PEC, horizontal is -1: x and y get direct minus
        // image, and z gets direct plus image.
        const Vec3& u = el.dir[static_cast<std::size_t>(run.first)];
        // PEC image moment (-ux, -uy, uz), PMC (ux, uy, -uz).
        d[0] += (sr + horizontal * mr) * u[0];
        d[1] += (si + horizontal * mi) * u[0];
        d[2] += (sr + horizontal * mr) * u[1];
        d[3] += (si + horizontal * mi) * u[1];
        d[4] += (sr - horizontal * mr) * u[2];
        d[5] += (si - horizontal * mi) * u[2];
    }
    return d;
}

} // namespace

// Expects a weight for each current. The far-field sums then index the results by the wires' runs,
// so there must also be a current for each element.
void ElementMoments(const Elements& el, const std::vector<Complex>& currents,
                    std::vector<double>& ar, std::vector<double>& ai) {
    ar.resize(currents.size());
    ai.resize(currents.size());
    for (std::size_t i = 0; i < currents.size(); ++i) {
        ar[i] = el.weight[i] * currents[i].real();
        ai[i] = el.weight[i] * currents[i].imag();
    }
}

// For a single direction: the moments are formed anew on each call. Callers with many directions
// of one block can form them once and use FarFieldOfMoments.
FarField FarFieldAt(const Elements& el, const std::vector<Complex>& currents, double frequency,
                    Plane plane, double thetaDeg, double phiDeg) {
    std::vector<double> ar, ai;
    ElementMoments(el, currents, ar, ai);
    return FarFieldOfMoments(el, ar, ai, frequency, plane, thetaDeg, phiDeg);
}

FarField FarFieldOfMoments(const Elements& el, const std::vector<double>& ar,
                           const std::vector<double>& ai, double frequency, Plane plane,
                           double thetaDeg, double phiDeg) {
    constexpr double kDegree = 0.017453292519943295;
    const double omega = 2 * std::numbers::pi * frequency;
    const double k = omega / kLightSpeed;
    const double th = thetaDeg * kDegree, ph = phiDeg * kDegree;
    const double st = std::sin(th), ct = std::cos(th), sp = std::sin(ph), cp = std::cos(ph);
    const double ux = st * cp, uy = st * sp;
    const std::array<double, 6> d =
        plane == Plane::None ? MomentSums<false>(el, ar.data(), ai.data(), k, ux, uy, ct, 0)
                             : MomentSums<true>(el, ar.data(), ai.data(), k, ux, uy, ct,
                                                plane == Plane::PEC ? -1 : 1);
    // E = -jω·μ0/(4π)·sum.
    const double f = omega * kMu0 * 0.25 / std::numbers::pi;
    // Multiplying a + jb by -j gives b - ja, which is why the imaginary sum lands in the real part
    // and the negated real sum in the imaginary part.
    const Complex ex(f * d[1], -f * d[0]), ey(f * d[3], -f * d[2]), ez(f * d[5], -f * d[4]);
    // Projects onto the unit vectors θ = (ct·cp, ct·sp, -st) and φ = (-sp, cp, 0); the radial part
    // is dropped.
    return {ct * cp * ex + ct * sp * ey - st * ez, -sp * ex + cp * ey};
}

// Needs a frequency above zero, because the electric field is divided by k.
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
        // H is h/(4π)·(1 + jkr)·e^{-jkr}/r³ times the cross product of p with the vector from
        // source to field point.
        const Complex hf = (h * 0.25 / std::numbers::pi) * Complex(1, kr) * g / (r2 * r);
        f.h[0] += hf * (p[1] * dz - p[2] * dy);
        f.h[1] += hf * (p[2] * dx - p[0] * dz);
        f.h[2] += hf * (p[0] * dy - p[1] * dx);
        const Complex ef = Complex(0, -kNearEtaOver4Pi * h / k) * g;
        // a weights the part of E along the moment, b the part along the line to the field point.
        // Close in, the terms without kr dominate; far away, those with kr squared do.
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
        // Elements that contribute nothing are skipped, along with their images.
        if (h == 0 || currents[i] == Complex(0, 0))
            continue;
        const Vec3& u = el.dir[i];
        const std::array<Complex, 3> p{currents[i] * u[0], currents[i] * u[1], currents[i] * u[2]};
        add(el.point[i], p, h);
        if (plane == Plane::None)
            continue;
        // The image passes through the same add, so it is also left out when the field point falls
        // exactly on it.
        const Vec3 image{el.point[i][0], el.point[i][1], -el.point[i][2]};
        if (plane == Plane::PEC)
            add(image, {-p[0], -p[1], p[2]}, h);
        else
            add(image, {p[0], p[1], -p[2]}, h);
    }
    return f;
}

} // namespace postfield
