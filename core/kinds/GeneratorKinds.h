#pragma once
// What a generator code of a "V" or "I" circuit row means to each module.
//
// To add a code: add one row to kGenerators in GeneratorKinds.cpp (its fields
// below, each module's column where the modules read the code differently),
// then its waveform and spectrum to the excitation table in
// core/pulses/Generators.cpp. Fields are counted from 1 along the circuit row
// (field 6 holds the code, field 7 the amplitude).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kinds {

// A generator row as the modules pass it: code, amplitude, five parameters,
// repetition frequency (1-based elements 1 … 7); a shielded generator ("17")
// carries 13 or 14 numbers.
using GenRow = std::vector<double>;

// One check of the waveform dialog's OK on the parameters p1 … p6 (1-based).
enum class WaveCheck {
    AtLeastZero,   // p[param] >= 0
    AboveZero,     // p[param] > 0
    InsideZeroOne, // 0 < p[param] < 1
    AboveOther,    // p[param] > p[from]
    SumAboveZero,  // p[from] + … + p[to] > 0
    PeriodAbove,   // p[param] = 0 (no repetition), or 1/p[param] > p[from] + … + p[to]
};

struct ParameterCheck {
    WaveCheck test;
    int param, from, to;
    int message; // the text's number in the message table
    int focus;   // the parameter whose field takes the focus
};

struct UiText {
    std::string_view english, swedish;
};

// How the waveform dialog offers a code: its radio button and caption, the
// label of each parameter it uses (an empty English text: not used, comes
// back as 0) and its checks in order. `offered` false: the button is hidden,
// a caller's code still shows and comes back.
struct WaveformForm {
    std::string_view button;
    UiText caption;
    std::array<UiText, 6> labels;
    std::span<const ParameterCheck> checks;
    bool offered;
};

// How a generator widens the time window the network writer's survey proposes.
enum class TimeWindow {
    None,
    Trapezoid,     // fields 8-11 (rise, width, fall, delay): twice their sum
    Exponential,   // 10 x field 9 + the delay (field 10)
    DampedSine,    // 2 x field 9 / field 8 + the delay (field 10); none at frequency 0
    Gauss,         // 4 x field 8 + the delay (field 9)
    Dirac,         // twice the delay (field 8); 1 ns when nothing else gives a window
    Step,          // 4 x field 8
    TimeData,      // 1.1 x the last time of its data file
    FrequencyData, // the equivalent time of its data file
};

// How the circuit editor's "View plot" spans a generator's waveform (p1 … p6).
enum class PlotSpan {
    None,        // cannot be plotted
    Trapezoid,   // 2 (p2 + p3 + p4 + p5)
    Exponential, // 10 p3 + p4
    DampedSine,  // 2 p3 / p2 + p4; not at frequency 0
    Gauss,       // 4 p2 + p3
    Dirac,       // 1.1 p2
    Step,        // 4 p2, no repetition
    Cos,         // two periods: the repetition is p2 / 2
    Constant,    // the window's time axis, or 0.1 s
};

// What else the survey counts a generator as.
enum class SurveyCount { None, Cos, Dc, Sweep, FrequencyData };

struct GeneratorKind {
    int code;
    // The field of the delay, 0 for none. A generator whose delay is at or
    // beyond the end of the time run never acts (see `StartsAfterRun`); a
    // repeated pulse's delay counts modulo its period.
    int delayField;
    // Its value at the delay's own instant is not 0 (an impulse): one delayed
    // to the run's last instant still acts there.
    bool actsAtDelay;
    // The survey: the field of the repetition frequency and its weight (0: none).
    int repetitionField;
    double repetitionWeight;
    TimeWindow window;
    SurveyCount count;
    // The source text: "{name}" the name, "{unit}" "V" or "A", "{file}" the
    // data file's name, "{<k>}" field k.
    std::string_view description;
    // The name, or 0 and the number of its text in the message table.
    std::string_view name;
    int nameMessage;
    // The waveform dialog's column; nullptr for the data-file codes it does not offer.
    const WaveformForm* waveform;
    // The circuit editor's generator panel: its button, caption (the plot's
    // curve title), labels (unused parameters are written 0) and checks;
    // nullptr for the codes it does not offer.
    const WaveformForm* circuitPanel;
    PlotSpan plot;
};

// Whether the parameters p1 … p6 (1-based, p1 the amplitude) pass one check.
bool Passes(const ParameterCheck& check, const std::array<double, 6>& p);

// The message number of the first time of a generator row read from a file
// (code, amplitude, p2 … p6) that the circuit editor's panel of its code (the
// waveform dialog's for a code the panel does not offer) refuses, a negative
// repetition frequency included; 0 when it passes. Delays are not checked (a
// repeated pulse takes any delay as its remainder in one period), nor
// frequencies.
int FileRowFault(std::span<const double> row);

// A repeated pulse's delay td as the train shows it: its remainder in one
// period T, in [0, T) (a negative delay, or one of a period or more, gives
// the same train).
double DelayInPeriod(double td, double T);

// The field of the instant from which a generator of the kind can act: its
// delay field, or a step's instant (field 8; a repeated step adds a step each
// period after it, so that instant is no delay within a period); 0 for none.
int StartField(const GeneratorKind& kind);

// The instant of a generator row (code, amplitude, p2 … p6, repetition
// frequency) whose kind has one (see `StartField`): for a repeated pulse the
// remainder of its delay in one period, the delay the pulse train shows.
double StartDelay(const GeneratorKind& kind, std::span<const double> row);

// Whether a generator row (code, amplitude, p2 … p6, repetition frequency)
// of a kind with a start instant never acts in a time run ending at `tmax`:
// that instant is at the end or beyond it, or beyond it alone for a kind that
// acts at its delay (the last instant is a point of the time grid).
bool StartsAfterRun(const GeneratorKind& kind, std::span<const double> row, double tmax);

// Why the generator `name`, with that row, does not act in a run ending at
// `tmax`: it acts only after the run's end, from its start delay on; in the
// file's language. For the message that no generator acts.
std::string ActsAfterRunText(const std::string& name, const GeneratorKind& kind,
                             std::span<const double> row, double tmax, bool swedish);
// Those texts after the message: ": a; b", or nothing when there are none.
std::string AfterRunReasons(const std::vector<std::string>& texts);

// Every generator code, by code.
std::span<const GeneratorKind> Generators();

// The kind of code `code` (a whole number), nullptr for none.
const GeneratorKind* FindGenerator(double code);
// The kind written as `text` exactly ("0" … "16"), nullptr for none.
const GeneratorKind* FindGenerator(std::string_view text);

} // namespace kinds
