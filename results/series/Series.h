#pragma once
// The curves the result windows show, built from the lines of a column file:
// the first field is the abscissa (time or frequency), then one field per time
// curve, or a real and an imaginary field per frequency curve. A field that is
// no number (a missing one, "Inf", "NaN") makes the whole file unusable.
#include <complex>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace results {

struct ColumnTable;

// The lines of a column file, blanks and control characters trimmed at both
// ends; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadColumnLines(const std::filesystem::path& file);

// One curve as the chart takes it.
struct Curve {
    std::vector<double> x, y;
    bool operator==(const Curve&) const = default;
};

// `count` real curves over field 1, read line by line and curve by curve up
// to the first field that is no number; `complete` says whether there was none.
struct TimeCurveSet {
    std::vector<Curve> curves;
    bool complete = true;
};
TimeCurveSet TimeCurves(const std::vector<std::string>& lines, int count);
// The same from a conversion's table, as its file would read back.
TimeCurveSet TableTimeCurves(const ColumnTable& table, int count);
// The curves of such a table whose every field is a number (so that
// TimeCurves would read them whole) over their one x, held once; nullopt for
// any other.
struct CurvesOverOneX {
    std::vector<double> x;
    std::vector<std::vector<double>> y;
};
std::optional<CurvesOverOneX> TimeCurvesOverOneX(const ColumnTable& table, int count);

// `count` complex curves over field 1: curve k is fields 2k + 2 (real part)
// and 2k + 3 (imaginary part), k from 0; read like the time curves, so that
// after a field that is no number a curve may hold one value less than x.
struct ComplexColumns {
    std::vector<double> x;
    std::vector<std::vector<std::complex<double>>> z; // z[k][line]
    bool complete = true;
};
ComplexColumns ReadComplexColumns(const std::vector<std::string>& lines, int count);
ComplexColumns TableComplexColumns(const ColumnTable& table, int count);

enum class AngleUnit { Radians, Degrees };
// The argument of z in (-π, π] (or degrees); 0 for z = 0.
double Argument(std::complex<double> z, AngleUnit unit);

// What a frequency plot shows of each curve.
enum class FrequencyFormat {
    Magnitude = 1,      // |z|·scale; on a log scale points with f ≤ 0 or |z| = 0 are left out
    RealImaginary = 2,  // Re z and Im z
    MagnitudeAngle = 3, // |z|·scale and arg z in radians
};
// The curve (and, for the two-curve formats, the second curve) of complex
// curve k of complete columns.
struct FrequencyCurvePair {
    Curve first, second;
};
FrequencyCurvePair FrequencyCurves(const ComplexColumns& columns, int k, FrequencyFormat format,
                                   double scale, bool logScale);

} // namespace results
