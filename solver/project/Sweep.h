#pragma once
// The parameter sweep: one run on the structure as it stands, then one after
// each step of a group of wires, all points in one set of result files; the
// wire grid is put back exactly as it was on every way out.
#include "solver/project/CallerRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

enum class SweepKind { Move, Rotate, Radius, BasisCount, Length };
enum class LengthEnds { Both, OnlyEnd1, OnlyEnd2 };

struct SweepSpec {
    SweepKind kind = SweepKind::Length;
    bool byTag = false;
    int first = 1, last = 1; // wire numbers, either order
    std::string tag;
    int points = 2;              // N, the unchanged structure included
    double radiusStep = 1e-4;    // dr [m]
    int basisStep = 1;           // dn
    double lengthStep = 1e-3;    // dL [m]
    LengthEnds ends = LengthEnds::Both;
    double move[3] = {0, 0, 0};   // dx, dy, dz [m]
    double centre[3] = {0, 0, 0}; // rotation point [m]
    double turn[3] = {0, 0, 0};   // rotation about x, y, z [deg]
};

// The swept value of one step: |d| for a move, |rx| + |ry| + |rz| for a
// rotation, the increment otherwise.
double SweepStepValue(const SweepSpec& spec);

// One step of a group: move, rotation, radius, basis count or length by
// `sign` steps; the metre increments are turned into the grid's unit. Rows whose cells are not
// numbers end the step there.
void ApplySweepStep(InputGrids& g, const SweepSpec& spec, int sign, char mark);

// What stops a sweep before anything changes (a tag no wire has, a wire
// number outside the grid, an increment that is not above zero), or nullopt.
std::optional<std::string> SweepRefusal(const InputGrids& g, const SweepSpec& spec);

struct SweepHooks {
    // One run: new files for the first point, the swept value in the markers.
    std::function<engine::RunResult(const SolverProject&, bool newFiles, double value)> run;
    // Looked at after every point.
    std::function<bool()> abortRequested;
    // The point about to run, from 1.
    std::function<void(int point)> pointStarted;
};

struct SweepOutcome {
    bool completed = false;
    int pointsRun = 0;
    std::string message; // why it stopped early
};

// Runs the sweep; each changed structure passes the geometry check before
// its run. The grid text and unit are put back afterwards, also after an
// abort or an exception (which is passed on).
SweepOutcome RunSweep(SolverProject& project, const SweepSpec& spec, const SweepHooks& hooks,
                      const CheckContext& context);

// The driver run of one sweep point into the result files `names` (those the
// window names): the project's start frequency, its block marked `value`.
engine::RunResult RunSweepPoint(const SolverProject& project, const SolverSettings& settings,
                                const ResultNames& names, const CheckContext& context,
                                engine::SimulationObserver& observer, bool newFiles, double value,
                                const std::vector<int>* savedWires = nullptr);

// The result files among `names` that a sweep of `project` writes and that
// exist already: its first point replaces them, so the user is asked first.
std::vector<std::string> ExistingSweepResults(const SolverProject& project,
                                              const ResultNames& names);

// The question before a sweep replaces `files`.
std::string ReplaceResultsQuestion(const std::vector<std::string>& files);

} // namespace quill
