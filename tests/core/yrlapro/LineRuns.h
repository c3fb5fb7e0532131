#pragma once
// Helpers of the line-cable runs: numbers and frequency lists for the
// computation files, and the spectrum of their step generators.
#include "platform/base/Numbers.h"

#include <complex>
#include <string>
#include <vector>

namespace yrlapro::test {

inline std::string Number(double x) {
    return base::FormatShortest(x);
}

inline std::string FrequencyList(const std::vector<double>& f) {
    std::string s;
    for (double x : f)
        s += (s.empty() ? "" : " ") + Number(x);
    return s;
}

// The spectrum of the step generator "8 1 1e-08 …": 1 switched on at 10 ns.
inline std::complex<double> Step(std::complex<double> jw) {
    return std::exp(-jw * 1e-8) / jw;
}

} // namespace yrlapro::test
