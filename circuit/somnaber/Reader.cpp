// Computation file → element records → nodes → tables → sparse modified nodal system.
#include "circuit/somnaber/Circuit.h"

#include "core/kinds/ElementKinds.h"
#include "core/kinds/GeneratorKinds.h"
#include "core/yrlapro/Netlist.h"
#include "core/yrlapro/Network.h"
#include "core/yrlapro/Nodes.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace somnaber {

namespace {
// A kind or waveform code read as a number. One beyond int's range is no code
// at all (converting it would be undefined): it gets a value no code has.
int CodeOf(double x) {
    return std::isfinite(x) && std::fabs(x) < 1e9 ? int(x) : std::numeric_limits<int>::min();
}
} // namespace

LineWords lazrad(std::string_view line) {
    // The runs of blanks, each as [first, past its end).
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t k = 0; k < line.size();) {
        if (line[k] != ' ') {
            ++k;
            continue;
        }
        const size_t b = k;
        while (k < line.size() && line[k] == ' ')
            ++k;
        runs.push_back({b, k});
    }
    if (runs.empty())
        return {LineWords::Form::List, {std::string(line)}};
    size_t start = 0, end = line.size();
    if (runs.front().first == 0) {
        if (runs.size() == 1) {
            const std::string_view rest = line.substr(runs.front().second);
            if (rest.empty())
                return {LineWords::Form::Empty, {}};
            return {LineWords::Form::Text, {std::string(rest)}};
        }
        start = runs.front().second;
        runs.erase(runs.begin());
    }
    if (runs.back().second == end) {
        if (runs.size() == 1)
            return {LineWords::Form::Text, {std::string(line.substr(start, runs.front().first - start))}};
        end = runs.back().first;
        runs.pop_back();
    }
    LineWords out;
    size_t from = start;
    for (const auto& [b, e] : runs) {
        out.words.emplace_back(line.substr(from, b - from));
        from = e;
    }
    out.words.emplace_back(line.substr(from, end - from));
    return out;
}

namespace {

using GridPoint = std::array<long long, 2>;

struct Rec {
    std::vector<std::string> f;
    char type = 0;
    int line = 0;                 // line number in the file, for messages
    std::string name;
    std::string file;             // data-file part
    std::vector<GridPoint> ends;  // grid ends, in the line's order
    std::array<long long, 2> nodes{};
    bool alive = true;
    bool setAside = false;
};

struct Ctrl {
    int Typ = 0;
    double A = 0;
    size_t out = 0;               // record of the source
    std::array<GridPoint, 2> cp{}; // control points: negative, positive
    std::optional<size_t> by;     // record of the controlling element
    std::array<long long, 2> cnodes{};
};

class Reader {
public:
    Reader(const std::filesystem::path& filin) : file_(filin) {}

    std::vector<Rec> recs;
    std::vector<Ctrl> ctrls;
    std::vector<std::string> pointLines;
    std::vector<int> pointLineNo;
    bool swedish = false;
    Analysis analysis;
    // Why each generator dropped for starting after the run's end never acts.
    std::vector<std::string> afterRun;

    // A message naming the file and the line, in the file's language.
    [[noreturn]] void Fail(int line, const std::string& sv, const std::string& en) const {
        matrix::mlfError(file_.filename().string() + SvEn(swedish, ", rad ", ", line ") +
                         std::to_string(line) + ": " + SvEn(swedish, sv, en));
    }

    double Number(const Rec& r, size_t k) const {
        if (k >= r.f.size())
            Fail(r.line, "raden har för få fält för en \"" + std::string(1, r.type) + "\"-rad",
                 "the line has too few fields for a \"" + std::string(1, r.type) + "\" line");
        const auto v = base::ParseDouble(r.f[k]);
        if (!v)
            Fail(r.line, "fält " + std::to_string(k + 1) + " \"" + r.f[k] + "\" är inte ett tal",
                 "field " + std::to_string(k + 1) + " \"" + r.f[k] + "\" is not a number");
        return *v;
    }
    GridPoint Grid(const Rec& r, size_t k) const {
        const double x = Number(r, k), y = Number(r, k + 1);
        if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9 || x != std::floor(x) || y != std::floor(y))
            Fail(r.line, "rutnätspunkten (" + r.f[k] + ", " + r.f[k + 1] + ") är inte en hel rutnätspunkt",
                 "the grid point (" + r.f[k] + ", " + r.f[k + 1] + ") is not a whole grid point");
        return {(long long)x, (long long)y};
    }

    void Read() {
        std::string text, error;
        if (!base::ReadFile(file_, text, error))
            matrix::mlfError("The computation file " + file_.string() + " cannot be read: " + error);
        const std::vector<std::string> lines = base::SplitLines(text);
        if (lines.empty())
            matrix::mlfError("The computation file " + file_.string() + " is empty");
        swedish = !lines[0].empty() && lines[0][0] == 'S';
        bool haveAnalysis = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const int no = int(i) + 1;
            if (line.empty())
                continue;
            if (!haveAnalysis) {
                ReadAnalysis(line, no);
                haveAnalysis = true;
                continue;
            }
            if (line[0] == 'v' || line[0] == 'i') {
                pointLines.push_back(line);
                pointLineNo.push_back(no);
                continue;
            }
            ReadComponent(line, no);
        }
        if (!haveAnalysis)
            matrix::mlfError(file_.filename().string() +
                             SvEn(swedish, ": analysraden saknas", ": the analysis line is missing"));
    }

    void ReadAnalysis(const std::string& line, int no) {
        const std::vector<std::string> w = lazrad(line).words;
        static const std::map<std::string, AnalysisKind> kinds = {
            {"flin", AnalysisKind::Flin}, {"flog", AnalysisKind::Flog},
            {"flist", AnalysisKind::Flist}, {"tid", AnalysisKind::Tid},
            {"fdat", AnalysisKind::Fdat}};
        const auto k = w.empty() ? kinds.end() : kinds.find(w[0]);
        if (k == kinds.end())
            Fail(no, "okänd analys \"" + (w.empty() ? line : w[0]) + "\"",
                 "unknown analysis \"" + (w.empty() ? line : w[0]) + "\"");
        analysis.kind = k->second;
        for (size_t j = 1; j < w.size(); ++j) {
            const auto v = base::ParseDouble(w[j]);
            if (!v)
                Fail(no, "\"" + w[j] + "\" är inte ett tal", "\"" + w[j] + "\" is not a number");
            analysis.numbers.push_back(*v);
        }
        const size_t need = analysis.kind == AnalysisKind::Tid ? 2
                            : analysis.kind == AnalysisKind::Flin || analysis.kind == AnalysisKind::Flog ? 3
                                                                                                       : 0;
        if (analysis.numbers.size() < need)
            Fail(no, "analysen \"" + w[0] + "\" behöver " + std::to_string(need) + " tal",
                 "the analysis \"" + w[0] + "\" needs " + std::to_string(need) + " numbers");
        // Pulses that start after the window are dropped only where a window exists.
        if (analysis.kind == AnalysisKind::Tid)
            tmax_ = analysis.numbers[0];
        else if (analysis.kind == AnalysisKind::Flin && analysis.numbers[0] == 0 &&
                 analysis.numbers[1] > 0)
            tmax_ = (analysis.numbers[2] - 1.5) / analysis.numbers[1];
    }

    void ReadComponent(const std::string& line, int no) {
        Rec r;
        r.line = no;
        r.f = yrlapro::SplitCircuitRow(line);
        if (!r.f.empty() && line.back() == '\'' && r.f.size() >= 2) {
            r.file = r.f.back();
            r.f.pop_back();
        }
        if (r.f.empty() || r.f[0].size() != 1)
            Fail(no, "\"" + line + "\" är inte en komponentrad", "\"" + line + "\" is not a component line");
        r.type = r.f[0][0];
        const kinds::ElementKind* kind = kinds::FindElement(r.type);
        if (!kind)
            Fail(no, "okänd komponentbokstav \"" + r.f[0] + "\"", "unknown component letter \"" + r.f[0] + "\"");
        const size_t fields = size_t(kind->circuitFields);
        if (r.f.size() < fields)
            Fail(no, "en \"" + r.f[0] + "\"-rad behöver " + std::to_string(fields) + " fält",
                 "a \"" + r.f[0] + "\" line needs " + std::to_string(fields) + " fields");
        r.name = r.f.back();
        // What differs by kind before the element's ends are read.
        switch (r.type) {
        case 'M':
            Number(r, 3);
            break;
        case 'V':
        case 'I':
            CheckDurations(r);
            if (Dropped(r)) {
                if (r.type == 'I')
                    return;
                r.type = 'X'; // a removed voltage source is a short
            }
            break;
        case 'Y':
            if (!ReadControlledSource(r, *kind))
                return;
            break;
        }
        if (r.ends.empty())
            r.ends = Ends(r, *kind);
        recs.push_back(std::move(r));
    }

    // The grid points of fields 2-5 the kind has.
    std::vector<GridPoint> Ends(const Rec& r, const kinds::ElementKind& kind) const {
        std::vector<GridPoint> ends;
        for (int k = 0; k < kind.circuitEnds; ++k)
            ends.push_back(Grid(r, 1 + 2 * size_t(k)));
        return ends;
    }

    // A controlled source; false when it drops out (an open output).
    bool ReadControlledSource(Rec& r, const kinds::ElementKind& kind) {
        Ctrl y;
        y.Typ = CodeOf(Number(r, 9));
        y.A = Number(r, 10);
        if (y.Typ < 1 || y.Typ > 4 || Number(r, 9) != y.Typ)
            Fail(r.line, "den styrda källans typ \"" + r.f[9] + "\" är inte 1, 2, 3 eller 4",
                 "controlled source kind \"" + r.f[9] + "\" is not 1, 2, 3 or 4");
        y.cp = {Grid(r, 5), Grid(r, 7)};
        r.ends = Ends(r, kind);
        if (y.A == 0) {
            if (y.Typ >= 3)
                return false; // a zero current output is open
            r.type = 'X';     // a zero voltage output is a short
            return true;
        }
        y.out = recs.size();
        ctrls.push_back(y);
        return true;
    }

    // A generator row refused by the editor's panel would give the pulse a
    // negative length (and its samples no room); it is refused here the same
    // way, naming the generator: the file is the editor's working copy.
    void CheckDurations(const Rec& r) const {
        if (const int message = kinds::FileRowFault(GeneratorRow(r)))
            matrix::mlfError(r.name + ": " + base::LoadStr(message));
    }

    // A generator that never acts: no amplitude, or a pulse delayed to or
    // beyond the end of the time window (a repeated one by its remainder in
    // a period; an impulse beyond it).
    GenRow GeneratorRow(const Rec& r) const {
        GenRow g(7);
        for (size_t k = 0; k < 7; ++k)
            g[k] = Number(r, 5 + k);
        return g;
    }

    bool Dropped(const Rec& r) {
        const GenRow g = GeneratorRow(r);
        if (g[1] == 0)
            return true;
        if (!tmax_)
            return false;
        const kinds::GeneratorKind* kind = kinds::FindGenerator(double(CodeOf(g[0])));
        if (!kind || !kinds::StartsAfterRun(*kind, g, *tmax_))
            return false;
        afterRun.push_back(kinds::ActsAfterRunText(r.name, *kind, g, *tmax_, swedish));
        return true;
    }

    // Which element joins the two control points of each controlled source.
    void ResolveControls() {
        std::vector<Ctrl> kept;
        int leadNames = 0;
        std::map<size_t, std::string> leadName;
        for (Ctrl& y : ctrls) {
            std::optional<size_t> by;
            bool reversed = false;
            for (size_t e = 0; e < recs.size() && !by; ++e) {
                const Rec& r = recs[e];
                if (r.ends.size() != 2 || r.type == 'J')
                    continue;
                if (r.ends[0] == y.cp[0] && r.ends[1] == y.cp[1])
                    by = e;
                else if (r.ends[1] == y.cp[0] && r.ends[0] == y.cp[1])
                    by = e, reversed = true;
            }
            const bool current = y.Typ == 2 || y.Typ == 4;
            if (!by) {
                if (y.Typ == 2)
                    recs[y.out].type = 'X'; // no control current: a zero voltage
                else if (y.Typ == 4)
                    recs[y.out].alive = false;
                else
                    kept.push_back(y);
                continue;
            }
            if (*by == y.out) {
                recs[y.out].alive = false; // controls itself
                continue;
            }
            if (current && recs[*by].type == 'X') {
                auto [it, fresh] = leadName.emplace(*by, std::string());
                if (fresh)
                    it->second = "\xC2\xA7" + std::to_string(++leadNames);
                recs[*by].name = it->second;
                recs[*by].type = 'L'; // a zero inductor carries the control current
                recs[*by].f = {"L", "", "", "", "", "0", "0", it->second};
            }
            if (reversed)
                y.A = -y.A;
            y.by = *by;
            kept.push_back(y);
        }
        ctrls = kept;
    }

    // Nodes from grid points; pruning; lead merging; equal-node removal.
    void BuildNodes() {
        std::vector<std::pair<GridPoint, size_t>> ends;
        for (size_t e = 0; e < recs.size(); ++e)
            if (recs[e].alive)
                for (const GridPoint& p : recs[e].ends)
                    ends.push_back({p, e});
        const bool anyGround = CheckGround(ends);
        for (const auto& [p, e] : ends)
            if (p[1] != 0)
                nodeOf_.emplace(p, 0);
        long long next = 0;
        for (auto& [p, node] : nodeOf_)
            node = ++next;
        std::set<std::string> vPoints;
        for (const std::string& pl : pointLines) {
            const std::vector<std::string> words = lazrad(pl).words;
            vPoints.insert(words.empty() ? pl : words[0]);
        }
        Prune(vPoints);
        RecordNodes();
        ControlPointNodes();
        if (!anyGround)
            FloatingReference();
        MergeLeads(next);
    }

    // A circuit needs a node off ground; one without ground cannot give port
    // values. True when some end is on ground.
    bool CheckGround(const std::vector<std::pair<GridPoint, size_t>>& ends) const {
        const bool anyNonGround =
            std::any_of(ends.begin(), ends.end(), [](const auto& p) { return p.first[1] != 0; });
        if (!anyNonGround)
            matrix::mlfError(SvEn(swedish, "Nodlistan är tom.    Endast jordnoder definierade.",
                                  "Node list is empty.    Only grounded nodes defined."));
        const bool anyGround =
            std::any_of(ends.begin(), ends.end(), [](const auto& p) { return p.first[1] == 0; });
        if (!anyGround) {
            std::vector<std::string> ports;
            for (const Rec& r : recs)
                if (r.alive && (r.type == 'A' || r.type == 'B'))
                    ports.push_back(r.name);
            if (!ports.empty()) {
                std::string names;
                for (size_t k = 0; k < ports.size(); ++k)
                    names += (k == 1 ? " och " : " ") + ports[k];
                matrix::mlfError("Beräkning i punkterna " + names +
                                 " kräver att kretsen har kontakt med jord");
            }
        }
        return anyGround;
    }

    // The node of a grid point; row 0 is ground.
    long long NodeAt(const GridPoint& p) const { return p[1] == 0 ? 0 : nodeOf_.at(p); }

    // Node order: a ground end first, else the smaller grid point.
    void RecordNodes() {
        for (Rec& r : recs) {
            if (!r.alive || r.ends.empty())
                continue;
            std::vector<GridPoint> e = r.ends;
            std::stable_sort(e.begin(), e.end(), [](const GridPoint& a, const GridPoint& b) {
                if ((a[1] == 0) != (b[1] == 0))
                    return a[1] == 0;
                return a < b;
            });
            r.nodes = {NodeAt(e[0]), e.size() > 1 ? NodeAt(e[1]) : 0};
        }
    }

    // A source controlled between two points: a point no live element touches
    // takes the source out.
    void ControlPointNodes() {
        for (Ctrl& y : ctrls) {
            if (y.by)
                continue;
            bool found[2] = {false, false};
            for (int k = 0; k < 2; ++k) {
                if (y.cp[k][1] == 0) {
                    found[k] = true;
                    continue;
                }
                for (const Rec& r : recs)
                    if (r.alive && std::find(r.ends.begin(), r.ends.end(), y.cp[k]) != r.ends.end())
                        found[k] = true;
                if (found[k])
                    y.cnodes[k] = NodeAt(y.cp[k]);
            }
            if (!found[0] || !found[1])
                recs[y.out].alive = false;
        }
    }

    // A floating circuit takes its first generator's first node as reference.
    void FloatingReference() {
        long long ref = -1;
        for (const Rec& r : recs)
            if (r.alive && (r.type == 'V' || r.type == 'I')) {
                ref = r.nodes[0];
                break;
            }
        if (ref < 0)
            matrix::mlfError(SvEn(swedish, "Kretsen saknar jord och generator",
                                  "The circuit has neither ground nor a generator"));
        Replace(ref, 0);
    }

    // Lead segments join their nodes; the smaller number stays. Elements
    // whose ends then meet leave, but for an inductor (a coupled winding's
    // variable stays).
    void MergeLeads(long long nodes) {
        std::vector<long long> parent(size_t(nodes) + 1);
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](long long a) {
            while (parent[a] != a)
                a = parent[a] = parent[parent[a]];
            return a;
        };
        for (const Rec& r : recs)
            if (r.alive && r.type == 'X') {
                const long long a = find(r.nodes[0]), b = find(r.nodes[1]);
                parent[std::max(a, b)] = std::min(a, b);
            }
        for (Rec& r : recs)
            for (long long& x : r.nodes)
                x = find(x);
        for (Ctrl& y : ctrls)
            for (long long& x : y.cnodes)
                x = find(x);
        for (Rec& r : recs)
            if (r.alive && !r.ends.empty() && r.nodes[0] == r.nodes[1] && r.type != 'L')
                r.alive = false;
    }

    void Prune(const std::set<std::string>& vPoints) {
        for (;;) {
            std::vector<std::pair<double, size_t>> col; // node, record
            for (size_t e = 0; e < recs.size(); ++e)
                if (recs[e].alive && !recs[e].setAside)
                    for (const GridPoint& p : recs[e].ends)
                        if (p[1] != 0)
                            col.push_back({double(NodeAt(p)), e});
            if (col.empty())
                break;
            std::sort(col.begin(), col.end());
            std::vector<double> nr;
            for (const auto& c : col)
                nr.push_back(c.first);
            const std::vector<int> once = yrlapro::enkeltest(nr);
            if (once.empty())
                break;
            for (int k : once) {
                Rec& r = recs[col[size_t(k) - 1].second];
                if (!r.alive || r.setAside)
                    continue;
                if (r.type == 'V' && vPoints.count("v(" + r.name + ")")) {
                    for (const GridPoint& p : r.ends)
                        if (p[1] != 0 && double(NodeAt(p)) == col[size_t(k) - 1].first)
                            r.ends = {p};
                    r.setAside = true;
                } else {
                    r.alive = false;
                }
            }
            const bool left = std::any_of(recs.begin(), recs.end(), [](const Rec& r) {
                return r.alive && !r.setAside &&
                       std::any_of(r.ends.begin(), r.ends.end(),
                                   [](const GridPoint& p) { return p[1] != 0; });
            });
            const bool aside =
                std::any_of(recs.begin(), recs.end(), [](const Rec& r) { return r.alive && r.setAside; });
            if (!left && !aside)
                matrix::mlfError(SvEn(swedish, "Nodlistan är tom.", "Node list is empty."));
            if (!left)
                break;
        }
    }

    void Replace(long long from, long long to) {
        for (Rec& r : recs)
            for (long long& x : r.nodes)
                if (x == from)
                    x = to;
        for (Ctrl& y : ctrls)
            for (long long& x : y.cnodes)
                if (x == from)
                    x = to;
    }

    std::optional<double> tmax_;

private:
    std::filesystem::path file_;
    std::map<GridPoint, long long> nodeOf_; // the nodes off ground, by grid point
};

struct Triplets {
    std::vector<Eigen::Triplet<double>> t;
    void Add(Index r, Index c, double v) {
        if (r >= 0 && c >= 0 && v != 0)
            t.emplace_back(r, c, v);
    }
};

// An element's stamp between its branch variable and its nodes: −1 at node 1, +1 at node 2.
void Incidence(Triplets& R, Index var, const std::array<Index, 2>& nodes, bool column, bool row,
               double scale = 1) {
    for (int p = 0; p < 2; ++p) {
        if (nodes[p] == 0)
            continue;
        const double w = (2 * (p + 1) - 3) * scale;
        if (column)
            R.Add(nodes[p] - 1, var, w);
        if (row)
            R.Add(var, nodes[p] - 1, w);
    }
}

// What a kind's elements add to the unknowns: no variable, a branch current
// (one a controlled source may sense), or a controlled source's output.
enum class Variable { None, Branch, Output };

// The circuit's system, built from the records in named steps.
struct SystemBuilder {
    SystemBuilder(Reader& rd, const std::filesystem::path& filin, double Gmin)
        : rd(rd), recs(rd.recs), filin(filin), Gmin(Gmin), sv(rd.swedish) {}

    struct Coupling {
        std::array<size_t, 2> rec;
        double k;
    };

    Reader& rd;
    std::vector<Rec>& recs;
    const std::filesystem::path& filin;
    const double Gmin;
    const bool sv;
    Circuit c;

    std::map<std::string, size_t> byName; // named records, first of a name
    std::vector<Coupling> couplings;
    std::vector<size_t> coupled;      // records of the coupled inductors in number order
    std::vector<Ctrl> Y;              // the controlled sources kept
    std::map<size_t, size_t> ctrlOf;  // a controlled source's record → its entry in Y
    std::map<long long, Index> dense; // node → dense node number
    std::map<char, std::vector<size_t>> elements; // records by the kind they are stamped as
    std::map<size_t, Index> branch;               // record → 0-based branch variable
    std::map<size_t, Index> output;               // controlled source's record → its variable
    Index nn = 0;                                 // variables before the measured current sources'
    std::vector<size_t> measured;                 // current sources whose current is asked for
    Triplets R, LC, Cap;
    Eigen::VectorXd i0; // entered inductor currents

    Circuit Build();

    void CollectCouplings();
    void DropUndriven();
    void DropUnreachedCouplings();
    void DropLostControls();
    void NumberNodes();
    void SortElements();
    void CheckParallelVoltageSources();
    void NumberVariables();
    void ComputationPoints();
    Point ComputationPoint(size_t i);
    void StampCouplings();
    void StampElements();
    Circuit Finish();

    // The stamps of the kinds' elements, by record.
    void CurrentSource(size_t e);
    void VoltageSource(size_t e);
    void Capacitor(size_t e);
    void Diode(size_t e);
    void Switch(size_t e);
    void CoupledWinding(size_t e);
    void Inductor(size_t e);
    void Resistor(size_t e);
    void ControlledSource(size_t e);

    std::optional<size_t> InductorNamed(const std::string& name) const;
    Index CoupledNumber(size_t e) const {
        auto it = std::find(coupled.begin(), coupled.end(), e);
        return it == coupled.end() ? -1 : Index(it - coupled.begin());
    }
    std::array<Index, 2> N2(const std::array<long long, 2>& p) const;
    std::array<Index, 2> WindingNodes(const Rec& r) const {
        return r.nodes[0] == r.nodes[1] ? std::array<Index, 2>{0, 0} : N2(r.nodes);
    }
    Source SourceOf(size_t e);
};

// Each kind the system stamps, in stamping order; a kind's variables are
// numbered in this order too, the measured current sources' after all. A new
// kind is a new row. The couplings' mutual terms come before every row.
struct KindStamp {
    char letter;
    Variable variable;
    void (SystemBuilder::*stamp)(size_t e);
};

// clang-format off
const KindStamp kStamps[] = {
//   letter variable            stamp
    {'I', Variable::None,   &SystemBuilder::CurrentSource},
    {'V', Variable::Branch, &SystemBuilder::VoltageSource},
    {'C', Variable::Branch, &SystemBuilder::Capacitor},
    {'D', Variable::Branch, &SystemBuilder::Diode},
    {'S', Variable::Branch, &SystemBuilder::Switch},
    {'M', Variable::Branch, &SystemBuilder::CoupledWinding}, // the coupled inductors
    {'L', Variable::Branch, &SystemBuilder::Inductor},
    {'R', Variable::None,   &SystemBuilder::Resistor},
    {'Y', Variable::Output, &SystemBuilder::ControlledSource},
};
// clang-format on

bool Stamped(char letter) {
    return std::any_of(std::begin(kStamps), std::end(kStamps),
                       [&](const KindStamp& k) { return k.letter == letter; });
}

Circuit SystemBuilder::Build() {
    c.swedish = rd.swedish;
    c.analysis = rd.analysis;
    c.folder = filin.parent_path();
    CollectCouplings();
    DropUndriven();
    DropUnreachedCouplings();
    DropLostControls();
    NumberNodes();
    SortElements();
    CheckParallelVoltageSources();
    NumberVariables();
    ComputationPoints();
    StampCouplings();
    StampElements();
    return Finish();
}

std::optional<size_t> SystemBuilder::InductorNamed(const std::string& name) const {
    auto it = byName.find(name);
    return it != byName.end() && recs[it->second].type == 'L' ? std::optional(it->second)
                                                              : std::nullopt;
}

// Couplings: inductors numbered in order of first appearance, kept couplings only.
void SystemBuilder::CollectCouplings() {
    for (size_t e = 0; e < recs.size(); ++e)
        if (recs[e].alive && recs[e].type != 'X' && recs[e].type != 'M')
            byName.emplace(recs[e].name, e);
    for (const Rec& m : recs) {
        if (m.type != 'M')
            continue;
        const auto a = InductorNamed(m.f[1]), b = InductorNamed(m.f[2]);
        if (!a || !b || *a == *b)
            continue;
        const bool shortA = recs[*a].nodes[0] == recs[*a].nodes[1];
        const bool shortB = recs[*b].nodes[0] == recs[*b].nodes[1];
        if (shortA && shortB)
            continue;
        for (size_t e : {*a, *b})
            if (std::find(coupled.begin(), coupled.end(), e) == coupled.end())
                coupled.push_back(e);
        couplings.push_back({{*a, *b}, rd.Number(m, 3)});
    }
}

// Drive check and reachability: elements no source reaches leave.
void SystemBuilder::DropUndriven() {
    auto initial = [&](const Rec& r) {
        return (r.type == 'C' || r.type == 'L') ? rd.Number(r, 6) : 0.0;
    };
    std::vector<yrlapro::NodePair> noder;
    std::vector<size_t> rowRec;
    std::vector<yrlapro::Node> drive;
    bool driven = false;
    for (size_t e = 0; e < recs.size(); ++e) {
        const Rec& r = recs[e];
        if (!r.alive || r.ends.empty() || r.type == 'X')
            continue;
        if (r.nodes[0] == r.nodes[1])
            continue; // a shorted coupled winding keeps only its variable
        noder.push_back({r.nodes[0], r.nodes[1]});
        rowRec.push_back(e);
        const bool source = r.type == 'V' || r.type == 'I' || r.type == 'Y';
        if (source || initial(r) != 0) {
            driven = driven || r.type != 'Y';
            drive.push_back(r.nodes[0]);
            drive.push_back(r.nodes[1]);
        }
    }
    for (const Coupling& k : couplings) {
        const Rec &a = recs[k.rec[0]], &b = recs[k.rec[1]];
        noder.push_back({std::max(a.nodes[0], a.nodes[1]), std::max(b.nodes[0], b.nodes[1])});
        rowRec.push_back(recs.size());
    }
    if (!driven)
        matrix::mlfError(
            SvEn(sv, "Ingen aktiv generator är ansluten", "No active generator is connected") +
            kinds::AfterRunReasons(rd.afterRun));
    const yrlapro::ContactResult contact = yrlapro::ojordkontakt(noder, drive);
    if (!contact.kvarrader.empty())
        for (size_t i = 0; i < noder.size(); ++i)
            if (!contact.kvarrader[i] && rowRec[i] < recs.size())
                recs[rowRec[i]].alive = false;
}

// Couplings whose windings no source reaches leave with them.
void SystemBuilder::DropUnreachedCouplings() {
    std::vector<Coupling> reached;
    coupled.clear();
    for (const Coupling& k : couplings) {
        if (!recs[k.rec[0]].alive || !recs[k.rec[1]].alive)
            continue;
        reached.push_back(k);
        for (size_t e : k.rec)
            if (std::find(coupled.begin(), coupled.end(), e) == coupled.end())
                coupled.push_back(e);
    }
    couplings = reached;
    // A shorted plain inductor, or a shorted winding whose couplings went, is
    // a node-to-itself short: nothing to stamp.
    for (Rec& r : recs)
        if (r.alive && r.type == 'L' && r.nodes[0] == r.nodes[1] &&
            CoupledNumber(&r - recs.data()) < 0)
            r.alive = false;
}

// Controlled sources whose output or control left the network.
void SystemBuilder::DropLostControls() {
    auto nodeUsed = [&](long long x) {
        if (x == 0)
            return true;
        for (const Rec& r : recs)
            if (r.alive && r.type != 'X' && r.type != 'Y' && (r.nodes[0] == x || r.nodes[1] == x))
                return true;
        return false;
    };
    for (Ctrl& y : rd.ctrls) {
        if (!recs[y.out].alive || recs[y.out].type != 'Y')
            continue;
        const bool lost = y.by ? !recs[*y.by].alive : !(nodeUsed(y.cnodes[0]) && nodeUsed(y.cnodes[1]));
        if (lost) {
            recs[y.out].alive = false;
            continue;
        }
        ctrlOf[y.out] = Y.size();
        Y.push_back(y);
    }
}

// Dense node numbers. A shorted coupled winding keeps its variable but brings no node.
void SystemBuilder::NumberNodes() {
    std::set<long long> present;
    for (const Rec& r : recs)
        if (r.alive && !r.ends.empty() && r.type != 'X' && r.nodes[0] != r.nodes[1])
            present.insert(r.nodes.begin(), r.nodes.end());
    if (!present.count(0))
        matrix::mlfError(SvEn(sv, "Kretsen har ingen kontakt med jord",
                              "The circuit has no connection to ground"));
    for (long long x : present)
        dense.emplace(x, Index(dense.size()));
    c.n = Index(dense.size()) - 1;
}

std::array<Index, 2> SystemBuilder::N2(const std::array<long long, 2>& p) const {
    std::array<Index, 2> out{};
    for (int k = 0; k < 2; ++k) {
        const auto it = dense.find(p[k]);
        if (it == dense.end())
            matrix::mlfError(
                filin.filename().string() +
                SvEn(sv, ": en komponent hänvisar till en nod som har tagits bort ur kretsen",
                     ": an element refers to a node that left the circuit"));
        out[k] = it->second;
    }
    return out;
}

// The elements by the kind they are stamped as, in line order; the coupled
// inductors in their numbers' order, the controlled sources as kept.
void SystemBuilder::SortElements() {
    for (size_t e = 0; e < recs.size(); ++e) {
        Rec& r = recs[e];
        if (!r.alive || r.ends.empty() || r.type == 'Y' || !Stamped(r.type))
            continue;
        if (r.type == 'L' && CoupledNumber(e) >= 0)
            continue;
        if (r.type == 'R' && rd.Number(r, 5) == 0) {
            // A zero resistor is a short whose current is a variable.
            r.type = 'L';
            r.f = {"L", "", "", "", "", "0", "0", r.name};
        }
        elements[r.type].push_back(e);
    }
    elements['M'] = coupled;
    for (const Ctrl& y : Y)
        elements['Y'].push_back(y.out);
}

void SystemBuilder::CheckParallelVoltageSources() {
    const std::vector<size_t>& V = elements['V'];
    for (size_t a = 0; a < V.size(); ++a)
        for (size_t b = a + 1; b < V.size(); ++b) {
            auto p = N2(recs[V[a]].nodes), q = N2(recs[V[b]].nodes);
            std::sort(p.begin(), p.end());
            std::sort(q.begin(), q.end());
            if (p == q)
                matrix::mlfError(SvEn(sv, "Spänningsgeneratorer kan inte vara parallellkopplade",
                                      "Voltage generators cannot be in parallel"));
        }
}

void SystemBuilder::NumberVariables() {
    nn = c.n;
    for (const KindStamp& k : kStamps)
        if (k.variable != Variable::None)
            for (size_t e : elements[k.letter])
                (k.variable == Variable::Branch ? branch : output)[e] = nn++;
}

void SystemBuilder::ComputationPoints() {
    for (size_t i = 0; i < rd.pointLines.size(); ++i)
        c.points.push_back(ComputationPoint(i));
    c.N = nn + Index(measured.size());
}

// A voltage across an element, or the current through it: a resistor's from
// its voltage, a measured current source's, a branch variable.
Point SystemBuilder::ComputationPoint(size_t i) {
    const std::vector<std::string> words = lazrad(rd.pointLines[i]).words;
    const std::string pl = words.empty() ? rd.pointLines[i] : words[0];
    Point p;
    p.voltage = pl[0] == 'v';
    if (pl.size() < 4 || pl[1] != '(' || pl.back() != ')')
        rd.Fail(rd.pointLineNo[i], "\"" + pl + "\" är inte en beräkningspunkt",
                "\"" + pl + "\" is not a computation point");
    const std::string name = pl.substr(2, pl.size() - 3);
    const auto it = byName.find(name);
    if (it == byName.end() || !recs[it->second].alive || recs[it->second].ends.empty())
        return p;
    const size_t e = it->second;
    const Rec& r = recs[e];
    const auto nodes = WindingNodes(r);
    if (p.voltage && (r.type == 'A' || r.type == 'B')) {
        // A connection point reads its node against ground: its one end is the
        // first node, so the element rule below would turn its sign.
        p.b = nodes[0] - 1;
    } else if (p.voltage || r.type == 'R') {
        p.a = nodes[0] - 1;
        p.b = nodes[1] - 1;
        if (!p.voltage)
            p.R = rd.Number(r, 5);
        if (p.R < 0)
            rd.Fail(rd.pointLineNo[i],
                    "strömmen i " + name +
                        ", ett motstånd givet som frekvensdata, kan inte vara en beräkningspunkt",
                    "the current of " + name +
                        ", a resistor given as frequency data, cannot be a computation point");
    } else if (r.type == 'I') {
        auto m = std::find(measured.begin(), measured.end(), e);
        if (m == measured.end()) {
            measured.push_back(e);
            m = measured.end() - 1;
        }
        p.a = nn + Index(m - measured.begin());
    } else if (r.type == 'Y') {
        if (const auto o = output.find(e); o != output.end())
            p.b = o->second;
    } else if (branch.count(e)) {
        p.b = branch[e];
    }
    return p;
}

// A winding in several couplings is stamped once; a pair's mutual inductance
// and the ties are set, so the last coupling line of a pair holds.
void SystemBuilder::StampCouplings() {
    std::map<std::pair<Index, Index>, double> mutual, ties;
    for (const Coupling& k : couplings) {
        std::array<Index, 2> v{}, g0{};
        std::array<std::array<Index, 2>, 2> nd{};
        std::array<double, 2> L{};
        for (int w = 0; w < 2; ++w) {
            const Rec& r = recs[k.rec[w]];
            v[w] = branch[k.rec[w]];
            nd[w] = WindingNodes(r);
            L[w] = rd.Number(r, 5);
            g0[w] = nd[w][0] == 0 || nd[w][1] == 0;
        }
        const double M = k.k * std::sqrt(L[0] * L[1]);
        // A winding with no path of its own to the rest gets a tiny tie.
        const bool shorted = (nd[0][0] == 0 && nd[0][1] == 0) || (nd[1][0] == 0 && nd[1][1] == 0);
        if (!shorted && !g0[0] && !g0[1]) {
            const Index a = nd[0][0] - 1, b = nd[1][0] - 1;
            ties[{a, a}] = Gmin;
            ties[{b, b}] = Gmin;
            ties[{a, b}] = -Gmin;
            ties[{b, a}] = -Gmin;
        } else if (!shorted && g0[0] != g0[1]) {
            const int grounded = g0[0] ? 0 : 1, other = 1 - grounded;
            const int pos = nd[grounded][0] == 0 ? 0 : 1;
            if (nd[other][pos] > 0)
                ties[{nd[other][pos] - 1, nd[other][pos] - 1}] = Gmin;
        }
        mutual[{v[0], v[1]}] = -M;
        mutual[{v[1], v[0]}] = -M;
    }
    for (const auto& [at, value] : ties)
        R.Add(at.first, at.second, value);
    for (const auto& [at, value] : mutual)
        LC.Add(at.first, at.second, value);
}

void SystemBuilder::StampElements() {
    c.init = Eigen::VectorXd::Zero(c.N);
    i0 = Eigen::VectorXd::Zero(c.N);
    for (const KindStamp& k : kStamps)
        for (size_t e : elements[k.letter])
            (this->*k.stamp)(e);
}

Source SystemBuilder::SourceOf(size_t e) {
    Source s;
    const Rec& r = recs[e];
    s.name = r.name;
    s.nodes = N2(r.nodes);
    s.data.resize(7);
    for (size_t k = 0; k < 7; ++k)
        s.data[k] = rd.Number(r, 5 + k);
    if (!r.file.empty()) {
        c.filnamn.push_back(r.file);
        s.data[5] = double(c.filnamn.size());
    }
    return s;
}

void SystemBuilder::CurrentSource(size_t e) {
    Source s = SourceOf(e);
    const auto m = std::find(measured.begin(), measured.end(), e);
    if (m != measured.end()) {
        s.measured = nn + Index(m - measured.begin());
        R.Add(s.measured, s.measured, 1);
        Incidence(R, s.measured, s.nodes, true, false);
    }
    c.I.push_back(s);
}

void SystemBuilder::VoltageSource(size_t e) {
    c.V.push_back(SourceOf(e));
    Incidence(R, branch[e], c.V.back().nodes, true, true);
}

void SystemBuilder::Capacitor(size_t e) {
    const Index v = branch[e];
    const double C = rd.Number(recs[e], 5);
    Incidence(R, v, N2(recs[e].nodes), true, false);
    Incidence(LC, v, N2(recs[e].nodes), false, true, C);
    Incidence(Cap, v, N2(recs[e].nodes), false, true, C);
    R.Add(v, v, -1);
    c.init(v) = C * rd.Number(recs[e], 6);
}

void SystemBuilder::Diode(size_t e) {
    const Rec& r = recs[e];
    somnaber::Diode d;
    d.var = branch[e];
    d.nodes = N2(r.nodes);
    const double Vf = rd.Number(r, 5), Vz = rd.Number(r, 6);
    d.R2 = rd.Number(r, 7);
    d.R1 = rd.Number(r, 8);
    d.R3 = rd.Number(r, 9);
    const double dir = rd.Number(r, 10);
    d.zener = rd.Number(r, 11) != 0;
    d.s = 1 - dir;
    const double sign = d.s == 1 ? -1 : 1;
    d.Vf = sign * Vf;
    d.Vz = sign * Vz;
    if (!(d.R1 > 0) || !(d.R2 > 0) || (d.zener && !(d.R3 > 0)))
        rd.Fail(r.line, "diodens " + r.name + " resistanser måste vara större än 0",
                "the resistances of diode " + r.name + " must be above 0");
    Incidence(R, d.var, d.nodes, true, true);
    R.Add(d.var, d.var, -d.R1);
    c.D.push_back(d);
}

void SystemBuilder::Switch(size_t e) {
    const Rec& r = recs[e];
    somnaber::Switch s;
    s.var = branch[e];
    s.nodes = N2(r.nodes);
    s.T = rd.Number(r, 5);
    s.U = rd.Number(r, 6);
    s.I = rd.Number(r, 7);
    s.kind = CodeOf(rd.Number(r, 8));
    s.closed = rd.Number(r, 9) != 0;
    Incidence(R, s.var, s.nodes, true, false);
    if (s.closed)
        Incidence(R, s.var, s.nodes, false, true);
    else
        R.Add(s.var, s.var, -1);
    c.S.push_back(s);
}

void SystemBuilder::CoupledWinding(size_t e) {
    const Rec& r = recs[e];
    const Index v = branch[e];
    Incidence(R, v, WindingNodes(r), true, true);
    const double L = rd.Number(r, 5);
    LC.Add(v, v, -L);
    i0(v) = rd.Number(r, 6);
}

void SystemBuilder::Inductor(size_t e) {
    const Index v = branch[e];
    const double L = rd.Number(recs[e], 5);
    Incidence(R, v, N2(recs[e].nodes), true, true);
    LC.Add(v, v, -L);
    i0(v) = rd.Number(recs[e], 6);
}

void SystemBuilder::Resistor(size_t e) {
    const Rec& r = recs[e];
    const double v = rd.Number(r, 5);
    const auto nodes = N2(r.nodes);
    if (v < 0) {
        if (r.file.empty())
            rd.Fail(r.line, "motståndet " + r.name + " har ett negativt värde och ingen datafil",
                    "resistor " + r.name + " has a negative value and no data file");
        c.fileResistors.push_back({r.name, r.file, nodes});
        return;
    }
    const double G = 1 / v;
    c.Gsmall = c.Gsmall == 0 ? G : std::min(c.Gsmall, G);
    const Index a = nodes[0] - 1, b = nodes[1] - 1;
    R.Add(a, a, G);
    R.Add(b, b, G);
    R.Add(a, b, -G);
    R.Add(b, a, -G);
}

void SystemBuilder::ControlledSource(size_t e) {
    const Ctrl& y = Y[ctrlOf.at(e)];
    const Index v = output.at(e);
    const auto pu = N2(recs[y.out].nodes);
    Incidence(R, v, pu, true, false);
    std::array<Index, 2> ps{};
    double Rc = 0;
    Index k = -1;
    if (y.by) {
        const Rec& b = recs[*y.by];
        if (b.type == 'X')
            ps = {0, 0}; // no voltage across a lead
        else
            ps = WindingNodes(b);
        if (b.type == 'R')
            Rc = rd.Number(b, 5);
        else if (branch.count(*y.by))
            k = branch[*y.by];
        else
            rd.Fail(recs[y.out].line,
                    "strömmen i " + b.name + " kan inte styra källan " + recs[y.out].name,
                    "the current of " + b.name + " cannot control the source " + recs[y.out].name);
    } else {
        ps = N2(y.cnodes);
    }
    // Every current-controlled form follows +A·I for the current through the
    // controlling element from its second end to its first.
    switch (y.Typ) {
    case 1:
        Incidence(R, v, ps, false, true);
        Incidence(R, v, pu, false, true, -1 / y.A);
        break;
    case 2:
        Incidence(R, v, pu, false, true, -1 / y.A);
        if (k >= 0)
            R.Add(v, k, 1);
        else
            Incidence(R, v, ps, false, true, 1 / Rc);
        break;
    case 3:
        Incidence(R, v, ps, false, true);
        R.Add(v, v, 1 / y.A);
        break;
    case 4:
        R.Add(v, v, 1 / y.A);
        if (k >= 0)
            R.Add(v, k, 1);
        else
            Incidence(R, v, ps, false, true, 1 / Rc);
        break;
    }
}

Circuit SystemBuilder::Finish() {
    auto build = [&](Triplets& t) {
        SparseMatrixD m(c.N, c.N);
        m.setFromTriplets(t.t.begin(), t.t.end());
        return m;
    };
    c.YR = build(R);
    c.YLC = build(LC);
    c.YC = build(Cap);
    // The entered currents are i(L) at t = 0: the rows V2 − V1 − d(L·i + M·i')/dt = 0
    // start from −(L·i0 + M·i0'), for plain and coupled inductors alike.
    c.init += c.YLC * i0;
    if (c.V.empty() && c.I.empty() && (c.init.array() == 0).all() && (i0.array() == 0).all())
        matrix::mlfError(SvEn(sv, "Ingen källa är definierad, alla värden är noll",
                              "No source is defined, all values are zero"));
    return std::move(c);
}

} // namespace

Circuit in2Yber(const std::filesystem::path& filin, double Gmin) {
    Reader rd(filin);
    rd.Read();
    if (rd.recs.empty())
        matrix::mlfError(filin.filename().string() + SvEn(rd.swedish, ": filen har ingen komponent",
                                                          ": the file holds no component"));
    rd.ResolveControls();
    rd.BuildNodes();
    return SystemBuilder(rd, filin, Gmin).Build();
}

} // namespace somnaber
