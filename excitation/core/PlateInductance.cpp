/*
 * Reduces either kind of plate to a count, a contact radius and a spacing, from which rutind gives
 * the inductance. Inputs are checked in a fixed order, and the first fault is returned in place of
 * the number.
 */
#include "excitation/core/PlateInductance.h"

#include "excitation/rutind/Rutind.h"

namespace excitation {

namespace {

constexpr int kInvalidFloat = 200;

// One edge pair: n screws per edge at spacing s; a screw contacts with 1 cm,
// or a fifth of the spacing where screws sit closer than 2 cm.
double EdgePair(double length, int n) {
    // n screws leave n − 1 gaps, so n = 1 would divide by zero. A length of 0.5 with n = 11 gives
    // s = 0.05, r = 0.01 and a count of 20 for both edges; n = 51 gives s = 0.01 and r = 0.002.
    const double s = length / (n - 1);
    const double r = s <= 0.02 ? 0.2 * s : 0.01;
    return rutind::rutind(2.0 * n - 2, r, s);
}

} // namespace

std::variant<double, PlateFault>
HomogeneousPlateInductance(std::optional<double> W, std::optional<double> H, int nx, int ny) {
    if (!W)
        return PlateFault{kInvalidFloat, PlateField::Width};
    if (*W <= 0)
        return PlateFault{229, PlateField::Width};
    if (!H)
        return PlateFault{kInvalidFloat, PlateField::Height};
    if (*H <= 0)
        return PlateFault{230, PlateField::Height};
    const double L1 = EdgePair(*W, nx), L2 = EdgePair(*H, ny);
    return L1 * L2 / (L1 + L2);
}

std::variant<double, PlateFault> MeshPlateInductance(std::optional<double> meshSize,
                                                     std::optional<double> diameter, int meshesW,
                                                     int meshesH) {
    if (!meshSize)
        return PlateFault{kInvalidFloat, PlateField::MeshSize};
    if (*meshSize <= 0)
        return PlateFault{231, PlateField::MeshSize};
    if (!diameter)
        return PlateFault{kInvalidFloat, PlateField::Diameter};
    const double r = *diameter / 2;
    if (r <= 0)
        return PlateFault{232, PlateField::Diameter};
    if (2 * r >= *meshSize)
        return PlateFault{233, PlateField::Diameter};
    // The rim counted in meshes: 3 by 2 meshes give N = 10.
    const int N = 2 * meshesW + 2 * meshesH;
    if (N <= 0)
        return 0.0;
    return rutind::rutind(N, r, *meshSize);
}

} // namespace excitation
