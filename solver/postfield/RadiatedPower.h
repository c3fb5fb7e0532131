#pragma once
// The power a far-field file carries: (1/η)·Σ sinθ·(|Eθ|² + |Eφ|²)·Δθ·Δφ over
// the directions of each block, a rectangle rule with the same weight for
// every direction (a θ = 90° edge row counts whole); rows at φ = 360 are left
// out when the block starts at φ = 0. η = √(μ0/ε0) with ε0 = 8.85415e-12.
#include <string>
#include <vector>

namespace postfield {

struct FarFieldCounts {
    int noFrequencies = 0, noTheta = 0, noPhi = 0;
    double deltaTheta = 0, deltaPhi = 0; // radians, from the first rises
    int NoDirections() const { return noTheta * noPhi; }
};

// The file's first line is the far-field header.
bool IsFarFieldFile(const std::string& path);

// Counts of the file's first block and its number of blocks; false with the
// reason when the file is no far-field file, or a block is unreadable or does
// not repeat the first block's directions (a file cut short among them).
bool AnalyseFarFieldFile(const std::string& path, FarFieldCounts& counts, std::string& error);

struct PowerLine {
    double frequency = 0;
    double power = 0; // W
};
struct PowerResult {
    std::vector<PowerLine> lines;
    std::string message; // blocks left out or the file's fault; empty when none
};
// One line per block whose directions are the first block's.
PowerResult ComputeRadiatedPower(const std::string& path, const FarFieldCounts& counts);

// The saved table: per line the frequency and the power as general text with
// "." and CR LF ends.
std::string PowerTableText(const std::vector<PowerLine>& lines);

} // namespace postfield
