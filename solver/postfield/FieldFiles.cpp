/*
 * Computes a far-field or near-field file from the blocks of a saved current file. Both Compute
 * functions expand their ranges into value lists, refuse a block of no or too many lines, and give
 * RunBlocks a callback that makes a line function for each block's frequency and currents.
 * RunBlocks reads and checks a block, asks whether to go on, then writes the marker and the lines
 * piece by piece. Line functions run on several threads at once, so they may only read what they
 * share.
 */
#include "solver/postfield/FieldFiles.h"

#include "solver/engine/Parallel.h"
#include "solver/engine/Simulation.h"
#include "solver/project/ProjectFile.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace postfield {

// The limit test is written negated so that a NaN is refused too: start equal to stop with inc 0
// gives 0/0, and a zero inc over a real span gives infinity. Either way the list comes back empty
// before the quotient can become a count.
std::vector<double> AngleValues(const AngleRange& range) {
    std::vector<double> values;
    if (!((range.stop - range.start) / range.inc <= kMaxAxisValues))
        return values;
    const int n = engine::AngleCount(range.start, range.stop, range.inc);
    // Each value comes from its index, not from adding inc repeatedly, so rounding errors do not
    // build up along the range.
    for (int i = 0; i < n; ++i)
        values.push_back(range.start + i * range.inc);
    return values;
}

std::vector<double> AxisValues(const AxisRange& range) {
    std::vector<double> values;
    if (!((range.stop - range.start) / range.inc <= kMaxAxisValues))
        return values;
    // The count comes from a different engine function than for angles, so the two kinds of range
    // need not end alike.
    const int n = engine::AxisPointCount(range.start, range.stop, range.inc);
    for (int i = 0; i < n; ++i)
        values.push_back(range.start + i * range.inc);
    return values;
}

// Looks for the project by name: "p/a.current.dat" leads to "p/a.wip". A project that exists but
// cannot be read counts like a missing one.
bool RcsAvailable(const std::string& currentFile) {
    const std::filesystem::path project = quill::ProjectPath(BaseName(currentFile) + ".wip");
    if (!std::filesystem::is_regular_file(project))
        return true;
    quill::SolverProject p;
    const quill::ReadReport report = quill::ReadProject(project, p, '.');
    if (!report.projectRead)
        return true;
    // One filled voltage row is enough to rule out RCS, even when the plane-wave option is set as
    // well.
    const auto& volts = p.grids.VoltGrid;
    for (std::size_t r = 0; r < volts.size(); ++r)
        if (quill::RowFilled(volts, r, quill::GridKind::Volt))
            return false;
    return p.options.excplanewave;
}

namespace {

// Lines `begin` to `end` of a block computed on the run's threads, appended to
// `out` in order.
template <class LineOf>
void BlockLines(int begin, int end, int threads, LineOf&& lineOf, std::string& out) {
    const int chunk = 64;
    const int chunks = (end - begin + chunk - 1) / chunk;
    std::vector<std::string> parts(static_cast<std::size_t>(chunks));
    engine::ParallelFor(chunks, std::max(threads, 1), [&](int c) {
        std::string& text = parts[static_cast<std::size_t>(c)];
        for (int i = begin + c * chunk; i < std::min(end, begin + (c + 1) * chunk); ++i)
            text += lineOf(i);
    });
    for (const auto& part : parts)
        out += part;
}

RunOutcome TooLarge(const FieldRun& run, const char* what) {
    RunOutcome out;
    out.end = RunEnd::Failed;
    out.message = std::string("Too many ") + what + " for one block of \"" + run.outputFile +
                  "\" (at most " + std::to_string(kMaxBlockLines) + "); nothing was written";
    return out;
}

// Reads each block of the current file, checks it against the first, asks
// whether to go on and appends the block: its marker and `lines` lines, the
// line function given by `startBlock` for the block's frequency and currents.
// The lines are computed and written `run.pieceLines` at a time.
template <class StartBlock>
RunOutcome RunBlocks(const ElementTables& tables, const FieldRun& run, engine::ResultKind kind,
                     int lines, StartBlock&& startBlock) {
    RunOutcome out;
    // The blocks written go in place at the end, an abort's too; a
    // computation that fails (a bad current file, a failed write) keeps no
    // file, and an earlier file of the name stays as it was.
    engine::ResultFileWriter file;
    std::error_code ec;
    // Must be asked before the writer starts, since the failure message tells whether an earlier
    // file was there. With the error code given, a failing test counts as no file instead of
    // throwing.
    const bool earlier = std::filesystem::exists(run.outputFile, ec);
    // Every failure after this point leaves through here, so the unfinished output is discarded
    // before the outcome is returned.
    auto fail = [&](std::string message) {
        file.Discard();
        out.end = RunEnd::Failed;
        out.message = std::move(message) + "\nThe file \"" + run.outputFile + "\" was not written" +
                      (earlier ? "; the earlier file of that name is left as it was." : ".");
        return out;
    };
    std::string error =
        file.Start(run.outputFile, std::string(engine::HeaderLine(kind)) + '\n', true, true);
    if (!error.empty())
        return fail(error);
    engine::ResultBlockStream stream;
    if (!stream.Open(run.currentFile, engine::ResultKind::Current, error))
        return fail(error);
    engine::ResultBlock block;
    std::vector<Complex> currents;
    for (int b = 1; b <= tables.noFrequencies; ++b) {
        if (!stream.Next(block, error))
            return fail(error.empty() ? "The current file \"" + run.currentFile +
                                            "\" ends before block " + std::to_string(b)
                                      : error);
        std::string why;
        if (!BlockCurrents(tables, block, currents, why))
            return fail(engine::BlockFault(run.currentFile, b, block, why));
        // The question comes before anything of block b is appended. Stopping at block 3 therefore
        // finishes a file with blocks 1 and 2, and blocksWritten is 2.
        if (run.keepGoing && !run.keepGoing(b)) {
            if (const std::string failed = file.Finish(); !failed.empty())
                return fail(failed);
            out.end = RunEnd::Aborted;
            return out;
        }
        std::function<std::string(int)> lineOf;
        // Only making the line function is guarded: that is where a callback can refuse a
        // frequency, before the block's marker is written.
        try {
            lineOf = startBlock(block.value, currents);
        } catch (const std::runtime_error& e) {
            return fail(e.what());
        }
        int next = -1; // the marker first
        error = file.AppendBlock([&](std::string& piece) {
            if (next < 0) {
                piece = engine::BlockMarker(kind, block.value, run.precision);
                next = 0;
            } else {
                // A piece has at least one line, so a pieceLines of 0 or less still moves forward
                // and the loop ends.
                const int end = std::min(lines, next + std::max(run.pieceLines, 1));
                BlockLines(next, end, run.threads, lineOf, piece);
                next = end;
            }
            return next < lines;
        });
        if (!error.empty())
            return fail(error);
        out.blocksWritten = b;
    }
    if (const std::string why = file.Finish(); !why.empty())
        return fail(why);
    return out;
}

} // namespace

// The moments are formed once and shared read-only. Direction (t, p) goes to index t * phis.size()
// + p, so each task fills a separate row of a vector already at full size, and no lock is needed.
std::vector<FarField> FarFieldBlock(const Elements& el, const std::vector<Complex>& currents,
                                    double frequency, Plane plane,
                                    const std::vector<double>& thetas,
                                    const std::vector<double>& phis, int threads) {
    const std::size_t count = thetas.size() * phis.size();
    std::vector<FarField> fields(count);
    std::vector<double> ar, ai;
    ElementMoments(el, currents, ar, ai);
    // One θ row a task: long enough to share out, short enough to balance.
    engine::ParallelFor(static_cast<int>(thetas.size()), std::max(threads, 1), [&](int t) {
        const std::size_t row = static_cast<std::size_t>(t) * phis.size();
        for (std::size_t p = 0; p < phis.size(); ++p)
            fields[row + p] = FarFieldOfMoments(el, ar, ai, frequency, plane,
                                                thetas[static_cast<std::size_t>(t)], phis[p]);
    });
    return fields;
}

RunOutcome ComputeFarFieldFile(const ElementTables& tables, const FieldRun& run,
                               const AngleRange& theta, const AngleRange& phi) {
    const Elements el = WeightedElements(tables);
    const std::vector<double> thetas = AngleValues(theta), phis = AngleValues(phi);
    // A range over the axis limit gives an empty list, so the product is 0 and is refused here as
    // well. The check must precede the cast to int below.
    const double directions = static_cast<double>(thetas.size() * phis.size());
    if (directions == 0 || directions > kMaxBlockLines)
        return TooLarge(run, "directions");
    const int p = run.precision;
    return RunBlocks(
        tables, run, engine::ResultKind::FarField, static_cast<int>(directions),
        [&](double frequency, const std::vector<Complex>& currents) {
            const double k = 2 * 3.141592653589793 * frequency / kLightSpeed;
            // k and frequency are copied because they end with the outer call, while the line
            // function lives on. The currents are held by reference: RunBlocks keeps them
            // unchanged until the block is written.
            return [&, k, frequency](int d) {
                const double th = thetas[static_cast<std::size_t>(d) / phis.size()];
                const double ph = phis[static_cast<std::size_t>(d) % phis.size()];
                const FarField f = FarFieldAt(el, currents, frequency, run.plane, th, ph);
                // As k = 2π/λ, k²/π equals 4π/λ², so s is 4π|rE|² measured in square wavelengths.
                const double s =
                    k * k / 3.141592653589793 * (std::norm(f.theta) + std::norm(f.phi));
                // A zero field has no logarithm and gets -300, as does a run without RCS.
                const double rcs = run.rcs && s > 0 ? 10 * std::log10(s) : -300.0;
                std::string line;
                // The column order matters to readers: the radiated power takes the magnitudes
                // from the third and fifth columns.
                for (double v : {th, ph, std::abs(f.theta), engine::PhaseDegrees(f.theta),
                                 std::abs(f.phi), engine::PhaseDegrees(f.phi), -300.0, rcs}) {
                    line += engine::ResultNumber(v, p);
                    line += ' ';
                }
                line.back() = '\n';
                return line;
            };
        });
}

RunOutcome ComputeNearFieldFile(const ElementTables& tables, const FieldRun& run,
                                const AxisRange& x, const AxisRange& y, const AxisRange& z) {
    const Elements el = WeightedElements(tables);
    const std::vector<double> xs = AxisValues(x), ys = AxisValues(y), zs = AxisValues(z);
    // Multiplied as doubles: three axes of 1e8 values would make 1e24, beyond a 64-bit integer.
    const double points = static_cast<double>(xs.size()) * static_cast<double>(ys.size()) *
                          static_cast<double>(zs.size());
    if (points == 0 || points > kMaxBlockLines)
        return TooLarge(run, "grid points");
    const int p = run.precision;
    return RunBlocks(
        tables, run, engine::ResultKind::NearField, static_cast<int>(points),
        [&](double frequency, const std::vector<Complex>& currents) {
            // E has 1/k: no finite field at 0 Hz or below.
            if (!(frequency > 0))
                throw std::runtime_error("The near field cannot be computed at the frequency " +
                                         engine::ResultNumber(frequency, 6) + " Hz");
            return [&, frequency](int i) {
                // z runs fastest, then y, then x. With 2, 3 and 4 values of x, y and z, point 17
                // has iz = 1, iy = 4 % 3 = 1 and ix = 1.
                const std::size_t iz = static_cast<std::size_t>(i) % zs.size();
                const std::size_t iy = static_cast<std::size_t>(i) / zs.size() % ys.size();
                const std::size_t ix = static_cast<std::size_t>(i) / zs.size() / ys.size();
                const Vec3 r{xs[ix], ys[iy], zs[iz]};
                const NearField f = NearFieldAt(el, currents, frequency, run.plane, r);
                std::string line;
                for (double v : r)
                    line += engine::ResultNumber(v, p) + ' ';
                // Fifteen numbers a line: the three coordinates, then x, y and z of E and of H,
                // each as real and imaginary part.
                for (const auto* part : {&f.e, &f.h})
                    for (const Complex& c : *part)
                        for (double v : {c.real(), c.imag()})
                            line += engine::ResultNumber(v, p) + ' ';
                line.back() = '\n';
                return line;
            };
        });
}

} // namespace postfield
