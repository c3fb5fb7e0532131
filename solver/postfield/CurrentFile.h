#pragma once
// A saved current file as the field computations see it: the current
// elements of its first block (each run of one wire number is a wire) and the
// number of blocks; the ground plane of the geometry file beside it.
#include "solver/engine/ResultFiles.h"

#include <array>
#include <complex>
#include <string>
#include <vector>

namespace postfield {

using Complex = std::complex<double>;
using Vec3 = std::array<double, 3>;

struct ElementTables {
    int noFrequencies = 0;
    int noElements = 0; // N: lines of a block
    int noWires = 0;    // W: runs of one wire number in a block
    bool allAboveGround = true;
    std::vector<int> wireElemCount;     // per wire: its lines in a block
    std::vector<double> wireElemLength; // per wire: distance of its first two points
    std::vector<Vec3> wireDir;          // per wire: unit vector first toward second point
    std::vector<Vec3> elemPoint;        // per element: radiating point (ends moved Δ/4 in)
    std::vector<double> elemWire;       // per element: the wire number of its line
};

// The path with its last two extensions removed ("p/a.current.dat" -> "p/a").
std::string BaseName(const std::string& path);

// The file's first line is the current-file header.
bool IsCurrentFile(const std::string& path);

// Ground-plane code of a geometry file: the first number after the leading
// "*" lines; -1 when the file is missing or no integer stands there.
int ReadGroundPlaneType(const std::string& geometryPath);

// Builds the tables from the first block and counts the blocks; false with
// the reason when the file is no current file, or a block is unreadable or
// does not repeat the first block's lines (a file cut short among them).
bool AnalyseCurrentFile(const std::string& path, ElementTables& tables, std::string& error);

// The currents of a block when its lines match the first block's (same count,
// same wire number on every line); otherwise an empty text naming why.
bool BlockCurrents(const ElementTables& tables, const engine::ResultBlock& block,
                   std::vector<Complex>& currents, std::string& why);

} // namespace postfield
