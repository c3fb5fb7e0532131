#pragma once
// Lattice towers that carry cables: the tower file, the tower cut into
// sections of straight and zigzag conductors above a perfect ground plane,
// and the per-metre partial inductances of each section.
#include "core/yrlapro/Reader.h"

#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

namespace yrlapro {

struct TowerConductor {
    std::vector<Eigen::Vector3d> points; // a straight conductor: top, bottom
    double radius = 0;
    bool present = true; // false: a place kept for a conductor of another section
};

// One section; its conductors are numbered as in every section: diagonals
// (one per leg, each zigzagging between its leg and the one before), legs,
// other conductors, cables.
struct TowerSection {
    std::vector<TowerConductor> conductors;
    int m = 0;          // diagonal segments: round(2·height / panel height)
    double built = 0;   // height actually built: ⌊m/2⌋ whole panels (m)
};

struct Tower {
    double masthojd = 0;
    int Nb = 0, Na = 0, Nk = 0; // legs (= diagonals), other conductors, cables
    std::vector<TowerSection> sections; // from the top down
    int N() const { return 2 * Nb + Na + Nk; }
};

// Most segments and conductors a tower may hold, so that its integrals stay
// within reach.
inline constexpr int kMaxTowerSegments = 10000;
inline constexpr int kMaxTowerConductors = 1000;

// `lasTorndata`: the tower file. Every item is the first line after its
// comment lines ("*" first) that is not blank; list rows follow on the next
// lines. Items: tower height; number of sections; per section its height, the
// number of legs (3 or 4, the same in every section), the diagonals' radius,
// one row x y radius per leg, the panel height and the first diagonal's drop,
// the number of other conductors and their rows, the number of cables and
// their rows. Faults stop the run naming the file, the item and the line.
Tower lasTorndata(const std::filesystem::path& filnamn);

// The same from the file's text; `name` names it in the messages.
Tower TowerFromText(const std::string& text, const std::string& name);

// Per-metre partial inductance matrices (N × N, H/m), one per section: Neumann's
// double integral over each pair with the image in the ground plane, divided by
// the length of the column conductor; `points` integration points per row
// segment against a diagonal segment, `points`·m against a straight conductor.
// An absent conductor has 1 on its diagonal and 0 elsewhere.
std::vector<Eigen::MatrixXd> TowerInductances(const Tower& t, int points = 5);

struct TowerModel {
    Tower mast;
    std::vector<Eigen::MatrixXd> L;
};
// `Torndata2L`: the file read and its inductances.
TowerModel Torndata2L(const std::filesystem::path& filnamn);

// A tower cable of the computation file: its name, node line (zone, then the
// K cables' nodes at one end of the tower, then at the other) and tower file.
struct TowerCable {
    std::string name;
    std::vector<Node> nodes;
    std::string file;
};

// Expands each tower cable into a chain of lossless line sections in air, one
// per tower section, `langd` its built height, L the cables' block of the
// section's inductances and C = L⁻¹/c²; new nodes join the sections. A tower
// file whose number of cables is not the cable's stops the run naming both.
void ExpandTowers(RunState& s, const std::vector<TowerCable>& towers);

} // namespace yrlapro
