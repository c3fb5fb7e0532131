#pragma once
// What the cross-section modules share: duplicate removal and the nesting
// of shields (which shield lies in which, and which circular conductors each
// holds).
#include <Eigen/Core>

#include <string>
#include <vector>

namespace kabel {

struct Odubbl {
    std::vector<double> aod; // the distinct values, in order of first occurrence
    std::vector<int> eind;   // 1-based positions of those first occurrences
};

// Values compare exactly. An empty list gives two empty lists.
Odubbl odubbl(const std::vector<double>& a);

// Shields and circular conductors by 0-based position.
struct Nesting {
    // One row per chain from an outer shield inward; column d holds the
    // shield of depth d on the chain, -1 where the chain has none.
    std::vector<std::vector<int>> nymat;
    std::vector<int> depth;                 // how many shields contain each shield
    std::vector<std::vector<int>> children; // shields directly inside each shield
    std::vector<int> chainOrder;            // shields in chain-table order, each once
    std::vector<std::vector<int>> wires;    // circular conductors each shield holds
    std::vector<int> outerWires;            // those no shield holds
};

// shields: rows [x, y, inner radius, …]; wires: rows [x, y, …] (either may be
// empty). Shield j lies inside shield i when its centre is strictly closer
// than i's inner radius and its inner radius strictly smaller; a conductor
// belongs to the innermost shield whose inner radius its centre lies strictly
// within. Shields that overlap without nesting end the running module with
// `module` + ": shields overlap without lying one inside the other".
Nesting NestShields(const Eigen::MatrixXd& shields, const Eigen::MatrixXd& wires,
                    const std::string& module);

} // namespace kabel
