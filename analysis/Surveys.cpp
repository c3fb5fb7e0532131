#include "analysis/Surveys.h"

#include "analysis/Numbering.h"
#include "analysis/TimeDataFile.h"
#include "core/tmaxurfdat/Tmaxurfdat.h"
#include "platform/base/Exception.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace analysis {

namespace {

std::optional<double> Number(const std::string& text) {
    if (auto v = base::ParseDouble(text, '.'))
        return v;
    return base::ParseDouble(text, ',');
}

double Field(const std::string& line, int k) {
    const std::string f = GetField(line, k);
    const std::optional<double> v = Number(f);
    if (!v)
        throw base::Exception("'" + f + "' is not a valid floating point value");
    return *v;
}

// The text between the line's first "'" and its last character, trimmed.
std::string QuotedFileName(const std::string& line) {
    const size_t open = line.find('\'');
    if (open == std::string::npos || line.size() < open + 2)
        return {};
    return std::string(base::TrimBlanks(line.substr(open + 1, line.size() - open - 2)));
}

// The lists both surveys walk, zone by zone.
template <class Visit> bool ForEachList(const Project& project, Visit visit) {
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

bool CircuitHasExcitation(const TextList& lines) {
    for (const std::string& raw : lines) {
        const std::string line(base::TrimBlanks(raw));
        if (line.empty())
            continue;
        const char x = line[0];
        if (x == 'E')
            return true;
        if (x == 'V' || x == 'I' || x == 'L' || x == 'C') {
            const std::optional<double> v = Number(GetField(line, 7));
            if (v && *v != 0)
                return true;
        }
    }
    return false;
}

bool ModelHasExcitation(const Project& project) {
    struct Visitor {
        bool operator()(const TextList& l) const { return CircuitHasExcitation(l); }
        bool operator()(const kenhet& k) const { return k.WaveParams[0] != 0; }
    };
    return ForEachList(project, Visitor{});
}

void ScanCircuitGenerators(const TextList& lines, GeneratorScan& scan,
                           const GeneratorFileQueries& files) {
    if (lines.empty())
        return;
    double W = 0, F = 1e17, S1 = 1e17, S2 = 0;
    int generators = 0, dc = 0, cos = 0, sweep = 0, fdat = 0;
    auto grow = [&](double g, double w) {
        if (g > W)
            W = w;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line(base::TrimBlanks(lines[i]));
        if (line.empty())
            continue;
        const char x = line[0];
        if ((x == 'V' || x == 'I') && Field(line, 7) != 0) {
            const std::string t = GetField(line, 6);
            if (t == "0") {
                const double g =
                    Field(line, 8) + Field(line, 9) + Field(line, 10) + Field(line, 11);
                grow(g, 2 * g);
            } else if (t == "1" || t == "2") {
                const double g = 10 * Field(line, 9) + Field(line, 10);
                grow(g, g);
            } else if (t == "3" || t == "4") {
                // A zero frequency would give an infinite window: that candidate is skipped.
                const double f = Field(line, 8);
                if (f != 0) {
                    const double g = 2 * Field(line, 9) / f + Field(line, 10);
                    grow(g, g);
                }
            } else if (t == "5" || t == "6") {
                const double g = 4 * Field(line, 8) + Field(line, 9);
                grow(g, g);
            } else if (t == "7") {
                const double g = Field(line, 8);
                grow(g, 2 * g);
                if (g < 1e-16 && W < 1e-16)
                    W = 1e-9;
            }
            if (t.size() == 1 && t[0] >= '0' && t[0] <= '7') {
                const double r = Field(line, 12);
                if (r > 0 && r < F)
                    F = r;
            } else if (t == "8") {
                const double g = 4 * Field(line, 8);
                grow(g, g);
            } else if (t == "9") {
                const double r = 0.5 * Field(line, 8);
                if (r > 0 && r < F)
                    F = r;
                ++cos;
            } else if (t == "13") {
                ++dc;
            } else if (t == "14") {
                S1 = std::min(S1, Field(line, 8));
                S2 = std::max(S2, Field(line, 9));
                ++sweep;
            } else if (t == "15") {
                const std::string name = QuotedFileName(line);
                std::optional<double> last;
                if (files.LastTime) {
                    last = files.LastTime(name);
                } else if (TimeData data; LoadTimeFile(name, data)) {
                    last = data.LastTime;
                }
                if (last)
                    grow(1.1 * *last, 1.1 * *last);
            } else if (t == "16") {
                const std::string name = QuotedFileName(line);
                double g = 0;
                if (files.EquivalentMaxTime) {
                    g = files.EquivalentMaxTime(name);
                } else {
                    // A missing or unreadable data file adds nothing to the window.
                    std::error_code ec;
                    if (std::filesystem::exists(name, ec))
                        try {
                            g = tmaxurfdat::mlfTmaxurfdat(name);
                        } catch (const std::exception&) {
                            g = 0;
                        }
                }
                grow(g, g);
                ++fdat;
            }
            ++generators;
        } else if (x == 'E') {
            // The file line follows; a last "E" line names nothing and adds nothing.
            if (i + 1 >= lines.size())
                continue;
            const std::string file(base::TrimBlanks(lines[++i]));
            if (files.EquivalentSize)
                if (const auto size = files.EquivalentSize(file); size && size->second != 0) {
                    const double g = (size->first - 1) / size->second;
                    grow(g, g);
                }
            ++generators;
        } else if (x == 'S') {
            const double g = 2 * Field(line, 6);
            grow(g, g);
        }
    }
    if (F > 0)
        W += 1 / F;
    scan.GeneratorCount += generators;
    scan.DcCount += dc;
    scan.CosCount += cos;
    scan.SweepCount += sweep;
    scan.FdatCount += fdat;
    scan.TimeWindow = std::max(scan.TimeWindow, W);
    scan.SweepMinFrequency = std::min(scan.SweepMinFrequency, S1);
    scan.SweepMaxFrequency = std::max(scan.SweepMaxFrequency, S2);
    scan.MinRepetitionFrequency = std::min(scan.MinRepetitionFrequency, F);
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
