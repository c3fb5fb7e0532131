#pragma once
// The result text files of a circuit computation, as the result converters
// write them: one line per time point or frequency, the abscissa first, then
// one value (time) or a real and an imaginary part (frequency) per point of
// one kind. Lines are read whole, of any length.
#include <string>
#include <string_view>
#include <vector>

namespace circuitrun {

struct ResultColumns {
    std::vector<double> x;
    // values[k][j]: value k of line j (k < the values asked for).
    std::vector<std::vector<double>> values;
};

// The lines of `text` with at least 1 + `valuesPerLine` numbers (blanks and
// tabs between them, "." or "," as the decimal mark); a line that holds
// fewer, or a field that is no number, is skipped and counted in `skipped`.
ResultColumns ParseResultColumns(std::string_view text, int valuesPerLine, int* skipped = nullptr);

// The curves one frequency-domain point gives in plot format 1 (magnitude),
// 2 (real and imaginary part) or 3 (magnitude and phase in radians; 0 where
// both parts are below 1E-17 in size).
int CurvesPerPoint(int format);
std::vector<std::string> FrequencyCurveTitles(int format, const std::string& point);
void FrequencyCurveValues(int format, double re, double im, double out[2]);

} // namespace circuitrun
