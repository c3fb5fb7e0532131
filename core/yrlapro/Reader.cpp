/*
 * Turns the text of a computation file into a RunState, one line at a time and strictly in file
 * order: header and analysis axis, connections and computation points, circuit blocks with their
 * ports, then cables. LineSource owns the cursor and names the line in its errors, so each reading
 * step must consume exactly its own lines or the next one starts in the wrong place. The steps
 * share the node lists, the circuit rows and the next free node number in RunState, and later
 * steps rewrite rows that earlier ones stored. Once the text is used up, towers are expanded,
 * points are moved to cable ends, and measured filter data is interpolated on the finished
 * frequency axis. The free functions at the end build lumped cable models and split nodes at cable
 * end blocks.
 */
#include "core/yrlapro/Reader.h"

#include "cable/CableData.h"
#include "core/kinds/GeneratorKinds.h"
#include "core/yrlapro/FdatFile.h"
#include "core/yrlapro/LineModels.h"

#include "core/yrlapro/Netlist.h"
#include "core/yrlapro/Tower.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Constants.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace yrlapro {

namespace fs = std::filesystem;

namespace {

constexpr double kC0 = phys::kC0;
constexpr double kC0Squared = phys::kC0 * phys::kC0;
using phys::kTwoPi;
// Axis lengths that size result matrices.
constexpr double kMaxPoints = kMaxAxisPoints;

// The lines of the computation file with one line of look-ahead.
class LineSource {
public:
    LineSource(const fs::path& path, std::vector<std::string> lines)
        : name_(path.filename().string()), lines_(std::move(lines)) {
        // A trailing carriage return is dropped here, since exact comparisons further on, such as
        // the analysis keyword or "Topologi", would miss in a file with CRLF line ends.
        for (std::string& l : lines_)
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
    }
    bool AtEnd() const { return next_ >= lines_.size(); }
    // Must not be called at the end of the file; callers test AtEnd first.
    const std::string& Peek() const { return lines_[next_]; }
    // The next line; the end of the file inside `what` is an error.
    std::string Next(const std::string& what) {
        if (AtEnd())
            Fail(name_ + " ends inside " + what);
        return lines_[next_++];
    }
    // For the places where the file may legally stop: after a block or port, and after a cable.
    std::optional<std::string> NextOrEnd() {
        if (AtEnd())
            return std::nullopt;
        return lines_[next_++];
    }
    // `next_` counts the lines already consumed, which also makes it the one-based number of the
    // line read last.
    size_t Remaining() const { return lines_.size() - next_; }
    // "stsp.pkt, line 12" for the line read last.
    std::string Where() const { return name_ + ", line " + std::to_string(next_); }
    [[noreturn]] void Bad(const std::string& text) const { Fail(Where() + ": " + text); }

    // A line of numbers; a line with anything else is an error.
    std::vector<double> Numbers(const std::string& what) {
        const std::string line = Next(what);
        // A blank line passes as an empty vector, while text that gives no numbers is refused.
        // Callers that need values must therefore test the size themselves.
        const Eigen::RowVectorXd row = matrix::StrToNumRow(line);
        if (row.size() == 0 && !base::TrimBlanks(line).empty())
            Bad("\"" + line + "\" is not a list of numbers (" + what + ")");
        return std::vector<double>(row.data(), row.data() + row.size());
    }
    // Never returns an empty list, so callers may use the first node without a test.
    std::vector<Node> NodeList(const std::string& what) {
        std::vector<Node> nodes;
        for (double v : Numbers(what))
            nodes.push_back(ToNode(v, Where()));
        if (nodes.empty())
            Bad("empty node line (" + what + ")");
        return nodes;
    }
    double Number(const std::string& what) {
        const std::string line = Next(what);
        const double v = matrix::StrToDouble(line);
        // The finite test refuses infinity as well as NaN, so the range checks made by callers
        // work on ordinary numbers.
        if (!std::isfinite(v))
            Bad("\"" + line + "\" is not a number (" + what + ")");
        return v;
    }
    // A row count: a whole number, followed by at least that many lines.
    int Count(const std::string& what, bool allowNegative = false) {
        const double v = Number(what);
        // The magnitude is held to the lines left, which keeps a damaged count from driving a long
        // loop. With 5 lines left, 5 passes, and so does -5 where negative counts are allowed; 6
        // and 2.5 do not.
        if (v != std::floor(v) || (!allowNegative && v < 0) || std::fabs(v) > double(Remaining()))
            Bad("row count " + base::FormatShortest(v) + " does not fit the file (" + what + ")");
        return int(v);
    }
    std::vector<std::string> Rows(int count, const std::string& what) {
        std::vector<std::string> rows;
        for (int k = 0; k < count; ++k)
            rows.push_back(Next(what));
        return rows;
    }
    // The rows of an element block; a generator row with a value its editor
    // panel refuses (a negative length, say) is refused naming its line.
    std::vector<std::string> BlockRows(int count, const std::string& what) {
        // The rows are consumed before they are checked, so the cursor already stands after the
        // block when a fault is reported.
        std::vector<std::string> rows = Rows(count, what);
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::vector<std::string> f = SplitCircuitRow(rows[k]);
            // Generator numbers occupy fields 5 to 11, which is why a row needs 12 fields before
            // it can be checked. Shorter rows and other element types are left to the block's own
            // parser.
            if (f.size() < 12 || (f[0] != "V" && f[0] != "I"))
                continue;
            GenRow g(7);
            for (size_t i = 0; i < 7; ++i)
                g[i] = matrix::StrToDouble(f[5 + i]);
            // A field that is no number has its own message from the block.
            if (std::any_of(g.begin(), g.end(), [](double v) { return std::isnan(v); }))
                continue;
            if (const int message = kinds::FileRowFault(g))
                Fail(name_ + ", line " + std::to_string(next_ - rows.size() + k + 1) + ": " +
                     f.back() + ": " + base::LoadStr(message));
        }
        return rows;
    }

private:
    std::string name_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// Holds references to the run state and the line source, so both must outlive it. Read is meant to
// run once: the methods append to the state without clearing it first.
class Reader {
public:
    Reader(RunState& s, LineSource& in) : s_(s), in_(in) {}
    void Read();

private:
    void Header();
    void Axis(const std::vector<double>& x);
    void NodeSections();
    void Blocks();
    void Block(std::vector<Node> nodes, int count, const std::string& what);
    void Port(const std::string& head);
    void CircuitPort(char kind, const std::string& head);
    void Equivalent(const std::vector<std::string>& rows, Node ref, const std::vector<Node>& ports);
    void FilterPort(char kind);
    void Cables(std::optional<std::string> line);
    // The head of an ordinary cable: its node line, length and row count.
    struct CableHead {
        char kind = ' ';
        std::string name, what;
        Node Zon = 0;
        size_t conductors = 0; // as given, the reference conductor included
        // One pair per conductor, its node at the first end and its node at the second end.
        std::vector<NodePair> Knoder;
        double Lgd = 0;
        // Kept as an absolute value; the sign of the number in the file survives only in `chain`.
        int nrad = 0;
        bool shortCable = false; // shorter than 1.5 time steps: lumped
        bool chain = false;      // a negative row count: a chain of sections
    };
    void OrdinaryCable(const std::string& head);
    CableHead ReadCableHead(const std::string& head);
    Eigen::MatrixXd MatrixRows(int la, const std::string& which, const std::string& what);
    std::array<Eigen::MatrixXd, 2> CableMatrices(const CableHead& c);
    tK CableGeometry(const CableHead& c);
    void GroundReferenceConductor(CableHead& c);
    void LumpedCable(const CableHead& c, const Eigen::MatrixXd& L, const Eigen::MatrixXd& C);
    void FieldCoupling(const CableHead& c, const GenRow& g, const tK& def, kabeldata& rec);
    void LineCable(const CableHead& c, tK def, const std::optional<GenRow>& field);
    void WireSolverCable(const std::string& name);
    void EndBlock(const std::string& name, Node Zon);
    GenRow FieldRows(const std::string& name);
    void ShortCablePoints(const std::vector<NodePair>& Knoder);
    void PointsAtCableEnds();
    void ReadFilterFiles();
    void FdatAxis();

    bool Used(Node v) const { return used_.count(v) > 0; }
    std::string Msg(const std::string& sv, const std::string& en) const {
        return SvEn(s_.sveng, sv, en);
    }

    RunState& s_;
    LineSource& in_;
    // Collected while the cables are read and expanded by Read only after the last line.
    std::vector<TowerCable> towers_;
    // Filled once by NodeSections from the points and connections, without node 0. Nodes numbered
    // later are not added, so it answers only whether the file's own node sections mention a node.
    std::set<Node> used_; // the node-use map
    // Remembers that a wire-solver cable had a wave row with code 14, because the source rows
    // stored for that cable carry code 16 instead.
    bool wireSolverSweep_ = false;
};

// The header has a fixed layout: a skipped line, language, keyword, analysis line, a skipped line,
// next free node number, a skipped line. The language is stored before the keyword is tested, so
// that the keyword's error message can already use it.
void Reader::Header() {
    in_.Next("the header");
    const std::vector<double> lang = in_.Numbers("the header");
    if (lang.empty())
        in_.Bad("the language selector is missing");
    s_.sveng = lang[0];
    s_.keyword = in_.Next("the header");
    static const char* const kKeywords[] = {"flin", "flog", "flist", "tid", "fdat"};
    if (std::none_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](const char* k) { return s_.keyword == k; }))
        in_.Bad(Msg("okänt analysord \"" + s_.keyword + "\"",
                    "unknown analysis keyword \"" + s_.keyword + "\""));
    // The frequencies of "fdat" come from its generator's file, once read.
    if (s_.keyword == "fdat")
        in_.Next("the analysis line");
    else
        Axis(in_.Numbers("the analysis line"));
    in_.Next("the header");
    const std::vector<double> next = in_.Numbers("the header");
    if (next.empty())
        in_.Bad("the next free node number is missing");
    // Everything that creates positive nodes here takes numbers from this counter and must advance
    // it past the ones it used, or two parts of the network would share a node.
    s_.nnodnr = ToNode(next[0], in_.Where());
    in_.Next("the header");
}

// Sets up either a time grid or a frequency grid, depending on the keyword. Requires `keyword` to
// be set, and is skipped for "fdat", whose axis FdatAxis builds later.
void Reader::Axis(const std::vector<double>& x) {
    const std::string& kw = s_.keyword;
    auto count = [&](double n) {
        // The condition is written as a negated range so that NaN, which fails every comparison,
        // is refused too.
        if (!(n >= 1 && n <= kMaxPoints && n == std::floor(n)))
            in_.Bad("the number of points " + base::FormatShortest(n) + " is not valid");
        return Eigen::Index(n);
    };
    Eigen::VectorXd f;
    if (kw == "tid") {
        if (x.size() != 2 || !(x[0] > 0) || !std::isfinite(x[0]))
            in_.Bad("the time axis needs an end time above 0 and a number of points");
        s_.tidsdom = true;
        s_.tmax = x[0];
        s_.nt = count(x[1]);
        // One point would leave no time step, which the test for short cables depends on.
        if (s_.nt < 2)
            in_.Bad("the time axis needs at least two points");
        s_.t = matrix::linspace(0, x[0], double(s_.nt));
        return;
    }
    if (kw == "flist") {
        if (x.empty())
            in_.Bad("the frequency list is empty");
        f = Eigen::Map<const Eigen::VectorXd>(x.data(), Eigen::Index(x.size()));
        // The list may stand in any order in the file and is made ascending here; repeated
        // frequencies are kept.
        std::sort(f.data(), f.data() + f.size());
        s_.tmax = 0;
    } else {
        if (x.size() != 3)
            in_.Bad("the frequency sweep needs a first and a last frequency and a count");
        const Eigen::Index n = count(x[2]);
        if (kw == "flin") {
            f = matrix::linspace(x[0], x[1], double(n));
        } else {
            if (!(x[0] > 0 && x[1] > 0))
                in_.Bad("a logarithmic sweep needs frequencies above 0");
            // logspace takes exponents, hence the logarithms. From 1 to 1e6 Hz with 7 points this
            // gives one point per decade.
            f = matrix::logspace(std::log10(x[0]), std::log10(x[1]), double(n));
        }
        s_.tmax = 0;
    }
    if (!f.allFinite() || (f.array() < 0).any())
        in_.Bad("the frequencies must be finite and not negative");
    s_.nf = f.size();
    s_.jw = (std::complex<double>(0, kTwoPi) * f.cast<std::complex<double>>()).transpose();
    // Only a linear sweep may start at 0 Hz with a replacement value. The second point must exist
    // and lie above zero, because both the step and the replacement are derived from it.
    if (kw == "flin" && s_.jw(0) == 0.0) {
        if (s_.nf < 2 || x[1] <= 0)
            in_.Bad("a linear sweep from 0 Hz needs at least two frequencies");
        // The first frequency is 0, so the second one equals the step.
        s_.df = f(1);
        // Zero is replaced by a millionth of the first step, so that later divisions by this value
        // stay finite.
        s_.jw(0) = 1e-6 * s_.jw(1);
        // Ends half a sample short of the period 1/step. With 101 points up to 1 MHz the step is
        // 10 kHz, the period 100 µs and the result 99.5/1e6 = 99.5 µs.
        s_.tmax = (double(s_.nf) - 1.5) / x[1];
    }
}

// Reads connections up to a line that starts with B or E, then computation points up to a line
// that starts with Z. That Z line is consumed here, so Blocks begins directly with a node line.
void Reader::NodeSections() {
    std::string line = in_.Next("the connection section");
    while (line.empty() || (line[0] != 'B' && line[0] != 'E')) {
        const Eigen::RowVectorXd row = matrix::StrToNumRow(line);
        if (row.size() == 0 && !base::TrimBlanks(line).empty())
            in_.Bad("\"" + line + "\" is not a connection line");
        // A connection line ties its first node to each of the others: "5 8 9" gives the pairs 5-8
        // and 5-9. A line with a single number, like a blank one, adds nothing.
        for (Eigen::Index k = 1; k < row.size(); ++k)
            s_.anslut.push_back({ToNode(row(0), in_.Where()), ToNode(row(k), in_.Where())});
        line = in_.Next("the connection section");
    }
    // An E line marks a run in which CircuitPort may open the port of a matching 'P' block.
    s_.Ekvber = line[0] == 'E' ? 1 : 0;
    for (;;) {
        line = in_.Next("the computation-point section");
        if (!line.empty() && line[0] == 'Z')
            break;
        const Eigen::RowVectorXd row = matrix::StrToNumRow(line);
        // Unlike the connection section, this one does not pass over blank lines: a blank line has
        // no three numbers and is an error.
        if (row.size() != 3)
            in_.Bad("a computation point needs three node numbers");
        s_.bernoder.push_back({ToNode(row(0), in_.Where()), ToNode(row(1), in_.Where()),
                               ToNode(row(2), in_.Where())});
    }
    if (s_.bernoder.empty())
        in_.Bad("no computation point");
    // Runs parallel to the points, one flag each. ShortCablePoints and PointsAtCableEnds set the
    // flags later.
    s_.logIber.assign(s_.bernoder.size(), false);
    // The third number is left out, because it names the zone a point measures into and does not
    // show that a port node is in use.
    for (const PointRow& p : s_.bernoder) {
        used_.insert(p[0]);
        used_.insert(p[1]);
    }
    for (const NodePair& a : s_.anslut)
        used_.insert(a.begin(), a.end());
    // Node 0 stands for "no node" in the port code, so it must not count as used.
    used_.erase(0);
}

// Reads one zone or unit block whose node line and count are already consumed. With no rows, the
// block shorts its other nodes to the first: nodes 3 7 9 give the shorts 3-7 and 3-9.
void Reader::Block(std::vector<Node> nodes, int count, const std::string& what) {
    const std::vector<std::string> rows = in_.BlockRows(count, what);
    if (count == 0) {
        for (size_t k = 1; k < nodes.size(); ++k)
            s_.filterkortis.push_back({nodes[0], nodes[k]});
        return;
    }
    Sp2Zdata(rows, std::move(nodes), s_.Ystr, s_.filterkortis, s_.tmax, s_.sveng, s_.filnamn);
}

void Reader::Blocks() {
    // The line that ended the computation points is the first zone head.
    for (;;) {
        std::vector<Node> nodes = in_.NodeList("a zone or unit block");
        const int count = in_.Count("a zone or unit block");
        Block(std::move(nodes), count, "a zone or unit block");
        // Looks one line past the block. That line belongs to a port, to the next zone or unit
        // head, or to the cables, and it is passed on because it cannot be put back.
        std::optional<std::string> line = in_.NextOrEnd();
        // Port rows may follow any block, the first included.
        while (line && !line->empty() && (*line)[0] == 'P') {
            Port(*line);
            line = in_.NextOrEnd();
        }
        if (line && !line->empty() && ((*line)[0] == 'Z' || (*line)[0] == 'F'))
            continue;
        // Takes over the line already read, or nothing at the end of the file. A line that is
        // neither a cable head nor blank is refused there.
        Cables(line);
        return;
    }
}

void Reader::Port(const std::string& head) {
    const char kind = head.size() > 1 ? head[1] : ' ';
    switch (kind) {
    case 'C':
    case 'c':
    case 'P':
    case 'T':
        CircuitPort(kind, head);
        break;
    case 'F':
    case 'f':
        FilterPort(kind);
        break;
    default:
        break; // not a port the module knows: the line is skipped
    }
}

// Reads the node line, adapts the nodes to the kind of port, then reads the rows. The rows become
// circuit elements, an equivalent from a file, or, when there are none, straight connections.
void Reader::CircuitPort(char kind, const std::string& head) {
    const std::string what = "port \"" + head + "\"";
    std::vector<Node> nodes = in_.NodeList(what);
    if (kind == 'T') {
        // Inserts a fresh node in front of each port node that has connections. With next free
        // node 20, port node 7 and connection 4-7, the connection becomes 20-7, a point on node 4
        // gets 20 as its third number, and the next free node becomes 21.
        for (size_t i = 0; i < nodes.size(); ++i) {
            std::vector<size_t> hits;
            for (size_t k = 0; k < s_.anslut.size(); ++k)
                if (s_.anslut[k][1] == nodes[i])
                    hits.push_back(k);
            if (hits.empty())
                continue;
            const Node fresh = s_.nnodnr;
            // The old first nodes are gathered before the connections are rewritten, since the
            // points are still matched against those old numbers.
            std::set<Node> firsts;
            for (size_t k : hits)
                firsts.insert(s_.anslut[k][0]);
            for (PointRow& p : s_.bernoder)
                if (firsts.count(p[0]))
                    p[2] = fresh;
            for (size_t k : hits)
                s_.anslut[k][0] = fresh;
            ++s_.nnodnr;
        }
    } else {
        // For the other kinds, a port node that no point or connection mentions is set to 0. The
        // first entry is the block's own node and stays.
        for (size_t i = 1; i < nodes.size(); ++i)
            if (!Used(nodes[i]))
                nodes[i] = 0;
    }
    const bool allZero = std::all_of(nodes.begin() + 1, nodes.end(), [](Node v) { return v == 0; });
    // Nothing reaches this port, so it adds no elements, but its count and rows must still be
    // consumed to leave the cursor at the next head. A node line with only the first entry ends
    // here too.
    if (allZero) {
        in_.Rows(in_.Count(what), what);
        return;
    }
    // Node halves pair up only for a swap or a port without a circuit.
    const size_t half = (nodes.size() - 1) / 2;
    auto needPairs = [&]() {
        if ((nodes.size() - 1) % 2 != 0)
            in_.Bad("the node line of " + what + " has an odd number of port nodes");
    };
    // Swaps the two sides of the port: 1 2 3 8 9 becomes 1 8 9 2 3. An odd number of port nodes
    // has no halves to swap and is refused first.
    if (kind == 'c') {
        needPairs();
        std::rotate(nodes.begin() + 1, nodes.begin() + 1 + half, nodes.end());
    }
    const int count = in_.Count(what);
    const std::vector<std::string> rows = in_.BlockRows(count, what);
    // Exactly two rows, the first starting with E, mean an equivalent: a reference node and a file
    // name instead of circuit elements.
    if (count == 2 && !rows[0].empty() && rows[0][0] == 'E') {
        Equivalent(rows, nodes[0], std::vector<Node>(nodes.begin() + 1, nodes.end()));
        return;
    }
    if (count > 0) {
        Sp2Zdata(rows, nodes, s_.Ystr, s_.filterkortis, s_.tmax, s_.sveng, s_.filnamn);
        return;
    }
    if (kind == 'P') {
        // A 'P' port without rows has an effect only in an E run, and only when its nodes equal
        // the first nodes of the points, in the same order. Then the shorts touching its first
        // node are removed and the port is left open. Otherwise nothing changes.
        bool matches = s_.Ekvber == 1 && nodes.size() - 1 == s_.bernoder.size();
        for (size_t k = 0; matches && k < s_.bernoder.size(); ++k)
            matches = nodes[k + 1] == s_.bernoder[k][0];
        if (matches)
            std::erase_if(s_.filterkortis,
                          [&](const NodePair& p) { return p[0] == nodes[0] || p[1] == nodes[0]; });
        return;
    }
    // A port without a circuit passes its conductors straight through.
    needPairs();
    // Conductor k joins node k of the first half to node k of the second: 1 2 3 8 9 gives the
    // shorts 2-8 and 3-9. A conductor with a node cleared above is left out.
    for (size_t k = 0; k < half; ++k) {
        const Node a = nodes[1 + k], b = nodes[1 + half + k];
        if (a != 0 && b != 0)
            s_.filterkortis.push_back({a, b});
    }
}

// Replaces a port by the contents of an equivalent file. The mask "nollber" in that file has one
// entry per port node and decides whether the node is shorted to the reference node or gets a
// source.
void Reader::Equivalent(const std::vector<std::string>& rows, Node ref,
                        const std::vector<Node>& ports) {
    const std::vector<double> words = lasradNum(rows[0]);
    if (words.size() < 2)
        in_.Bad("the equivalent row names no reference node");
    const Node ekvref = ToNode(words[1], in_.Where());
    const std::string file = rows[1];
    s_.filnamn.push_back(file);
    // File numbers start at 1 and travel as doubles inside generator rows. FdatAxis turns them
    // back into an index by subtracting 1.
    const double F = double(s_.filnamn.size());
    const matrix::MatVariables vars = matrix::LoadMat(s_.Resolve(file), {"nollber"});
    const Eigen::MatrixXd& mask = vars.Get("nollber").Real();
    if (mask.size() != Eigen::Index(ports.size()))
        Fail("The equivalent file " + file + " does not match its port (" +
             std::to_string(mask.size()) + " nodes against " + std::to_string(ports.size()) + ")");
    // Inner nodes get negative numbers below those in use, so they cannot clash with numbered
    // nodes or with an earlier equivalent. If the lowest so far is -2, the new ones are -3, -4 and
    // so on.
    Node nn = 0;
    for (const NodePair& p : s_.Ystr.nods)
        nn = std::min({nn, p[0], p[1]});
    // Old shorts at the port's first node go before the new ones are added; run later, this could
    // also remove shorts created by the loop below.
    std::erase_if(s_.filterkortis, [&](const NodePair& p) { return p[0] == ref || p[1] == ref; });
    std::vector<NodePair> vn;
    for (size_t k = 0; k < ports.size(); ++k) {
        if (mask(Eigen::Index(k)) != 0)
            s_.filterkortis.push_back({ports[k], ekvref});
        else // inner node first: the port stands at the inner node plus U0
            vn.push_back({nn - Node(vn.size()) - 1, ports[k]});
    }
    for (const NodePair& p : vn)
        s_.Ystr.AddRow('Z', {ekvref, p[1]}, {0, 0});
    // Node pair and generator row are appended together, so that the two lists stay in step. The
    // fifth number counts only the ports the mask leaves open, and the sixth is the file number.
    for (size_t k = 0; k < vn.size(); ++k) {
        s_.Ystr.AddRow('V', vn[k], {0, 0});
        s_.Ystr.vnods.push_back(vn[k]);
        s_.Ystr.Vdata.push_back({16, 1, 0, 0, double(k + 1), F, 0});
    }
}

// Stores only nodes and file name; the file itself is read by ReadFilterFiles, when the frequency
// axis is known. The first node on the line is dropped, and kind 'f' swaps the two halves as in
// CircuitPort.
void Reader::FilterPort(char kind) {
    std::vector<Node> nodes = in_.NodeList("a measured-filter port");
    if ((nodes.size() - 1) % 2 != 0)
        in_.Bad("the node line of a measured-filter port has an odd number of nodes");
    if (kind == 'f')
        std::rotate(nodes.begin() + 1, nodes.begin() + 1 + (nodes.size() - 1) / 2, nodes.end());
    MeasuredFilter pf;
    pf.nodes.assign(nodes.begin() + 1, nodes.end());
    pf.file = in_.Next("a measured-filter port");
    s_.PFdata.push_back(std::move(pf));
}

void Reader::Cables(std::optional<std::string> line) {
    while (line && !line->empty() && (*line)[0] == 'K') {
        const char kind = line->size() > 1 ? (*line)[1] : ' ';
        // The name starts at the fourth character, so a head "KV Feeder" gives "Feeder". A head
        // too short for that is used whole.
        const std::string name = line->size() > 3 ? line->substr(3) : *line;
        if (kind == 'M') {
            WireSolverCable(name);
            line = in_.NextOrEnd();
            continue;
        }
        if (kind == 'T') {
            TowerCable t{name, in_.NodeList("cable " + name), {}};
            // An odd entry count of at least three means a zone followed by two ends for at least
            // one cable.
            if (t.nodes.size() < 3 || (t.nodes.size() - 1) % 2 != 0)
                in_.Bad("the node line of tower cable " + name +
                        " needs the zone and both ends of every cable");
            t.file = in_.Next("cable " + name);
            towers_.push_back(std::move(t));
        } else {
            OrdinaryCable(*line);
        }
        line = in_.NextOrEnd();
    }
    // Nothing but blank lines may follow the cables.
    while (line) {
        if (!base::TrimBlanks(*line).empty())
            in_.Bad("unexpected line \"" + *line + "\"");
        line = in_.NextOrEnd();
    }
}

// The block without rows returns before pigtail is called, so an empty end block leaves points and
// connections untouched.
void Reader::EndBlock(const std::string& name, Node Zon) {
    const std::string what = "the end block of cable " + name;
    std::vector<Node> nodes = in_.NodeList(what);
    const int count = in_.Count(what);
    const std::vector<std::string> rows = in_.BlockRows(count, what);
    if (count == 0)
        return;
    if (nodes.size() % 2 == 0)
        in_.Bad("the node line of " + what + " has an even number of entries");
    // pigtail may replace outer nodes in `nodes` with fresh ones, so it has to run before the rows
    // are turned into elements on those nodes.
    pigtail(nodes, s_.bernoder, Zon, s_.anslut, s_.nnodnr, s_.pkn);
    Sp2Zdata(rows, nodes, s_.Ystr, s_.filterkortis, s_.tmax, s_.sveng, s_.filnamn);
}

// Returns the three angles followed by the generator numbers, so the generator code sits at index
// 3. The result holds 10 numbers for a plain generator and 16 or 17 for a shielded one (code 17).
GenRow Reader::FieldRows(const std::string& name) {
    const std::string what = "the field rows of cable " + name;
    const std::vector<double> angles = in_.Numbers(what);
    if (angles.size() != 3)
        in_.Bad("the angles line of cable " + name + " needs three angles");
    GenRow g = in_.Numbers(what);
    const bool shielded = !g.empty() && g[0] == 17;
    // A shielded row has 13 numbers, or 14 when its ninth number is 1. The size is tested before
    // that number is read, so a short row ends in the error below.
    const size_t want = !shielded ? 7 : (g.size() > 8 && g[8] == 1 ? 14 : 13);
    if (g.size() != want)
        in_.Bad("the generator line of cable " + name + " has " + std::to_string(g.size()) +
                " numbers, " + std::to_string(want) + " expected");
    // The generator a shield damps follows its code; its times are checked
    // as those of every other generator row.
    const std::span<const double> row(g.data() + (shielded ? 1 : 0), 7);
    if (const int message = kinds::FileRowFault(row))
        in_.Bad("cable " + name + ": " + base::LoadStr(message));
    // Keep the angles in front for the coupling numbers.
    g.insert(g.begin(), angles.begin(), angles.end());
    return g;
}

// Reads the three lines that begin an ordinary cable: nodes, length and row count. Parameter rows
// are left for the caller.
Reader::CableHead Reader::ReadCableHead(const std::string& head) {
    CableHead c;
    c.kind = head[1];
    c.name = head.size() > 3 ? head.substr(3) : head;
    c.what = "cable " + c.name;
    const std::vector<Node> nodeLine = in_.NodeList(c.what);
    if (nodeLine.size() < 3 || (nodeLine.size() - 1) % 2 != 0)
        in_.Bad("the node line of " + c.what + " needs the zone and two ends per conductor");
    c.Zon = nodeLine[0];
    c.conductors = (nodeLine.size() - 1) / 2;
    c.Knoder.resize(c.conductors);
    // The line lists the zone, then all first ends, then all second ends: 1 2 3 8 9 gives zone 1
    // and the conductors 2-8 and 3-9.
    for (size_t i = 0; i < c.conductors; ++i)
        c.Knoder[i] = {nodeLine[1 + i], nodeLine[1 + c.conductors + i]};
    c.Lgd = in_.Number(c.what);
    if (c.Lgd < 0)
        in_.Bad("the length of " + c.what + " is negative");
    // Applies to time-domain runs only. With a 10 ns step the limit is about 1.5 · 1e-8 · 3e8 =
    // 4.5 m, so a 4 m cable is lumped and a 5 m cable stays a line. Length zero is excluded
    // because OrdinaryCable treats it as a plain connection.
    c.shortCable = s_.tidsdom && c.Lgd > 0 && c.Lgd < 1.5 * s_.Dt() * kC0;
    c.nrad = in_.Count(c.what, true);
    c.chain = c.nrad < 0;
    c.nrad = std::abs(c.nrad);
    return c;
}

// A matrix of `la` rows of `la` numbers each.
Eigen::MatrixXd Reader::MatrixRows(int la, const std::string& which, const std::string& what) {
    Eigen::MatrixXd m(la, la);
    for (int r = 0; r < la; ++r) {
        const std::vector<double> row = lasradNum(in_.Next(what));
        if (int(row.size()) != la ||
            !std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); }))
            in_.Bad(what + ": row " + std::to_string(r + 1) + " of " + which + " needs " +
                    std::to_string(la) + " numbers");
        for (int c = 0; c < la; ++c)
            m(r, c) = row[c];
    }
    return m;
}

// The L and C matrices given as numbers, after the kind line.
std::array<Eigen::MatrixXd, 2> Reader::CableMatrices(const CableHead& c) {
    const std::string& what = c.what;
    const std::string mkind = in_.Next(what);
    // la is the number of values on the first matrix row.
    auto firstRowCount = [&]() {
        // Peek needs a line to look at, so the end of the file is caught first. The row is only
        // counted here; MatrixRows reads it again.
        if (in_.AtEnd())
            in_.Bad(what + " ends inside its matrices");
        const int la = int(lasradNum(in_.Peek()).size());
        if (la != int(c.conductors))
            in_.Bad(what + ": the matrices have " + std::to_string(la) + " columns for " +
                    std::to_string(c.conductors) + " conductors");
        return la;
    };
    const std::optional<cable::MatrixKind> kind = cable::KindFromWord(mkind);
    if (!kind)
        in_.Bad(what + ": unknown matrix kind \"" + mkind + "\"");
    const bool inductance = *kind == cable::MatrixKind::Le || *kind == cable::MatrixKind::LC;
    std::array<Eigen::MatrixXd, 2> LC;
    int used = 0;
    if (cable::HasPermittivity(*kind)) {
        const double er = in_.Number(what);
        const int la = firstRowCount();
        const Eigen::MatrixXd m = MatrixRows(la, inductance ? "L" : "C", what);
        // In a uniform medium L times C equals er/c0² times the unit matrix, so either matrix
        // follows from the inverse of the other.
        const Eigen::MatrixXd other = er * matrix::inverse(m) / kC0Squared;
        LC = inductance ? std::array<Eigen::MatrixXd, 2>{m, other}
                        : std::array<Eigen::MatrixXd, 2>{other, m};
        // Counts the rows consumed so far, including the "M" line already read by OrdinaryCable:
        // that line, the kind, the permittivity and the matrix. Two conductors give 2 + 3 = 5.
        used = la + 3;
    } else {
        const int la = firstRowCount();
        const Eigen::MatrixXd a = MatrixRows(la, inductance ? "L" : "C0", what);
        const Eigen::MatrixXd C = MatrixRows(la, "C", what);
        // A given C0 is the capacitance without dielectric, so its inverse over c0² is the
        // inductance; the separate C keeps the effect of the insulation.
        LC = std::array<Eigen::MatrixXd, 2>{
            inductance ? a : Eigen::MatrixXd(matrix::inverse(a) / kC0Squared), C};
        // Two matrices plus the "M" line and the kind, with no permittivity line. Two conductors
        // give 2 · 2 + 2 = 6.
        used = 2 * la + 2;
    }
    if (used > c.nrad)
        in_.Bad(what + ": its " + std::to_string(c.nrad) + " parameter rows cannot hold " +
                std::to_string(used) + " matrix rows");
    // Surplus parameter rows are passed over, so that the cursor reaches the end block that
    // follows.
    in_.Rows(c.nrad - used, what);
    return LC;
}

// The cable's geometry rows up to the topology row, read as a cable definition.
tK Reader::CableGeometry(const CableHead& c) {
    std::vector<std::string> geodata;
    // One row less than announced, because OrdinaryCable has already taken the first. All of them
    // are consumed before the loop starts, so leaving it at the topology row does not disturb the
    // cursor.
    for (const std::string& row : in_.Rows(c.nrad - 1, c.what)) {
        // Only the topology line ends the geometry: a shield's file-name
        // line may begin with any letter.
        if (base::TrimBlanks(row) == "Topologi")
            break;
        geodata.push_back(row);
    }
    try {
        tK def = laskabel(geodata, s_.filnamn);
        // The geometry text is kept with the parsed cable, one line per row.
        for (const std::string& row : geodata)
            def.rows += row + '\n';
        return def;
    } catch (const matrix::ModuleError& e) {
        // A parse error is raised again with the cable's name and the current line, which the
        // parser itself does not receive.
        in_.Bad(c.what + ": " + e.what());
    }
}

// The first conductor is the reference: its ends are the zone node.
void Reader::GroundReferenceConductor(CableHead& c) {
    for (Node v : c.Knoder[0]) {
        for (NodePair& a : s_.anslut)
            std::replace(a.begin(), a.end(), v, c.Zon);
        for (PointRow& b : s_.bernoder)
            std::replace(b.begin(), b.end(), v, c.Zon);
    }
    c.Knoder.erase(c.Knoder.begin());
}

// A cable shorter than the time step (or marked for it) as lumped elements.
void Reader::LumpedCable(const CableHead& c, const Eigen::MatrixXd& L, const Eigen::MatrixXd& C) {
    s_.lumpedCables.push_back(c.name);
    // A short cable takes this branch even when it is also marked as a chain, and may have several
    // conductors; the chain below allows only one.
    if (c.shortCable) {
        // Coupled inductors are numbered across cables. A short cable of three conductors ends
        // with pair (2, 3), so its last entry holds the highest number, 3, and the next cable
        // starts at 4.
        int mnummer = 0;
        if (!s_.Ystr.Kdata.empty())
            mnummer = s_.Ystr.Kdata.back().num[1];
        const LumpedRows r = fyllkabelLC(c.Knoder, L, C, mnummer, c.Lgd, c.Zon);
        for (size_t i = 0; i < r.ctyp.size(); ++i)
            s_.Ystr.AddRow(r.ctyp[i], r.nods[i], r.val[i]);
        s_.Ystr.Kdata.insert(s_.Ystr.Kdata.end(), r.Kdata.begin(), r.Kdata.end());
        ShortCablePoints(c.Knoder);
        return;
    }
    if (c.conductors != 1)
        in_.Bad(c.what + ": only a cable of one conductor can be split into sections");
    // Ten sections share the total inductance and capacitance, and each has a series resistance of
    // 0.1.
    const int N = 10;
    const LumpedRows r =
        Nelbel(c.Knoder[0], s_.nnodnr - 1, 0.1, L(0, 0) * c.Lgd / N, C(0, 0) * c.Lgd / N, N);
    for (size_t i = 0; i < r.ctyp.size(); ++i)
        s_.Ystr.AddRow(r.ctyp[i], r.nods[i], r.val[i]);
    // The chain uses 21 new nodes, starting at the current free number. From 50 they run 50 to 70,
    // and the next free one is 71.
    s_.nnodnr += 2 * N + 1;
}

// The coupling of an outer field to a cable in a frequency-domain run.
void Reader::FieldCoupling(const CableHead& c, const GenRow& g, const tK& def, kabeldata& rec) {
    // Drops the three angles that FieldRows put in front, so the generator code is first again.
    GenRow gen(g.begin() + 3, g.end());
    const bool shielded = gen[0] == 17;
    // A zero right after the generator code means no excitation. The cable then stays a line
    // without a field entry, and none of the generator lists grows.
    if (gen[shielded ? 2 : 1] == 0)
        return;
    const double d2r = 0.017453292519943295;
    const double t1 = g[0] * d2r, t2 = std::numbers::pi - g[1] * d2r, t3 = g[2] * d2r;
    const double e8 = def.refL > 0 ? -1.0 : double(def.Pjpl);
    rec.falt = std::array<double, 9>{std::cos(t1),
                                     std::cos(t2) * std::cos(t3) * std::cos(t1),
                                     std::sin(t2) * std::sin(t3),
                                     std::sin(t1),
                                     std::sin(t1) * std::cos(t3),
                                     std::sin(t1) * std::sin(t1),
                                     std::sin(t1) * std::sin(t2),
                                     e8,
                                     std::cos(t2)};
    s_.kabelgen.push_back(gen);
    // Cables are numbered from 1, and this one is appended after the call, hence size plus one.
    // Generator and cable number are pushed together to stay in step.
    s_.fknr.push_back(int(s_.cables.size()) + 1);
    s_.fnods.insert(s_.fnods.end(), c.Knoder.begin(), c.Knoder.end());
}

// A cable kept as a transmission line.
void Reader::LineCable(const CableHead& c, tK def, const std::optional<GenRow>& field) {
    kabeldata rec;
    rec.name = c.name;
    rec.length = c.Lgd;
    rec.zon = c.Zon;
    // All first ends come before all second ends, the same order as in the file's node line.
    for (const NodePair& p : c.Knoder)
        rec.tradnr.push_back(p[0]);
    for (const NodePair& p : c.Knoder)
        rec.tradnr.push_back(p[1]);
    s_.kabelnoder.insert(s_.kabelnoder.end(), c.Knoder.begin(), c.Knoder.end());
    // Field data read from the file is coupled here only in the frequency domain. The call must
    // come before the push below, because the cable number is taken from the current list size.
    if (field && !s_.tidsdom)
        FieldCoupling(c, *field, def, rec);
    // The two lists are parallel: entry i of one describes the same cable as entry i of the other.
    s_.cables.push_back(std::move(rec));
    s_.tempKabelstrct.push_back(std::move(def));
}

// Reads a whole cable and then decides what it becomes: a plain connection at length zero, lumped
// elements if short or marked as a chain, otherwise a transmission line. Reading comes first in
// all cases, so that the cursor ends at the next cable head.
void Reader::OrdinaryCable(const std::string& head) {
    CableHead c = ReadCableHead(head);
    if (c.kind == 'D')
        s_.FDTD = true;
    const bool sectioned = c.shortCable || c.chain;
    if (c.Lgd == 0) {
        for (const NodePair& p : c.Knoder)
            for (Node v : p)
                s_.alla0noder.push_back({v, c.Zon});
    } else if (!sectioned) {
        // Records the ends under the number the cable will get once LineCable appends it.
        // Sectioned cables are left out, since they never enter that list.
        for (const NodePair& p : c.Knoder)
            for (Node v : p)
                s_.allaKnoder.push_back({v, int(s_.cables.size()) + 1, c.Zon, c.Lgd});
    }
    if (c.nrad < 1)
        in_.Bad(c.what + " has no parameter rows");
    const std::string first = in_.Next(c.what);
    std::optional<std::array<Eigen::MatrixXd, 2>> LC;
    std::optional<tK> geo;
    // A first row starting with M announces matrices given as numbers. Any other first row is
    // passed over and the remaining ones are read as geometry.
    if (!first.empty() && first[0] == 'M') {
        LC = CableMatrices(c);
    } else {
        geo = CableGeometry(c);
        if (geo->refL == 1 && !c.Knoder.empty())
            GroundReferenceConductor(c);
    }

    // Every cable reads its whole end block, whatever it becomes.
    EndBlock(c.name, c.Zon);
    std::optional<GenRow> field;
    if (c.kind == 'F')
        field = FieldRows(c.name);

    // Checked only now, after the end block and field rows are consumed. The conductors wait in
    // their own list until PointsAtCableEnds adds them as connections.
    if (c.Lgd == 0) {
        s_.nollkablar.insert(s_.nollkablar.end(), c.Knoder.begin(), c.Knoder.end());
        return;
    }
    // Lumped elements need numeric matrices, so a cable given by geometry has them computed here.
    // A geometry cable kept as a line passes its definition on instead.
    if (geo && sectioned)
        LC = PiSectionMatrices(*geo);
    const Eigen::MatrixXd noMatrix;
    const Eigen::MatrixXd& L = LC ? (*LC)[0] : noMatrix;
    const Eigen::MatrixXd& C = LC ? (*LC)[1] : noMatrix;
    if (sectioned)
        LumpedCable(c, L, C);
    else
        LineCable(c, geo ? std::move(*geo) : tK::FromLC(L, C), field);
}

// Moves computation points into the ends of a short cable. Where a connection joins a point's
// first node to an end, the point takes that end as its third number, which replaces the
// connection; the row is then removed. If several ends match, the last one stays in the point.
void Reader::ShortCablePoints(const std::vector<NodePair>& Knoder) {
    std::set<Node> ends;
    for (const NodePair& p : Knoder)
        ends.insert(p.begin(), p.end());
    // Node 0 is no real end and would match unrelated connections.
    ends.erase(0);
    for (size_t i = 0; i < s_.bernoder.size(); ++i) {
        PointRow& p = s_.bernoder[i];
        std::vector<std::pair<size_t, Node>> found;
        for (size_t k = 0; k < s_.anslut.size(); ++k) {
            const NodePair& a = s_.anslut[k];
            if (a[0] == p[0] && ends.count(a[1]))
                found.push_back({k, a[1]});
            else if (a[1] == p[0] && ends.count(a[0]))
                found.push_back({k, a[0]});
        }
        for (const auto& [k, node] : found) {
            s_.logIber[i] = true;
            p[2] = node;
            s_.pkn.push_back(node);
        }
        std::vector<bool> drop(s_.anslut.size(), false);
        for (const auto& [k, node] : found)
            drop[k] = true;
        std::vector<NodePair> kept;
        for (size_t k = 0; k < s_.anslut.size(); ++k)
            if (!drop[k])
                kept.push_back(s_.anslut[k]);
        s_.anslut = std::move(kept);
    }
}

// Settles what each point measures into, once all cables are known. The third number of a point
// enters as a zone and leaves as a node at a cable end, or as 0 when the point has nothing to
// measure.
void Reader::PointsAtCableEnds() {
    if (!s_.allaKnoder.empty() || !s_.alla0noder.empty()) {
        std::set<Node> inNetwork;
        // Only nodes of circuit elements and shorts count as network here. A point on any other
        // node gets 0.
        for (const NodePair& p : s_.Ystr.nods)
            inNetwork.insert(p.begin(), p.end());
        for (const NodePair& p : s_.filterkortis)
            inNetwork.insert(p.begin(), p.end());
        for (PointRow& p : s_.bernoder) {
            if (!inNetwork.count(p[0])) {
                p[2] = 0;
                continue;
            }
            std::vector<size_t> conns;
            for (size_t k = 0; k < s_.anslut.size(); ++k)
                if (s_.anslut[k][0] == p[0])
                    conns.push_back(k);
            const bool inPkn = std::find(s_.pkn.begin(), s_.pkn.end(), p[0]) != s_.pkn.end() ||
                               std::find(s_.pkn.begin(), s_.pkn.end(), p[2]) != s_.pkn.end();
            // No connection starts at the point. It keeps its third number only if an earlier
            // step, such as pigtail, recorded one of its nodes.
            if (conns.empty()) {
                if (!inPkn)
                    p[2] = 0;
                continue;
            }
            // A point moved earlier already holds a node number here. If no cable has that number
            // as its zone, both sets stay empty and the point is left as it is.
            const Node Z = p[2];
            std::set<Node> lineNodes, zeroNodes;
            for (const LineEndRow& r : s_.allaKnoder)
                if (r.zon == Z)
                    lineNodes.insert(r.node);
            for (const NodePair& r : s_.alla0noder)
                if (r[1] == Z)
                    zeroNodes.insert(r[0]);
            if (lineNodes.empty() && zeroNodes.empty())
                continue;
            std::vector<size_t> cand;
            for (size_t k : conns)
                if (lineNodes.count(s_.anslut[k][1]) || zeroNodes.count(s_.anslut[k][1]))
                    cand.push_back(k);
            Node largest = 0;
            for (const NodePair& a : s_.anslut)
                largest = std::max({largest, a[0], a[1]});
            // Reroutes the candidate connections: those ending at `removeSecond` are dropped and
            // the others start at `chosen` instead of the point's node. The list is rebuilt, so
            // the indices in `cand` are invalid afterwards and the loop must move on to the next
            // point.
            auto apply = [&](Node chosen, Node removeSecond) {
                std::vector<bool> drop(s_.anslut.size(), false);
                for (size_t k : cand) {
                    if (s_.anslut[k][1] == removeSecond)
                        drop[k] = true;
                    else
                        s_.anslut[k][0] = chosen;
                }
                std::vector<NodePair> kept;
                for (size_t k = 0; k < s_.anslut.size(); ++k)
                    if (!drop[k])
                        kept.push_back(s_.anslut[k]);
                s_.anslut = std::move(kept);
            };
            // Zero-length cables take precedence over line ends, and among their nodes the lowest
            // number wins.
            if (!zeroNodes.empty()) {
                std::optional<Node> chosen;
                for (size_t k : cand) {
                    const Node v = s_.anslut[k][1];
                    if (zeroNodes.count(v) && v <= largest && (!chosen || v < *chosen))
                        chosen = v;
                }
                if (chosen) {
                    p[2] = *chosen;
                    apply(*chosen, Z);
                    continue;
                }
            }
            // The first line end found becomes the measured one. With a point on 4, connections
            // 4-7 and 4-8 and both 7 and 8 line ends, the point gets 7, row 4-7 goes and 4-8
            // becomes 7-8, so the current of both cables passes the point.
            if (!cand.empty()) {
                const Node chosen = s_.anslut[cand[0]][1];
                p[2] = chosen;
                apply(chosen, chosen);
            }
        }
        // Added after the loop, so that the conductors of zero-length cables are not taken for
        // connections of a point.
        s_.anslut.insert(s_.anslut.end(), s_.nollkablar.begin(), s_.nollkablar.end());
    }
    // Runs last, when the third numbers are final. Flags set earlier by ShortCablePoints are kept,
    // not cleared.
    for (size_t i = 0; i < s_.bernoder.size(); ++i)
        if (s_.bernoder[i][2] != 0)
            s_.logIber[i] = true;
}

void Reader::ReadFilterFiles() {
    if (s_.PFdata.empty() || s_.tidsdom)
        return;
    // The frequencies are taken back from the stored axis, which covers "fdat" runs and the small
    // value that replaces 0 Hz in a linear sweep.
    const Eigen::VectorXd f = s_.jw.transpose().imag() / kTwoPi;
    for (MeasuredFilter& pf : s_.PFdata) {
        std::string text, error;
        if (!base::ReadFile(s_.Resolve(pf.file), text, error))
            Fail(Msg("Filen " + pf.file + " kunde inte öppnas (" + error + "), programmet stoppat",
                     "The file " + pf.file + " could not be opened (" + error +
                         "), execution interrupted"));
        std::vector<Eigen::RowVectorXd> rows;
        for (const std::string& line : base::SplitLines(text)) {
            if (line.empty() || line[0] == '*')
                continue;
            rows.push_back(matrix::StrToNumRow(line));
        }
        if (rows.empty())
            Fail(Msg("Filterdatafil innehåller inga data", "Filter data file contains no data"));
        const Eigen::Index w = rows[0].size();
        const Eigen::Index N = Eigen::Index(pf.nodes.size());
        // A line holds the frequency and then a real and an imaginary part for each of the
        // N(N+1)/2 values of a symmetric matrix. Two nodes need 3 values and thus 7 columns. A
        // line of plain text yields no numbers and is refused here as well.
        if (w < 3 || (w - 1) % 2 != 0 || (w - 1) / 2 != N * (N + 1) / 2 ||
            std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.size() != w; }))
            Fail("The filter file " + pf.file + " does not hold " +
                 std::to_string(N * (N + 1) / 2) + " admittance values on every line for its " +
                 std::to_string(N) + " nodes");
        Eigen::MatrixXd z(Eigen::Index(rows.size()), w);
        for (size_t r = 0; r < rows.size(); ++r)
            z.row(Eigen::Index(r)) = rows[r];
        // The first and last rows are taken as the limits of the measured range, which requires
        // rows in ascending frequency.
        if (f.minCoeff() < z(0, 0) || f.maxCoeff() > z(z.rows() - 1, 0))
            Fail(Msg("Begärd frekvens utanför frekvensområde i uppmätta filterdata (*.trm)",
                     "Frequency for computation is outside frequency range of measured data "
                     "(*.trm)"));
        // The measured points are kept besides the interpolated ones, so that At can serve
        // frequencies outside the analysis axis.
        pf.rawF = z.col(0);
        pf.rawY.resize(z.rows(), (w - 1) / 2);
        for (Eigen::Index c = 0; c < pf.rawY.cols(); ++c)
            pf.rawY.col(c) = z.col(1 + 2 * c).cast<std::complex<double>>() +
                             std::complex<double>(0, 1) * z.col(2 + 2 * c);
        // Real and imaginary columns are interpolated separately. The frequency column is left
        // out, so value c sits in columns 2c and 2c + 1 here, against 2c + 1 and 2c + 2 in the
        // file matrix.
        const Eigen::MatrixXd zi =
            matrix::interp1(Eigen::VectorXd(z.col(0)), Eigen::MatrixXd(z.rightCols(w - 1)), f);
        pf.data.resize(f.size(), (w - 1) / 2);
        for (Eigen::Index c = 0; c < pf.data.cols(); ++c)
            pf.data.col(c) = zi.col(2 * c).cast<std::complex<double>>() +
                             std::complex<double>(0, 1) * zi.col(2 * c + 1);
        const size_t half = pf.nodes.size() / 2;
        // The two halves of the node list are paired as a cable's ends are, conductor by
        // conductor.
        for (size_t k = 0; k < half; ++k)
            s_.kabelnoder.push_back({pf.nodes[k], pf.nodes[half + k]});
    }
}

// The order matters: points are placed after all cables and towers are in, and filter files come
// after FdatAxis because they are interpolated on the axis it may create.
void Reader::Read() {
    Header();
    NodeSections();
    Blocks();
    ExpandTowers(s_, towers_);
    PointsAtCableEnds();
    if (s_.keyword == "fdat")
        FdatAxis();
    ReadFilterFiles();
    if (!s_.tidsdom && s_.keyword != "fdat") {
        auto sweeps = [](const std::vector<GenRow>& rows, bool cableRows) {
            for (const GenRow& g : rows) {
                // In a shielded cable row the code of the damped generator follows the leading 17,
                // so it is read from index 1.
                const size_t c = cableRows && !g.empty() && g[0] == 17 ? 1 : 0;
                if (g.size() > c && g[c] == 14)
                    return true;
            }
            return false;
        };
        // "fdat" runs do not come here, as FdatAxis has already set the flag to 1.
        s_.Svep = (sweeps(s_.Ystr.Vdata, false) || sweeps(s_.Ystr.Idata, false) ||
                   sweeps(s_.kabelgen, true) || wireSolverSweep_)
                      ? 1.0
                      : 0.0;
    }
}

// A wire-solver cable: its two ends driven by the short-circuit currents of
// its result file, which gets its two-port equivalent here.
void Reader::WireSolverCable(const std::string& name) {
    const std::vector<Node> nodes = in_.NodeList("cable " + name);
    if (nodes.size() != 3)
        in_.Bad("the node line of wire-solver cable " + name +
                " needs a zone node and the two end nodes");
    const Node z = nodes[0];
    // Points on the node that an end connects to measure into that end.
    for (size_t e = 1; e <= 2; ++e) {
        // Only the first connection that touches the end is considered, whichever side the end
        // stands on.
        const auto a = std::find_if(s_.anslut.begin(), s_.anslut.end(), [&](const NodePair& p) {
            return p[0] == nodes[e] || p[1] == nodes[e];
        });
        if (a == s_.anslut.end())
            continue;
        const Node other = (*a)[0] == nodes[e] ? (*a)[1] : (*a)[0];
        bool found = false;
        for (PointRow& p : s_.bernoder)
            if (p[0] == other) {
                p[2] = nodes[e];
                found = true;
            }
        // The connection is removed only if a point took its place; otherwise it is still needed
        // to join the end to the network.
        if (found) {
            s_.pkn.push_back(nodes[e]);
            s_.anslut.erase(a);
        }
    }
    const std::string file = in_.Next("cable " + name);
    s_.filnamn.push_back(file);
    // One-based file number, passed to both source rows below.
    const double F = double(s_.filnamn.size());
    const std::string wave = in_.Next("cable " + name);
    MoMekvber(s_.Resolve(file), wave, file);
    // A swept sine drives the cable at each frequency with its own amplitude:
    // the results are amplitudes, not a spectral density, which the sweep
    // flag tells the presentation. The cable's own source rows (kind 16)
    // would not show it.
    const std::vector<double> g = lasradNum(wave);
    if (!g.empty() && g[0] == 14)
        wireSolverSweep_ = true;
    // Each end gets a current source, told apart by the fifth number, 1 or 2, and an impedance row
    // to the zone node. Source data and node pair are added in the same pass to stay in step.
    for (size_t e = 1; e <= 2; ++e) {
        s_.Ystr.Idata.push_back({16, 1, 0, 0, double(e), F, 0});
        s_.Ystr.AddRow('Z', {z, nodes[e]}, {0, 0});
        s_.Ystr.inods.push_back({z, nodes[e]});
    }
}

// The analysis frequencies of "fdat": those of the first FDAT voltage
// generator's file, else of the first FDAT current generator's. Every FDAT
// generator is marked to take its stored values as they stand.
void Reader::FdatAxis() {
    const std::vector<GenRow>* from = nullptr;
    // Voltage generators are visited first, so `from` points to the current table only when no
    // voltage row has code 16.
    for (std::vector<GenRow>* rows : {&s_.Ystr.Vdata, &s_.Ystr.Idata})
        for (GenRow& g : *rows)
            if (!g.empty() && g[0] == 16) {
                // A short row is padded with zeros to seven numbers, which makes the file number
                // readable below. The padded 0 then fails the range test there.
                if (g.size() < 6)
                    g.resize(7, 0);
                g[2] = 1;
                if (!from)
                    from = rows;
            }
    if (!from)
        Fail(Msg("Analys med \"fdat\" kräver en generator av typen FDAT",
                 "An \"fdat\" analysis needs a generator of type FDAT"));
    const GenRow& g =
        *std::find_if(from->begin(), from->end(), [](const GenRow& r) { return r[0] == 16; });
    const double k = g[5];
    // File numbers run from 1 to the length of the list. The negated test also refuses NaN.
    if (!(k >= 1 && k <= double(s_.filnamn.size()) && k == std::floor(k)))
        Fail("The FDAT generator names no data file (file index " + base::FormatShortest(k) + ")");
    const std::string& name = s_.filnamn[size_t(k) - 1];
    const Eigen::VectorXd f = lasFDAT(s_.Resolve(name), name).f;
    if ((f.array() < 0).any())
        Fail("The frequency-data file " + name + " holds a frequency below 0 Hz");
    s_.nf = f.size();
    s_.jw = (std::complex<double>(0, kTwoPi) * f.cast<std::complex<double>>()).transpose();
    s_.Svep = 1;
}

} // namespace

// Interpolates the measured values at one frequency and returns one row with an entry per
// admittance value. It never extrapolates, and a filter whose file was not read has no range and
// is refused in the same way.
Eigen::RowVectorXcd MeasuredFilter::At(double f, double sveng) const {
    if (rawF.size() == 0 || f < rawF(0) || f > rawF(rawF.size() - 1))
        Fail(SvEn(sveng, "Begärd frekvens utanför frekvensområde i uppmätta filterdata (*.trm)",
                  "Frequency for computation is outside frequency range of measured data "
                  "(*.trm)"));
    Eigen::VectorXd fv(1);
    fv << f;
    return matrix::interp1(rawF, rawY, fv).row(0);
}

fs::path RunState::Resolve(const std::string& name) const {
    const fs::path p(base::FromWindowsPath(name));
    // Absolute paths are used as they are; others are taken relative to the folder of the
    // computation file.
    return p.is_absolute() ? p : folder / p;
}

RunState ReadComputationFile(const fs::path& filin) {
    std::string text, error;
    if (!base::ReadFile(filin, text, error))
        Fail("Filen " + filin.string() + " kunde inte öppnas: " + error);
    RunState s;
    s.filin = filin;
    // Must be set before reading starts, because equivalent and wire-solver files are resolved
    // while their blocks are read.
    s.folder = filin.parent_path();
    LineSource in(filin, base::SplitLines(text));
    Reader(s, in).Read();
    return s;
}

// Models a cable as one pi section: the full series inductance between the ends, and half of each
// capacitance at either end.
LumpedRows fyllkabelLC(const std::vector<NodePair>& Knoder, const Eigen::MatrixXd& L,
                       const Eigen::MatrixXd& C, int mnummer, double Lgd, Node Zon) {
    const Eigen::Index nK = Eigen::Index(Knoder.size());
    // Off-diagonal entries of C are negative for coupled conductors, so the sign change gives
    // positive mutual capacitors; the column sum is what remains to the zone. C = [100 -40; -40
    // 90] at length 1 gives 20 between the conductors and 30 and 25 to the zone.
    Eigen::MatrixXd Cc = -C * Lgd / 2;
    for (Eigen::Index i = 0; i < nK; ++i)
        Cc(i, i) = C.col(i).sum() * Lgd / 2;
    const Eigen::MatrixXd Lt = L * Lgd;
    LumpedRows r;
    auto add = [&](char t, NodePair n, double v) {
        r.ctyp.push_back(t);
        r.nods.push_back(n);
        r.val.push_back({v, 0});
    };
    // One conductor has nothing to couple with, so it gets a plain inductor and no coupling data.
    if (nK == 1) {
        add('C', {Knoder[0][0], Zon}, Cc(0, 0));
        add('C', {Knoder[0][1], Zon}, Cc(0, 0));
        add('L', {Knoder[0][0], Knoder[0][1]}, Lt(0, 0));
        return r;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < nK; ++a)
        for (int b = a + 1; b < nK; ++b)
            pairs.push_back({a, b});
    for (auto [a, b] : pairs) {
        add('C', {Knoder[a][0], Knoder[b][0]}, Cc(a, b));
        add('C', {Knoder[a][1], Knoder[b][1]}, Cc(a, b));
    }
    for (int i = 0; i < nK; ++i) {
        add('C', {Knoder[i][0], Zon}, Cc(i, i));
        add('C', {Knoder[i][1], Zon}, Cc(i, i));
    }
    // The M and K rows carry 0 as value; the inductances themselves are in the coupling data built
    // below.
    for (int i = 0; i < nK; ++i)
        add('M', {Knoder[i][0], Knoder[i][1]}, 0);
    for (auto [a, b] : pairs)
        add('K', {std::max(Knoder[a][0], Knoder[a][1]), std::max(Knoder[b][0], Knoder[b][1])}, 0);
    // Goes through the pairs in the same order as the K rows, so that row and data entry
    // correspond. Each entry holds both self inductances, the mutual one and the conductor numbers
    // continued from `mnummer`.
    for (auto [a, b] : pairs) {
        Kpair k;
        k.nodes = {Knoder[a], Knoder[b]};
        k.vals = {ValPair{Lt(a, a), 0}, ValPair{Lt(b, b), 0}};
        k.M = Lt(b, a);
        k.num = {a + 1 + mnummer, b + 1 + mnummer};
        r.Kdata.push_back(k);
    }
    return r;
}

// Builds a chain of N sections between the two ends. R, L and C are values per section, and the
// new nodes are numbered from maxnod + 1 to maxnod + 2N + 1, which the caller must reserve.
LumpedRows Nelbel(NodePair ends, Node maxnod, double R, double L, double C, int N) {
    LumpedRows r;
    auto add = [&](char t, NodePair n, double v) {
        r.ctyp.push_back(t);
        r.nods.push_back(n);
        r.val.push_back({v, 0});
    };
    auto a = [&](int k) { return maxnod + 2 * k - 1; };
    auto b = [&](int k) { return maxnod + 2 * k; };
    const Node e = maxnod + 2 * N + 1;
    // Half a series element at the start and half at the end make the chain symmetric, with totals
    // of N·R and N·L: for N = 10, 0.5 + 9 + 0.5 = 10 sections' worth. The capacitors go to node 0.
    add('R', {ends[0], a(1)}, R / 2);
    add('L', {a(1), b(1)}, L / 2);
    add('C', {b(1), 0}, C);
    for (int k = 2; k <= N; ++k) {
        add('R', {b(k - 1), a(k)}, R);
        add('L', {a(k), b(k)}, L);
        add('C', {b(k), 0}, C);
    }
    add('R', {b(N), e}, R / 2);
    add('L', {e, ends[1]}, L / 2);
    return r;
}

// Opens the network at a cable end block so that points can measure there. `nynods` holds one
// leading node, then the inner nodes, then the outer ones, and is changed in place together with
// points, connections and the free node counter.
void pigtail(std::vector<Node>& nynods, std::vector<PointRow>& bernoder, Node Zon,
             std::vector<NodePair>& anslut, Node& nnodnr, std::vector<Node>& pkn) {
    if (nynods.size() % 2 == 0)
        Fail("The node line of a cable end block must hold an odd number of nodes");
    const size_t m = (nynods.size() - 1) / 2;
    for (size_t i = 1; i <= m; ++i) {
        const Node outer = nynods[m + i];
        const Node inner = nynods[i];
        // An end that meets no terminal has no computation point to move.
        if (outer != 0) {
            bool any = false;
            // With nodes 1 5 8, zone 1, a point on 8 with third number 1 and next free node 20,
            // the point becomes 8 to 20, the block's outer node becomes 20 and the counter 21.
            // Points sharing the outer node share the same fresh node.
            for (PointRow& p : bernoder)
                if (p[0] == outer && p[2] == Zon) {
                    p[2] = nnodnr;
                    any = true;
                }
            if (any) {
                nynods[m + i] = nnodnr;
                ++nnodnr;
            }
        }
        std::vector<NodePair> kept;
        // Connections ending at the inner node are taken out, because the block now makes that
        // contact. Their first nodes are recorded, and PointsAtCableEnds uses this to keep the
        // third number of points that have no connection left.
        for (const NodePair& a : anslut) {
            if (a[1] == inner)
                pkn.push_back(a[0]);
            else
                kept.push_back(a);
        }
        anslut = std::move(kept);
    }
}

} // namespace yrlapro
