#pragma once
// The topology of a cable cross-section: which conductors lie inside which
// shield, the number of each conductor in the per-unit-length matrices of
// kabelgeo2ber, and the nested listing of the cross-section.
#include <Eigen/Core>

namespace kabel {

// Inputs, one row per object (any may be empty):
//   skrm  [x, y, inner radius, 2, index]  shields
//   cled  [x, y, 3, index]                circular conductors
//   plan  [group, ±1, index]              strips, ascending group, ungrouped
//                                         (< 0) last; group 0 is ignored
// (index: 0-based position in the editor's list of that kind).
// Result, 5 columns per row: row type (1 strip, 2 shield opening its
// contents, 3 circular conductor, 4 end of the innermost open shield),
// element number, conductor number (the row of the conductor in
// kabelgeo2ber's matrices), kind code and index; 0 in type-4 rows. Circular
// conductors outside every shield come first, then each outer shield with its
// contents, each shield opened and closed once; the strips are the last rows.
// Throws matrix::ModuleError for shields that overlap without nesting.
Eigen::MatrixXd kabelgeo2mat(const Eigen::MatrixXd& skrm, const Eigen::MatrixXd& cled,
                             const Eigen::MatrixXd& plan);

} // namespace kabel
