#pragma once
// The small radio calculators: the SNR/BEP curve, the permissible noise level
// of a digital receiver and the man-made background noise curve. SNR is shown
// in dB while the conversion module works on the linear amplitude ratio; the
// conversions between the two live here. No Qt.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace envfiles {

using Points = std::vector<std::pair<double, double>>;

// The most points a curve may ask for.
inline constexpr int kMaxCurvePoints = 100000;

enum class SnrBepField { None, Min, Max, Count };
struct Refusal {
    int message = 0; // 0: accepted
    SnrBepField focus = SnrBepField::None;
};

struct SnrBepRequest {
    std::optional<double> min, max; // nullopt: not a number
    std::optional<int> count;       // nullopt: not an integer
    int modulation = 1;             // 1 MSK, 2 DPSK, 3 BPSK
    bool bepFromSnr = true;         // else SNR from BEP
    bool logarithmic = false;
};

// The checks of the input, in the order the user meets them.
Refusal CheckSnrBep(const SnrBepRequest& r);
// n values from min to max, evenly spaced or evenly spaced in the exponent.
std::vector<double> Steps(double min, double max, int n, bool logarithmic);
// The curve of a checked request: (SNR in dB, BEP) or (BEP, SNR in dB); points
// without a finite value are left out.
Points SnrBepCurve(const SnrBepRequest& r);

// The permissible noise level of a digital receiver: the signal strength less
// the SNR that the modulation needs for the BEP, "%.4g" dBµV/m. A BEP outside
// (0, 0.5) is refused with message 361 (at 0.5 no SNR suffices).
struct RadioLevelResult {
    int message = 0; // 260 not a number, 361 BEP outside (0, 0.5)
    std::string result = "?";
};
RadioLevelResult RadioLevel(std::optional<double> bep, std::optional<double> signal,
                            int modulation);

// Man-made background noise, dBµV/m per Hz, at f Hz.
double BackgroundLevel(double c, double d, double f);
// 50 points from fmin to fmax, evenly spaced in the exponent.
Points BackgroundCurve(double c, double d, double fmin, double fmax);

} // namespace envfiles
