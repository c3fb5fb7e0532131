#pragma once
// Physical and numerical constants, written once. Modules that compute with a
// rounded value of their own keep it as a named constant beside their code,
// so that their results stay as they are.
#include <numbers>

namespace phys {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * kPi;
// Speed of light in vacuum, m/s (exact by the definition of the metre).
inline constexpr double kC0 = 299792458.0;
// Vacuum permeability, H/m: the classical defined value 4π·10⁻⁷.
inline constexpr double kMu0 = 4e-7 * kPi;
// Vacuum permittivity, F/m, and the impedance of free space, Ω, from the two above.
inline constexpr double kEps0 = 1 / (kMu0 * kC0 * kC0);
inline constexpr double kZ0 = kMu0 * kC0;

} // namespace phys
