#pragma once
// A data row of a measured filter (".trm") with n connections: 1 + n(n + 1)
// numbers (the frequency, then the lower triangle's real and imaginary parts),
// each with one decimal mark.
#include <string>

namespace filterrows {

inline std::string Row(int n) {
    std::string row = "1.000e+06";
    for (int k = 0; k < n * (n + 1); ++k)
        row += "  5.000e-01";
    return row;
}

} // namespace filterrows
