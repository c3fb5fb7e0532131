#pragma once
// The far-field and near-field files computed from a saved current file, in
// the run's own layouts. The file is written block by block beside its
// place and put there at the end; a stopped computation puts the header and
// the complete blocks before it there, a failed one nothing, leaving an
// earlier file of the name as it was.
#include "solver/postfield/FieldSums.h"

#include <functional>

namespace postfield {

struct AngleRange {
    double start = 0, stop = 0, inc = 1; // degrees
};
struct AxisRange {
    double start = 0, stop = 0, inc = 1; // metres
};

struct FieldRun {
    std::string currentFile, outputFile;
    Plane plane = Plane::None;
    int precision = 6;
    int threads = 1;
    // Far field: RCS written only when true (the run was plane-wave only).
    bool rcs = true;
    // Called once a block's currents are read, before it is written: false
    // stops the computation there (abort). Block numbers from 1.
    std::function<bool(int block)> keepGoing;
    // Lines of a block computed and written at a time: a block is never held
    // whole, whatever its size.
    int pieceLines = 16384;
};

enum class RunEnd { Done, Aborted, Failed };
struct RunOutcome {
    RunEnd end = RunEnd::Done;
    int blocksWritten = 0;
    std::string message; // why it failed
};

// Bounds of a computation: values of one axis or angle, and lines of one
// block.
inline constexpr double kMaxAxisValues = 1e8;
inline constexpr int kMaxBlockLines = 20'000'000;

// The directions: θ outer, φ inner, start + i·inc.
std::vector<double> AngleValues(const AngleRange& range);
// One axis of the near-field grid: start + i·inc up to stop + inc/2. Both
// give no value for more than kMaxAxisValues steps.
std::vector<double> AxisValues(const AxisRange& range);

// rE of every direction of one block, θ outer, on `threads` threads.
std::vector<FarField> FarFieldBlock(const Elements& el, const std::vector<Complex>& currents,
                                    double frequency, Plane plane,
                                    const std::vector<double>& thetas,
                                    const std::vector<double>& phis, int threads);

RunOutcome ComputeFarFieldFile(const ElementTables& tables, const FieldRun& run,
                               const AngleRange& theta, const AngleRange& phi);
RunOutcome ComputeNearFieldFile(const ElementTables& tables, const FieldRun& run,
                                const AxisRange& x, const AxisRange& y, const AxisRange& z);

// Whether the project beside a current file was excited by a plane wave
// alone; true (RCS written) when no project is found.
bool RcsAvailable(const std::string& currentFile);

} // namespace postfield
