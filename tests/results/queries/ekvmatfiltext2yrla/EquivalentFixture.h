#pragma once
// A computed equivalent as the simulation core writes it: three nodes, four
// frequencies from 0 to 3 MHz, complex U0 and Z (3 x 3 x 4).
#include "core/yrlapro/Equivalents.h"
#include "platform/base/Files.h"

#include <complex>
#include <filesystem>
#include <string>

namespace equivalentfixture {

inline std::filesystem::path Write(const std::filesystem::path& folder, double sveng = 1) {
    yrlapro::Equivalent e;
    const Eigen::Index nf = 4, n = 3;
    e.f = Eigen::VectorXd::LinSpaced(nf, 0, 3e6);
    e.U0.resize(nf, n);
    for (Eigen::Index l = 0; l < nf; ++l) {
        Eigen::MatrixXcd z(n, n);
        for (Eigen::Index i = 0; i < n; ++i) {
            e.U0(l, i) = {double(l + i), 0.5 * double(i) - double(l)};
            for (Eigen::Index j = 0; j < n; ++j)
                z(i, j) = {50.0 + double(i + j + l), double(i * j) - 2.0 * double(l)};
        }
        e.Z.push_back(z);
    }
    e.nollber = {true, false, true};
    yrlapro::SaveEquivalent(folder, e, sveng);
    return folder / "ekvdata.mat";
}

inline std::string Read(const std::filesystem::path& file) {
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        return "<" + error + ">";
    return text;
}

} // namespace equivalentfixture
