#pragma once
// Small computation files for the tests: one zone block holding the circuit.
#include <string>
#include <vector>

namespace yrlapro::test {

// The header, the connections, the computation points and one zone block with
// node list `nodes` and the circuit `rows`.
inline std::string ComputationFile(const std::string& keyword, const std::string& axis, int next,
                                   const std::vector<std::string>& points, const std::string& nodes,
                                   const std::vector<std::string>& rows,
                                   const std::string& sveng = "-1") {
    std::string s = "Diagnostik\r\n" + sveng + "\r\n" + keyword + "\r\n" + axis +
                    "\r\nNästa nodnummer\r\n" + std::to_string(next) +
                    "\r\nAnslutningar\r\nBeräkningsnoder\r\n";
    for (const std::string& p : points)
        s += p + "\r\n";
    s += "Z Room\r\n" + nodes + "\r\n" + std::to_string(rows.size()) + "\r\n";
    for (const std::string& r : rows)
        s += r + "\r\n";
    return s;
}

} // namespace yrlapro::test
