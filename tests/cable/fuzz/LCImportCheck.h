#pragma once
// What must hold for any file offered to the matrix import: the readers
// return; a refusal says why and keeps nothing; what they keep is square (and
// symmetric, for the parameter files).
#include "cable/LCImport.h"

#include <string>
#include <string_view>

namespace lcimportcheck {

inline bool Square(const cable::MatrixRows& m) {
    for (const std::vector<double>& r : m)
        if (r.size() != m.size())
            return false;
    return true;
}

inline std::string CheckEntries(std::string_view bytes) {
    const cable::ImportedMatrix m = cable::ReadEntryMatrix(bytes);
    if (m.error.empty() == m.rows.empty())
        return "a refusal without reason, or rows kept with one";
    return Square(m.rows) ? std::string() : "rows that are not square";
}

inline std::string CheckPulDat(std::string_view bytes) {
    const cable::ImportedPair p = cable::ReadPulDat(bytes);
    if (!p.error.empty())
        return p.L.empty() && p.C.empty() ? std::string() : "matrices kept with a refusal";
    if (p.L.empty() || p.L.size() != p.C.size() || !Square(p.L) || !Square(p.C))
        return "matrices empty, of two sizes or not square";
    for (size_t i = 0; i < p.L.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (!(p.L[i][k] == p.L[k][i] || p.L[i][k] != p.L[i][k]) ||
                !(p.C[i][k] == p.C[k][i] || p.C[i][k] != p.C[i][k]))
                return "matrices that are not symmetric";
    return {};
}

} // namespace lcimportcheck
