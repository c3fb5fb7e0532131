#pragma once
// Current files as the wire solver writes them, for the import's tests: the
// current of sample index n in block b is SampleCurrent(n, b), so a test knows
// which sample was picked without reading the file back.
#include "platform/base/Numbers.h"

#include <complex>
#include <string>
#include <vector>

namespace currenttext {

inline std::complex<double> SampleCurrent(long long n, std::size_t block) {
    return {double(n) + 1000.0 * double(block), -0.5 * double(n)};
}

struct Wire {
    int number;
    long long first; // sample index of its first sample
    int samples;
};

// The header, then per frequency a marker and the wires' samples; no final marker.
inline std::string CurrentText(const std::vector<double>& frequencies,
                               const std::vector<Wire>& wires) {
    std::string s = "n wire x y z re im abs arg\n";
    for (std::size_t b = 0; b < frequencies.size(); ++b) {
        s += "-1 -1 " + base::FormatShortest(frequencies[b]) + " 0 0 0 0 0 0\n";
        for (const Wire& w : wires)
            for (long long n = w.first; n < w.first + w.samples; ++n) {
                const std::complex<double> i = SampleCurrent(n, b);
                s += std::to_string(n) + " " + std::to_string(w.number) + " 0 0 0.1 " +
                     base::FormatShortest(i.real()) + " " + base::FormatShortest(i.imag()) +
                     " 1 0\n";
            }
    }
    return s;
}

} // namespace currenttext
