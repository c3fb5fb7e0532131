#pragma once
// The far-field surface of the pattern view: the mesh of points r(theta, phi)
// in their directions, its extent, and the display list of one paint.
#include "platform/view3d/Scene.h"
#include "solver/engine/ResultFiles.h"

#include <string>
#include <vector>

namespace quill {

struct PatternMesh {
    int rows = 0, cols = 0;      // theta values, phi values
    std::vector<double> X, Y, Z; // row-major: (i, j) at i * cols + j
    double Scale = 0;            // largest |x|, |y| or |z|
    double MaxRadius = 0;        // largest and smallest distance from the origin
    double MinRadius = 1e99;

    double x(int i, int j) const { return X[std::size_t(i * cols + j)]; }
    double y(int i, int j) const { return Y[std::size_t(i * cols + j)]; }
    double z(int i, int j) const { return Z[std::size_t(i * cols + j)]; }
};

// The surface of the amplitudes `r` (row-major, theta by phi, degrees).
PatternMesh MeshFromAmplitudes(const std::vector<double>& thetas, const std::vector<double>& phis,
                               const std::vector<double>& r);

// What the 3D plot of a listed far-field block shows in each direction.
enum class PatternAmplitude { Etheta, Ephi, Etot, Gain };

inline constexpr const char* kTooFewPatternPoints = "Unsufficient number of data points to plot";
// A cut (a single phi or theta) is no surface: the message says what is needed.
inline constexpr const char* kPatternNeedsPhiRange =
    "Unsufficient number of data points to plot\n\nThe 3D plot needs the far field over a "
    "range of phi as well as of theta: set \"Phi stop\" above \"Phi start\" on the page "
    "\"Far-field parameters\" and compute again.";
inline constexpr const char* kPatternNeedsThetaRange =
    "Unsufficient number of data points to plot\n\nThe 3D plot needs the far field over a "
    "range of theta as well as of phi: set \"Theta stop\" above \"Theta start\" on the page "
    "\"Far-field parameters\" and compute again.";
inline constexpr const char* kNotAPatternLattice =
    "Unable to plot, the listed directions don't form a full theta-phi lattice";

// The lattice of listed far-field rows (theta, phi, |Etheta|, arg, |Ephi|,
// arg, gain dBi, ...): theta and phi counted as they rise from the first
// row. Empty when it can be plotted, else the message: fewer than two theta
// or phi values (a cut: the message names the range it needs), or rows that
// are not the full lattice in the engine's order (theta outer, phi inner,
// both ascending).
std::string CheckPatternLattice(const engine::ResultRows& rows, int& thetaCount,
                                int& phiCount);
// The rows as a closed surface of the chosen amplitude (gain as a power
// ratio); false with the message and `out` unchanged.
bool PatternFromFarField(const engine::ResultRows& rows, PatternAmplitude amplitude,
                         PatternMesh& out, std::string& message);

struct PatternStyle {
    std::vector<int> colors;
    double low = 0, high = 0; // the range the colours span
    bool logarithmic = false;
    bool showaxis = true;
    bool dirvector = false;
    double theta = 0, phi = 0; // of the direction vector, degrees
};

// The mesh lines, each coloured by the radius of its midpoint; nothing when
// the range is empty. The axes cross and the direction vector in red.
view3d::Scene PatternScene(const PatternMesh& mesh, const PatternStyle& style, int cx, int cy);

} // namespace quill
