/*
 * Checks the grids and numeric fields of a project and writes what it finds as lines into a
 * MessageList. CheckGeometry comes first, since sources and loads refer to wires by id. CheckPage
 * reports on one grid, ValidateProject stops at the first stage that leaves a line in the list,
 * and CheckStart collects the lines of its checks and then decides whether a run is refused, needs
 * confirming or may go on. The list doubles as the error flag, so adding or clearing a line
 * changes the control flow.
 */
#include "solver/project/InputChecks.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "solver/engine/Stop.h"
#include "solver/project/FrequencyFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace quill {

namespace {

constexpr const char* kFurther = "Further checking not possible...";
constexpr const char* kAborted = "Simulation aborted...";

std::string N(long long n) {
    return std::to_string(n);
}

// One row of the wire grid as numbers: columns 1 to 7 give the end points and the radius in the
// grid's unit, column 8 the basis function count.
struct Wire {
    double x1, y1, z1, x2, y2, z2, radius;
    int basis;
};

bool IsInfText(std::string_view cell) {
    return base::AsciiUpper(cell) == "INF";
}

bool FileExists(std::string_view name, const CheckContext& context) {
    return base::PathExists(engine::ResolveProjectFile(std::string(name), context.projectFolder));
}

FrequencyRange FileRange(std::string_view name, const CheckContext& context) {
    return ReadFrequencyFileRange(engine::ResolveProjectFile(std::string(name), context.projectFolder));
}

// The rows a check examines: every row up to the last filled one. A blank row
// among them is reported, since the ids of the other grids count filled rows.
int BlankRows(const CellTable& t, GridKind kind, const char* gridName, MessageList& list) {
    int errors = 0;
    // Blank rows below the last filled one are not visited: rows filled, blank, filled, blank
    // report row 2 alone.
    const int last = LastFilledRow(t, kind);
    for (int r = 0; r < last; ++r)
        if (!RowFilled(t, static_cast<std::size_t>(r), kind)) {
            list.push_back("Error: Empty row " + N(r + 1) + " in " + gridName);
            ++errors;
        }
    return errors;
}

// Equals the index just past the last filled row as long as BlankRows found nothing; the loops
// that run from 0 to this count rely on that.
int FilledCount(const CellTable& t, GridKind kind) {
    int n = 0;
    for (std::size_t r = 0; r < t.size(); ++r)
        n += RowFilled(t, r, kind);
    return n;
}

void AddUnlessLast(MessageList& list, const std::string& line) {
    if (list.empty() || list.back() != line)
        list.push_back(line);
}

constexpr std::size_t kNoBadColumn = static_cast<std::size_t>(-1);

// A cell that is no number, named by its row and its column as a save names it.
std::string InvalidValueLine(const char* gridName, GridKind kind, std::size_t row,
                             std::size_t column) {
    return "Error: Invalid value(s) in " + std::string(gridName) + " row " +
           N(static_cast<long long>(row) + 1) + ", column " + ColumnName(kind, column);
}

double Dist2(double ax, double ay, double az, double bx, double by, double bz) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz);
}

} // namespace

std::string FrequencyLimitLine(const char* words, double limitMHz) {
    // Truncated, not rounded: 299.8 gives 299 MHz, and 0.4567 gives 456 kHz. The cap of 9e18 keeps
    // the conversion to long long within its range.
    if (limitMHz >= 1)
        return words + N(static_cast<long long>(std::trunc(std::min(limitMHz, 9e18)))) + " MHz";
    return words + N(static_cast<long long>(std::trunc(1000 * limitMHz))) + " kHz";
}

// Returns the number of wires, 0 when no row is filled, or -1 after a finding. The tests run in
// stages: cells, then single wires and overlapping pairs, then the points on the wires; a later
// stage starts once the earlier ones found nothing. frequencyLimit is written near the end, so an
// earlier return leaves the caller's value. Without verbose the lines are appended to those
// already in the list.
int CheckGeometry(const InputGrids& g, const engine::GreensFunctionSettings& greens,
                  double& frequencyLimit, bool verbose, MessageList& list,
                  const CheckContext& context) {
    if (verbose)
        list.clear();
    const CellTable& t = g.WireGrid;
    bool error = BlankRows(t, GridKind::Wire, "wiregrid", list) > 0;
    std::vector<Wire> wires;
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (!RowFilled(t, r, GridKind::Wire))
            continue;
        double v[7];
        std::size_t bad = kNoBadColumn;
        for (std::size_t c = 1; c <= 7 && bad == kNoBadColumn; ++c) {
            const auto x = CellNumber(CellOf(t, r, c), context.mark);
            if (!x)
                bad = c;
            v[c - 1] = x.value_or(0);
        }
        const auto basis = CellInteger(CellOf(t, r, 8));
        if (bad == kNoBadColumn && !basis)
            bad = 8;
        if (bad != kNoBadColumn) {
            list.push_back(InvalidValueLine("wiregrid", GridKind::Wire, r, bad));
            error = true;
            continue;
        }
        // A row skipped above ends the check before the next stage, so from there on wires[i] is
        // grid row i + 1 and the wire numbers in the messages match the grid.
        wires.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], *basis});
    }
    // In verbose mode a blank line and the closing remark follow the findings. CheckStart goes
    // without them, because a blank line would count as an error there.
    const auto further = [&] {
        if (verbose) {
            list.emplace_back();
            list.emplace_back(kFurther);
        }
        return -1;
    };
    if (error)
        return further();
    if (wires.empty())
        return 0;
    const std::size_t n = wires.size();
    const auto fail = [&](std::string line) {
        list.push_back(std::move(line));
        error = true;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Wire& w = wires[i];
        if (w.x1 == w.x2 && w.y1 == w.y2 && w.z1 == w.z2)
            fail("Error: End points on wire " + N(i + 1) + " coincide");
    }
    // The negated comparison also catches a radius that is not a number. The last loop divides by
    // the radius, so it must be positive by then.
    for (std::size_t i = 0; i < n; ++i)
        if (!(wires[i].radius > 0))
            fail("Error: Radius of wire " + N(i + 1) + " is too small");
    for (std::size_t i = 0; i < n; ++i)
        if (wires[i].basis < 1)
            fail("Error: Number of basis functions on wire " + N(i + 1) + " is too small");
    if (g.groundplane || g.pmcplane) {
        for (std::size_t i = 0; i < n; ++i) {
            const Wire& w = wires[i];
            // One end at z = 0 is allowed, so a wire may stand on the plane; both ends at 0 put it
            // in the plane.
            if (w.z1 < 0 || w.z2 < 0)
                fail("Error: Points on wire " + N(i + 1) + " below ground plane");
            if (w.z1 == 0 && w.z2 == 0)
                fail("Error: Wire " + N(i + 1) + " is placed in ground plane");
        }
    }
    if (!greens.GreenFreeSpace) {
        const double f = g.WireGridUnit;
        // Brings the cavity sizes into the unit of the wire coordinates: a size of 2 with a
        // WireGridUnit of 1000 is compared as 2000.
        const double lx = greens.CavityLx * f, ly = greens.CavityLy * f, lz = greens.CavityLz * f;
        for (std::size_t i = 0; i < n; ++i) {
            const Wire& w = wires[i];
            const std::string outside = "Error: Points on wire " + N(i + 1) + " outside of cavity";
            if (std::min({w.x1, w.y1, w.z1, w.x2, w.y2, w.z2}) < 0)
                fail(outside);
            if (w.x1 > lx || w.x2 > lx || w.y1 > ly || w.y2 > ly || w.z1 > lz || w.z2 > lz)
                fail(outside);
            // The flag is shared by the whole check, so the wall test is skipped for the remaining
            // wires once something was found.
            if (error)
                continue;
            const std::string wall = "Error: Wire " + N(i + 1) + " is placed in cavity wall";
            // A wire lies in a wall when both ends have the same coordinate at 0 or at the full
            // size; one that runs from wall to opposite wall passes.
            const bool inX = w.x1 == w.x2 && (w.x1 == 0 || w.x1 == lx);
            const bool inY = w.y1 == w.y2 && (w.y1 == 0 || w.y1 == ly);
            const bool inZ = w.z1 == w.z2 && (w.z1 == 0 || w.z1 == lz);
            for (bool in : {inX, inY, inZ})
                if (in)
                    fail(wall);
        }
    }
    // The pairs of a large structure take seconds: an abort point a wire.
    for (std::size_t i = 0; i < n; ++i) {
        engine::SafePoint();
        for (std::size_t j = i + 1; j < n; ++j) {
            const Wire &a = wires[i], &b = wires[j];
            const bool same = a.x1 == b.x1 && a.y1 == b.y1 && a.z1 == b.z1 && a.x2 == b.x2 &&
                              a.y2 == b.y2 && a.z2 == b.z2;
            const bool reverse = a.x1 == b.x2 && a.y1 == b.y2 && a.z1 == b.z2 && a.x2 == b.x1 &&
                                 a.y2 == b.y1 && a.z2 == b.z1;
            // The line is made only for a pair that overlaps: the pairs of a
            // large structure are tens of millions.
            if (same || reverse) {
                AddUnlessLast(list, "Error: Wire " + N(i + 1) + " and wire " + N(j + 1) +
                                        " are overlapping");
                error = true;
            }
        }
    }
    if (error)
        return further();
    for (std::size_t i = 0; i < n; ++i) {
        engine::SafePoint();
        for (std::size_t j = i + 1; j < n; ++j) {
            const Wire &a = wires[i], &b = wires[j];
            const double ra2 = a.radius * a.radius, rb2 = b.radius * b.radius;
            bool close = false;
            // Points at k / (basis + 1) divide the wire evenly and leave out its ends: 3 basis
            // functions give 0.25, 0.5 and 0.75. Wires joined at an end thus do not count as too
            // close for that joint alone.
            for (int k = 1; k <= a.basis && !close; ++k) {
                const double s = double(k) / (a.basis + 1);
                const double ax = a.x1 + s * (a.x2 - a.x1), ay = a.y1 + s * (a.y2 - a.y1),
                             az = a.z1 + s * (a.z2 - a.z1);
                for (int m = 1; m <= b.basis && !close; ++m) {
                    const double u = double(m) / (b.basis + 1);
                    const double d2 = Dist2(ax, ay, az, b.x1 + u * (b.x2 - b.x1),
                                            b.y1 + u * (b.y2 - b.y1), b.z1 + u * (b.z2 - b.z1));
                    close = d2 <= ra2 || d2 <= rb2;
                }
            }
            if (close) {
                AddUnlessLast(list, "Error: Points on wire " + N(i + 1) + " and wire " + N(j + 1) +
                                        " too close");
                error = true;
            }
        }
    }
    double deltaMax = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wire& w = wires[i];
        // Length of one of the basis + 1 equal parts: a wire of length 1 with 9 basis functions
        // gives 0.1, and a radius of 0.06 then falls below the ratio of 2.
        const double delta = std::sqrt(Dist2(w.x1, w.y1, w.z1, w.x2, w.y2, w.z2)) / (w.basis + 1);
        // The line begins with "Warning:", yet fail sets the flag, so the result is -1 as for an
        // error. CheckStart tells the two apart by the text of the line.
        if (delta / w.radius < 2)
            fail("Warning: Radius of wire " + N(i + 1) +
                 " too large compared to length of basis fcn., result may not be reliable");
        deltaMax = std::max(deltaMax, delta);
    }
    // Follows from the longest part of the wires, turned back from grid units by WireGridUnit:
    // with a unit of 1000 and a longest part of 100, 30 / 0.1 gives 300 MHz. It is written before
    // the error return so that a caller has it even when there are radius warnings.
    frequencyLimit = 30 / (deltaMax / g.WireGridUnit);
    if (error)
        return -1;
    if (verbose) {
        list.emplace_back("No errors found in geometry!");
        list.emplace_back();
        list.push_back(FrequencyLimitLine("Upper frequency limit is approx. ", frequencyLimit));
    }
    return static_cast<int>(n);
}

namespace {

// What sets the voltage-source, current-source and load checks apart.
struct SourceGridRules {
    GridKind kind;
    const char* gridName;     // "voltage source grid"
    const char* positionText; // the position line after the row number
    const char* doneText;
    int fileColumn; // -1 without
    // Value cells that follow the position, from column 2 on; they are needed where a row names no
    // file.
    int valueColumns;
};

const SourceGridRules kVoltRules{GridKind::Volt, "voltage source grid",
                                 " is out of range. Valid range 0 - 1.",
                                 "No errors found in voltage source excitation!", 4, 2};
const SourceGridRules kCurrRules{GridKind::CurrSource, "current source grid",
                                 " is out of range. Valid range 0 - 1.",
                                 "No errors found in current source excitation!", -1, 2};
// The position has no lower bound here, since a negative one marks distributed loading.
const SourceGridRules kImpRules{GridKind::Imp, "impedance grid",
                                " is out of range. Valid range <=1.", "No errors found in loading!",
                                5, 3};

std::string FileFormatLine(const SourceGridRules& rules, std::size_t r) {
    return "Error: File specified in " + std::string(rules.gridName) + " row " + N(r + 1) +
           " doesn't have a correct format. Should be three columns of data "
           "(frequency,real-part,imaginary-part).";
}

// The common body of the voltage, current and load checks: returns the number of filled rows, 0
// for an empty grid, or -1 after a finding. First come blank rows, cells and the existence of
// files, then wire ids, then positions, file contents and load values. Each group relies on what
// the one before has established.
int CheckSourceGrid(const SourceGridRules& rules, const InputGrids& g, int wireCount, bool verbose,
                    MessageList& list, const CheckContext& context) {
    if (verbose)
        list.clear();
    const CellTable& t = g.Grid(rules.kind);
    // Lines of other checks may stand in the list already, so growth from here on is what counts
    // as a finding.
    const std::size_t before = list.size();
    BlankRows(t, rules.kind, rules.gridName, list);
    const auto file = [&](std::size_t r) {
        return rules.fileColumn < 0 ? std::string_view()
                                    : CellOf(t, r, static_cast<std::size_t>(rules.fileColumn));
    };
    for (std::size_t r = 0; r < t.size(); ++r) {
        if (!RowFilled(t, r, rules.kind))
            continue;
        std::size_t bad = !CellInteger(CellOf(t, r, 0))                ? 0
                          : !CellNumber(CellOf(t, r, 1), context.mark) ? 1
                                                                       : kNoBadColumn;
        // With a file given, the value cells are ignored, whatever they hold.
        if (file(r).empty())
            for (std::size_t c = 2;
                 c < 2 + static_cast<std::size_t>(rules.valueColumns) && bad == kNoBadColumn; ++c) {
                const std::string_view cell = CellOf(t, r, c);
                if (!(rules.kind == GridKind::Imp && c == 2 && IsInfText(cell)) &&
                    !CellNumber(cell, context.mark))
                    bad = c;
            }
        if (bad != kNoBadColumn) {
            list.push_back(InvalidValueLine(rules.gridName, rules.kind, r, bad));
        } else if (!file(r).empty() && !FileExists(file(r), context)) {
            list.push_back("Error: File specified in " + std::string(rules.gridName) + " row " +
                           N(r + 1) + " doesn't exist");
        }
    }
    const auto further = [&] {
        if (verbose) {
            list.emplace_back();
            list.emplace_back(kFurther);
        }
        return -1;
    };
    if (list.size() > before)
        return further();
    // No blank row is left at this point, so rows 0 to m - 1 are the filled ones and their id and
    // position cells hold numbers. The dereferences below depend on the early return above.
    const int m = FilledCount(t, rules.kind);
    if (m == 0)
        return 0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(m); ++r) {
        const int wire = *CellInteger(CellOf(t, r, 0));
        if (wire < 1 || wire > wireCount)
            list.push_back("Error: Wire id. in " + std::string(rules.gridName) + " row " + N(r + 1) +
                           " is out of range");
    }
    if (list.size() > before)
        return further();
    for (std::size_t r = 0; r < static_cast<std::size_t>(m); ++r) {
        const double p = *CellNumber(CellOf(t, r, 1), context.mark);
        // A load may have a position below 0, which the distributed loading message further down
        // refers to. Sources must lie in 0 to 1, both ends included.
        if (rules.kind == GridKind::Imp ? p > 1 : (p < 0 || p > 1))
            list.push_back((rules.kind == GridKind::Volt       ? "Error: Position of voltage source in row "
                            : rules.kind == GridKind::CurrSource ? "Error: Position of current source in row "
                                                               : "Error: Impedance position in row ") +
                           N(r + 1) + rules.positionText);
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(m); ++r) {
        if (file(r).empty())
            continue;
        // Existence was settled in the first loop, so what remains is the content. A format error
        // hides the position error of the same row.
        const bool valid = FileRange(file(r), context).valid;
        if (!valid)
            list.push_back(FileFormatLine(rules, r));
        else if (rules.kind == GridKind::Imp && *CellNumber(CellOf(t, r, 1), context.mark) < 0)
            list.push_back("Error: Distributed loading cannot be used when impedance is defined by "
                           "file. Row " + N(r + 1) + " in impedance grid.");
    }
    if (rules.kind == GridKind::Imp)
        for (std::size_t r = 0; r < static_cast<std::size_t>(m); ++r) {
            if (!file(r).empty())
                continue;
            const std::string_view rText = CellOf(t, r, 2);
            // INF has no number to test, so 0 takes its place and passes the sign test.
            const double rValue = IsInfText(rText) ? 0 : *CellNumber(rText, context.mark);
            if (rValue < 0)
                list.push_back("Error: Resistance value in row " + N(r + 1) + " is negative");
            if (*CellNumber(CellOf(t, r, 3), context.mark) < 0)
                list.push_back("Error: Inductance value in row " + N(r + 1) + " is negative");
            if (*CellNumber(CellOf(t, r, 4), context.mark) < 0)
                list.push_back("Error: Capacitance value in row " + N(r + 1) + " is negative");
        }
    if (list.size() > before)
        return -1;
    if (verbose)
        list.emplace_back(rules.doneText);
    return m;
}

} // namespace

int CheckVoltageSources(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                        const CheckContext& context) {
    return CheckSourceGrid(kVoltRules, g, wireCount, verbose, list, context);
}

int CheckCurrentSources(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                        const CheckContext& context) {
    return CheckSourceGrid(kCurrRules, g, wireCount, verbose, list, context);
}

int CheckImpedances(const InputGrids& g, int wireCount, bool verbose, MessageList& list,
                    const CheckContext& context) {
    return CheckSourceGrid(kImpRules, g, wireCount, verbose, list, context);
}

// Rows are addressed by the filled counts, so neither grid may have a blank row among the filled
// ones; ValidateProject and CheckStart call it once both grids passed with at least one source.
// Each pair that coincides gets its own line.
bool CheckSourceOverlap(const InputGrids& g, bool verbose, MessageList& list,
                        const CheckContext& context) {
    if (verbose)
        list.clear();
    const int v = FilledCount(g.VoltGrid, GridKind::Volt);
    const int c = FilledCount(g.CurrSourceGrid, GridKind::CurrSource);
    bool clash = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(v); ++i)
        for (std::size_t j = 0; j < static_cast<std::size_t>(c); ++j) {
            const auto wi = CellInteger(CellOf(g.VoltGrid, i, 0));
            const auto wj = CellInteger(CellOf(g.CurrSourceGrid, j, 0));
            const auto pi = CellNumber(CellOf(g.VoltGrid, i, 1), context.mark);
            const auto pj = CellNumber(CellOf(g.CurrSourceGrid, j, 1), context.mark);
            // Empty optionals compare equal, hence the tests of wi and pi first. Positions are
            // compared as numbers: 0.5 and 0.50 on wire 3 are the same location.
            if (wi && wi == wj && pi && pi == pj) {
                list.push_back("Error: Voltage source " + N(i + 1) + " and current source " +
                               N(j + 1) + " have same location");
                clash = true;
            }
        }
    return clash;
}

// Returns an empty string for an accepted text. The value is set in either case: the number read,
// even when it is out of range, or 0 when the text is no number.
std::string FieldErrorText(const NumericField& field, const std::string& text,
                           const NumberLimits& limits, const CheckContext& context,
                           double& value) {
    const FieldReader read = context.read ? context.read : PlainFieldReader(context.mark);
    const std::optional<double> v = read(field, text);
    value = v.value_or(0);
    if (!v)
        return field.integer ? "Invalid integer value" : "Invalid floating point value";
    if (!limits.rangeCheck)
        return {};
    // The flags decide whether a bound itself is allowed. With a maximum of 90 and smallerThanMax
    // set, 90 is refused; without it 90 passes and 90.1 is refused.
    const bool aboveMax = limits.smallerThanMax ? value >= limits.max : value > limits.max;
    const bool belowMin = limits.greaterThanMin ? value <= limits.min : value < limits.min;
    if (!aboveMax && !belowMin)
        return {};
    const auto bound = [&](double b) {
        return field.integer ? N(static_cast<long long>(b)) : base::FloatToStr(b, context.mark);
    };
    const char* middle = limits.greaterThanMin ? (limits.smallerThanMax ? " < x < " : " < x <= ")
                                               : (limits.smallerThanMax ? " <= x < " : " <= x <= ");
    return "Out of range. Value should be in range: " + bound(limits.min) + middle + bound(limits.max);
}

namespace {

struct FieldRule {
    const char* name;
    NumberLimits limits;
};

constexpr NumberLimits Open(double lo, double hi) {
    return {lo, hi, true, true, true};
}
constexpr NumberLimits Closed(double lo, double hi) {
    return {lo, hi, false, false, true};
}
constexpr NumberLimits kAny{};

// Looked up by field name. The entries for planetheta, thetastart, thetastop, zstart and zstop are
// defaults that FieldReading adjusts to the ground plane.
const FieldRule kFieldRules[] = {
    {"startfreq", Open(0, 1000000)},
    {"stopfreq", Open(0, 1000000)},
    {"nofreq", {1, 100000, false, true, true}},
    {"planetheta", Closed(0, 180)},
    {"planephi", Closed(0, 360)},
    {"planegamma", Closed(0, 360)},
    {"thetastart", Closed(0, 180)},
    {"thetastop", Closed(0, 180)},
    {"thetainc", Open(0, 360)},
    {"phistart", Closed(0, 360)},
    {"phistop", Closed(0, 360)},
    {"phiinc", Open(0, 360)},
    {"xstart", kAny},
    {"xstop", kAny},
    {"xstep", Open(0, 1e38)},
    {"ystart", kAny},
    {"ystop", kAny},
    {"ystep", Open(0, 1e38)},
    {"zstart", kAny},
    {"zstop", kAny},
    {"zstep", Open(0, 1e38)},
};

// Reads the numeric fields of a project for the checks, with the limits
// that depend on a ground plane.
class FieldReading {
public:
    FieldReading(const ProjectOptions& o, const InputGrids& g, const CheckContext& context,
                 MessageList& list)
        : o_(o), plane_(g.groundplane || g.pmcplane), context_(context), list_(list) {}

    // Reads one field; a field in error adds its heading and error text.
    double operator()(const std::string& name, bool batchTheta = false) {
        // A name passed in must stand in both kFieldRules and NumericFields; the code after the
        // two searches counts on a match.
        const FieldRule* rule = std::find_if(std::begin(kFieldRules), std::end(kFieldRules),
                                             [&](const FieldRule& r) { return name == r.name; });
        const NumericField* field =
            &*std::find_if(NumericFields().begin(), NumericFields().end(),
                           [&](const NumericField& f) { return name == f.name; });
        NumberLimits limits = rule->limits;
        // A plane halves the theta range. ValidateProject passes batchTheta for planetheta, so
        // with a plane 90 is refused there, whereas CheckStart accepts it.
        if (name == "planetheta" || name == "thetastart" || name == "thetastop") {
            limits.max = plane_ ? 90 : 180;
            limits.smallerThanMax = batchTheta && plane_;
        }
        // With a plane the z range has to lie above it, and 0 itself is refused.
        if (name == "zstart" || name == "zstop")
            limits = plane_ ? Open(0, 1e38) : kAny;
        double value = 0;
        const std::string error = FieldErrorText(*field, o_.*(field->text), limits, context_, value);
        if (!error.empty())
            list_.push_back(field->heading + error);
        // A field in error still returns a number, the one read or 0; ReadFarField and
        // ReadNearField therefore look at the list before they compare.
        return value;
    }

private:
    // The options, the context and the list are held by reference and have to outlive the reader.
    const ProjectOptions& o_;
    bool plane_;
    const CheckContext& context_;
    MessageList& list_;
};

void Abort(MessageList& list) {
    list.emplace_back();
    list.emplace_back(kAborted);
}

// The six far-field fields, then their order; false when a field is in error.
bool ReadFarField(FieldReading& read, MessageList& list) {
    // Growth of the list from here shows a field in error. A wrong order adds a line as well but
    // still returns true, so callers judge by the list.
    const std::size_t before = list.size();
    const double t0 = read("thetastart"), t1 = read("thetastop");
    read("thetainc");
    const double p0 = read("phistart"), p1 = read("phistop");
    read("phiinc");
    if (list.size() > before)
        return false;
    if (t0 > t1)
        list.emplace_back("Error: Far-field parameter ThetaStop must be greater or equal to ThetaStart");
    if (p0 > p1)
        list.emplace_back("Error: Far-field parameter PhiStop must be greater or equal to PhiStart");
    return true;
}

// The nine near-field range fields, then their order; false when a field is
// in error.
bool ReadNearField(FieldReading& read, double lo[3], double hi[3], MessageList& list) {
    const std::size_t before = list.size();
    const char* axes[] = {"x", "y", "z"};
    // The arrays are filled even when false is returned, with the value 0 for a text that is no
    // number.
    for (int a = 0; a < 3; ++a) {
        lo[a] = read(std::string(axes[a]) + "start");
        hi[a] = read(std::string(axes[a]) + "stop");
        read(std::string(axes[a]) + "step");
    }
    if (list.size() > before)
        return false;
    const char* upper[] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a)
        if (lo[a] > hi[a])
            list.push_back(std::string("Error: Near-field parameter ") + upper[a] +
                           "-stop must be greater or equal to " + upper[a] + "-start");
    return true;
}

// True when both names lead to one path, so different spellings of it match. weakly_canonical
// accepts paths that do not exist yet, as result files may not, and ec keeps file system errors
// from throwing.
bool SameFile(const std::string& a, const std::string& b, const CheckContext& context) {
    std::error_code ec;
    const auto canon = [&](const std::string& name) {
        return std::filesystem::weakly_canonical(
                   std::filesystem::absolute(engine::ResolveProjectFile(name, context.projectFolder), ec), ec)
            .lexically_normal();
    };
    return a == b || canon(a) == canon(b);
}

} // namespace

// False means that the grid of the page has no filled rows; otherwise the list holds lines to
// show. Sources and loads need wires to refer to, so the geometry is checked for their pages too.
bool CheckPage(GridKind page, const SolverProject& project, MessageList& list,
               const CheckContext& context) {
    const InputGrids& g = project.grids;
    double limit = 0;
    const int wires = CheckGeometry(g, project.options.Greens, limit, true, list, context);
    if (page == GridKind::Wire)
        return wires != 0;
    if (wires <= 0) {
        list = {wires < 0 ? "Error found in wire structure" : "No wire structure defined", "",
                page == GridKind::Imp ? "Checking of loading not possible..."
                                      : "Checking of sources not possible..."};
        return true;
    }
    const int found = page == GridKind::Volt ? CheckVoltageSources(g, wires, true, list, context)
                      : page == GridKind::CurrSource
                          ? CheckCurrentSources(g, wires, true, list, context)
                          : CheckImpedances(g, wires, true, list, context);
    return found != 0;
}

// Works in stages, and a stage that leaves a line in the list ends the check with the abort text.
// The stages go from frequencies over wires, sources, plane wave and loads to the field ranges;
// later ones use earlier results, such as the wire count. Wires, each source grid and loads are
// summed up in one line instead of their detailed findings. On success the list is empty.
bool ValidateProject(const SolverProject& project, MessageList& list, const CheckContext& context) {
    const ProjectOptions& o = project.options;
    const InputGrids& g = project.grids;
    list.clear();
    FieldReading read(o, g, context, list);
    const double start = read("startfreq") * 1e6;
    double stop = read("stopfreq") * 1e6;
    const double count = read("nofreq");
    // An empty list means that the stage passed, so the success lines of the verbose checks must
    // be cleared before this is asked.
    const auto stage = [&] {
        if (list.empty())
            return true;
        Abort(list);
        return false;
    };
    if (!stage())
        return false;
    // A single frequency is run at the start value, so a lower stop does not matter: a count of 1
    // with start 10 and stop 5 passes.
    if (count == 1 && start > stop)
        stop = start;
    if (start > stop)
        list.emplace_back("Error: Stop frequency must be greater or equal to start frequency");
    if (!stage())
        return false;
    double limit = 0;
    const int n = CheckGeometry(g, o.Greens, limit, true, list, context);
    list.clear();
    if (n < 0)
        list.emplace_back("Error found in wire structure");
    else if (n == 0)
        list.emplace_back("No wire structure defined");
    if (!stage())
        return false;
    const int v = CheckVoltageSources(g, n, true, list, context);
    list.clear();
    const int c = CheckCurrentSources(g, n, true, list, context);
    list.clear();
    if (v < 0)
        list.emplace_back("Error found in voltage source excitation");
    if (c < 0)
        list.emplace_back("Error found in current source excitation");
    // The call is not verbose so that the list is not cleared, and its result can be ignored
    // because a clash leaves a line for the next stage test.
    if (v > 0 && c > 0)
        CheckSourceOverlap(g, false, list, context);
    if (!stage())
        return false;
    if (v + c <= 0 && !o.excplanewave)
        list.emplace_back("Structure has no excitation");
    if (!stage())
        return false;
    if (o.excplanewave) {
        read("planetheta", true);
        read("planephi");
        read("planegamma");
        if (!stage())
            return false;
    }
    if (CheckImpedances(g, n, true, list, context) < 0) {
        list.clear();
        list.emplace_back("Error found in loading parameters");
    } else {
        list.clear();
    }
    if (!stage())
        return false;
    // Each adds a line for a field in error or for a range in the wrong order.
    if (o.compfarfield) {
        ReadFarField(read, list);
        if (!stage())
            return false;
    }
    double lo[3], hi[3];
    if (o.compnearfield) {
        ReadNearField(read, lo, hi, list);
        if (!stage())
            return false;
    }
    return true;
}

// Goes on after a finding, so that the user sees the lines of the different checks at once, and
// sorts them at the end: a line without "Warning:" refuses the start, warnings ask for
// confirmation. It can change the project, since a missing near-field point file switches
// compnearfield off.
StartFindings CheckStart(SolverProject& project, const ResultNames& names, MessageList& list,
                         const CheckContext& context, CheckMode mode) {
    ProjectOptions& o = project.options;
    const InputGrids& g = project.grids;
    const bool sweep = mode == CheckMode::Sweep;
    StartFindings out;
    list.clear();
    FieldReading read(o, g, context, list);
    const double start = read("startfreq") * 1e6;
    // A sweep is checked at the start frequency alone, so stop stays equal to it and neither
    // stopfreq nor nofreq is read.
    double stop = start;
    if (!sweep) {
        stop = read("stopfreq") * 1e6;
        if (read("nofreq") == 1)
            stop = start;
    }
    if (start > stop)
        list.emplace_back("Error: Stop frequency must be greater or equal to start frequency");
    // The grid checks are not verbose here: the list must keep its earlier lines and stay free of
    // success and blank lines.
    const int n = CheckGeometry(g, o.Greens, out.frequencyLimit, false, list, context);
    if (n == 0)
        list.emplace_back("No wire structure defined");
    // Counted anew because n is -1 after a mere radius warning too, and the wire ids are still to
    // be checked against the rows there are.
    const int w = FilledCount(g.WireGrid, GridKind::Wire);
    // A failed check gives -1, which becomes 0 sources; its lines are in the list already.
    out.voltageSources = std::max(CheckVoltageSources(g, w, false, list, context), 0);
    const auto coverage = [&](const CellTable& t, GridKind kind, std::size_t fileColumn,
                              const char* gridName) {
        for (std::size_t r = 0; r < t.size(); ++r) {
            const std::string_view file = CellOf(t, r, fileColumn);
            if (sweep || !RowFilled(t, r, kind) || file.empty())
                continue;
            const FrequencyRange range = FileRange(file, context);
            // A file must reach from start to stop: for a run from 1 to 30 MHz, a file of 2 to 50
            // MHz is reported. Files that are not valid got their line in the source or load
            // check.
            if (range.valid && (range.lowest > start || range.highest < stop))
                list.push_back("Error: File specified in " + std::string(gridName) + " row " +
                               N(r + 1) + " doesn't cover the requested frequency range for simulation.");
        }
    };
    coverage(g.VoltGrid, GridKind::Volt, 4, "voltage source grid");
    out.currentSources = std::max(CheckCurrentSources(g, w, false, list, context), 0);
    const int v = out.voltageSources, c = out.currentSources;
    if (v > 0 && c > 0)
        CheckSourceOverlap(g, false, list, context);
    // The sweep text lacks "Error:" but still refuses the start, since the sorting below asks for
    // "Warning:".
    if (v == 0 && c == 0 && !o.excplanewave)
        list.emplace_back(sweep ? "Structure has no excitation" : "Error: Structure has no excitation");
    if (o.excplanewave) {
        read("planetheta");
        read("planephi");
        read("planegamma");
    }
    CheckImpedances(g, w, false, list, context);
    coverage(g.ImpGrid, GridKind::Imp, 5, "impedance grid");
    if (o.compfarfield)
        ReadFarField(read, list);
    if (o.compnearfield) {
        if (o.checknearfieldpointfile) {
            if (!FileExists(o.nearfieldpointfile, context)) {
                list.emplace_back("Warning: Near-field point file couldn't be found - Near-field will "
                                  "not be computed");
                // Cleared before the result names are compared below, so the near-field result
                // file no longer takes part.
                o.compnearfield = false;
            }
        } else {
            const std::size_t before = list.size();
            double lo[3], hi[3];
            ReadNearField(read, lo, hi, list);
            const char* upper[] = {"X", "Y", "Z"};
            // Runs if ReadNearField added nothing, so the bounds are in order, and testing the
            // lower one against 0 and the upper one against the size is enough.
            if (!o.Greens.GreenFreeSpace && list.size() == before) {
                // Scales the cavity sizes to the unit of the near-field fields: with nearUnit 3 a
                // CavityLx of 0.5 is compared as 500.
                const double f = o.nearUnit == 3 ? 1000 : o.nearUnit == 2 ? 100 : 1;
                const double size[] = {o.Greens.CavityLx * f, o.Greens.CavityLy * f,
                                       o.Greens.CavityLz * f};
                for (int a = 0; a < 3; ++a)
                    if (lo[a] < 0 || hi[a] > size[a])
                        list.push_back(std::string("Error: Near-field points in ") + upper[a] +
                                       "-direction outside of cavity");
            }
        }
    }
    // A pair is compared when its flag is on, so equal names of results that are not wanted do not
    // matter. The string members refer into names and copy nothing.
    const struct {
        bool on;
        const std::string &a, &b;
        const char* line;
    } pairs[] = {
        {o.compfarfield, names.currentfile, names.farfieldfile,
         "Error: Result files for current and far-field must have different names"},
        {o.compnearfield, names.currentfile, names.nearfieldfile,
         "Error: Result files for current and near-field must have different names"},
        {o.compfarfield && o.compnearfield, names.farfieldfile, names.nearfieldfile,
         "Error: Result files for near-field and far-field must have different names"},
        {o.compspar, names.sparfile, names.currentfile,
         "Error: Result files for current and scattering parameters must have different names"},
        {o.compspar && o.compfarfield, names.sparfile, names.farfieldfile,
         "Error: Result files for far-field and scattering parameters must have different names"},
        {o.compspar && o.compnearfield, names.sparfile, names.nearfieldfile,
         "Error: Result files for near-field and scattering parameters must have different names"},
    };
    for (const auto& p : pairs)
        if (p.on && SameFile(p.a, p.b, context))
            list.emplace_back(p.line);
    if (c > 0 && v > 0 && o.compspar)
        list.emplace_back(
            "Warning: S-parameters will be computed without taking defined current sources into account.");

    // Whatever does not begin with the eight characters "Warning:" counts as an error, a blank
    // line included. Blank lines may therefore be added only after this test.
    const bool anyError = std::any_of(list.begin(), list.end(), [](const std::string& line) {
        return line.compare(0, 8, "Warning:") != 0;
    });
    if (anyError) {
        Abort(list);
        out.decision = StartDecision::Refused;
        return out;
    }
    // The stop frequency is in hertz and the limit in MHz. The limit has been set by now, since an
    // earlier end of CheckGeometry leads to the refusal above.
    const bool aboveLimit = stop * 1e-6 > out.frequencyLimit;
    const bool sparWithoutSources = v == 0 && o.compspar;
    // With nothing to ask about, the decision keeps the value StartFindings begins with.
    if (!aboveLimit && list.empty() && !sparWithoutSources)
        return out;
    if (!list.empty())
        list.emplace_back();
    if (aboveLimit) {
        list.emplace_back(sweep ? "Warning: Requested frequency is higher than the structure frequency limit."
                                : "Warning: Requested highest frequency is higher than the structure frequency limit.");
        list.emplace_back();
        list.push_back(FrequencyLimitLine("Structure frequency limit is approx. ", out.frequencyLimit));
        list.emplace_back();
    }
    if (sparWithoutSources) {
        list.emplace_back("Warning: Requested computation of S-parameters will not be performed "
                          "since no voltage sources are defined.");
        list.emplace_back();
    }
    out.decision = StartDecision::Confirm;
    return out;
}

} // namespace quill
