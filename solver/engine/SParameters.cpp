// S-parameters between the voltage sources and the power budget of one
// solved frequency.
#include "solver/engine/Simulation.h"

#include "solver/engine/Loads.h"
#include "solver/engine/Solve.h"
#include "solver/engine/Wire.h"

#include "platform/base/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

double InputPower() {
    const EngineState& s = Engine();
    double pin = 0;
    for (const auto& w : s.WireList)
        for (int i = 0; i < w->BasisCount; ++i) {
            const int k = w->FirstUnknown + i;
            pin += (s.ExcitationVector[k] * std::conj(s.CurrentVector[k])).real();
        }
    return pin;
}

PowerBudget ComputePowerBudget(double value) {
    const EngineState& s = Engine();
    const bool fileForm = s.SweepLoadsFromFiles != 0 || s.LoadsFromFiles != 0;
    PowerBudget b;
    b.value = value;
    b.pin = InputPower();
    for (const auto& w : s.WireList) {
        const double basisLength = w->Length / w->BasisCount;
        for (int i = 0; i < w->BasisCount; ++i) {
            const int k = w->FirstUnknown + i;
            const LoadEntry load{s.LoadR[k], s.LoadL[k], s.LoadC[k]};
            const double r =
                fileForm ? load.R : LoadImpedance(load, s.Omega, basisLength, w->Radius).real();
            b.pdiss += r * std::norm(s.CurrentVector[k]);
        }
    }
    b.prad = b.pin - b.pdiss;
    // No input power: no efficiency to speak of, and never a NaN on screen.
    b.efficiency = b.pin != 0 ? 100 * b.prad / b.pin : 0;
    return b;
}

namespace {

// Exponent form with 5 significant digits: 1.2346E+06.
std::string Exponent5(double x, char mark) {
    std::array<char, 48> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(),
                                 std::isfinite(x) ? base::WithinRangeWhenRounded(x, 5) : 0.0,
                                 std::chars_format::scientific, 4);
    std::string text(buf.data(), r.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
        if (c == '.')
            c = mark;
    }
    return text;
}

// Fixed with 2 decimals while the value has at most 5 digits before the
// point, else the exponent form.
std::string Fixed2(double x, char mark) {
    if (!std::isfinite(x) || std::abs(x) >= 1e5)
        return Exponent5(x, mark);
    std::array<char, 48> buf;
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, 2);
    std::string text(buf.data(), r.ptr);
    for (char& c : text)
        if (c == '.')
            c = mark;
    return text;
}

} // namespace

std::string FormatPowerLine(const PowerBudget& b, char mark) {
    return "  " + Exponent5(b.value, mark) + "        " + Exponent5(b.pin, mark) + "           " +
           Exponent5(b.pdiss, mark) + "              " + Exponent5(b.prad, mark) + "           " +
           Fixed2(b.efficiency, mark);
}

bool ComputeSParameters(const std::vector<int>& ports, Complex zref, CMatrix& sOut) {
    const EngineState& s = Engine();
    const Eigen::Index p = static_cast<Eigen::Index>(ports.size());
    CMatrix excitation = CMatrix::Zero(s.ZMatrix.rows(), p);
    for (Eigen::Index j = 0; j < p; ++j)
        excitation(ports[j], j) = 1.0;
    SolveFactored(excitation);
    // Zref Y: column j is the short-circuit response to 1 V at port j.
    CMatrix zy(p, p);
    for (Eigen::Index j = 0; j < p; ++j)
        for (Eigen::Index i = 0; i < p; ++i)
            zy(i, j) = zref * excitation(ports[i], j);
    const CMatrix unit = CMatrix::Identity(p, p);
    const CMatrix sum = unit + zy;
    const Eigen::PartialPivLU<CMatrix> lu(sum);
    // A (nearly) singular U + Zref Y gives no S: its smallest pivot is lost
    // in the rounding of the sum.
    const double scale = 1 + zy.cwiseAbs().maxCoeff();
    const auto& factors = lu.matrixLU();
    for (Eigen::Index i = 0; i < p; ++i)
        if (!(std::abs(factors(i, i)) > 1e-12 * scale))
            return false;
    CMatrix result = lu.solve(unit - zy);
    if (!result.allFinite())
        return false;
    sOut = std::move(result);
    return true;
}

} // namespace engine
