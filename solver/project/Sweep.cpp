/*
 * Steps a group of wires through the points of a sweep and runs the solver at each of them.
 * RunSweep first asks SweepRefusal, then saves the wire grid, and from the second point on applies
 * one more step to the text the previous point left, so the steps add up in the grid itself. The
 * run is a hook that gets a new-files flag and the swept value, the same two that RunSweepPoint
 * takes. ExistingSweepResults and ReplaceResultsQuestion serve the question to be put before the
 * sweep starts.
 */
#include "solver/project/Sweep.h"

#include "solver/project/WireEdit.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quill {

namespace {

// The rows of the group: numbers from first to last, or the filled rows up
// to the first empty one whose tag is the tag exactly.
std::vector<std::size_t> GroupRows(const InputGrids& g, const SweepSpec& spec) {
    std::vector<std::size_t> rows;
    const CellTable& t = g.WireGrid;
    if (spec.byTag) {
        for (std::size_t r = 0; r < t.size() && RowFilled(t, r, GridKind::Wire); ++r)
            if (t[r][9] == spec.tag)
                rows.push_back(r);
        return rows;
    }
    // A start outside the grid gives an empty group, while an end beyond it is cut off: 98 to 120
    // in a grid of 100 rows gives indexes 97 to 99. Empty rows inside the range are included.
    const int lo = std::min(spec.first, spec.last), hi = std::max(spec.first, spec.last);
    if (lo < 1 || lo > static_cast<int>(t.size()))
        return rows;
    for (int r = lo; r <= std::min(hi, static_cast<int>(t.size())); ++r)
        rows.push_back(static_cast<std::size_t>(r - 1));
    return rows;
}

// Restores the grid text and unit when it goes out of scope.
class GridRestore {
public:
    // Saves the cells as text, so the restored grid does not depend on steps being undone through
    // rounded numbers.
    explicit GridRestore(InputGrids& g) : g_(g), saved_(g.WireGrid), unit_(g.WireGridUnit) {}
    ~GridRestore() {
        g_.WireGrid = std::move(saved_);
        g_.WireGridUnit = unit_;
    }
    // A copy would write the saved grid back a second time, over whatever was changed in between.
    GridRestore(const GridRestore&) = delete;
    GridRestore& operator=(const GridRestore&) = delete;

private:
    InputGrids& g_;
    CellTable saved_;
    double unit_;
};

// Moves or turns the group by `sign` steps with the wire operations.
void MoveOrTurn(InputGrids& g, const SweepSpec& spec, int sign, char mark) {
    // The move increments go on in metres, as the move operations convert them to the grid's unit
    // themselves.
    if (spec.kind == SweepKind::Move) {
        const double* d = spec.move;
        if (spec.byTag)
            MoveWiresByTag(g, spec.tag, sign * d[0], sign * d[1], sign * d[2], mark);
        else
            MoveWiresByNumber(g, spec.first, spec.last, sign * d[0], sign * d[1], sign * d[2], mark);
        return;
    }
    // The operation takes its centre in the grid's unit.
    const double u = g.WireGridUnit;
    // WireGridUnit is the number of grid units in a metre: with 1000, a centre at 0.5 m is passed
    // as 500.
    const double c[3] = {spec.centre[0] * u, spec.centre[1] * u, spec.centre[2] * u};
    const double* a = spec.turn;
    if (spec.byTag)
        RotateWiresByTag(g, spec.tag, c[0], c[1], c[2], sign * a[0], sign * a[1], sign * a[2], mark);
    else
        RotateWiresByNumber(g, spec.first, spec.last, c[0], c[1], c[2], sign * a[0], sign * a[1],
                            sign * a[2], mark);
}

} // namespace

double SweepStepValue(const SweepSpec& spec) {
    switch (spec.kind) {
    case SweepKind::Radius: return spec.radiusStep;
    case SweepKind::BasisCount: return spec.basisStep;
    case SweepKind::Length: return spec.lengthStep;
    case SweepKind::Move:
        // The length of the move, whatever its direction: steps of 0.003, 0.004 and 0 give 0.005.
        return std::sqrt(spec.move[0] * spec.move[0] + spec.move[1] * spec.move[1] +
                         spec.move[2] * spec.move[2]);
    case SweepKind::Rotate: break;
    }
    // Signs are dropped, so a turn of 0, -10 and 5 degrees counts as 15 and the swept value still
    // rises from point to point.
    return std::abs(spec.turn[0]) + std::abs(spec.turn[1]) + std::abs(spec.turn[2]);
}

void ApplySweepStep(InputGrids& g, const SweepSpec& spec, int sign, char mark) {
    if (spec.kind == SweepKind::Move || spec.kind == SweepKind::Rotate) {
        MoveOrTurn(g, spec, sign, mark);
        return;
    }
    CellTable& t = g.WireGrid;
    const double unit = g.WireGridUnit;
    // A cell that is not a number ends the whole step, and the rows before it have then already
    // been changed. RunSweep puts them back through its GridRestore.
    for (std::size_t r : GroupRows(g, spec)) {
        auto& row = t[r];
        if (spec.kind == SweepKind::BasisCount) {
            const auto n = CellInteger(row[8]);
            if (!n)
                return;
            row[8] = std::to_string(*n + sign * spec.basisStep);
        } else if (spec.kind == SweepKind::Radius) {
            const auto radius = CellNumber(row[7], mark);
            if (!radius)
                return;
            // The cell is in the grid's unit: 1e-4 m adds 0.1 where the unit is 1000 to the metre.
            row[7] = CellText(*radius + sign * spec.radiusStep * unit, mark);
        } else if (spec.kind == SweepKind::Length) {
            double p[6];
            // All six coordinates are read before any is written, so a row with an unreadable cell
            // is left whole.
            for (std::size_t c = 0; c < 6; ++c) {
                const auto v = CellNumber(row[c + 1], mark);
                if (!v)
                    return;
                p[c] = *v;
            }
            const double dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // A wire without length has no direction to grow in, and the division below would
            // fail. The negated test stops at NaN too.
            if (!(length > 0))
                return;
            // k is the part of the wire's own length to add, so d points from end 1 to end 2 and
            // is one step long. For a wire from x = 0 to 2 in metres and a step of 0.1, k is 0.05
            // and d is (0.1, 0, 0).
            const double k = sign * spec.lengthStep * unit / length;
            const double d[3] = {k * dx, k * dy, k * dz};
            const double w1 = spec.ends == LengthEnds::Both ? 0.5 : spec.ends == LengthEnds::OnlyEnd1 ? 1 : 0;
            const double w2 = spec.ends == LengthEnds::Both ? 0.5 : spec.ends == LengthEnds::OnlyEnd2 ? 1 : 0;
            // End 1 moves against d and end 2 along it. The wire from 0 to 2 becomes -0.05 to 2.05
            // with Both, and -0.1 to 2 with OnlyEnd1.
            for (std::size_t a = 0; a < 3; ++a) {
                row[a + 1] = CellText(p[a] - w1 * d[a], mark);
                row[a + 4] = CellText(p[a + 3] + w2 * d[a], mark);
            }
        }
    }
}

std::optional<std::string> SweepRefusal(const InputGrids& g, const SweepSpec& spec) {
    if (spec.byTag && GroupRows(g, spec).empty())
        return "Tag was not found in wire structure, check spelling";
    if (!spec.byTag) {
        const int lo = std::min(spec.first, spec.last);
        if (lo < 1 || lo > static_cast<int>(g.WireGrid.size()) + 1)
            return "Invalid wire number, sweep couldn't be performed";
    }
    if (spec.kind == SweepKind::Move && spec.move[0] == 0 && spec.move[1] == 0 && spec.move[2] == 0)
        return "All increments are equal to zero";
    if (spec.kind == SweepKind::Rotate && spec.turn[0] == 0 && spec.turn[1] == 0 && spec.turn[2] == 0)
        return "All rotation increments are zero";
    // The negated comparison refuses NaN as well as zero and negative steps; the length test below
    // works the same way.
    if (spec.kind == SweepKind::Radius && !(spec.radiusStep > 0))
        return "Radius increment must be greater than zero";
    if (spec.kind == SweepKind::BasisCount && spec.basisStep < 1)
        return "Basis functions increment must be greater than zero";
    if (spec.kind == SweepKind::Length && !(spec.lengthStep > 0))
        return "Length increment must be greater than zero";
    return std::nullopt;
}

SweepOutcome RunSweep(SolverProject& project, const SweepSpec& spec, const SweepHooks& hooks,
                      const CheckContext& context) {
    SweepOutcome out;
    if (const auto refusal = SweepRefusal(project.grids, spec)) {
        out.message = *refusal;
        return out;
    }
    // Declared after the refusal, before the first change: from here each return and any exception
    // puts the grid back.
    GridRestore restore(project.grids);
    // A count of zero or less still runs the unchanged structure once.
    const int n = std::max(spec.points, 1);
    const double step = SweepStepValue(spec);
    for (int j = 0; j < n; ++j) {
        // The first point is the structure as it stands and gets no step and no geometry check
        // here.
        if (j > 0) {
            ApplySweepStep(project.grids, spec, 1, context.mark);
            MessageList list;
            double limit = 0;
            // A negative result ends the sweep before this point is run. The message starts with
            // the point's number, such as "Point 3:", and then has one line for each entry of the
            // list.
            if (CheckGeometry(project.grids, project.options.Greens, limit, true, list, context) < 0) {
                out.message = "Point " + std::to_string(j + 1) + ":";
                for (const std::string& line : list)
                    out.message += "\n" + line;
                return out;
            }
        }
        if (hooks.pointStarted)
            hooks.pointStarted(j + 1);
        // Only the first point asks for new files. With a step of 0.001 the values are 0, 0.001,
        // 0.002 and so on. Unlike the other two hooks, run must be set: calling an empty
        // std::function throws.
        const engine::RunResult result = hooks.run(project, j == 0, j * step);
        // Counted before the status is looked at, so a run that failed is included.
        ++out.pointsRun;
        if (result.status != engine::RunStatus::Completed) {
            out.message = result.message;
            return out;
        }
        // Asked after the last point too: an abort there leaves completed false although every
        // point was run. The message stays empty, which tells an abort from a failed geometry
        // check.
        if (hooks.abortRequested && hooks.abortRequested())
            return out;
    }
    out.completed = true;
    return out;
}

engine::RunResult RunSweepPoint(const SolverProject& project, const SolverSettings& settings,
                                const ResultNames& names, const CheckContext& context,
                                engine::SimulationObserver& observer, bool newFiles, double value,
                                const std::vector<int>* savedWires) {
    // The summary and time displays are turned off in a copy, so the caller's settings keep their
    // values.
    SolverSettings runSettings = settings;
    runSettings.Showsummary = runSettings.Showtime = false;
    engine::SimulationInput in = MakeSimulationInput(project, runSettings, names, context);
    // Null keeps the choice MakeSimulationInput made. A list, even an empty one, replaces it.
    if (savedWires) {
        in.SaveAll = false;
        in.SavedWires = *savedWires;
    }
    return engine::RunEngine(in, observer, true, newFiles, value);
}

std::vector<std::string> ExistingSweepResults(const SolverProject& project,
                                              const ResultNames& names) {
    const ProjectOptions& o = project.options;
    // What a run writes: the currents always (every wire's are saved), the
    // rest as switched on; S-parameters only with voltage sources.
    const bool sParameters =
        o.compspar && LastFilledRow(project.grids.VoltGrid, GridKind::Volt) >= 0;
    // Pairs each name with whether this project's run writes it, so a file left by other options
    // is not reported as about to be replaced.
    const std::pair<const std::string*, bool> written[] = {{&names.currentfile, true},
                                                           {&names.farfieldfile, o.compfarfield},
                                                           {&names.nearfieldfile, o.compnearfield},
                                                           {&names.sparfile, sParameters}};
    std::vector<std::string> existing;
    for (const auto& [name, on] : written) {
        std::error_code ec;
        // The error_code form does not throw: a path that cannot be examined counts as not
        // existing.
        if (on && !name->empty() && std::filesystem::exists(*name, ec))
            existing.push_back(*name);
    }
    return existing;
}

std::string ReplaceResultsQuestion(const std::vector<std::string>& files) {
    std::string text = base::SwedishUI ? "Svepet ersätter resultatfilerna:"
                                       : "The sweep replaces the result files:";
    for (const std::string& f : files)
        text += "\n" + f;
    text += base::SwedishUI ? "\n\nFortsätta?" : "\n\nContinue?";
    return text;
}

} // namespace quill
