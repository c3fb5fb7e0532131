/*
 * Goes through the circuits, notes and coupling units of a model to tell whether anything excites
 * it and what its generators ask of a time run. Both surveys share one walk, which hands each list
 * to a visitor. For the scan, every list is first summed up on its own and then merged: counts add
 * up, while the time window and the frequency limits keep the extreme values. Data files are read
 * directly unless the caller supplies its own queries.
 */
#include "analysis/Surveys.h"

#include "analysis/Numbering.h"
#include "analysis/TimeDataFile.h"
#include "circuit/schematic/Lines.h"
#include "core/kinds/GeneratorKinds.h"
#include "platform/base/Exception.h"
#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"
#include "results/queries/matdim/Matdim.h"
#include "results/queries/mattyp/Mattyp.h"
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"

#include <algorithm>
#include <climits>

namespace analysis {

namespace {

// Generator numbers may carry "," as their decimal mark.
constexpr base::FieldRules kNumbers{.decimalComma = true};

double Field(const std::string& line, int k) {
    return base::RealField(line, k, kNumbers);
}


// The lists both surveys walk, zone by zone.
template <class Visit> bool ForEachList(const Project& project, Visit visit) {
    // The visitor is called with text lists and with coupling units, so it needs an overload for
    // both. The first true ends the walk; a visitor that wants to see everything returns false
    // throughout.
    for (const zon& z : project.ZoneList) {
        for (const eport& p : z.Ports)
            if (visit(p.FilterCircuit))
                return true;
        if (visit(z.Notes))
            return true;
        for (const fenhet& u : z.FunctionUnits) {
            for (const eport& p : u.Ports)
                if (visit(p.Circuit))
                    return true;
            if (visit(u.Notes))
                return true;
        }
        for (const senhet& c : z.Cables)
            for (const kenhet& k : c.CouplingUnits)
                if (visit(k))
                    return true;
    }
    return false;
}

} // namespace

// Gives the second and third values of the file's size triple. An exception while reading turns
// into an empty result, and its text reaches the caller only if an error function was given.
std::optional<std::pair<int, double>>
EquivalentSizeOf(const std::string& file, const std::function<void(const std::string&)>& error) {
    std::error_code ec;
    // The existence test comes first, so the type query never runs on a missing file.
    if (!std::filesystem::exists(file, ec) || mattyp::mlfMattyp(file) == -1)
        return std::nullopt;
    try {
        const std::array<double, 3> size = matdim::mlfMatdim(file);
        // A count no int holds is no size at all.
        if (!(size[1] >= 0 && size[1] <= INT_MAX))
            return std::nullopt;
        return std::pair{int(size[1]), size[2]};
    } catch (const std::exception& e) {
        if (error)
            error(e.what());
        return std::nullopt;
    }
}

// An "E" line counts by its mere presence, the other kinds only with a non-zero number in field 7.
// Text that is no number there counts as none. The letters are matched in upper case only.
bool CircuitHasExcitation(const TextList& lines) {
    for (const std::string& raw : lines) {
        const std::string line(base::TrimBlanks(raw));
        if (line.empty())
            continue;
        const char x = line[0];
        if (x == 'E')
            return true;
        if (x == 'V' || x == 'I' || x == 'L' || x == 'C') {
            const std::optional<double> v = base::ParseDouble(base::Field(line, 7, kNumbers));
            if (v && *v != 0)
                return true;
        }
    }
    return false;
}

bool ModelHasExcitation(const Project& project) {
    struct Visitor {
        bool operator()(const TextList& l) const { return CircuitHasExcitation(l); }
        // WaveParams[0] plays the part of field 7 here, as it does in the line that
        // ScanModelGenerators builds.
        bool operator()(const kenhet& k) const { return k.WaveParams[0] != 0; }
    };
    return ForEachList(project, Visitor{});
}

namespace {

// What the generators of one circuit ask of the time run.
struct GeneratorNeeds {
    // The values of 1e17 are starting points for minimums and the zeros for maximums, so a circuit
    // without such generators does not disturb the merge.
    double W = 0, F = 1e17, S1 = 1e17, S2 = 0;
    int dc = 0, cos = 0, sweep = 0, fdat = 0;
    // A candidate g of the window gives the window w when it is the largest yet.
    void Grow(double g, double w) {
        // The comparison uses g and the result uses w: with W = 5, a trapezoid whose times add up
        // to 6 sets W to 12.
        if (g > W)
            W = w;
    }
};

std::optional<double> LastTimeOf(const std::string& name, const GeneratorFileQueries& files) {
    // A supplied query replaces the file read entirely.
    if (files.LastTime)
        return files.LastTime(name);
    if (TimeData data; LoadTimeFile(name, data))
        return data.LastTime;
    return std::nullopt;
}

double EquivalentTimeOf(const std::string& name, const GeneratorFileQueries& files) {
    if (files.EquivalentMaxTime)
        return files.EquivalentMaxTime(name);
    // A missing or unreadable data file adds nothing to the window.
    std::error_code ec;
    if (!std::filesystem::exists(name, ec))
        return 0;
    try {
        return tmaxurfdat::mlfTmaxurfdat(name);
    } catch (const std::exception&) {
        return 0;
    }
}

// Each kind works out the time it needs from its own fields and offers it to Grow, so the longest
// demand in the circuit prevails.
void GrowWindow(const kinds::GeneratorKind& kind, const std::string& line,
                const GeneratorFileQueries& files, GeneratorNeeds& n) {
    switch (kind.window) {
    case kinds::TimeWindow::Trapezoid: {
        const double g = Field(line, 8) + Field(line, 9) + Field(line, 10) + Field(line, 11);
        n.Grow(g, 2 * g);
        break;
    }
    case kinds::TimeWindow::Exponential: {
        const double g = 10 * Field(line, 9) + Field(line, 10);
        n.Grow(g, g);
        break;
    }
    case kinds::TimeWindow::DampedSine: {
        // A zero frequency would give an infinite window: that candidate is skipped.
        const double f = Field(line, 8);
        if (f != 0) {
            // With 5 in field 9, 50 in field 8 and 0.1 in field 10 this gives 2 * 5 / 50 + 0.1 =
            // 0.3.
            const double g = 2 * Field(line, 9) / f + Field(line, 10);
            n.Grow(g, g);
        }
        break;
    }
    case kinds::TimeWindow::Gauss: {
        const double g = 4 * Field(line, 8) + Field(line, 9);
        n.Grow(g, g);
        break;
    }
    case kinds::TimeWindow::Dirac: {
        const double g = Field(line, 8);
        n.Grow(g, 2 * g);
        // Keeps the window from staying practically zero when this pulse is the only demand so
        // far; later generators can still enlarge it.
        if (g < 1e-16 && n.W < 1e-16)
            n.W = 1e-9;
        break;
    }
    case kinds::TimeWindow::Step: {
        const double g = 4 * Field(line, 8);
        n.Grow(g, g);
        break;
    }
    case kinds::TimeWindow::TimeData:
        // Adds a tenth to the last time in the data; a file that yields no time adds nothing.
        if (const std::optional<double> last = LastTimeOf(schematic::GetGeneratorFileName(line), files))
            n.Grow(1.1 * *last, 1.1 * *last);
        break;
    case kinds::TimeWindow::FrequencyData: {
        const double g = EquivalentTimeOf(schematic::GetGeneratorFileName(line), files);
        n.Grow(g, g);
        break;
    }
    case kinds::TimeWindow::None:
        break;
    }
}

void AddGenerator(const kinds::GeneratorKind& kind, const std::string& line,
                  const GeneratorFileQueries& files, GeneratorNeeds& n) {
    GrowWindow(kind, line, files, n);
    if (kind.repetitionField > 0) {
        const double r = kind.repetitionWeight * Field(line, kind.repetitionField);
        // A zero or negative rate is ignored, as it would otherwise win the minimum.
        if (r > 0 && r < n.F)
            n.F = r;
    }
    switch (kind.count) {
    case kinds::SurveyCount::Cos:
        ++n.cos;
        break;
    case kinds::SurveyCount::Dc:
        ++n.dc;
        break;
    case kinds::SurveyCount::Sweep:
        n.S1 = std::min(n.S1, Field(line, 8));
        n.S2 = std::max(n.S2, Field(line, 9));
        ++n.sweep;
        break;
    case kinds::SurveyCount::FrequencyData:
        ++n.fdat;
        break;
    case kinds::SurveyCount::None:
        break;
    }
}

} // namespace

// Sums up one circuit in n and merges it into scan at the end, so scan has to arrive with its
// starting values or the results of earlier circuits.
void ScanCircuitGenerators(const TextList& lines, GeneratorScan& scan,
                           const GeneratorFileQueries& files) {
    if (lines.empty())
        return;
    GeneratorNeeds n;
    int generators = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line(base::TrimBlanks(lines[i]));
        if (line.empty())
            continue;
        const char x = line[0];
        if ((x == 'V' || x == 'I') && Field(line, 7) != 0) {
            if (const kinds::GeneratorKind* kind = kinds::FindGenerator(base::Field(line, 6)))
                AddGenerator(*kind, line, files, n);
            // Counted even when field 6 names no known kind; such a generator just adds no
            // demands.
            ++generators;
        } else if (x == 'E') {
            // The file line follows; a last "E" line names nothing and adds nothing.
            if (i + 1 >= lines.size())
                continue;
            // Advancing i here uses up the file line, so it is not read as a circuit element in
            // the next round.
            const std::string file(base::TrimBlanks(lines[++i]));
            const auto size =
                files.EquivalentSize ? files.EquivalentSize(file) : EquivalentSizeOf(file);
            if (size && size->second != 0) {
                // Divides the number of intervals by the second value: 1001 and 1000 give a window
                // of 1.
                const double g = (size->first - 1) / size->second;
                n.Grow(g, g);
            }
            ++generators;
        } else if (x == 'S') {
            const double g = 2 * Field(line, 6);
            n.Grow(g, g);
        } else if (x == 'C' || x == 'L') {
            // A value that is no number charges nothing; the reader names it.
            const std::optional<double> v = base::ParseDouble(base::Field(line, 7, kNumbers));
            if (v && *v != 0)
                ++scan.InitialCount;
        }
    }
    // Adds one period of the slowest repetition to this circuit's window before the merge: W =
    // 0.02 with F = 50 gives 0.04. Without repetition F is 1e17 and the addition is negligible.
    if (n.F > 0)
        n.W += 1 / n.F;
    scan.GeneratorCount += generators;
    scan.DcCount += n.dc;
    scan.CosCount += n.cos;
    scan.SweepCount += n.sweep;
    scan.FdatCount += n.fdat;
    scan.TimeWindow = std::max(scan.TimeWindow, n.W);
    scan.SweepMinFrequency = std::min(scan.SweepMinFrequency, n.S1);
    scan.SweepMaxFrequency = std::max(scan.SweepMaxFrequency, n.S2);
    scan.MinRepetitionFrequency = std::min(scan.MinRepetitionFrequency, n.F);
}

GeneratorScan ScanModelGenerators(const Project& project, const GeneratorFileQueries& files) {
    GeneratorScan scan;
    struct Visitor {
        GeneratorScan& scan;
        const GeneratorFileQueries& files;
        bool operator()(const TextList& l) const {
            ScanCircuitGenerators(l, scan, files);
            return false;
        }
        bool operator()(const kenhet& k) const {
            if (k.WaveParams[0] == 0)
                return false;
            // Recasts the coupling unit as a "V" line so that it passes through the same scan as
            // drawn generators. The type lands in field 6 and WaveParams[0] in field 7, where the
            // scan looks for them. Each unit is scanned as a circuit of its own.
            std::string line = "V 1 2 1 2 " + std::to_string(k.WaveformType) + " ";
            for (size_t i = 0; i < k.WaveParams.size(); ++i)
                line += base::FormatShortest(k.WaveParams[i]) + (i + 1 < 6 ? " " : " namn");
            ScanCircuitGenerators({line}, scan, files);
            return false;
        }
    };
    ForEachList(project, Visitor{scan, files});
    return scan;
}

} // namespace analysis
