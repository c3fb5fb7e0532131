#pragma once
// The inductance of a cable entry plate: a wire mesh of whole meshes, or a
// homogeneous plate screwed along its edges, through the grid module rutind.
#include <optional>
#include <variant>

namespace excitation {

enum class PlateField { Width, Height, MeshSize, Diameter };

struct PlateFault {
    int message; // its number in the message table
    PlateField focus;
};

// W, H [m] as read from their fields (nullopt: no number), nx and ny the
// screws along each width and each height edge (at least 2). The two edge
// pairs act in parallel.
std::variant<double, PlateFault>
HomogeneousPlateInductance(std::optional<double> W, std::optional<double> H, int nx, int ny);

// Mesh size and wire diameter [m] as read (nullopt: no number); the plate is
// meshesW by meshesH meshes and the current leaves along its rim.
std::variant<double, PlateFault> MeshPlateInductance(std::optional<double> meshSize,
                                                     std::optional<double> diameter, int meshesW,
                                                     int meshesH);

} // namespace excitation
