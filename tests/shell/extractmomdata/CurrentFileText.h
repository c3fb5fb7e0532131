#pragma once
// Current files as the wire solver writes them, for the import's tests: the
// current of sample index n in block b is SampleCurrent(n, b), so a test knows
// which sample was picked without reading the file back.
#include "platform/base/Numbers.h"

#include <complex>
#include <string>
#include <string_view>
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

// `text` with block `block` (from 1) keeping only its first `rows` sample
// lines, as a file cut at a line end inside that block; a last block cut
// ends the file there.
inline std::string WithBlockCut(const std::string& text, int block, std::size_t rows) {
    std::string out;
    int at = 0;
    std::size_t inBlock = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin) + 1;
        const std::string_view line(text.data() + begin, end - begin);
        begin = end;
        if (line.starts_with("-1 -1 ")) {
            ++at;
            inBlock = 0;
        } else if (at == block && inBlock++ >= rows)
            continue;
        out += line;
    }
    return out;
}

} // namespace currenttext
