#pragma once
// The run of one project: the input snapshot that the caller takes from its
// windows, the observer that does all screen work, and the run's outcome.
#include "solver/engine/EngineState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Grid cells as typed: element r - 1 is grid row r (the title row left out).
using CellTable = std::vector<std::vector<std::string>>;

// Cell text with blanks and control characters trimmed from both ends.
std::string_view TrimCell(std::string_view text);
// A cell's number: trimmed, `mark` as decimal mark (the other mark is taken
// too, as the edit handlers turn it into `mark`). No prefixes, no expressions.
std::optional<double> CellNumber(std::string_view text, char mark);

// The Green's-function dialog's settings.
struct GreensFunctionSettings {
    bool GreenFreeSpace = true;
    bool CavityLossy = true;
    bool CavityConstantQ = true;
    double CavityLx = 1, CavityLy = 1, CavityLz = 1;
    double CavityQ = 1000;
    double CavitySigma = 1e-4;
    double CavityTolerance = 1e-4;
};

struct SimulationInput {
    // The grids as typed; the run reads their numbers with DecimalMark.
    CellTable WireGrid, VoltGrid, CurrSourceGrid, ImpGrid;
    char DecimalMark = '.';
    double GridUnit = 1; // 1, 100 or 1000: metres, centimetres, millimetres

    bool groundplane = false, pmcplane = false;
    bool excplanewave = false;
    double planetheta = 45, planephi = 0, planegamma = 90; // degrees

    bool compfarfield = false;
    double thetastart = 0, thetastop = 90, thetainc = 10;
    double phistart = 0, phistop = 0, phiinc = 10;

    bool compnearfield = false;
    double xstart = 0, xstop = 0, xstep = 1;
    double ystart = 0, ystop = 0, ystep = 1;
    double zstart = 0, zstop = 0, zstep = 1;
    double NearUnit = 1; // 1, 100 or 1000
    bool checknearfieldpointfile = false;
    std::string nearfieldpointfile;

    bool compspar = false;
    bool logfreq = false;
    double startfreq = 100, stopfreq = 100; // MHz
    int nofreq = 1;
    bool UseLU = true;
    double CGTolerance = 1e-4;

    GreensFunctionSettings Greens;

    // Save-current choice: all wires, or the wire numbers (from 1) listed.
    bool SaveAll = true;
    std::vector<int> SavedWires;

    int FilePrecision = 6;
    Complex ReferenceImpedance{50, 0};
    bool showsum = false, showtime = false, compeff = false;

    std::string currentfile, farfieldfile, nearfieldfile, sparfile;
    // Relative V(f), Z(f) and point-file names are taken from this folder.
    std::string ProjectFolder;
};

// The values of the summary window.
struct RunSummary {
    int now = 0, nocon = 0, nobas = 0, nocur = 0;
    int nofreq = 0, nofar = 0;
    std::string nonear;
    std::string labelgp, planewave, savespar;
    int noimp = 0, novolt = 0, nocurr = 0;
    bool cavity = false;
    std::string lxl, lyl, lzl, ql;
    std::string mem;
    long long totmem = 0, availmem = 0; // MB
    bool memShort = false;              // mem and availmem in red
    bool totmemShort = false;           // totmem in red too
};

// Memory a run of this process can still have, in MB: the smaller of the
// free physical memory and what the process's address-space limit (ulimit -v)
// leaves above its present size. Reads no more than system calls give, so it
// may run in a child between fork and exit.
long long AvailableMemoryMB();

// One power-budget line; `value` is the frequency or the sweep value.
struct PowerBudget {
    double value = 0, pin = 0, pdiss = 0, prad = 0, efficiency = 0;
};

inline constexpr const char* PowerHeadingText =
    "Frequency [Hz]    Input power [W]    Dissipated power [W]    "
    "Radiated power [W]    Efficiency [%]";
// The line as the power window shows it, with the locale's decimal mark.
std::string FormatPowerLine(const PowerBudget& budget, char decimalMark);

enum class RunStatus { Completed, Aborted, Failed, Cancelled, NothingToCompute };

enum class MessageIcon { Information, Warning };

struct RunResult {
    RunStatus status = RunStatus::Completed;
    std::string message;
    std::string caption;
    // Frequencies (or sweep values) whose S-parameters could not be computed.
    std::vector<double> missingSParameters;
};

// All screen work of a run. The default does nothing and computes.
class SimulationObserver {
public:
    virtual ~SimulationObserver() = default;
    // The summary window; true when the user chose "Compute...".
    virtual bool ConfirmSummary(const RunSummary&) { return true; }
    // Busy cursor and abort button on.
    virtual void RunStarted() {}
    // Status-bar panel 1.
    virtual void Status(const std::string&) {}
    // Pending window messages; an abort button sets TSimul::AbortRequested.
    virtual void Checkpoint() {}
    // The same, every few hundredths of a second while a long step (the
    // fill, the factorisation, the fields) computes on a thread of its own;
    // an abort then stops the step at its next safe point.
    virtual void KeepAlive() {}
    virtual void PowerHeading() {}
    virtual void PowerLine(const PowerBudget&) {}
    // Normal cursor, abort button hidden, panel 1 empty; before any message.
    virtual void RunEnded() {}
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) {}
};

// The engine's Input and Observer while the scope lasts: reset to none on
// every way out, an exception included. One run at a time.
class RunScope {
public:
    RunScope(const SimulationInput& in, SimulationObserver* observer);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// The run of one project, the one way every caller starts it: the input and
// the observer are the engine's for this run only. A sweep point (`sweepMode`)
// runs the start frequency and marks its block with `sweepValue`; without
// `newFiles` it appends to the files of the points before.
RunResult RunEngine(const SimulationInput& in, SimulationObserver& observer, bool sweepMode = false,
                    bool newFiles = true, double sweepValue = 0);

// Texts and counts of the run, shared with the summary and the writers.
std::string MemoryText(long long unknowns);
std::string ElapsedText(double seconds);
// Directions from start to stop by inc: floor((stop - start)/inc + 1e-9) + 1,
// none when inc is not positive or stop is below start.
int AngleCount(double start, double stop, double inc);
// Grid points of one near-field axis: start + i*step up to stop + step/2.
int AxisPointCount(double start, double stop, double step);

// A relative name taken from the project's folder (unchanged without one).
std::string ResolveProjectFile(const std::string& name, const std::string& folder);

// Throws, naming grid and row, when a filled source or load row names a wire
// that does not exist.
void CheckSourceRows(const SimulationInput& in);

// The V(f)/Z(f) file's value at f by linear interpolation between the rows
// that enclose f; false with `error` when the file cannot be read or f lies
// outside its first and last frequency.
bool InterpolateFrequencyFile(const std::string& path, double frequency, Complex& value,
                              std::string& error);

// Input power: sum over the wire unknowns of Re(V conj(I)).
double InputPower();
// Power budget of the solved frequency (loads as the fill forms them).
PowerBudget ComputePowerBudget(double value);

// S = (U + Zref Y)^-1 (U - Zref Y) from the LU factors in ZMatrix, all ports
// in one back-substitution; false when the system gives no finite S.
bool ComputeSParameters(const std::vector<int>& portUnknowns, Complex zref, CMatrix& s);

} // namespace engine
