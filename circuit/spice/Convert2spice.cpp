// Circuit lines → records → grid nodes → pruning → leads → SPICE element lines.
#include "circuit/spice/Convert2spice.h"

#include "circuit/somnaber/Circuit.h"
#include "core/pulses/Generators.h"
#include "core/pulses/Pulses.h"
#include "core/yrlapro/Netlist.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace convert2spice {

namespace {

using GridPoint = std::array<long long, 2>;

bool gInitialised = false;

std::string Num(double v) {
    return base::FormatShortest(v == 0 ? 0.0 : v); // no "-0"
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = base::AsciiUpper(c);
    return s;
}

// SPICE names: letters, digits and "_" only.
std::string Sanitized(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            c = '_';
    return s.empty() ? "_" : s;
}

struct Rec {
    int line = 0; // line number in the file, for messages
    char type = 0;
    std::vector<std::string> f;
    std::string file;            // data-file part
    std::string name;            // last field
    std::vector<GridPoint> ends; // in the line's order
    std::array<long long, 2>
        grid{}; // grid nodes of the ends, ground end first, else the smaller point
    bool alive = true;
};

struct Control {
    size_t out = 0;
    int kind = 0;
    double gain = 0;
    std::array<GridPoint, 2> cp{}; // negative, positive control point
    std::optional<size_t> by;      // the element joining the control points
};

class Converter {
public:
    Converter(const std::filesystem::path& folder, bool swedish) : folder_(folder), sv_(swedish) {}

    Netlist Run(const std::vector<std::string>& lines);

private:
    [[noreturn]] void Fail(int line, const std::string& sv, const std::string& en) const {
        matrix::mlfError((sv_ ? "Rad " : "Line ") + std::to_string(line) + ": " + (sv_ ? sv : en));
    }
    double Number(const Rec& r, size_t k) const;
    GridPoint Grid(const Rec& r, size_t k) const;
    void Read(const std::vector<std::string>& lines);
    void ReadControls();
    bool Prune();
    void NumberNodes();
    void MergeLeads();
    void DropLostControls();
    void SenseCurrents();
    void WriteRows();
    long long Node(const Rec& r, int end) const;
    std::string Unique(char letter, const std::string& name);
    std::string Comment(const Rec& r);
    void Unexported(const Rec& r) {
        unexported_.push_back(r.name);
        comments_.push_back(Comment(r));
    }
    std::string SenseFor(size_t e);
    void Element(size_t e);
    void Passive(size_t e);
    void Generator(const Rec& r);
    void ControlledSource(const Control& y);
    void Coupling(const Rec& r);
    std::optional<std::string> Waveform(const Rec& r) const;
    std::optional<std::string> TimeData(const Rec& r, double scale) const;

    std::filesystem::path folder_;
    bool sv_;
    std::vector<Rec> recs_;
    std::vector<Control> ctrls_;
    std::map<GridPoint, long long> nodeOf_; // grid node of a point off ground
    std::vector<long long> parent_;         // lead merging, by grid node
    std::map<long long, long long> final_;  // merged grid node → deck node
    long long nextNode_ = 0;
    std::set<std::string> used_;              // names given, upper case
    std::map<size_t, std::string> spiceName_; // record → its element's name
    std::map<size_t, std::string> sense_;     // controlling record → the source that senses it
    std::map<size_t, long long>
        senseNode_; // controlling record → the node inserted before its sense source
    std::set<size_t> senseLeads_; // leads that carry a control current
    std::set<size_t> written_;    // records whose ends are on two nodes
    std::vector<std::string> elements_, couplings_, comments_;
    std::vector<std::string> unexported_;
    bool initialValues_ = false; // an IC= was written
};

double Converter::Number(const Rec& r, size_t k) const {
    if (k + 1 >= r.f.size()) // the last field is the name
        Fail(r.line, "raden har för få fält för en \"" + std::string(1, r.type) + "\"-rad",
             "the line has too few fields for a \"" + std::string(1, r.type) + "\" line");
    const std::optional<double> v = base::ParseDouble(r.f[k]);
    if (!v)
        Fail(r.line, "\"" + r.f[k] + "\" är inget tal", "\"" + r.f[k] + "\" is not a number");
    return *v;
}

GridPoint Converter::Grid(const Rec& r, size_t k) const {
    GridPoint p{};
    for (size_t i = 0; i < 2; ++i) {
        const double v = Number(r, k + i);
        if (v != std::floor(v) || std::fabs(v) > 1e9)
            Fail(r.line, "\"" + r.f[k + i] + "\" är ingen rutnätskoordinat",
                 "\"" + r.f[k + i] + "\" is not a grid coordinate");
        p[i] = (long long)v;
    }
    return p;
}

void Converter::Read(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || std::string_view("*fipv").find(line[0]) != std::string_view::npos)
            continue;
        Rec r;
        r.line = int(i) + 1;
        std::string rest = line;
        // A data-file part: the path between the last two quotes; the name comes before it.
        if (line.size() >= 2 && line.back() == '\'') {
            const size_t open = line.find_last_of('\'', line.size() - 2);
            if (open != std::string::npos) {
                r.file = line.substr(open + 1, line.size() - open - 2);
                rest = line.substr(0, open);
            }
        }
        r.f = somnaber::lazrad(rest).words;
        if (r.f.empty())
            continue; // blanks only
        r.type = base::AsciiUpper(r.f[0][0]);
        r.name = r.f.back();
        const bool one = r.type == 'A' || r.type == 'B' || r.type == 'J';
        const size_t points = r.type == 'M' ? 0 : one ? 1 : 2;
        const size_t least = r.type == 'M' ? 5 : 2 + 2 * points;
        if (r.f.size() < least)
            Fail(r.line, "raden har för få fält för en \"" + std::string(1, r.type) + "\"-rad",
                 "the line has too few fields for a \"" + std::string(1, r.type) + "\" line");
        for (size_t k = 0; k < points; ++k)
            r.ends.push_back(Grid(r, 1 + 2 * k));
        if (r.type == 'M') {
            const double k = Number(r, 3);
            if (std::fabs(k) > 1)
                Fail(r.line,
                     "kopplingsfaktorn " + r.f[3] + " i " + r.name + " ligger utanför -1 till 1",
                     "the coupling factor " + r.f[3] + " of " + r.name + " is outside -1 to 1");
        }
        recs_.push_back(std::move(r));
    }
    if (recs_.empty())
        matrix::mlfError(sv_ ? "Filen har ingen komponent" : "The file holds no component");
}

// Controlled sources as the circuit module reads them: a zero gain or a
// missing control current shorts a voltage output and opens a current
// output; the element joining the control points controls the source.
void Converter::ReadControls() {
    std::vector<size_t> ys;
    for (size_t e = 0; e < recs_.size(); ++e) {
        Rec& r = recs_[e];
        if (r.type != 'Y')
            continue;
        Control y;
        y.out = e;
        const double kind = Number(r, 9);
        if (kind != 1 && kind != 2 && kind != 3 && kind != 4)
            Fail(r.line, "den styrda källans typ \"" + r.f[9] + "\" är inte 1, 2, 3 eller 4",
                 "controlled source kind \"" + r.f[9] + "\" is not 1, 2, 3 or 4");
        y.kind = int(kind);
        y.gain = Number(r, 10);
        y.cp = {Grid(r, 5), Grid(r, 7)};
        if (y.gain == 0) {
            if (y.kind <= 2)
                r.type = 'X';
            else
                r.alive = false;
            continue;
        }
        ctrls_.push_back(y);
    }
    std::vector<Control> kept;
    for (Control& y : ctrls_) {
        bool reversed = false;
        for (size_t e = 0; e < recs_.size() && !y.by; ++e) {
            const Rec& r = recs_[e];
            if (!r.alive || r.ends.size() != 2 || r.type == 'J')
                continue;
            if (r.ends[0] == y.cp[0] && r.ends[1] == y.cp[1])
                y.by = e;
            else if (r.ends[1] == y.cp[0] && r.ends[0] == y.cp[1])
                y.by = e, reversed = true;
        }
        const bool current = y.kind == 2 || y.kind == 4;
        if (!y.by && current) {
            if (y.kind == 2)
                recs_[y.out].type = 'X'; // no control current: a zero voltage
            else
                recs_[y.out].alive = false;
            continue;
        }
        if (y.by && *y.by == y.out) {
            recs_[y.out].alive = false; // controls itself
            continue;
        }
        if (reversed)
            y.gain = -y.gain; // controlled from the element's first end to its second
        kept.push_back(y);
    }
    ctrls_ = kept;
}

// Removes components with an end that touches nothing; false when nothing
// off the reference line is left.
bool Converter::Prune() {
    for (const Rec& r : recs_)
        for (const GridPoint& p : r.ends)
            if (p[1] != 0)
                nodeOf_.emplace(p, 0);
    long long next = 0;
    for (auto& [p, node] : nodeOf_)
        node = ++next;
    nextNode_ = next;
    for (;;) {
        std::vector<std::pair<double, size_t>> col; // node, record
        for (size_t e = 0; e < recs_.size(); ++e)
            if (recs_[e].alive)
                for (const GridPoint& p : recs_[e].ends)
                    if (p[1] != 0)
                        col.push_back({double(nodeOf_.at(p)), e});
        if (col.empty())
            return false;
        std::sort(col.begin(), col.end());
        std::vector<double> nr;
        for (const auto& c : col)
            nr.push_back(c.first);
        const std::vector<int> once = yrlapro::enkeltest(nr);
        if (once.empty())
            return true;
        for (int k : once)
            recs_[col[size_t(k) - 1].second].alive = false;
    }
}

void Converter::NumberNodes() {
    for (Rec& r : recs_) {
        if (r.ends.empty())
            continue;
        std::vector<GridPoint> e = r.ends;
        std::stable_sort(e.begin(), e.end(), [](const GridPoint& a, const GridPoint& b) {
            if ((a[1] == 0) != (b[1] == 0))
                return a[1] == 0;
            return a < b;
        });
        auto node = [&](const GridPoint& p) { return p[1] == 0 ? 0 : nodeOf_.at(p); };
        r.grid = {node(e[0]), e.size() > 1 ? node(e[1]) : 0};
    }
}

// Leads join their nodes, the smaller number stays, so ground stays ground.
// A circuit without ground takes its first generator's first node, as the
// circuit module does.
void Converter::MergeLeads() {
    parent_.resize(size_t(nextNode_) + 1);
    std::iota(parent_.begin(), parent_.end(), 0);
    auto find = [&](long long a) {
        while (parent_[size_t(a)] != a)
            a = parent_[size_t(a)] = parent_[size_t(parent_[size_t(a)])];
        return a;
    };
    auto join = [&](long long a, long long b) {
        a = find(a), b = find(b);
        parent_[size_t(std::max(a, b))] = std::min(a, b);
    };
    for (size_t e = 0; e < recs_.size(); ++e)
        if (recs_[e].alive && recs_[e].type == 'X' && !senseLeads_.count(e))
            join(recs_[e].grid[0], recs_[e].grid[1]);
    const bool grounded = std::any_of(recs_.begin(), recs_.end(), [](const Rec& r) {
        return r.alive && std::any_of(r.ends.begin(), r.ends.end(),
                                      [](const GridPoint& p) { return p[1] == 0; });
    });
    if (!grounded)
        for (const Rec& r : recs_)
            if (r.alive && (r.type == 'V' || r.type == 'I')) {
                join(r.grid[0], 0);
                break;
            }
    // Deck nodes 1 … N for the nodes a component still touches.
    for (const Rec& r : recs_)
        if (r.alive)
            for (size_t k = 0; k < r.ends.size(); ++k)
                if (const long long g = find(r.grid[k]); g != 0)
                    final_.emplace(g, 0);
    long long n = 0;
    for (auto& [g, deck] : final_)
        deck = ++n;
    final_[0] = 0;
    for (size_t g = 0; g < parent_.size(); ++g)
        parent_[g] = find(static_cast<long long>(g));
    nextNode_ = n;
}

long long Converter::Node(const Rec& r, int end) const {
    return final_.at(parent_[size_t(r.grid[size_t(end)])]);
}

std::string Converter::Unique(char letter, const std::string& name) {
    std::string base = Sanitized(name);
    if (base::AsciiUpper(base[0]) != letter)
        base = std::string(1, letter) + base;
    std::string candidate = base;
    for (int k = 2; used_.count(Upper(candidate)); ++k)
        candidate = base + "_" + std::to_string(k);
    used_.insert(Upper(candidate));
    return candidate;
}

// A "*" line: the name, the nodes and the stored values, the data file quoted.
std::string Converter::Comment(const Rec& r) {
    const char letter = r.type == 'M' ? 'K' : r.type;
    std::string name = Sanitized(r.name);
    if (base::AsciiUpper(name[0]) != letter)
        name = letter + name;
    std::string s = "*" + name;
    const size_t first = r.type == 'M' ? 1 : 1 + 2 * r.ends.size();
    for (size_t k = 0; k < r.ends.size(); ++k)
        s += " " + std::to_string(Node(r, int(k)));
    for (size_t k = first; k + 1 < r.f.size(); ++k)
        s += " " + r.f[k];
    if (!r.file.empty())
        s += " '" + r.file + "'";
    return s;
}

std::optional<std::string> Converter::TimeData(const Rec& r, double scale) const {
    pulses::GeneratorFiles files{nullptr, folder_};
    std::string text, error;
    if (!base::ReadFile(files.Path(r.file), text, error, base::FileKind::Data))
        return std::nullopt;
    Eigen::MatrixXd d;
    try {
        d = pulses::DataRows(text, r.file, false);
    } catch (const matrix::ModuleError&) {
        return std::nullopt;
    }
    if (d.rows() == 0 || d.cols() < 2)
        return std::nullopt;
    std::vector<std::pair<double, double>> points;
    for (Eigen::Index k = 0; k < d.rows(); ++k) {
        if (!std::isfinite(d(k, 0)) || !std::isfinite(d(k, 1)))
            return std::nullopt;
        points.push_back({d(k, 0), scale * d(k, 1)});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // SPICE wants rising times: of equal times the first stays.
    std::string s = "PWL(";
    double last = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        if (k > 0 && points[k].first == last)
            continue;
        last = points[k].first;
        s += (k == 0 ? "" : "\n+ ") + Num(points[k].first) + " " + Num(points[k].second);
    }
    return s + ")";
}

// The source statement of a waveform SPICE has, nullopt for the rest.
std::optional<std::string> Converter::Waveform(const Rec& r) const {
    double p[7];
    for (size_t k = 0; k < 7; ++k)
        p[k] = Number(r, 5 + k);
    const double code = p[0], A = p[1];
    if (code == 13)
        return "DC " + Num(A);
    if (code == 0) { // rise, width, fall, delay, repetition
        std::string s = "PULSE(0 " + Num(A) + " " + Num(p[5]) + " " + Num(p[2]) + " " + Num(p[4]) +
                        " " + Num(p[3]);
        if (p[6] > 0)
            s += " " + Num(1 / p[6]);
        return s + ")";
    }
    if (code == 8 && p[6] == 0)
        return "PULSE(0 " + Num(A) + " " + Num(p[2]) + " 0 0)";
    if (code == 9) {
        if (p[2] == 0)
            return "DC " + Num(A);
        // A·cos(2π f (t − delay)) = A·sin(2π f t + phase)
        const double phase = std::fmod(90 - 360 * p[2] * p[3], 360.0);
        return "SIN(0 " + Num(A) + " " + Num(p[2]) + " 0 0 " + Num(phase) + ")";
    }
    if (code == 1 && p[6] == 0) {
        pulses::PulseRates rates;
        try {
            rates =
                pulses::trth2alfbet(p[2], p[3], pulses::kRateAccuracy, pulses::kRateIterations, 0);
        } catch (const matrix::ModuleError&) {
            return std::nullopt;
        }
        if (rates.alf.imag() != 0 || rates.bet.imag() != 0)
            return std::nullopt;
        const double a = std::min(rates.alf.real(), rates.bet.real());
        const double b = std::max(rates.alf.real(), rates.bet.real());
        if (!(a > 0) || !(b > a) || !std::isfinite(b))
            return std::nullopt;
        // e^(−a t) − e^(−b t), scaled to its peak A.
        const double tp = std::log(b / a) / (b - a);
        const double peak = std::exp(-a * tp) - std::exp(-b * tp);
        // A zero delay means "not given" to SPICE's EXP: one far below the rise time.
        const double td = p[4] > 0 ? p[4] : 1e-6 / b;
        return "EXP(0 " + Num(A / peak) + " " + Num(td) + " " + Num(1 / b) + " " + Num(td) + " " +
               Num(1 / a) + ")";
    }
    if (code == 15 && p[6] == 0 && !r.file.empty())
        return TimeData(r, A);
    return std::nullopt;
}

void Converter::Generator(const Rec& r) {
    const std::optional<std::string> wave = Waveform(r);
    if (!wave) {
        Unexported(r);
        return;
    }
    const size_t e = size_t(&r - recs_.data());
    const bool voltage = r.type == 'V';
    const std::string name = Unique(r.type, r.name);
    spiceName_[e] = name;
    // The module drives node 2 above node 1; a current source feeds node 2.
    const long long a = Node(r, voltage ? 1 : 0), b = Node(r, voltage ? 0 : 1);
    elements_.push_back(name + " " + std::to_string(a) + " " + std::to_string(b) + " " + *wave);
}

// The 0 V source whose current is that of record e from its second end to its first.
std::string Converter::SenseFor(size_t e) {
    if (auto it = sense_.find(e); it != sense_.end())
        return it->second;
    const Rec& r = recs_[e];
    const std::string name =
        Unique('V', "Vsense_" + (r.type == 'X' ? "X" + std::to_string(r.line) : Sanitized(r.name)));
    sense_[e] = name;
    if (r.type != 'X')
        senseNode_[e] = ++nextNode_;
    return name;
}

// R, L and C from node 2 to node 1, so that an initial voltage or current has
// the module's sign and a coupling the module's dots.
void Converter::Passive(size_t e) {
    const Rec& r = recs_[e];
    const std::string s1 = std::to_string(Node(r, 0)), s2 = std::to_string(Node(r, 1));
    const double v = Number(r, 5);
    if (v < 0 && r.type == 'R') { // resistance over frequency from a data file
        Unexported(r);
        return;
    }
    if (v == 0 &&
        r.type != 'C') { // a short whose current the module knows; SPICE makes R = 0 small
        const std::string name = Unique('V', r.name);
        spiceName_[e] = name;
        elements_.push_back(name + " " + s2 + " " + s1 + " 0");
        return;
    }
    const double initial = r.type == 'R' ? 0 : Number(r, 6);
    initialValues_ = initialValues_ || initial != 0;
    const std::string name = Unique(r.type, r.name);
    spiceName_[e] = name;
    // An element sensed for a controlled source ends on its own node, the sense source follows.
    const auto sensed = senseNode_.find(e);
    const std::string end1 = sensed != senseNode_.end() ? std::to_string(sensed->second) : s1;
    elements_.push_back(name + " " + s2 + " " + end1 + " " + Num(v) +
                        (initial != 0 ? " IC=" + Num(initial) : ""));
    if (sensed != senseNode_.end())
        elements_.push_back(sense_.at(e) + " " + end1 + " " + s1 + " 0");
}

void Converter::Element(size_t e) {
    const Rec& r = recs_[e];
    const long long n1 = Node(r, 0), n2 = Node(r, 1);
    if (n1 == n2)
        return; // both ends on one node
    written_.insert(e);
    switch (r.type) {
    case 'X':
        if (senseLeads_.count(e))
            elements_.push_back(sense_.at(e) + " " + std::to_string(n2) + " " + std::to_string(n1) +
                                " 0");
        return;
    case 'R':
    case 'L':
    case 'C':
        Passive(e);
        return;
    case 'V':
    case 'I':
        Generator(r);
        return;
    case 'A':
    case 'B':
    case 'J':
    case 'Y':
    case 'M':
        return;
    default: // diodes, switches and anything else SPICE has no model line for here
        Unexported(r);
    }
}

void Converter::ControlledSource(const Control& y) {
    const Rec& r = recs_[y.out];
    const long long p1 = Node(r, 0), p2 = Node(r, 1);
    if (p1 == p2)
        return;
    std::string control;
    if (y.kind == 1 || y.kind == 3) {
        long long c1 = 0, c2 = 0;
        if (y.by) {
            c1 = Node(recs_[*y.by], 0);
            c2 = Node(recs_[*y.by], 1);
        } else {
            auto nodeAt = [&](const GridPoint& p) {
                return p[1] == 0 ? 0 : final_.at(parent_[size_t(nodeOf_.at(p))]);
            };
            c1 = nodeAt(y.cp[0]);
            c2 = nodeAt(y.cp[1]);
        }
        control = std::to_string(c2) + " " + std::to_string(c1);
    } else {
        const auto it = spiceName_.find(*y.by);
        if (!written_.count(*y.by)) {
            Unexported(r);
            return;
        }
        const bool isSource = it != spiceName_.end() &&
                              base::AsciiUpper(it->second[0]) == 'V';
        if (isSource)
            control = it->second;
        else if (sense_.count(*y.by))
            control = sense_.at(*y.by);
        else {
            Unexported(r);
            return;
        }
    }
    // The module: a voltage output raises node 2 above node 1, a current output feeds node 2.
    static const char kLetters[] = {0, 'E', 'H', 'G', 'F'};
    const char letter = kLetters[y.kind];
    const bool voltage = y.kind <= 2;
    const std::string name = Unique(letter, r.name);
    elements_.push_back(name + " " + std::to_string(voltage ? p2 : p1) + " " +
                        std::to_string(voltage ? p1 : p2) + " " + control + " " + Num(y.gain));
}

void Converter::Coupling(const Rec& r) {
    auto inductor = [&](const std::string& n) -> std::optional<std::string> {
        for (size_t e = 0; e < recs_.size(); ++e)
            if (recs_[e].type == 'L' && recs_[e].name == n) {
                const auto it = spiceName_.find(e);
                if (it == spiceName_.end() ||
                    base::AsciiUpper(it->second[0]) != 'L')
                    return std::nullopt;
                return it->second;
            }
        return std::nullopt;
    };
    const auto a = inductor(r.f[1]), b = inductor(r.f[2]);
    if (!a || !b || *a == *b)
        return; // a winding that left the circuit takes its coupling along
    couplings_.push_back(Unique('K', r.name) + " " + *a + " " + *b + " " + Num(Number(r, 3)));
}

// Controls whose element or control point left with the pruning go with it.
void Converter::DropLostControls() {
    std::vector<Control> live;
    auto touched = [&](const GridPoint& p) {
        return p[1] == 0 || std::any_of(recs_.begin(), recs_.end(), [&](const Rec& r) {
                   return r.alive && std::find(r.ends.begin(), r.ends.end(), p) != r.ends.end();
               });
    };
    for (const Control& y : ctrls_) {
        if (!recs_[y.out].alive)
            continue;
        if (y.by ? !recs_[*y.by].alive : !(touched(y.cp[0]) && touched(y.cp[1]))) {
            recs_[y.out].alive = false;
            continue;
        }
        if ((y.kind == 2 || y.kind == 4) && recs_[*y.by].type == 'X')
            senseLeads_.insert(*y.by); // a lead that carries a control current stays a branch
        live.push_back(y);
    }
    ctrls_ = live;
}

// Elements whose current controls a source get a 0 V source in series;
// voltage sources (and shorts written as such) are named directly.
void Converter::SenseCurrents() {
    for (const Control& y : ctrls_) {
        if (y.kind != 2 && y.kind != 4)
            continue;
        const Rec& b = recs_[*y.by];
        const double v = b.type == 'R' || b.type == 'L' ? Number(b, 5) : 1;
        if ((b.type == 'X' || b.type == 'R' || b.type == 'L' || b.type == 'C') && v > 0)
            SenseFor(*y.by);
    }
}

// Element lines in circuit order, then the controlled sources and couplings
// that refer to them, then the connection points.
void Converter::WriteRows() {
    std::map<size_t, const Control*> ctrlOf;
    for (const Control& y : ctrls_)
        ctrlOf[y.out] = &y;
    for (size_t e = 0; e < recs_.size(); ++e)
        if (recs_[e].alive && !recs_[e].ends.empty())
            Element(e);
    for (size_t e = 0; e < recs_.size(); ++e) {
        const Rec& r = recs_[e];
        if (!r.alive)
            continue;
        if (r.type == 'Y' && ctrlOf.count(e))
            ControlledSource(*ctrlOf[e]);
        else if (r.type == 'M')
            Coupling(r);
        else if ((r.type == 'A' || r.type == 'B' || r.type == 'J') && Node(r, 0) != 0)
            comments_.push_back(Comment(r));
    }
}

Netlist Converter::Run(const std::vector<std::string>& lines) {
    Read(lines);
    ReadControls();
    const Netlist empty{"* Tom nodlista\n.end\n", {}};
    if (!Prune())
        return empty;
    NumberNodes();
    DropLostControls();
    MergeLeads();
    SenseCurrents();
    WriteRows();
    if (elements_.empty() && couplings_.empty() && comments_.empty())
        return empty;
    Netlist out;
    out.text = "* Circuit\n";
    if (initialValues_) // the module starts from them; SPICE only with UIC
        out.text += "* IC= values hold with UIC on the .tran line\n";
    for (const auto* part : {&elements_, &couplings_, &comments_})
        for (const std::string& s : *part)
            out.text += s + "\n";
    out.text += ".end\n";
    out.unexported = unexported_;
    return out;
}

} // namespace

Netlist Convert(const std::vector<std::string>& lines, const std::filesystem::path& folder,
                bool swedish) {
    return Converter(folder, swedish).Run(lines);
}

void InitializeModule_convert2spice() {
    gInitialised = true;
}

std::vector<std::string> mlfConvert2spice(const std::filesystem::path& filin,
                                          const std::filesystem::path& filut, bool swedish) {
    if (!gInitialised)
        matrix::mlfError("convert2spice: the module is not initialised");
    std::string text, error;
    if (!base::ReadFile(filin, text, error))
        matrix::mlfError("Filen '" + filin.string() + "' gick inte att öppna");
    const Netlist deck = Convert(base::SplitLines(text), filin.parent_path(), swedish);
    if (const std::string why = base::WriteFileAtomic(filut, deck.text); !why.empty())
        matrix::mlfError((swedish ? "Filen '" : "The file '") + filut.string() +
                         (swedish ? "' kunde inte skrivas: " : "' could not be written: ") + why);
    return deck.unexported;
}

void TerminateModule_convert2spice() {
    gInitialised = false;
}

} // namespace convert2spice
