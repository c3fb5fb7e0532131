#pragma once
// The cross-section's topology (geometry check) and the computation of its
// per-unit-length parameters. No Qt.
#include "cable/section/CrossSection.h"

#include <Eigen/Core>

#include <string>
#include <utility>
#include <vector>

namespace section {

// The order of the strips in the computation and the topology: for each
// group 0, 1, …, MaxGroup its horizontal then its vertical strips, then the
// ungrouped horizontal and vertical strips. Entries: (kind code, list index).
std::vector<std::pair<KindCode, int>> FlatOrder(const CrossSection& cs);

// The geometry check: sorts the strips by group, clears TopologyMatrix and
// fills it from the topology module. Returns the module's error text (then
// TopologyMatrix stays empty), or an empty text.
std::string DetGeometry(CrossSection& cs);

// The solver's inputs in millimetres, one row per object: shields
// [x y ri t ti epsfyllre epsfyllim epsisol], circular conductors
// [x y r t eps], strips [x1 x2 y1 y2 grupp] in FlatOrder.
struct SolverInput {
    Eigen::MatrixXd skrm, cled, plan;
    double refHeight = 0, sigma = 1e9, eps = 1, mu = 1;
};
SolverInput BuildSolverInput(const CrossSection& cs);

struct ComputeOutcome {
    int message = 0;   // a geometry rule's string number, or 515 (no result)
    std::string error; // the geometry check's or the solver's error text
    bool ok() const { return message == 0 && error.empty(); }
};

// The parameter computation: unmark, tidy up the strips, check the geometry
// rules, run the geometry check, then the solver. On success Results holds
// its matrices and MemoNames the conductor names; on any failure Results is
// empty and nothing further is done.
ComputeOutcome ComputeParameters(CrossSection& cs);

} // namespace section
