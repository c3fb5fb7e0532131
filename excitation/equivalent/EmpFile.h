#pragma once
// The EMP source file (".emp"): note lines "*...", the pulse type (1 DEXP,
// 2 QEXP), α, β, the peak field Epk in V/m and the delay in s, one a line,
// numbers with 5 significant digits, CR LF.
#include "excitation/core/PulseConversion.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace excitation {

struct EmpPulse {
    std::vector<std::string> Notes;
    int Type = 1; // 1 DEXP, anything else QEXP
    double Alfa = 0, Beta = 0, Peak = 0, Delay = 0;

    bool operator==(const EmpPulse&) const = default;
};

// The 5-digit text of the file and of the dialog's fields.
std::string EmpNumber(double v);

std::string EmpText(const EmpPulse& p);

struct EmpRead {
    std::optional<EmpPulse> pulse;
    std::string error; // names the file and the line
};
EmpRead ReadEmpText(std::string_view text, const std::string& name);
EmpRead ReadEmpFile(const std::filesystem::path& path);
// Atomic; empty text on success, else the file and the reason.
std::string WriteEmpFile(const std::filesystem::path& path, const EmpPulse& p);

// A conversion's value, or the message that says why there is none.
struct Converted {
    std::optional<double> value;
    std::string error;
};
// E0 ↔ Epk of a pulse of the given type (1 DEXP, else QEXP).
Converted AmplitudeToPeak(int type, double e0, double alfa, double beta);
Converted PeakToAmplitude(int type, double peak, double alfa, double beta);

// Rise and half-value times to real rates α, β; the module's error text, or
// the message on the complex pair, when there are none.
struct Rates {
    double Alfa = 0, Beta = 0;
};
std::optional<Rates> RealRates(double riseTime, double halfWidth, PulseKind kind,
                               std::string& error);

// The EMP dialog's four fields and two check boxes.
struct EmpFields {
    int Type = 1;
    double E = 0, Delay = 0, A = 0, B = 0; // E0 or Epk; α, β or tr, t50
    bool PeakCheck = false, StigCheck = false;
};
// The file's content of these fields: rates from the times when `StigCheck`,
// the peak from E0 unless `PeakCheck`; none and the message on a failure.
std::optional<EmpPulse> EmpOfFields(const EmpFields& f, const std::vector<std::string>& notes,
                                    std::string& error);

struct CurvePoint {
    double t, v;
};
// The pulse the dialog plots: 1001 points to the end time, or none and the
// message.
std::optional<std::vector<CurvePoint>> EmpCurve(const EmpFields& f, std::string& error);

} // namespace excitation
