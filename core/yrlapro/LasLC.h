#pragma once
// Line data of a cable given by its per-metre inductance and capacitance
// matrices: the modal data of the time domain and the parameter list of the
// frequency domain, from the matrices or from a MAT-file holding `L` and `C`.
#include "core/yrlapro/LineModels.h"

#include <filesystem>
#include <string>

namespace yrlapro {

// Time-domain modal data: the modes of L·C, v = 1/√λ and Zc = Xv·diag(v)·iXv·L.
// `what` names the cable in the errors: L and C not square of one size, not
// finite, or L·C with an eigenvalue that is not positive and real.
ModalData ModalDataOfLC(const Eigen::MatrixXd& L, const Eigen::MatrixXd& C,
                        const std::string& what);

// Frequency-domain parameter list of a lossless line: one record with the
// modes (d = √λ, Yc = L⁻¹·Xv·diag(d)·iXv) as the outer and the complete
// system; σ/ε0 of the ground 1 marks a matrix-given cable.
Kpar ParamsOfLC(const Eigen::MatrixXd& L, const Eigen::MatrixXd& C, const std::string& what);

// `lasLC2Zc`, `lasLC2par`: the same from the variables `L` and `C` (real
// n × n) of a MAT-file. A missing file or variable is the MAT reader's error.
ModalData lasLC2Zc(const std::filesystem::path& filnamn);
Kpar lasLC2par(const std::filesystem::path& filnamn);

} // namespace yrlapro
