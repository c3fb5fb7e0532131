#pragma once
// The definition file "frad.xxx" and the environment files it names, read
// completely and checked before anything is computed.
#include <Eigen/Core>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace yrlarad {

// The relative nudge that keeps two breakpoints off one frequency.
constexpr double mindf = 1e-12;

// A curve of rows (frequency [Hz], value), frequencies ascending.
struct Curve {
    Eigen::VectorXd f, v;
    Eigen::Index size() const { return f.size(); }
};

// One shielding block: the shield description of one zone shell.
struct Shell {
    int type = 0;        // 1 wire mesh, 2 homogeneous layer, 3 frequency points
    double radius = 0;   // equivalent radius [m] (types 1, 2)
    double sigma = 0;    // [S/m]
    double mur = 0;      // relative permeability
    double meshWidth = 0;    // [m] (type 1)
    double wireDiameter = 0; // [m] (type 1)
    double thickness = 0;    // [m] (type 2)
    Curve table;             // (frequency, dB), strictly ascending (type 3)
    std::string where;       // "<file>, line <n>" of its row count, for messages
};

struct Radar {
    double fB = 0, fP = 0, tau = 0, A = 0; // carrier, repetition [Hz], pulse [s], peak [V/m]
};

struct Immunity {
    std::optional<Curve> radio; // transmitter breakpoints (frequency, V/m)
    long nR = 0;
    std::vector<Radar> radars;
    std::vector<Shell> shells;
};

struct Background {
    double c = 0, d = 0;
};

struct InterferingObject {
    std::vector<Curve> emissions; // (frequency, field strength × measuring distance)
    double avst = 0;              // distance to the receiver [m]
    std::vector<Shell> shells;
};

struct Reception {
    double B = 0, fmin = 0, fmax = 0;
    std::optional<double> maxlevel; // [dBµV/m]
    std::optional<Background> background;
    std::vector<Shell> shells;
    int b = 0; // bandwidth correction: 0 none, 1 √bandwidth, 2 bandwidth
    std::vector<InterferingObject> objects;
};

using Definition = std::variant<Immunity, Reception>;

// The text of a file that the definition file names; fails with a module error
// naming the file when it cannot be read.
using FileLoader = std::function<std::string(const std::filesystem::path&)>;

// `name` is how messages call the definition file; relative paths in it are
// taken from `folder`.
Definition ParseDefinition(std::string text, const std::string& name,
                           const std::filesystem::path& folder, const FileLoader& load);
// Reads folder/"frad.xxx" and the files it names from disk.
Definition ReadDefinition(const std::filesystem::path& folder);

// The environment files by themselves.
Curve ParseTransmitter(std::string text, const std::string& name);
Radar ParseRadar(std::string text, const std::string& name);
Background ParseBackground(std::string text, const std::string& name);
Curve ParseEmission(std::string text, const std::string& name, int b);

} // namespace yrlarad
