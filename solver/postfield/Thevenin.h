#pragma once
// The Thevenin equivalent U0(f), Z(f) of a one-port from two time records of
// its voltage, one over a high and one over a low resistance, and the
// V(f)/Z(f) files the source and load grids name.
//
// Layout of a V(f)/Z(f) file: no header; per line the frequency in hertz, the
// real part and the imaginary part, single blanks between; frequencies rise.
#include <complex>
#include <string>
#include <string_view>
#include <vector>

namespace postfield {

using Complex = std::complex<double>;

// A time record: a ".csv" oscilloscope file (header line, then "t,u"
// records) or a two-column text file; the step must be constant (1 %).
struct TimeRecord {
    bool valid = false;
    std::vector<double> values; // volts
    double step = 0;            // seconds
};
TimeRecord ReadTimeRecordText(std::string_view contents, bool csv);
TimeRecord ReadTimeRecord(const std::string& path);

struct TheveninLine {
    double frequency = 0;
    Complex u0, z;
};
struct TheveninResult {
    std::vector<TheveninLine> lines; // lines with a value
    std::vector<int> dropped;        // lines k whose divider has no solution
};
// Spectra (2/M)·Σ u[i]e^{-j2πki/M}, 1/M at k = 0 and M/2, M the power of two
// at or above the sample count; per line Z = Rh·Rl·(Uh − Ul)/(Rh·Ul − Rl·Uh),
// U0 = Uh·(Rh + Z)/Rh; `phaseCorrection` makes Re Z non-negative first.
TheveninResult TheveninEquivalent(const std::vector<double>& uh, const std::vector<double>& ul,
                                  double step, double rHigh, double rLow, bool phaseCorrection);

// The file of U0 (`impedance` false) or Z: frequencies with the fewest digits
// from `precision` on that read back exactly, values at `precision` digits.
std::string FrequencyFileText(const std::vector<TheveninLine>& lines, bool impedance,
                              int precision);

// The sentence that names dropped lines, empty when none is.
std::string DroppedLinesText(const TheveninResult& result, double step, std::size_t samples);

} // namespace postfield
