/*
 * Describes the generator codes 0 to 16 in one constant table and answers questions about a
 * generator's row of numbers from it. A lookup gives a table entry, whose forms carry labels and
 * checks; FileRowFault runs the checks through Passes, while StartField, StartDelay and
 * StartsAfterRun work out when the source begins to act. Two numberings meet here: the table's
 * fields count the code as 6, the checks count the peak value as parameter 1. Field 9, parameter 3
 * and row[3] are thus the same value.
 */
#include "core/kinds/GeneratorKinds.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace kinds {

namespace {

using W = TimeWindow;
using C = SurveyCount;

// Shared by the step and DC entries. The numbers in braces are field numbers, so {7} is parameter
// 1, the peak or DC value.
constexpr const char* kPulse = "{name}, {7} {unit}";

// The waveform dialog's checks and labels per code.
using K = WaveCheck;
constexpr UiText kPeak{"Peak value", "Toppvärde"};
constexpr UiText kDelay{"Delay [s]", "Fördröjning [s]"};
// FileRowFault compares a form's sixth label with this one to learn that parameter 6 is a
// repetition, so a form with its own wording there would miss that test.
constexpr UiText kRepetition{"Repetition [Hz]", "Repetition [Hz]"};
constexpr UiText kFrequency{"Frequency [Hz]", "Frekvens [Hz]"};
constexpr UiText kCarrierAmp{"Carrier amp", "Bärvågsampl"};
constexpr UiText kCarrierFr{"Carrier fr [Hz]", "Bärvågsfr [Hz]"};
// Fills the label slots of parameters a waveform does not have. The slots are positional (slot k
// labels parameter k), so a gap has to be filled rather than closed up.
constexpr UiText kNone{};

// clang-format off
constexpr ParameterCheck kTrapezoidChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 692, 2}, {K::AtLeastZero, 3, 0, 0, 693, 3},
    {K::AtLeastZero, 4, 0, 0, 694, 4}, {K::SumAboveZero, 0, 2, 4, 695, 4},
    {K::AtLeastZero, 5, 0, 0, 691, 5}, {K::AtLeastZero, 6, 0, 0, 725, 6},
    {K::PeriodAbove, 6, 2, 5, 726, 6},
};
// The order counts, since FileRowFault reports the first failure: both times are tested on their
// own before the half width is required to exceed the rise time. PeriodAbove sums parameters 3 to
// 3, so the period is compared with the half width alone; the trapezoid's sum, 2 to 5, takes in
// the delay too.
constexpr ParameterCheck kExponentialChecks[] = {
    {K::AboveZero, 2, 0, 0, 248, 2}, {K::AboveZero, 3, 0, 0, 249, 3},
    {K::AtLeastZero, 4, 0, 0, 691, 4}, {K::AtLeastZero, 6, 0, 0, 725, 6},
    {K::PeriodAbove, 6, 3, 3, 727, 6}, {K::AboveOther, 3, 2, 0, 250, 3},
};
constexpr ParameterCheck kDampedSineChecks[] = {
    {K::AboveZero, 2, 0, 0, 214, 2}, {K::AboveZero, 3, 0, 0, 267, 3},
    {K::AtLeastZero, 4, 0, 0, 691, 4}, {K::AtLeastZero, 6, 0, 0, 725, 6},
};
// Parameters 4 and 5 are unused by both Gauss shapes, yet the repetition stays at parameter 6, as
// in the other repeating waveforms.
constexpr ParameterCheck kGaussChecks[] = {
    {K::AboveZero, 2, 0, 0, 728, 2}, {K::AtLeastZero, 3, 0, 0, 691, 3},
    {K::AtLeastZero, 6, 0, 0, 725, 6},
};
constexpr ParameterCheck kDiracChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 691, 2}, {K::AtLeastZero, 6, 0, 0, 725, 6},
};
constexpr ParameterCheck kStepChecks[] = {{K::AtLeastZero, 2, 0, 0, 691, 2}};
constexpr ParameterCheck kCosChecks[] = {
    {K::AboveZero, 2, 0, 0, 214, 2}, {K::AtLeastZero, 3, 0, 0, 691, 3},
};
// Serves both the waveform dialog and the circuit panel, so a change here reaches both.
constexpr ParameterCheck kPmChecks[] = {
    {K::AboveZero, 2, 0, 0, 271, 2}, {K::AboveZero, 3, 0, 0, 729, 3},
    {K::AboveZero, 4, 0, 0, 270, 4},
};
// The modulation depth must lie strictly between 0 and 1: 0.5 passes, 0 and 1 both fail.
constexpr ParameterCheck kAmChecks[] = {
    {K::AboveZero, 2, 0, 0, 270, 2}, {K::InsideZeroOne, 3, 0, 0, 730, 3},
    {K::AboveZero, 4, 0, 0, 731, 4},
};
constexpr ParameterCheck kFmChecks[] = {
    {K::AboveZero, 2, 0, 0, 270, 2}, {K::AboveZero, 3, 0, 0, 732, 3},
};
// The start frequency may be 0, but the stop frequency must be strictly above it, so a sweep from
// 50 to 50 Hz fails.
constexpr ParameterCheck kSweepChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 733, 2}, {K::AboveOther, 3, 2, 0, 208, 3},
};

constexpr UiText kRise{"Rise time [s]", "Stigtid [s]"}, kHalf{"Half width [s]", "Halvvärdestid [s]"};
constexpr UiText kQ{"Q-value", "Q-värde"}, kWidth{"Pulse width [s]", "Pulsbredd [s]"};

// The labels follow the parameter order that the checks and the generator table use: the delay
// stands in slot 5, which is field 11 in the table. Moving a label means moving the check's
// parameter and the table's field with it.
constexpr WaveformForm kTrapezoidForm{"trapets", {"Pulse", "Trapets"},
    {kPeak, UiText{"ta [s]", "ta [s]"}, UiText{"tb [s]", "tb [s]"}, UiText{"tc [s]", "tc [s]"}, kDelay, kRepetition},
    kTrapezoidChecks, true};
constexpr WaveformForm kDexpForm{"dexp", {"DEXP", "DEXP"}, {kPeak, kRise, kHalf, kDelay, kNone, kRepetition}, kExponentialChecks, true};
constexpr WaveformForm kQexpForm{"qexp", {"QEXP", "QEXP"}, {kPeak, kRise, kHalf, kDelay, kNone, kRepetition}, kExponentialChecks, true};
constexpr WaveformForm kDsinForm{"dsin", {"DSIN", "DSIN"}, {kPeak, kFrequency, kQ, kDelay, kNone, kRepetition}, kDampedSineChecks, true};
constexpr WaveformForm kDcosForm{"dcos", {"DCOS", "DCOS"}, {kPeak, kFrequency, kQ, kDelay, kNone, kRepetition}, kDampedSineChecks, true};
// The delay is parameter 3 here, matching field 9 of the table entry. Both dialog and circuit
// panel use this form.
constexpr WaveformForm kGaussForm{"gauss", {"Gauss", "Gauss"}, {kPeak, kWidth, kDelay, kNone, kNone, kRepetition}, kGaussChecks, true};
constexpr WaveformForm kDGaussForm{"dgauss", {"DGauss", "DGauss"}, {kPeak, kWidth, kDelay, kNone, kNone, kRepetition}, kGaussChecks, true};
constexpr WaveformForm kDiracForm{"dirac", {"Dirac", "Dirac"}, {UiText{"Impulse", "Impuls"}, kDelay, kNone, kNone, kNone, kRepetition}, kDiracChecks, true};
// The start instant is parameter 2, the field 8 that StartField returns for a step although the
// table gives no delay field for it.
constexpr WaveformForm kStepForm{"steg", {"Step", "Steg"}, {kPeak, kDelay, kNone, kNone, kNone, kNone}, kStepChecks, true};
constexpr WaveformForm kCosForm{"sinus", {"COS", "COS"}, {kPeak, kFrequency, kDelay, kNone, kNone, kNone}, kCosChecks, true};
constexpr WaveformForm kPmForm{"pm", {"PM", "PM"},
    {kPeak, UiText{"PRF [Hz]", "PRF [Hz]"}, UiText{"Pulse time [s]", "Pulstid [s]"}, kCarrierFr, kNone, kNone}, kPmChecks, false};
constexpr WaveformForm kAmForm{"am", {"AM", "AM"},
    {kCarrierAmp, kCarrierFr, UiText{"Modul. depth", "Modul. grad"}, UiText{"Modul. fr [Hz]", "Modul. fr [Hz]"}, kNone, kNone}, kAmChecks, false};
constexpr WaveformForm kFmForm{"fm", {"FM", "FM"},
    {kCarrierAmp, kCarrierFr, UiText{"Freq. dev [Hz]", "Frekv. dev [Hz]"}, kNone, kNone, kNone}, kFmChecks, false};
// With an empty check list and no repetition label, a DC row has nothing that FileRowFault could
// report.
constexpr WaveformForm kDcForm{"dc", {"DC", "DC"}, {UiText{"DC-value", "DC-värde"}, kNone, kNone, kNone, kNone, kNone}, {}, false};
constexpr WaveformForm kSweepForm{"ssin", {"SSIN", "SSIN"},
    {kPeak, UiText{"Start freq [Hz]", "Startfrekv [Hz]"}, UiText{"Stop freq [Hz]", "Stoppfrekv [Hz]"}, kNone, kNone, kNone}, kSweepChecks, true};

// The circuit editor's generator panel: its own labels and checks.
constexpr ParameterCheck kCircuitTrapezoidChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 692, 2}, {K::AtLeastZero, 3, 0, 0, 693, 3},
    {K::AtLeastZero, 4, 0, 0, 694, 4}, {K::SumAboveZero, 0, 2, 4, 695, 4},
    {K::AtLeastZero, 5, 0, 0, 691, 5}, {K::AtLeastZero, 6, 0, 0, 725, 6},
};
// Unlike the dialog's list, this one has no PeriodAbove test. A half width of 1 ms repeated at 2
// kHz (period 0.5 ms) passes here, while the dialog's list fails it with message 727.
constexpr ParameterCheck kCircuitExponentialChecks[] = {
    {K::AboveZero, 2, 0, 0, 248, 2}, {K::AboveZero, 3, 0, 0, 249, 3},
    {K::AtLeastZero, 4, 0, 0, 691, 4}, {K::AtLeastZero, 6, 0, 0, 725, 6},
    {K::AboveOther, 3, 2, 0, 250, 3},
};
// A frequency of 0 is accepted here, while the dialog's list demands one above 0; the Q-value must
// be positive in both.
constexpr ParameterCheck kCircuitDampedSineChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 733, 2}, {K::AboveZero, 3, 0, 0, 267, 3},
    {K::AtLeastZero, 4, 0, 0, 691, 4}, {K::AtLeastZero, 6, 0, 0, 725, 6},
};
// As with the damped sines, the circuit panel lets the frequency be 0.
constexpr ParameterCheck kCircuitCosChecks[] = {
    {K::AtLeastZero, 2, 0, 0, 733, 2}, {K::AtLeastZero, 3, 0, 0, 691, 3},
};

constexpr UiText kHalfTime{"Half width time [s]", "Halvvärdestid [s]"};
constexpr UiText kScale{"Scale factor", "Skalfaktor"};
// Same labels as the dialog's form; the difference lies in the checks, which do not compare the
// period with the pulse length.
constexpr WaveformForm kCircuitTrapezoid{"trapets", {"Pulse", "Trapets"},
    {kPeak, UiText{"ta [s]", "ta [s]"}, UiText{"tb [s]", "tb [s]"}, UiText{"tc [s]", "tc [s]"}, kDelay, kRepetition},
    kCircuitTrapezoidChecks, true};
constexpr WaveformForm kCircuitDexp{"dexp", {"DEXP", "DEXP"}, {kPeak, kRise, kHalfTime, kDelay, kNone, kRepetition}, kCircuitExponentialChecks, true};
constexpr WaveformForm kCircuitQexp{"qexp", {"QEXP", "QEXP"}, {kPeak, kRise, kHalfTime, kDelay, kNone, kRepetition}, kCircuitExponentialChecks, true};
constexpr WaveformForm kCircuitDsin{"dsin", {"DSIN", "DSIN"}, {kPeak, kFrequency, kQ, kDelay, kNone, kRepetition}, kCircuitDampedSineChecks, true};
constexpr WaveformForm kCircuitDcos{"dcos", {"DCOS", "DCOS"}, {kPeak, kFrequency, kQ, kDelay, kNone, kRepetition}, kCircuitDampedSineChecks, true};
constexpr WaveformForm kCircuitCos{"sinus", {"COS", "COS"}, {kPeak, kFrequency, kDelay, kNone, kNone, kNone}, kCircuitCosChecks, true};
constexpr WaveformForm kCircuitPm{"pm", {"PM", "PM"},
    {kPeak, UiText{"PRF [Hz]", "PRF [Hz]"}, kWidth, UiText{"Carrier freq. [Hz]", "Bärvågsfrekv. [Hz]"}, kNone, kNone}, kPmChecks, true};
constexpr WaveformForm kCircuitDc{"dc", {"DC", "DC"}, {UiText{"DC-value", "DC-värde"}, kNone, kNone, kNone, kNone, kNone}, {}, true};
constexpr WaveformForm kCircuitSweep{"ssin", {"SSIN", "SSIN"},
    {kPeak, UiText{"Start freq. [Hz]", "Startfrekv. [Hz]"}, UiText{"Stop freq. [Hz]", "Stoppfrekv. [Hz]"}, kNone, kNone, kNone}, kSweepChecks, true};
// Has a repetition label but no checks, so it is the label test at the end of FileRowFault that
// catches a negative repetition for this kind.
constexpr WaveformForm kCircuitTdat{"fm", {"TDAT", "TDAT"}, {kScale, kNone, kDelay, kNone, kNone, kRepetition}, {}, true};
constexpr WaveformForm kCircuitFdat{"am", {"FDAT", "FDAT"}, {kScale, kNone, kNone, kNone, kNone, kNone}, {}, true};
// clang-format on

using P = PlotSpan;

// clang-format off
constexpr GeneratorKind kGenerators[] = {
//  code delay at-delay repetition   time window      count            description                                                    name         message  waveform dialog, circuit panel, plot
    {0,  11,   false, 12, 1.0,     W::Trapezoid,    C::None,         "{name}, {7} {unit}, ta={8}, tb={9}, tc={10}, frep={12} Hz", "Trapezoid", 0, &kTrapezoidForm, &kCircuitTrapezoid, P::Trapezoid},
    {1,  10,   false, 12, 1.0,     W::Exponential,  C::None,         "{name}, {7} {unit}, tr={8}, tw={9}, frep={12} Hz",          "DEXP",      0, &kDexpForm, &kCircuitDexp, P::Exponential},
    {2,  10,   false, 12, 1.0,     W::Exponential,  C::None,         "{name}, {7} {unit}, tr={8}, tw={9}, frep={12} Hz",          "QEXP",      0, &kQexpForm, &kCircuitQexp, P::Exponential},
    {3,  10,   false, 12, 1.0,     W::DampedSine,   C::None,         "{name}, {7} {unit}, f={8}, Q={9}, frep={12} Hz",            "DSIN",      0, &kDsinForm, &kCircuitDsin, P::DampedSine},
    {4,  10,   false, 12, 1.0,     W::DampedSine,   C::None,         "{name}, {7} {unit}, f={8}, Q={9}, frep={12} Hz",            "DCOS",      0, &kDcosForm, &kCircuitDcos, P::DampedSine},
    {5,  9,    false, 12, 1.0,     W::Gauss,        C::None,         "{name}, {7} {unit}, tw={8}, frep={12} Hz",                  "Gauss",     0, &kGaussForm, &kGaussForm, P::Gauss},
    {6,  9,    false, 12, 1.0,     W::Gauss,        C::None,         "{name}, {7} {unit}, tw={8}, frep={12} Hz",                  "DGausss",   0, &kDGaussForm, &kDGaussForm, P::Gauss},
    {7,  8,    true,  12, 1.0,     W::Dirac,        C::None,         "{name}, {7} {unit}, frep={12} Hz",                          "Dirac",     0, &kDiracForm, &kDiracForm, P::Dirac},
    {8,  0,    false, 0,  0.0,     W::Step,         C::None,         kPulse,                                                      "",          339, &kStepForm, &kStepForm, P::Step},
    {9,  0,    false, 8,  0.5,     W::None,         C::Cos,          "{name}, {7} {unit}, f={8} Hz",                              "COS",       0, &kCosForm, &kCircuitCos, P::Cos},
    {10, 0,    false, 0,  0.0,     W::None,         C::None,         "{name}",                                                    "PM",        0, &kPmForm, &kCircuitPm, P::None},
    {11, 0,    false, 0,  0.0,     W::None,         C::None,         "{name}",                                                    "AM",        0, &kAmForm, nullptr, P::None},
    {12, 0,    false, 0,  0.0,     W::None,         C::None,         "{name}",                                                    "FM",        0, &kFmForm, nullptr, P::None},
    {13, 0,    false, 0,  0.0,     W::None,         C::Dc,           kPulse,                                                      "DC",        0, &kDcForm, &kCircuitDc, P::Constant},
    {14, 0,    false, 0,  0.0,     W::None,         C::Sweep,        "{name}, {7} {unit}, f={8} - {9} Hz",                        "SSIN",      0, &kSweepForm, &kCircuitSweep, P::None},
    {15, 0,    false, 0,  0.0,     W::TimeData,     C::None,         "{name}, {file}",                                            "TDAT",      0, nullptr, &kCircuitTdat, P::None},
    {16, 0,    false, 0,  0.0,     W::FrequencyData, C::FrequencyData, "{name}, {file}",                                          "FDAT",      0, nullptr, &kCircuitFdat, P::None},
};
// clang-format on

} // namespace

// Tests one rule against the six parameters. NaN fails whichever test reads it, because each
// comparison with it is false.
bool Passes(const ParameterCheck& c, const std::array<double, 6>& p) {
    // Parameters are numbered from 1. A SumAboveZero check carries parameter 0, so its case must
    // use only the sum and never call P(c.param).
    auto P = [&](int k) { return p[size_t(k - 1)]; };
    // Adds parameters from … to, both included. For the trapezoid's 2 … 5 with ta = 1, tb = 2, tc
    // = 1 and delay 1 the sum is 5, so a repetition of 0.1 Hz (period 10) passes PeriodAbove and
    // 0.25 Hz (period 4) fails.
    auto sum = [&] {
        double s = 0;
        for (int k = c.from; k <= c.to; ++k)
            s += P(k);
        return s;
    };
    switch (c.test) {
    case WaveCheck::AtLeastZero:
        return P(c.param) >= 0;
    case WaveCheck::AboveZero:
        return P(c.param) > 0;
    case WaveCheck::InsideZeroOne:
        return P(c.param) > 0 && P(c.param) < 1;
    case WaveCheck::AboveOther:
        return P(c.param) > P(c.from);
    case WaveCheck::SumAboveZero:
        return sum() > 0;
    case WaveCheck::PeriodAbove:
        // The repetition is a frequency: its period must outlast the pulse.
        return P(c.param) == 0 || 1 / P(c.param) > sum();
    }
    return false;
}

// Returns the message number of the first broken rule on a time or repetition, or 0 when there is
// nothing to report, which includes an empty row and an unknown code.
int FileRowFault(std::span<const double> row) {
    // The checks on a time: rise, width, fall, their sum, half-value time, Q
    // (with the frequency, the decay), pulse time, repetition. A delay or a
    // frequency (a negative one has a meaning of its own) is not one.
    constexpr int kDurationMessages[] = {692, 693, 694, 695, 248, 249, 250,
                                         267, 728, 729, 271, 725, 726, 727};
    constexpr int kRepetitionMessage = 725;
    const GeneratorKind* kind = row.empty() ? nullptr : FindGenerator(row[0]);
    // The circuit panel's form wins when there is one, so its looser checks apply; the dialog's
    // form is used only for kinds without a panel, AM and FM.
    const WaveformForm* form = !kind                ? nullptr
                               : kind->circuitPanel ? kind->circuitPanel
                                                    : kind->waveform;
    if (!form)
        return 0;
    // Values absent from a short row count as 0. A DEXP row that ends after its peak value
    // therefore fails on the rise time, message 248. Values beyond the sixth parameter are
    // ignored.
    std::array<double, 6> p{};
    for (size_t k = 0; k < p.size() && k + 1 < row.size(); ++k)
        p[k] = row[k + 1];
    if (p[0] == 0) // never acts, whatever its other values
        return 0;
    // A failed check whose message is not in the list is passed over, so a negative delay (691)
    // does not stop the search for a later fault.
    for (const ParameterCheck& c : form->checks)
        if (std::ranges::find(kDurationMessages, c.message) != std::end(kDurationMessages) &&
            !Passes(c, p))
            return c.message;
    // Written as a negated >= so that NaN is reported as well as a negative value.
    if (form->labels[5].english == kRepetition.english && !(p[5] >= 0))
        return kRepetitionMessage;
    return 0;
}

// Folds a delay into one period, 0 <= result < T: with T = 1, 2.5 gives 0.5 and -0.25 gives 0.75.
// A delay already in range, or one that is not finite, comes back unchanged, as does any delay
// when T is not a positive finite number.
double DelayInPeriod(double td, double T) {
    if (!std::isfinite(td) || !(T > 0) || !std::isfinite(T) || (td >= 0 && td < T))
        return td;
    // fmod keeps the sign of td, so a negative delay leaves a remainder of 0 or below and needs
    // one period added.
    double rest = std::fmod(td, T);
    if (rest < 0)
        rest += T;
    return rest >= T ? 0 : rest; // a remainder just below 0 rounds up to T
}

// Gives the field number of the start time, or 0 for a kind that has none. Callers must test for 0
// before turning it into an index.
int StartField(const GeneratorKind& kind) {
    constexpr int kStepInstant = 8;
    return kind.delayField ? kind.delayField : kind.window == TimeWindow::Step ? kStepInstant : 0;
}

// For a repeating source the delay is folded into the first period: a delay of 2.5 s at 1 Hz gives
// 0.5 s. Without a positive repetition it is returned as written, and a field missing from the row
// counts as 0.
double StartDelay(const GeneratorKind& kind, std::span<const double> row) {
    const int field = StartField(kind);
    // For field 0 the subtraction wraps to a huge index, which is why the next two lines test the
    // field number before using k or r.
    const size_t k = size_t(field) - 6, r = size_t(kind.repetitionField) - 6;
    const double td = field > 0 && k < row.size() ? row[k] : 0;
    const double frep = kind.repetitionField > 0 && r < row.size() ? row[r] : 0;
    return frep > 0 ? DelayInPeriod(td, 1 / frep) : td;
}

bool StartsAfterRun(const GeneratorKind& kind, std::span<const double> row, double tmax) {
    if (StartField(kind) == 0)
        return false;
    const double td = StartDelay(kind, row);
    // A Dirac pulse at exactly tmax still falls within the run, while the other kinds with a start
    // field count as too late when they start at that instant.
    return kind.actsAtDelay ? td > tmax : td >= tmax;
}

// Only words the message and does not test the condition, so it belongs after StartsAfterRun has
// returned true. The time shown is the folded one, which can differ from the delay in the row.
std::string ActsAfterRunText(const std::string& name, const GeneratorKind& kind,
                             std::span<const double> row, double tmax, bool swedish) {
    const std::string at = base::FormatShortest(StartDelay(kind, row));
    const std::string end = base::FormatShortest(tmax);
    return swedish ? name + " verkar först efter beräkningens slut, från " + at +
                         " s (beräkningen slutar vid " + end + " s)"
                   : name + " acts only after the end of the run, from " + at +
                         " s (the run ends at " + end + " s)";
}

// Builds a tail for a heading: two texts give ": a; b", and an empty list gives an empty string,
// leaving the heading as it is.
std::string AfterRunReasons(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? ": " : "; ") + t;
    return out;
}

std::span<const GeneratorKind> Generators() {
    return kGenerators;
}

// The match is exact, with no rounding: 3.0 finds DSIN, while 3.5 or NaN gives nullptr.
const GeneratorKind* FindGenerator(double code) {
    for (const GeneratorKind& g : kGenerators)
        if (code == g.code)
            return &g;
    return nullptr;
}

// Compares with the plain decimal form of the code, so "7" matches but "07", "7.0" and " 7" do
// not.
const GeneratorKind* FindGenerator(std::string_view text) {
    for (const GeneratorKind& g : kGenerators)
        if (text == std::to_string(g.code))
            return &g;
    return nullptr;
}

} // namespace kinds
