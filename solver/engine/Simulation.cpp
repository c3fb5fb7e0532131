// The run of one project: set-up, summary, then per frequency the fill, the
// excitation, the solution and the result blocks, S-parameters and power
// budget; every way out ends with ClearLists and a status.
#include "solver/engine/Simulation.h"

#include "solver/engine/Cavity.h"
#include "solver/engine/Fill.h"
#include "solver/engine/ResultFiles.h"
#include "solver/engine/Solve.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Stop.h"
#include "solver/engine/Wire.h"

#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <future>
#include <new>

namespace engine {

// Counts 16 bytes for each entry of the n by n complex matrix and 64 more per unknown. For n =
// 1000 that is 16064000 bytes or 15687 kB, shown as 15.32 MB.
std::string MemoryText(long long n) {
    const long long kb = n * (16 * n + 64) / 1024;
    if (kb < 1000)
        return std::to_string(kb) + " kB";
    const double mb = kb / 1024.0;
    // The digits grow with the size, so values below 100 MB show about two decimals.
    const int digits = mb < 1 ? 2 : (mb < 10 ? 3 : 4);
    return base::FormatG(mb, digits) + " MB";
}

std::string ElapsedText(double t) {
    const long long h = static_cast<long long>(t / 3600);
    long long m = static_cast<long long>(t / 60);
    // Right only below one hour, where it is used: m still counts all the minutes here, including
    // those of the full hours.
    const long long s = static_cast<long long>(t - 3600.0 * h - 60.0 * m);
    if (h == 0 && m == 0)
        return "Computation done in " + base::FloatToStr(t) + " seconds";
    if (h == 0)
        return "Computation done in " + std::to_string(m) + " minutes and " + std::to_string(s) +
               " seconds";
    // For 3725 seconds m is 62 up to here and becomes 2, giving 1 hours 2 minutes.
    m -= 60 * h;
    return "Computation done in " + std::to_string(h) + " hours " + std::to_string(m) + " minutes";
}

// Number of angles from start through stop. An increment that is not positive, a stop below start,
// a NaN or a count of 1e9 or more gives 0, and so no output.
int AngleCount(double start, double stop, double inc) {
    if (!(inc > 0) || !(stop >= start))
        return 0;
    // The small addition catches quotients just below a whole number: 0.3 / 0.1 comes out slightly
    // under 3 in doubles, and without it the range 0 to 0.3 would lose its last angle.
    const double n = std::floor((stop - start) / inc + 1e-9) + 1;
    return n < 1e9 ? static_cast<int>(n) : 0;
}

// Unlike AngleCount, this allows the last point to lie up to half a step beyond stop. From 0 to 1
// by 0.35 it gives floor(1.175 / 0.35) + 1 = 4 points, the last at 1.05.
int AxisPointCount(double start, double stop, double step) {
    if (!(step > 0) || !(stop + 0.5 * step >= start))
        return 0;
    const double n = std::floor((stop + 0.5 * step - start) / step) + 1;
    return n < 1e9 ? static_cast<int>(n) : 0;
}

namespace {

using Clock = std::chrono::steady_clock;

// Thrown to end a run with a status and the text for the user. It does not derive from
// base::Exception, so the handlers for that type inside the steps let it pass up to Execute.
struct Failure {
    RunStatus status;
    std::string message, caption;
    MessageIcon icon;
};

// Uses the same test as Grid::Filled, so the counts agree with the rows that the set-up operations
// take.
int FilledRows(const CellTable& t) {
    int n = 0;
    for (const auto& row : t)
        n += !row.empty() && !base::TrimBlanks(row[0]).empty();
    return n;
}

// A file name counts only in a row whose first cell is filled, since other rows are skipped by the
// set-up.
bool NamesFile(const CellTable& t, std::size_t column) {
    for (const auto& row : t)
        if (row.size() > column && !base::TrimBlanks(row[0]).empty() &&
            !base::TrimBlanks(row[column]).empty())
            return true;
    return false;
}

struct Point {
    double x, y, z;
};

// How often the window's thread passes a checkpoint while a long step
// computes: often enough that a click is answered at once.
constexpr std::chrono::milliseconds kKeepAliveInterval{20};

// Near-field points computed and written at a time.
constexpr long long kNearFieldPiecePoints = 16384;

// Points of the near-field point file: three numbers a line, the rest of the
// line ignored, blank lines skipped, the first other line ends the list.
std::vector<Point> ReadPointFile(const std::string& path) {
    std::vector<Point> points;
    std::string text, reason;
    // An unreadable file gives the same empty list as one without points; the near-field block
    // then consists of its marker alone.
    if (!base::ReadFile(path, text, reason))
        return points;
    for (std::string_view line : base::LineViews(text)) {
        if (base::TrimBlanks(line).empty())
            continue;
        const auto x = base::ParseDouble(base::BlankSeparatedField(line, 1));
        const auto y = base::ParseDouble(base::BlankSeparatedField(line, 2));
        const auto z = base::ParseDouble(base::BlankSeparatedField(line, 3));
        if (!x || !y || !z)
            break;
        points.push_back({*x, *y, *z});
    }
    return points;
}

// One object serves one run: Execute is meant to be called once, since savedWires_ and ports_ only
// grow. Steps work on these members from another thread without locks, which holds because the
// window's thread only polls and waits in Responsive until the step has ended.
class Run {
public:
    Run(TSimul& simul, const SimulationInput& in, SimulationObserver& obs, bool sweepMode,
        bool newFiles, double sweepValue)
        : simul_(simul), in_(in), obs_(obs), sweepMode_(sweepMode), newFiles_(newFiles),
          sweepValue_(sweepValue), precision_(in.FilePrecision) {}

    RunResult Execute();

private:
    void SetUp();
    RunSummary Summary() const;
    void StartFiles();
    void Frequency(double f);
    void Checkpoint();
    template <class Step> void Responsive(Step&& step);
    void Excitation(double f);
    void Solve();
    void CurrentBlock(double value);
    void FarFieldBlock(double value);
    void NearFieldBlock(double value);
    void SParameterLine(double value);
    void Append(ResultFileWriter& file, const std::string& text);
    [[noreturn]] void FailWrite(const std::string& message);
    std::string PlaceFiles();
    std::string PlaceFilesAside();
    void DropFiles();
    [[noreturn]] void Fail(const std::string& message, const std::string& caption = "Error!",
                           MessageIcon icon = MessageIcon::Information);

    TSimul& simul_;
    const SimulationInput& in_;
    SimulationObserver& obs_;
    // newFiles_ is false for the later points of a sweep, which add their blocks without headers.
    const bool sweepMode_, newFiles_;
    // In sweep mode this is the value written to the blocks instead of the frequency.
    const double sweepValue_;
    const int precision_;

    int wireUnknowns_ = 0, unknowns_ = 0, savedWires_ = 0;
    int volts_ = 0, currents_ = 0, loads_ = 0;
    // These stay 0 for output that is not requested, which the test for an empty run in Execute
    // relies on.
    int thetaCount_ = 0, phiCount_ = 0, nearCount_ = 0;
    bool sParameters_ = false, voltOnly_ = false, planeOnly_ = false, powerBudget_ = false;
    std::vector<int> ports_;
    // Frequencies or sweep values for which no S-parameter line was written; they are reported at
    // the end and do not fail the run.
    std::vector<double> missingS_;
    // The run's result files, put in place when it ends unless a write failed.
    ResultFileWriter current_, farField_, nearField_, sParFile_;
    // Decides in Execute whether the files are dropped or put in place after a failure.
    bool writeFailed_ = false;
};

void Run::Fail(const std::string& message, const std::string& caption, MessageIcon icon) {
    throw Failure{RunStatus::Failed, message, caption, icon};
}

// Only builds the failure; the caller throws it.
Failure Aborted() {
    return {RunStatus::Aborted, "Computation aborted!", "Computation done!",
            MessageIcon::Information};
}

// The observer comes first, so an abort requested during its call takes effect at this checkpoint
// and not at the next.
void Run::Checkpoint() {
    obs_.Checkpoint();
    if (simul_.AbortRequested)
        throw Aborted();
}

// Runs a long step on a thread of its own while this thread, the window's,
// keeps the window alive; an abort asks the step to stop at its next safe
// point and ends the run as a checkpoint does. The step computes exactly as
// it would here.
template <class Step> void Run::Responsive(Step&& step) {
    // A request left over from an earlier step would stop this one at its first stopping point.
    StopRequest() = false;
    // The launch policy matters: a deferred task would never report ready, and the loop below
    // would not end.
    std::future<void> done = std::async(std::launch::async, std::forward<Step>(step));
    // However this thread leaves (an observer may throw), the step has
    // ended before the run goes on or unwinds.
    struct Ended {
        std::future<void>& done;
        ~Ended() {
            // The future is still valid only when get has not been reached, that is when the
            // observer threw. The step refers to locals of the caller, so it has to be stopped and
            // waited for before they go away.
            if (done.valid()) {
                StopRequest() = true;
                done.wait();
            }
            StopRequest() = false;
        }
    } ended{done};
    // The body runs at least once, so even a very short step lets the window respond. The wait
    // returns as soon as the step ends, not only after the full interval.
    do {
        obs_.KeepAlive();
        if (simul_.AbortRequested)
            StopRequest() = true;
    } while (done.wait_for(kKeepAliveInterval) != std::future_status::ready);
    try {
        // Rethrows here whatever the step threw: a Failure passes on to Execute as it is, and only
        // the stop signal is turned into an abort.
        done.get();
    } catch (const StepStopped&) {
        throw Aborted();
    }
}

// Fills the engine state and the counts that Summary and Execute use, so it comes before both. The
// wires are built first because the saved-wire count and the junction search follow from them.
void Run::SetUp() {
    EngineState& s = Engine();
    const GreensFunctionSettings& g = in_.Greens;
    s.UseFreeSpace = g.GreenFreeSpace ? 1 : 0;
    // In free space the cavity settings are left as they are; Summary reads them only when
    // UseFreeSpace is off.
    if (!g.GreenFreeSpace) {
        s.CavityLossy = g.CavityLossy;
        s.CavityUseQ = g.CavityConstantQ;
        s.CavityLx = g.CavityLx;
        s.CavityLy = g.CavityLy;
        s.CavityLz = g.CavityLz;
        s.CavityQ = g.CavityQ;
        s.CavitySigma = g.CavitySigma;
        s.CavityTolerance = g.CavityTolerance;
    }
    wireUnknowns_ = simul_.BuildWires();
    for (const auto& w : s.WireList)
        savedWires_ += w->SaveCurrent != 0;
    // The returned count, not that of BuildWires, sizes the matrix and the memory estimate.
    unknowns_ = PrepareJunctions(in_.groundplane, in_.pmcplane);
    // Decides when loads are set up: once before the first frequency, or anew at each one if a
    // file is named.
    s.LoadsFromFiles = NamesFile(in_.ImpGrid, 5);
    s.SourcesFromFiles = NamesFile(in_.VoltGrid, 4);
    // Leaves LoadsFromFiles alone to decide which load form ComputePowerBudget assumes.
    s.SweepLoadsFromFiles = 0;

    volts_ = FilledRows(in_.VoltGrid);
    currents_ = FilledRows(in_.CurrSourceGrid);
    loads_ = FilledRows(in_.ImpGrid);
    if (in_.compfarfield) {
        thetaCount_ = AngleCount(in_.thetastart, in_.thetastop, in_.thetainc);
        phiCount_ = AngleCount(in_.phistart, in_.phistop, in_.phiinc);
    }
    if (in_.compnearfield) {
        const double u = in_.NearUnit;
        nearCount_ = AxisPointCount(in_.xstart / u, in_.xstop / u, in_.xstep / u) *
                     AxisPointCount(in_.ystart / u, in_.ystop / u, in_.ystep / u) *
                     AxisPointCount(in_.zstart / u, in_.zstop / u, in_.zstep / u);
    }
    sParameters_ = volts_ > 0 && in_.compspar;
    // InputPower multiplies the excitation by the conjugate current as volts times amperes, but
    // current sources put amperes into the excitation vector, so no budget is made with them.
    powerBudget_ = in_.compeff && currents_ == 0;
}

RunSummary Run::Summary() const {
    const EngineState& s = Engine();
    RunSummary r;
    r.now = static_cast<int>(s.WireList.size());
    r.nocon = static_cast<int>(s.JunctionList.size());
    r.nobas = unknowns_;
    r.nocur = savedWires_;
    r.cavity = !s.UseFreeSpace;
    if (r.cavity) {
        r.lxl = base::FloatToStr(s.CavityLx);
        r.lyl = base::FloatToStr(s.CavityLy);
        r.lzl = base::FloatToStr(s.CavityLz);
        r.ql = s.CavityLossy ? base::FloatToStr(s.CavityQ) : "INF";
    }
    const double fstart = in_.startfreq * 1e6;
    // A sweep point computes the start frequency only. This and the next line follow the same rule
    // as the loop in Execute, so the summary shows the number of frequencies that will be run.
    const double fstop = sweepMode_ ? fstart : in_.stopfreq * 1e6;
    r.nofreq = fstart == fstop ? 1 : std::max(in_.nofreq, 1);
    r.nofar = thetaCount_ * phiCount_;
    // A point file is not read until its block is written, so its number of points is not known
    // yet.
    r.nonear = !in_.compnearfield            ? "0"
               : in_.checknearfieldpointfile ? "File"
                                             : std::to_string(nearCount_);
    r.labelgp = s.Simul.PecGroundPlane ? "PEC" : (s.Simul.PmcGroundPlane ? "PMC" : "No");
    r.planewave = in_.excplanewave ? "Yes" : "No";
    r.novolt = volts_;
    r.nocurr = currents_;
    r.noimp = loads_;
    r.savespar = sParameters_ ? "Yes" : "No";
    r.mem = MemoryText(unknowns_);
    struct sysinfo info {};
    // The product is formed before the shift, which turns bytes into MB.
    if (sysinfo(&info) == 0)
        r.totmem = static_cast<long long>(info.totalram * info.mem_unit >> 20);
    r.availmem = AvailableMemoryMB();
    // The same estimate as MemoryText, in floating point and unrounded: 10000 unknowns need about
    // 1526 MB.
    const double mb = static_cast<double>(unknowns_) * (16.0 * unknowns_ + 64) / 1024 / 1024;
    // Written as a negation so that an exact fit also counts as short.
    r.memShort = !(r.availmem > mb);
    // Set only along with memShort: the system would not fit even if all the installed memory were
    // free.
    r.totmemShort = r.memShort && !(r.totmem > mb);
    return r;
}

// The flag has to be set before the throw, because the handler in Execute reads it.
void Run::FailWrite(const std::string& message) {
    writeFailed_ = true;
    Fail(message + "\nNo result file of this run was kept.", "Error!", MessageIcon::Warning);
}

void Run::Append(ResultFileWriter& file, const std::string& text) {
    if (const std::string error = file.Append(text); !error.empty())
        FailWrite(error);
}

// Without `newFiles` the headers were written by the sweep's first point.
void Run::StartFiles() {
    // What a killed run left of any of the four files goes, also of one this
    // run does not write, as a save takes the project's own.
    for (const std::string* path :
         {&in_.currentfile, &in_.farfieldfile, &in_.nearfieldfile, &in_.sparfile})
        if (!path->empty())
            base::RemoveLeftoverTemporaries(*path + ".tmp");
    const auto start = [&](ResultFileWriter& file, const std::string& path,
                           const std::string& header) {
        if (const std::string error = file.Start(path, newFiles_ ? header : "", newFiles_);
            !error.empty())
            FailWrite(error);
    };
    // Only the files this run fills are started; PlaceFiles and DropFiles nevertheless go through
    // all four writers.
    if (savedWires_ > 0)
        start(current_, in_.currentfile, std::string(CurrentHeader) + '\n');
    if (in_.compfarfield)
        start(farField_, in_.farfieldfile, std::string(FarFieldHeader) + '\n');
    if (in_.compnearfield)
        start(nearField_, in_.nearfieldfile, std::string(NearFieldHeader) + '\n');
    // The second header line holds the number of ports, which tells a reader how many values each
    // data line has.
    if (sParameters_)
        start(sParFile_, in_.sparfile,
              std::string(SParameterHeader) + '\n' + std::to_string(volts_) + '\n');
}

// Every file that was written to its end goes in place; the first failure is
// returned.
std::string Run::PlaceFiles() {
    std::string error;
    // Finish stands in the initialiser and so runs for every file, also after an error; the
    // condition only keeps the first message.
    for (ResultFileWriter* file : {&current_, &farField_, &nearField_, &sParFile_})
        if (const std::string why = file->Finish(); error.empty())
            error = why;
    return error;
}

// The same on the step's thread: each file is flushed to disk first.
std::string Run::PlaceFilesAside() {
    std::string error;
    // The step may write to this local, because Responsive does not return or throw before the
    // step has ended.
    Responsive([&] { error = PlaceFiles(); });
    return error;
}

void Run::DropFiles() {
    for (ResultFileWriter* file : {&current_, &farField_, &nearField_, &sParFile_})
        file->Discard();
}

// Needs the filled matrix and must come before Solve, since current sources rewrite rows and
// columns of ZMatrix.
void Run::Excitation(double f) {
    std::string error;
    // Built once: voltage sources, the plane wave, current sources last.
    if (!simul_.SetupVoltageSources(f, error))
        Fail(error + " at " + base::FormatG(f, 10) + " Hz");
    if (in_.excplanewave)
        simul_.SetupPlaneWave();
    if (currents_ > 0)
        simul_.SetupCurrentSources();
}

void Run::Solve() {
    EngineState& s = Engine();
    // Wires on top of each other leave no finite matrix to factorise.
    if (!s.ZMatrix.allFinite())
        Fail("matrix<T>::LUD: Singular matrix!", "Error", MessageIcon::Warning);
    try {
        // ComputeSParameters later solves with the factors left by this branch, so S-parameters
        // are computed only when UseLU is set.
        if (in_.UseLU) {
            SolveLU();
        } else {
            double residual = 0;
            int iterations = 0;
            SolveConjugateGradient(s.ZMatrix, s.CurrentVector, s.ExcitationVector, in_.CGTolerance,
                                   residual, iterations);
            // A NaN residual fails this comparison too and is reported as no convergence. The
            // Failure thrown here is not caught by the handler below.
            if (!(residual <= in_.CGTolerance))
                Fail("Conjugate gradient solution didn't converge", "Error", MessageIcon::Warning);
        }
    } catch (const base::Exception& e) {
        Fail(e.Message(), "Error", MessageIcon::Warning);
    }
    // Exactly singular is caught by the factorisation; nearly singular may
    // still overflow, and no such number goes into a file.
    if (!s.CurrentVector.allFinite())
        Fail("matrix<T>::LUD: Singular matrix!", "Error", MessageIcon::Warning);
}

void Run::CurrentBlock(double value) {
    const EngineState& s = Engine();
    std::string text = BlockMarker(ResultKind::Current, value, precision_);
    int first = 0;
    for (std::size_t i = 0; i < s.WireList.size(); ++i) {
        const Wire& w = *s.WireList[i];
        if (w.SaveCurrent)
            text += w.CurrentRows(static_cast<int>(i) + 1, first, precision_);
        // Advances for unsaved wires too, so each wire keeps its place in the count. With wires of
        // 3 and 4 basis functions the second starts at 5 and a third would start at 11.
        first += w.BasisCount + 2;
    }
    Append(current_, text);
}

void Run::FarFieldBlock(double value) {
    const EngineState& s = Engine();
    // Uses the excitation and current vectors, so it is valid only after Solve at this frequency.
    const double pin = InputPower();
    const double z0 = std::sqrt(Mu0 / Eps0);
    std::string text = BlockMarker(ResultKind::FarField, value, precision_, pin);
    // -300 stands for no value: zero, negative or non-finite input never reaches the file as an
    // infinity or NaN.
    auto db = [](double x) { return x > 0 && std::isfinite(x) ? 10 * std::log10(x) : -300.0; };
    for (int i = 0; i < thetaCount_; ++i) {
        // Computed from the index instead of by repeated addition, so rounding errors do not build
        // up over many angles.
        const double theta = in_.thetastart + i * in_.thetainc;
        for (int j = 0; j < phiCount_; ++j) {
            // Lets an abort take effect between two directions instead of after the whole pattern.
            SafePoint();
            const double phi = in_.phistart + j * in_.phiinc;
            const auto [et, ep] = FarField(theta, phi);
            const double e2 = std::norm(et) + std::norm(ep);
            // Gain is relative to the input power: e2 = z0 * pin / (4 pi) gives 0 dB. It is
            // written only for runs with voltage sources and no plane wave.
            const double gain = voltOnly_ && pin > 0 ? db(4 * Pi * e2 / (z0 * pin)) : -300.0;
            // The counterpart for a plane wave without voltage sources; at most one of the last
            // two columns holds a real value.
            const double rcs = planeOnly_ ? db(std::norm(s.WaveNumber) * e2 / Pi) : -300.0;
            for (double v : {theta, phi, std::abs(et), PhaseDegrees(et), std::abs(ep),
                             PhaseDegrees(ep), gain, rcs})
                text += ResultNumber(v, precision_) + ' ';
            // The trailing blank of the last number becomes the line end.
            text.back() = '\n';
        }
    }
    Append(farField_, text);
}

void Run::NearFieldBlock(double value) {
    // Only a point file is read whole; grid points are made as they are
    // written, and the rows go to the file a piece at a time.
    std::vector<Point> filePoints;
    // Kept in 64 bits, as the product of three axis counts can exceed an int.
    long long count = 0;
    int ny = 0, nz = 0;
    const double u = in_.NearUnit;
    if (in_.checknearfieldpointfile) {
        filePoints = ReadPointFile(ResolveProjectFile(in_.nearfieldpointfile, in_.ProjectFolder));
        count = static_cast<long long>(filePoints.size());
    } else {
        const int nx = AxisPointCount(in_.xstart / u, in_.xstop / u, in_.xstep / u);
        ny = AxisPointCount(in_.ystart / u, in_.ystop / u, in_.ystep / u);
        nz = AxisPointCount(in_.zstart / u, in_.zstop / u, in_.zstep / u);
        count = static_cast<long long>(nx) * ny * nz;
    }
    const auto pointAt = [&](long long n) {
        if (in_.checknearfieldpointfile)
            return filePoints[static_cast<std::size_t>(n)];
        // Splits the running number so that z changes fastest and x slowest. With ny = 3 and nz =
        // 4, point 17 has k = 1, j = 4 % 3 = 1 and i = 1, and indeed 1 * 12 + 1 * 4 + 1 = 17.
        const long long k = n % nz, j = n / nz % ny, i = n / nz / ny;
        return Point{(in_.xstart + static_cast<double>(i) * in_.xstep) / u,
                     (in_.ystart + static_cast<double>(j) * in_.ystep) / u,
                     (in_.zstart + static_cast<double>(k) * in_.zstep) / u};
    };
    long long next = -1; // the marker first
    // Each call supplies one piece and returns whether more points remain, so the text of a large
    // grid is never held as a whole. next carries the position from call to call.
    const std::string error = nearField_.AppendBlock([&](std::string& piece) {
        if (next < 0) {
            piece = BlockMarker(ResultKind::NearField, value, precision_);
            next = 0;
            return next < count;
        }
        // The last piece is shorter: 20000 points are handled as 16384 and 3616.
        const long long end = std::min(count, next + kNearFieldPiecePoints);
        std::string row;
        for (; next < end; ++next) {
            SafePoint();
            const Point p = pointAt(next);
            const std::array<Complex, 6> f = NearField(p.x, p.y, p.z);
            row.clear();
            bool finite = true;
            for (double v : {p.x, p.y, p.z}) {
                // The coordinates are tested as well, since numbers read from a point file need
                // not be finite.
                finite = finite && std::isfinite(v);
                row += ResultNumber(v, precision_) + ' ';
            }
            for (const Complex& c : f) {
                finite = finite && std::isfinite(c.real()) && std::isfinite(c.imag());
                row += ResultNumber(c.real(), precision_) + ' ' +
                       ResultNumber(c.imag(), precision_) + ' ';
            }
            row.back() = '\n';
            // A point on a source segment has no finite field: no row for it.
            if (finite)
                piece += row;
        }
        return next < count;
    });
    if (!error.empty())
        FailWrite(error);
}

void Run::SParameterLine(double value) {
    CMatrix s;
    // At a value without a solution nothing is appended, so the file has no line for it and the
    // run goes on.
    if (!ComputeSParameters(ports_, in_.ReferenceImpedance, s)) {
        missingS_.push_back(value);
        return;
    }
    std::string line = ResultNumber(value, precision_) + ' ';
    // The matrix goes out row by row, real before imaginary: for two ports S11, S12, S21, S22,
    // which makes eight numbers after the leading value.
    for (Eigen::Index i = 0; i < s.rows(); ++i)
        for (Eigen::Index j = 0; j < s.cols(); ++j)
            line += ResultNumber(s(i, j).real(), precision_) + ' ' +
                    ResultNumber(s(i, j).imag(), precision_) + ' ';
    Append(sParFile_, line + '\n');
}

// The order is fixed: medium, loads and matrix, then excitation and solution, then the outputs
// that read the currents. Each output stage is followed by a checkpoint, so an abort leaves whole
// blocks behind. Failures leave as exceptions and end the loop in Execute.
void Run::Frequency(double f) {
    EngineState& s = Engine();
    const double value = sweepMode_ ? sweepValue_ : f;
    SetMedium(f);
    Checkpoint();
    // Every step of the frequency computes on a thread of its own, only the
    // power window's line is the window's.
    Responsive([&] {
        std::string error;
        // Loads from files depend on the frequency and have to be in place before the matrix is
        // filled.
        if (s.LoadsFromFiles && !simul_.SetupImpedances(f, error))
            Fail(error + " at " + base::FormatG(f, 10) + " Hz");
        try {
            FillMatrix();
        } catch (const base::Exception& e) {
            Fail(e.Message(), "Computation aborted!");
        }
    });
    Checkpoint();
    Responsive([&] {
        // Both run in one step, because the excitation may alter the matrix that Solve then
        // factorises or iterates on.
        Excitation(f);
        Solve();
    });
    Checkpoint();
    if (savedWires_ > 0)
        Responsive([&] { CurrentBlock(value); });
    Checkpoint();
    if (powerBudget_) {
        // Computed on the step's thread but shown only after Responsive has returned, so the
        // observer is called from the window's thread.
        PowerBudget budget;
        Responsive([&] { budget = ComputePowerBudget(value); });
        obs_.PowerLine(budget);
    }
    if (in_.compfarfield)
        Responsive([&] { FarFieldBlock(value); });
    Checkpoint();
    if (in_.compnearfield)
        Responsive([&] { NearFieldBlock(value); });
    Checkpoint();
    if (sParameters_ && in_.UseLU)
        Responsive([&] { SParameterLine(value); });
    Checkpoint();
}

// Returns a result for each expected end of a run. A base::Exception from the set-up step is not
// caught here and goes on to RunSimulation.
RunResult Run::Execute() {
    // The wires and the junction search take seconds on large structures;
    // the abort button already stops them.
    simul_.AbortRequested = 0;
    try {
        Responsive([this] { SetUp(); });
        Checkpoint();
    } catch (const Failure& failure) {
        obs_.RunEnded();
        obs_.ShowMessage(failure.message, failure.caption, failure.icon);
        return {failure.status, failure.message, failure.caption, {}};
    }
    const EngineState& s = Engine();
    // The library is needed only for a cavity when no dyadic function is in use; asking now
    // reports its absence before the summary and before a file is touched.
    if (!s.UseFreeSpace && !s.Simul.DyadicGreensFn) {
        obs_.Status("");
        try {
            RequireGreensLibrary();
        } catch (const base::Exception& e) {
            obs_.ShowMessage(e.Message(), "Error!", MessageIcon::Information);
            return {RunStatus::Failed, e.Message(), "Error!", {}};
        }
    }
    // Has to follow SetUp, which fills in the counts and the engine state it shows.
    const RunSummary summary = Summary();
    if (nearCount_ + thetaCount_ * phiCount_ + savedWires_ == 0 && !sParameters_) {
        obs_.Status("");
        const std::string text = "No output data is requested, computation aborted!";
        obs_.ShowMessage(text, "Error!", MessageIcon::Information);
        return {RunStatus::NothingToCompute, text, "Error!", {}};
    }
    if (in_.showsum && !obs_.ConfirmSummary(summary))
        return {RunStatus::Cancelled, {}, {}, {}};
    voltOnly_ = volts_ > 0 && !in_.excplanewave;
    planeOnly_ = in_.excplanewave && volts_ == 0;

    obs_.RunStarted();
    // Cleared a second time, so that a request made while the summary was open does not end the
    // run just confirmed.
    simul_.AbortRequested = 0;
    const Clock::time_point start = Clock::now();
    try {
        const double fstart = in_.startfreq * 1e6;
        const double fstop = sweepMode_ ? fstart : in_.stopfreq * 1e6;
        // Equal start and stop give one frequency whatever the number entered. Otherwise at least
        // one is computed, and a single one is the start frequency.
        int nf = fstart == fstop ? 1 : std::max(in_.nofreq, 1);
        // From 1 to 100 MHz with 3 frequencies the ratio is exp(ln(100) / 2) = 10, giving 1, 10
        // and 100 MHz. The test on nf avoids a division by zero.
        const double ratio =
            in_.logfreq && nf > 1 ? std::exp(std::log(fstop / fstart) / (nf - 1)) : 1.0;
        const double step = nf > 1 ? (fstop - fstart) / (nf - 1) : 0.0;
        // The matrix of a large system is gigabytes: it is only allocated
        // (the fill writes every entry), on the step's thread like the rest
        // of the set-up and the result files' start.
        Responsive([&] {
            try {
                // Comes first in this step: the load arrays that SetupImpedances indexes have to
                // have their size.
                SizeRunStateForFill(unknowns_);
            } catch (const std::bad_alloc&) {
                // The Failure thrown inside the step carries the estimate already shown in the
                // summary.
                Fail("Not enough memory for the simulation: the system of " +
                     std::to_string(unknowns_) + " unknowns needs " + summary.mem);
            } catch (const std::length_error&) {
                Fail("Not enough memory for the simulation: the system of " +
                     std::to_string(unknowns_) + " unknowns needs " + summary.mem);
            }
            // Before StartFiles, so a source on a missing wire is reported before result files are
            // begun.
            CheckSourceRows(in_);
            if (sParameters_)
                for (std::size_t r = 0; r < in_.VoltGrid.size(); ++r)
                    if (!in_.VoltGrid[r].empty() && !base::TrimBlanks(in_.VoltGrid[r][0]).empty())
                        ports_.push_back(simul_.PortUnknown(static_cast<int>(r) + 1));
            std::string error;
            // Without load files the loads are the same at all frequencies and are set here once;
            // the frequency argument is then unused.
            if (!Engine().LoadsFromFiles && !simul_.SetupImpedances(0, error))
                Fail(error);
        });
        Checkpoint();
        // Later sweep points add their lines under the heading of the first.
        if (powerBudget_ && newFiles_)
            obs_.PowerHeading();
        Responsive([&] { StartFiles(); });
        for (int k = 0; k < nf; ++k) {
            obs_.Status("Computing at frequency " + std::to_string(k + 1) + " of " +
                        std::to_string(nf));
            // Each frequency comes from its index, so rounding does not accumulate. From 100 to
            // 300 MHz with 5 linear points the step is 50 MHz and k = 4 gives 300 MHz.
            const double f = in_.logfreq ? fstart * std::pow(ratio, k) : fstart + k * step;
            Frequency(f);
        }
        // Inside the try block, so a failure to put the files in place is handled below like any
        // other failed write.
        if (const std::string error = PlaceFilesAside(); !error.empty())
            FailWrite(error);
    } catch (const Failure& failure) {
        // An abort or an error of the computation keeps the blocks before it;
        // a failed write keeps nothing, since no file of the run is whole.
        std::string message = failure.message;
        if (writeFailed_) {
            DropFiles();
        } else if (const std::string error = PlaceFilesAside(); !error.empty()) {
            message += "\n" + error;
        }
        obs_.RunEnded();
        obs_.ShowMessage(message, failure.caption, failure.icon);
        return {failure.status, message, failure.caption, missingS_};
    } catch (const base::Exception& e) {
        // Reached for exceptions not turned into a Failure, such as a wrong wire number from
        // CheckSourceRows. No write has failed in that case, so the files are placed as after an
        // abort.
        std::string message = e.Message();
        if (const std::string error = PlaceFilesAside(); !error.empty())
            message += "\n" + error;
        obs_.RunEnded();
        obs_.ShowMessage(message, "Error", MessageIcon::Warning);
        return {RunStatus::Failed, message, "Error", missingS_};
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Rounded to milliseconds, so that 12.34567 is shown as 12.346 seconds.
    const std::string done = ElapsedText(std::round(seconds * 1000) / 1000);
    obs_.RunEnded();
    // Missing S-parameters give a warning only; the status stays Completed and the values are also
    // returned to the caller.
    if (!missingS_.empty()) {
        std::string list;
        for (double v : missingS_)
            list += (list.empty() ? "" : ", ") + ResultNumber(v, precision_);
        obs_.ShowMessage("No S-parameters could be computed at " + list, "Warning",
                         MessageIcon::Warning);
    }
    if (in_.showtime)
        obs_.ShowMessage(done, "Computation done!", MessageIcon::Information);
    return {RunStatus::Completed, done, "Computation done!", missingS_};
}

} // namespace

namespace {

// The process's address-space size in bytes (the first field of
// /proc/self/statm, in pages), or -1.
long long AddressSpaceBytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return -1;
    long long pages = 0;
    // The text is not terminated, so the number read bounds the loop, which ends at the blank
    // after the first field. With 4096-byte pages, 25600 pages make 104857600 bytes.
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + (text[i] - '0');
    return pages * ::sysconf(_SC_PAGESIZE);
}

} // namespace

// The smaller of the free physical memory and what the process's address-space limit still allows,
// in MB. With 8000 MB free, a 4096 MB limit and 1024 MB in use the answer is 3072. If sysinfo
// fails the result is 0, which Summary reports as short.
long long AvailableMemoryMB() {
    long long available = 0;
    struct sysinfo info {};
    if (sysinfo(&info) == 0)
        available = static_cast<long long>((info.freeram + info.bufferram) * info.mem_unit >> 20);
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // A failed reading of -1 counts as nothing used.
        const long long used = std::max(0LL, AddressSpaceBytes());
        // The limit is unsigned and may exceed a signed 64-bit number, so it is cut off before the
        // cast.
        const long long cap = static_cast<long long>(
            std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(LLONG_MAX)));
        // More in use than the limit allows gives 0, not a negative amount.
        available = std::min(available, std::max(0LL, cap - used) >> 20);
    }
    return available;
}

RunResult TSimul::RunSimulation(bool sweepMode, bool newFiles, double sweepValue) {
    // Every way out releases the run's lists, an exception passed on included.
    struct ReleaseLists {
        // Also runs after the normal path below has already cleared the lists, so ClearLists must
        // tolerate a second call.
        ~ReleaseLists() { ClearLists(); }
    } release;
    SimulationObserver silent;
    // With no observer set, a default one takes its place, and the run needs no null checks.
    SimulationObserver& observer = Observer ? *Observer : silent;
    if (!Input)
        return {RunStatus::Failed, "No simulation input", "Error!", {}};
    try {
        Run run(*this, *Input, observer, sweepMode, newFiles, sweepValue);
        RunResult result = run.Execute();
        // Giving back the gigabytes of a large system's matrix takes long too.
        std::future<void> released = std::async(std::launch::async, [] { ClearLists(); });
        // The run is over, so this wait only keeps the window alive and does not look at
        // AbortRequested.
        while (released.wait_for(kKeepAliveInterval) != std::future_status::ready)
            observer.KeepAlive();
        released.get();
        return result;
    } catch (const base::Exception& e) {
        // Set-up failures before the computation (a source on no wire).
        observer.RunEnded();
        observer.ShowMessage(e.Message(), "Error!", MessageIcon::Information);
        return {RunStatus::Failed, e.Message(), "Error!", {}};
    }
}

// Stores bare pointers, so the input and the observer have to outlive the scope. Only one input is
// held at a time: a nested scope would replace the outer one and leave null pointers behind.
RunScope::RunScope(const SimulationInput& in, SimulationObserver* observer) {
    TSimul& simul = Engine().Simul;
    simul.Input = &in;
    simul.Observer = observer;
}

RunScope::~RunScope() {
    // Clears both pointers on every way out, so the engine keeps none to objects that the caller
    // may destroy next.
    TSimul& simul = Engine().Simul;
    simul.Input = nullptr;
    simul.Observer = nullptr;
}

RunResult RunEngine(const SimulationInput& in, SimulationObserver& observer, bool sweepMode,
                    bool newFiles, double sweepValue) {
    // It needs a name: an unnamed object would be destroyed at the end of this statement, and the
    // run would find no input.
    const RunScope scope(in, &observer);
    return Engine().Simul.RunSimulation(sweepMode, newFiles, sweepValue);
}

} // namespace engine
