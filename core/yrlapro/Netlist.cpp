/*
 * Turns the drawn rows of one element block into rows of a network's `Ystrct`. `Sp2Zdata` runs a
 * `Block` on copies of the caller's data and writes them back once it has finished. Rows become
 * points with coordinates, equal coordinates become one node, loose parts are cut away, and the
 * rest becomes a list of entries in which wires are merged and shorted parts removed. `Convert`
 * then moves the entries from block nodes to local nodes and on to network nodes. Controlled
 * sources wait in a list beside this, since their controls are found by coordinates first and by
 * name later.
 */
#include "core/yrlapro/Netlist.h"

#include "core/kinds/ElementKinds.h"
#include "core/kinds/GeneratorKinds.h"
#include "platform/matrix/Conversions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace yrlapro {

// Gives the 1-based positions of values that differ from both neighbours. The input must be
// sorted, as equal values are found only side by side: {1, 1, 2, 3, 3} gives {3}, but {1, 2, 1}
// gives all three.
std::vector<int> enkeltest(const std::vector<double>& nr) {
    std::vector<int> single;
    const size_t n = nr.size();
    for (size_t k = 0; k < n; ++k) {
        // The first value is compared with 0, so a leading 0 is not reported; `Prune` passes node
        // numbers from 1 up.
        const double before = k == 0 ? 0.0 : nr[k - 1];
        // The last value has no successor and gets one that differs, so its predecessor alone
        // decides.
        const double after = k + 1 == n ? nr[k] + 1 : nr[k + 1];
        if (nr[k] != before && nr[k] != after)
            single.push_back(int(k) + 1);
    }
    return single;
}

// A row that ends in a quoted text keeps that text as one field, spaces included: `R 1 2 'a b'`
// ends in the field `a b`. Other rows are split by `lasrad` alone.
std::vector<std::string> SplitCircuitRow(const std::string& row) {
    if (!row.empty() && row.back() == '\'') {
        // The search starts before the closing quote. For a row of one lone quote the start wraps
        // round and finds that same quote, which the next test turns away.
        const size_t open = row.find_last_of('\'', row.size() - 2);
        if (open != std::string::npos && open + 1 < row.size()) {
            std::vector<std::string> fields = lasrad(row.substr(0, open));
            fields.push_back(row.substr(open + 1, row.size() - open - 2));
            return fields;
        }
    }
    return lasrad(row);
}

namespace {

// One drawn row. Other records refer to it by its index in `rows_`, so a row that leaves is marked
// dead and not erased.
struct NetRow {
    // Indexed from 0 here, while `Num` and `Record` count fields from 1.
    std::vector<std::string> f;
    char typ = 0;
    bool coupling = false;
    bool conn = false;
    // Network node of a connection row, taken from the node list; 0 for other rows.
    Node outside = 0;
    bool alive = true;
};

// One end of a row. Several points may share coordinates, and `NumberNodes` gives those the same
// node.
struct Point {
    double x = 0, y = 0;
    int row = 0;
    Node node = 0;
    bool alive = true;
};

// An element once its points have become nodes. `vals` stays text until `Convert` parses it, and
// which fields it holds depends on the letter (see `EntryValues`).
struct Entry {
    char typ = 0;
    std::vector<std::string> vals;
    std::string name;
    std::string file;
    NodePair n{};
    int row = -1;
    bool conn = false;
    Node outside = 0;
    bool isX = false;
    // Both ends on one node. Such an inductor outlives `DegenerateEntries`, because a coupling may
    // still refer to it.
    bool shortL = false;
    bool coupled = false;
    // The inductor's number among the coupled inductors, given at its first coupling.
    int knum = 0;
    bool alive = true;
};

// A controlled source with nonzero gain. Its output row goes through the list like other rows, and
// the two meet again through the name `utnamn`.
struct Pending {
    Ysource y;
    bool alive = true;
    // The control is the voltage between two points that no single row joins, so it is kept as
    // nodes and not as a component.
    bool controlledBetween = false;
};

// The work on one block, used once: `Run` calls the steps in an order they depend on, and they
// hand over through the member lists.
class Block {
public:
    // The rows, port, shorts and file names are held by reference and must outlive the block.
    Block(const std::vector<std::string>& rows, std::vector<Node> nynods, Ystrct& port,
          std::vector<NodePair>& filterkortis, std::optional<double> tmax, double sveng,
          std::vector<std::string>& filnamn)
        : rowsText_(rows), nynods_(std::move(nynods)), port_(port), filterkortis_(filterkortis),
          tmax_(tmax), sveng_(sveng), filnamn_(filnamn) {}

    void Run();

private:
    double Num(const NetRow& r, size_t k) const; // 1-based field
    double NumText(const std::string& text, const std::string& what) const;
    void ReadRows();
    bool ReadRow(NetRow& r, const std::string& text);
    bool Inactive(const NetRow& r);
    bool ReadControlledSource(NetRow& r);
    void Record(int row, size_t fx, size_t fy);
    std::vector<int> PointsAt(double x, double y) const;
    bool RowHasPointAt(int row, double x, double y) const;
    void ControlComponents();
    void CurrentSensors();
    bool NumberNodes();
    bool Prune();
    std::vector<int> ListOrder() const;
    void BuildList();
    void EntryValues(const NetRow& row, Entry& e) const;
    void ControlNodes();
    void MergeWires();
    void ConnectionNodes();
    void DegenerateEntries();
    void Convert();
    // The steps of Convert, over what it builds.
    struct Conversion {
        // A working copy of the port's pairs, written back in `ComponentRows`; pairs from
        // `firstNewK` on belong to this block.
        std::vector<Kpair> Kdata;
        int lkn = 0;
        size_t firstNewK = 0;
        std::vector<Entry> L;            // the live entries, on local nodes
        std::map<Node, Node> junk;       // local node to network node
        // Points into `L`, so `L` must not grow or shrink once this is filled.
        std::vector<const Entry*> comps; // the component rows
        size_t offset = 0;               // the port's rows before them
        Node J(Node v) const {
            auto it = junk.find(v);
            return it == junk.end() ? Node(0) : it->second;
        }
    };
    void CouplingPairs(Conversion& c);
    void RenameCoupledControls(Entry& k, int i1, int i2);
    void LocalNodes(Conversion& c);
    void CheckParallelVoltageGenerators(const std::vector<Entry>& L) const;
    void NetworkNodeMap(Conversion& c) const;
    void GeneratorRows(const Conversion& c);
    void ComponentRows(Conversion& c);
    void ComponentRow(const Entry& e, const Conversion& c);
    void ControlledSources(const Conversion& c);
    int FindEntry(const std::string& name) const;
    [[noreturn]] void Error(const std::string& text) const { Fail(text); }

    const std::vector<std::string>& rowsText_;
    // Entry 0 is the network node of the block's ground, entry k that of its k-th connection row.
    std::vector<Node> nynods_;
    Ystrct& port_;
    std::vector<NodePair>& filterkortis_;
    std::optional<double> tmax_;
    double sveng_;
    std::vector<std::string>& filnamn_;

    std::vector<NetRow> rows_;
    std::vector<Point> xy_;
    std::vector<Pending> pending_;
    std::vector<Entry> list_;
    std::vector<int> sensorWires_;
    // Also counts unconnected rows, so that the later ones keep their place in `nynods_`.
    int ordinal_ = 0; // connection rows read
};

double Block::NumText(const std::string& text, const std::string& what) const {
    const double v = matrix::StrToDouble(text);
    if (std::isnan(v))
        Error(what + ": \"" + text + "\" is not a number");
    return v;
}

// Fails on a missing field or one that is not a number, naming the row by its last field.
double Block::Num(const NetRow& r, size_t k) const {
    const std::string what = "Circuit row \"" + (r.f.empty() ? std::string() : r.f.back()) + "\"";
    if (k > r.f.size())
        Error(what + " has too few fields");
    return NumText(r.f[k - 1], what);
}

// `fx` and `fy` are 1-based fields. The row must already be in `rows_`, which is why `ReadRows`
// stores it first.
void Block::Record(int row, size_t fx, size_t fy) {
    const NetRow& r = rows_[row];
    xy_.push_back({Num(r, fx), Num(r, fy), row, 0, true});
}

void Block::ReadRows() {
    for (const std::string& text : rowsText_) {
        NetRow r;
        r.f = SplitCircuitRow(text);
        if (r.f.empty() || r.f[0].empty())
            Error("Empty circuit row in an element block");
        r.typ = r.f[0][0];
        // A dropped row gets neither an index nor points, so indices into `rows_` count the kept
        // rows.
        if (!ReadRow(r, text))
            continue;
        rows_.push_back(r);
        // A letter of no kind names two points, as most rows do.
        const kinds::ElementKind* kind = kinds::FindElement(r.typ);
        const int points = kind ? kind->points : 2;
        // Point k lies in fields 2 + 2k and 3 + 2k: the first in 2 and 3, the second in 4 and 5.
        for (int k = 0; k < points; ++k)
            Record(int(rows_.size()) - 1, 2 + 2 * size_t(k), 3 + 2 * size_t(k));
    }
}

// What differs by letter before a row's points are recorded; false when the
// row drops out of the block.
bool Block::ReadRow(NetRow& r, const std::string& text) {
    switch (r.typ) {
    case 'K':
        // "K" marks the coupling entries built from "M" rows; a drawn
        // component never carries it.
        Error("Circuit row \"" + text + "\": \"K\" is not a component letter");
    case 'M':
        r.coupling = true;
        if (r.f.size() < 4)
            Error("Coupling row \"" + text + "\" has too few fields");
        return true;
    case 'I':
    case 'V':
        if (!Inactive(r))
            return true;
        // An inactive current source leaves an open circuit, so its row simply goes.
        if (r.typ == 'I')
            return false;
        r.f[0] = "X"; // an inactive voltage source is a short
        r.typ = 'X';
        return true;
    case 'R':
        // A resistor of 0 becomes a wire, whose ends `MergeWires` makes one node.
        if (Num(r, 6) == 0) {
            r.f[0] = "X";
            r.typ = 'X';
        }
        return true;
    case 'A':
    case 'B':
    case 'J':
        // Connection rows whose outside node is 0 are not connected.
        ++ordinal_;
        // Entry 0 is the ground, so k connection rows need at least k + 1 entries.
        if (ordinal_ >= int(nynods_.size()))
            Error("The node list of an element block has fewer entries than its connection "
                  "rows (row \"" +
                  text + "\")");
        if (nynods_[ordinal_] == 0)
            return false;
        r.conn = true;
        r.outside = nynods_[ordinal_];
        return true;
    case 'Y':
        return ReadControlledSource(r);
    default:
        return true;
    }
}

// A generator without amplitude, or (on a time axis) with a delay (a step's
// instant) at or beyond its end (a repeated pulse's by its remainder in a period; an impulse's
// beyond it), never acts.
bool Block::Inactive(const NetRow& r) {
    // Fields 6 and 7 are the generator's code and its amplitude. A code of no known kind still
    // counts as active unless the amplitude is 0.
    const double code = Num(r, 6), peak = Num(r, 7);
    const kinds::GeneratorKind* kind = kinds::FindGenerator(code);
    if (peak == 0)
        return true;
    // Only a time axis (a time run, or "flin" from 0 Hz) has an end that a
    // delay can miss; elsewhere the end time is 0 and would drop every pulse.
    if (!kind || !kinds::StartField(*kind) || !tmax_ || !(*tmax_ > 0))
        return false;
    // Fields 6 to 12, the same seven numbers that `GeneratorRows` later stores, with the code in
    // g[0].
    std::vector<double> g(7);
    for (size_t k = 0; k < g.size(); ++k)
        g[k] = Num(r, 6 + k);
    if (!kinds::StartsAfterRun(*kind, g, *tmax_))
        return false;
    // In the language of the message that no generator acts.
    port_.afterRun.push_back(kinds::ActsAfterRunText(r.f.back(), *kind, g, *tmax_, !(sveng_ < 0)));
    return true;
}

// A controlled source waits for its control; one of zero gain is a short
// (voltage output) or nothing (current output).
bool Block::ReadControlledSource(NetRow& r) {
    Pending p;
    p.y.A = Num(r, 11);
    p.y.Typ = CodeOf(Num(r, 10));
    // Fields 6 to 9 hold the two control points as x, y, x, y.
    for (int k = 0; k < 4; ++k)
        p.y.styrpunkt[k] = Num(r, 6 + k);
    p.y.utnamn = r.f.back();
    if (p.y.A == 0) {
        // Output types 1 and 2 give a voltage, so zero gain leaves a wire; for the others the row
        // goes.
        if (p.y.Typ != 1 && p.y.Typ != 2)
            return false;
        // A zero voltage: the output ends are one node.
        NetRow w;
        w.typ = 'X';
        w.f = {"X", r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]};
        r = w;
        return true;
    }
    // The row also stays in `rows_`, so its ends take part in numbering and pruning.
    pending_.push_back(p);
    return true;
}

// Coordinates must be exactly equal; there is no tolerance.
std::vector<int> Block::PointsAt(double x, double y) const {
    std::vector<int> hits;
    for (size_t i = 0; i < xy_.size(); ++i)
        if (xy_[i].alive && xy_[i].x == x && xy_[i].y == y)
            hits.push_back(int(i));
    return hits;
}

bool Block::RowHasPointAt(int row, double x, double y) const {
    for (const Point& p : xy_)
        if (p.alive && p.row == row && p.x == x && p.y == y)
            return true;
    return false;
}

// Finds what controls each waiting source. It goes by coordinates and so runs before
// `NumberNodes`, while the rows still have the points they were read with.
void Block::ControlComponents() {
    for (size_t j = 0; j < pending_.size(); ++j) {
        Pending& p = pending_[j];
        const auto& s = p.y.styrpunkt;
        // With nothing drawn at one of the control points the source has no control and is dropped
        // from the waiting list.
        if (PointsAt(s[0], s[1]).empty() || PointsAt(s[2], s[3]).empty()) {
            p.alive = false;
            continue;
        }
        int comp = -1;
        // The first live row with points at both control points is the control. Parallel
        // components are thus told apart by row order.
        for (size_t r = 0; r < rows_.size() && comp < 0; ++r)
            if (rows_[r].alive && !rows_[r].coupling && RowHasPointAt(int(r), s[0], s[1]) &&
                RowHasPointAt(int(r), s[2], s[3]))
                comp = int(r);
        if (comp < 0) {
            p.controlledBetween = true;
            continue;
        }
        p.y.hasControl = true;
        NetRow& c = rows_[comp];
        // Types 2 and 4 are controlled by a current. A plain wire would vanish in `MergeWires`, so
        // it is noted here and gets a name in `CurrentSensors`.
        if ((p.y.Typ == 2 || p.y.Typ == 4) && c.typ == 'X')
            p.y.sensorRow = comp;
        else
            p.y.styrnamn = c.f.back();
        if (c.f.back() == p.y.utnamn) {
            // The source would control itself: it leaves with its own row.
            p.alive = false;
            c.alive = false;
            for (Point& pt : xy_)
                if (pt.row == comp)
                    pt.alive = false;
            continue;
        }
        // The control points run from the component's second end to its first, so the gain changes
        // sign. For a component from (1, 2) to (3, 2) and control points (3, 2), (1, 2), a gain of
        // 5 becomes -5.
        if (Num(c, 4) == s[0] && Num(c, 5) == s[1] && Num(c, 2) == s[2] && Num(c, 3) == s[3])
            p.y.A = -p.y.A;
    }
}

// Gives the sensing wires names of their own, by which the sources find them later. Sources that
// sense the same wire share one name.
void Block::CurrentSensors() {
    std::vector<int> wires;
    for (const Pending& p : pending_)
        if (p.alive && p.y.sensorRow >= 0 &&
            std::find(wires.begin(), wires.end(), p.y.sensorRow) == wires.end())
            wires.push_back(p.y.sensorRow);
    std::sort(wires.begin(), wires.end());
    for (size_t k = 0; k < wires.size(); ++k) {
        const std::string name = "\xC2\xA7" + std::to_string(k + 1); // "§k"
        NetRow& w = rows_[wires[k]];
        // A wire with just its letter and four coordinates gets a sixth field, or the name would
        // overwrite the last coordinate.
        if (w.f.size() < 6)
            w.f.resize(6, "0");
        w.f.back() = name;
        for (Pending& p : pending_)
            if (p.alive && p.y.sensorRow == wires[k])
                p.y.styrnamn = name;
    }
}

// Numbers the live points by position, from 1 in order of x and then y; height 0 is ground, node
// 0. Points (1, 0), (1, 2), (1, 2), (3, 2) get nodes 0, 1, 1, 2.
bool Block::NumberNodes() {
    std::vector<Point> pts;
    for (const Point& p : xy_)
        if (p.alive)
            pts.push_back(p);
    if (pts.empty()) {
        xy_.clear();
        return true;
    }
    // Brings equal coordinates side by side, which the numbering below needs, and fixes the order
    // of the points on one node by row.
    std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.row < b.row;
    });
    std::vector<Point> refs, others;
    for (const Point& p : pts)
        (p.y == 0 ? refs : others).push_back(p);
    if (others.empty())
        Error(EnNeg(sveng_, "Nodlistan är tom, endast jordnoder definierade.",
                    "Node list is empty, only grounded nodes defined."));
    Node n = 0;
    for (size_t i = 0; i < others.size(); ++i) {
        if (i == 0 || others[i].x != others[i - 1].x || others[i].y != others[i - 1].y)
            ++n;
        others[i].node = n;
    }
    for (Point& p : refs)
        p.node = 0;
    // Dead points are gone from here on. Ground points come first and the rest by ascending node,
    // an order that `Prune` and `BuildList` rely on.
    xy_ = refs;
    xy_.insert(xy_.end(), others.begin(), others.end());
    return true;
}

// Removes rows with a loose end until none is left; false when no point off the ground remains.
// Each round may loosen others: with V on 0-1, R on 1-2 and L on 2-3, node 3 is single and L goes,
// then R, then V.
bool Block::Prune() {
    for (;;) {
        std::vector<int> idx;
        std::vector<double> nodes;
        // Ground points are left out, so a single point on the ground does not count as loose. The
        // nodes come out ascending, as `enkeltest` requires.
        for (size_t i = 0; i < xy_.size(); ++i)
            if (xy_[i].alive && xy_[i].y != 0) {
                idx.push_back(int(i));
                nodes.push_back(double(xy_[i].node));
            }
        if (idx.empty())
            return false;
        const std::vector<int> single = enkeltest(nodes);
        if (single.empty())
            return true;
        // A row goes with all its points, so its other end no longer holds up the neighbour there.
        // As at least one row leaves per round, the loop ends.
        std::set<int> deadRows;
        for (int k : single)
            deadRows.insert(xy_[idx[k - 1]].row);
        for (Point& p : xy_)
            if (deadRows.count(p.row))
                p.alive = false;
        bool anyLeft = false;
        for (const Point& p : xy_)
            anyLeft = anyLeft || (p.alive && p.y != 0);
        if (!anyLeft)
            return false;
    }
}

// The rows in list order: components, then connection rows, then sources.
std::vector<int> Block::ListOrder() const {
    // The order matters later: name searches take the first hit, and the port's rows are added in
    // list order.
    auto isSource = [](const NetRow& r) { return r.typ == 'I' || r.typ == 'V' || r.typ == 'Y'; };
    std::vector<int> order;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (!rows_[r].conn && !isSource(rows_[r]))
            order.push_back(int(r));
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].conn)
            order.push_back(int(r));
    for (size_t r = 0; r < rows_.size(); ++r)
        if (!rows_[r].conn && isSource(rows_[r]))
            order.push_back(int(r));
    return order;
}

// Makes entries of the live rows. Pruned rows have no live points and drop out here, while
// coupling rows are taken without looking at points.
void Block::BuildList() {
    // The live points of each row, in point order: one pass, not one per row.
    std::vector<std::vector<Node>> rowNodes(rows_.size());
    for (const Point& p : xy_)
        if (p.alive && p.row >= 0 && size_t(p.row) < rows_.size())
            rowNodes[size_t(p.row)].push_back(p.node);

    for (int r : ListOrder()) {
        const NetRow& row = rows_[r];
        if (!row.alive)
            continue;
        Entry e;
        e.row = r;
        if (row.coupling) {
            e.typ = 'K';
            e.vals = {row.f[1], row.f[2], row.f[3]};
            // Placeholder nodes until `CouplingPairs` sets the real ones. They differ, so
            // `DegenerateEntries` leaves the entry alone.
            e.n = {0, -1};
            list_.push_back(e);
            continue;
        }
        const std::vector<Node>& nodes = rowNodes[size_t(r)];
        if (nodes.empty())
            continue;
        // The points come with ground first and then by ascending node, so a row with two points
        // gets its lower node in n[0], whichever end was drawn first. A row with one point gets 0
        // as its second node.
        e.n = {nodes[0], nodes.size() > 1 ? nodes[1] : 0};
        e.typ = row.typ;
        EntryValues(row, e);
        list_.push_back(e);
    }
}

// The fields a row's entry keeps, by letter: its values, its name and the data
// file of a resistor or generator given by one.
void Block::EntryValues(const NetRow& row, Entry& e) const {
    const auto& f = row.f;
    const size_t nf = f.size();
    auto need = [&](size_t k) {
        if (nf < k)
            Error("Circuit row \"" + f.back() + "\" has too few fields");
    };
    e.name = f.back();
    switch (row.typ) {
    case 'X':
        need(3);
        e.vals = {f[nf - 2]};
        e.isX = true;
        break;
    case 'R':
        need(7);
        e.vals = {f[5]};
        // With an eighth field the last one is the data file and the name moves one place forward.
        if (nf > 7) {
            e.name = f[nf - 2];
            e.file = f[nf - 1];
        }
        break;
    case 'C':
    case 'L':
        need(4);
        e.vals = {f[nf - 3], f[nf - 2]};
        break;
    case 'D':
    case 'S':
    case 'Y':
        // Keeps the coordinates too, so a diode's or switch's own numbers start at vals[4].
        e.vals.assign(f.begin() + 1, f.end() - 1);
        break;
    case 'I':
    case 'V':
        need(13);
        // The seven generator numbers. Of 13 fields these are the 6th to the 12th, after the
        // letter and four coordinates and before the name.
        e.vals.assign(f.begin() + 5, f.begin() + 12);
        if (nf > 13) {
            e.name = f[12];
            e.file = f[nf - 1];
        }
        break;
    case 'A':
    case 'B':
    case 'J':
        e.vals.assign(f.begin() + 1, f.end() - 1);
        e.conn = true;
        e.outside = row.outside;
        break;
    default:
        need(2);
        e.vals = {f[nf - 2]};
        break;
    }
}

// First live entry of that name, or -1. Coupling entries are passed over, as they have no name.
int Block::FindEntry(const std::string& name) const {
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].alive && list_[i].typ != 'K' && list_[i].name == name)
            return int(i);
    return -1;
}

// Settles the controls on the numbered nodes. It must come before `MergeWires`, which would
// otherwise short the sensing wires.
void Block::ControlNodes() {
    for (Pending& p : pending_) {
        if (!p.alive)
            continue;
        if (p.controlledBetween) {
            Node n[2];
            bool found[2] = {false, false};
            for (int c = 0; c < 2; ++c) {
                // Points may have been pruned since `ControlComponents`, so the search is made
                // again among those left.
                for (const Point& pt : xy_)
                    if (pt.alive && pt.x == p.y.styrpunkt[2 * c] &&
                        pt.y == p.y.styrpunkt[2 * c + 1]) {
                        n[c] = pt.node;
                        found[c] = true;
                        break;
                    }
            }
            if (found[0] && found[1]) {
                p.y.styrnod = {n[0], n[1]};
            } else {
                // A control point is gone: the source leaves together with its output entry.
                p.alive = false;
                const int own = FindEntry(p.y.utnamn);
                if (own >= 0)
                    list_[own].alive = false;
            }
        } else if (p.y.Typ == 2 || p.y.Typ == 4) {
            const int c = FindEntry(p.y.styrnamn);
            if (c >= 0 && list_[c].isX) {
                // The sensing wire keeps a branch of its own: an inductor of 0 H.
                list_[c].typ = 'L';
                // No longer marked as a wire, it keeps its two nodes apart, and the current
                // through it has a row to be read from.
                list_[c].vals = {"0", "0"};
                list_[c].isX = false;
            }
        }
    }
}

// Joins the ends of each wire under the lower number, so ground stays 0. A wire between 2 and 5
// turns a resistor on 5-7 into one on 2-7. The wire itself ends on equal nodes and is removed by
// `DegenerateEntries`.
void Block::MergeWires() {
    for (size_t i = 0; i < list_.size(); ++i) {
        if (!list_[i].alive || !list_[i].isX)
            continue;
        // Taken by value, as the loop below also rewrites this wire's own nodes. Chains work out
        // because later wires already carry the merged numbers.
        const Node a = std::min(list_[i].n[0], list_[i].n[1]);
        const Node b = std::max(list_[i].n[0], list_[i].n[1]);
        for (Entry& e : list_)
            for (Node& x : e.n)
                if (x == b)
                    x = a;
        for (Pending& p : pending_)
            if (p.controlledBetween)
                for (Node& x : p.y.styrnod)
                    if (x == b)
                        x = a;
    }
}

// Runs after `MergeWires`, so that connections joined by a wire count as lying on one point.
void Block::ConnectionNodes() {
    // Two connection nodes on one point: the second becomes a short circuit outside.
    std::map<Node, int> first;
    for (size_t i = 0; i < list_.size(); ++i) {
        Entry& e = list_[i];
        if (!e.alive || !e.conn)
            continue;
        auto it = first.find(e.n[0]);
        if (it == first.end()) {
            first[e.n[0]] = int(i);
            continue;
        }
        (void)it;
    }
    std::vector<Node> shared;
    for (const auto& [node, idx] : first) {
        (void)idx;
        int count = 0;
        for (const Entry& e : list_)
            if (e.alive && e.conn && e.n[0] == node)
                ++count;
        if (count > 1)
            shared.push_back(node);
    }
    for (Node node : shared) {
        const Entry& keep = list_[first[node]];
        for (size_t i = 0; i < list_.size(); ++i) {
            Entry& e = list_[i];
            if (e.alive && e.conn && e.n[0] == node && int(i) != first[node]) {
                // Shorts go from the first connection to each later one: outside nodes 4, 7 and 9
                // on one point give {4, 7} and {4, 9}.
                filterkortis_.push_back({keep.outside, e.outside});
                e.alive = false;
            }
        }
    }
}

// Handles entries whose two ends have become one node: wires just merged, shorted components, and
// connections on the ground.
void Block::DegenerateEntries() {
    for (Entry& e : list_) {
        if (!e.alive || e.n[0] != e.n[1])
            continue;
        if (e.typ == 'L') {
            e.shortL = true;
            continue;
        }
        // A connection has 0 as its second node, so equal ends mean it lies on the ground. Its
        // outside node is then shorted to the network node of that ground.
        if (e.conn)
            filterkortis_.push_back({nynods_[0], e.outside});
        e.alive = false;
    }
}

// Moves the finished list into the port. Pairs and their counts are built in `c` and reach the
// port in `ComponentRows`, so the early return below leaves the port's pairs alone.
void Block::Convert() {
    Conversion c;
    c.Kdata = port_.Kdata;
    c.lkn = port_.lkn;
    c.firstNewK = c.Kdata.size();
    CouplingPairs(c);

    bool any = false;
    for (const Entry& e : list_)
        any = any || e.alive;
    if (!any)
        return;
    // Shorted inductors have served their purpose in `CouplingPairs` and get no component row.
    for (Entry& e : list_)
        if (e.alive && e.shortL)
            e.alive = false;
    for (const Entry& e : list_)
        if (e.alive)
            c.L.push_back(e);

    LocalNodes(c);
    CheckParallelVoltageGenerators(c.L);
    NetworkNodeMap(c);
    GeneratorRows(c);
    ComponentRows(c);
    ControlledSources(c);
}

// The coupling entries: each couples two inductors of the circuit into a pair.
void Block::CouplingPairs(Conversion& c) {
    // Numbering goes on after the second number of the port's last pair, or starts at 1.
    int nextNum = c.Kdata.empty() ? 1 : c.Kdata.back().num[1] + 1;
    // `RenameCoupledControls` may change an entry's name during the loop, while later coupling
    // rows still use the old one; this copy keeps it findable.
    std::vector<std::string> names0(list_.size());
    for (size_t i = 0; i < list_.size(); ++i)
        names0[i] = list_[i].name;
    auto findByOldName = [&](const std::string& name) {
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].alive && list_[i].typ != 'K' && names0[i] == name)
                return int(i);
        return -1;
    };
    for (Entry& k : list_) {
        if (!k.alive || k.typ != 'K')
            continue;
        const int i1 = findByOldName(k.vals[0]);
        const int i2 = findByOldName(k.vals[1]);
        RenameCoupledControls(k, i1, i2);
        if (i1 < 0 || i2 < 0 || list_[i1].typ != 'L' || list_[i2].typ != 'L')
            Error("Coupling of \"" + k.vals[0] + "\" and \"" + k.vals[1] +
                  "\": both must be inductors of the same circuit");
        Entry& L1 = list_[i1];
        Entry& L2 = list_[i2];
        NodePair s1 = L1.n, s2 = L2.n;
        std::sort(s1.begin(), s1.end());
        std::sort(s2.begin(), s2.end());
        // A coupling entry lies between the higher nodes of its inductors: 0-2 and 0-3 give {2,
        // 3}. Inductors on the same two nodes give {0, 0}, which `ComponentRows` leaves out.
        k.n = s1 != s2 ? NodePair{s1[1], s2[1]} : NodePair{0, 0};
        // An inductor in several couplings keeps its first number: with L1-L2 and then L1-L3 the
        // pairs are numbered 1, 2 and 1, 3.
        for (Entry* L : {&L1, &L2})
            if (!L->coupled) {
                L->coupled = true;
                L->knum = nextNum++;
            }
        // Two shorted inductors add no pair, though both have used up a number.
        if (L1.shortL && L2.shortL)
            continue;
        Kpair pair;
        pair.num = {L1.knum, L2.knum};
        pair.nodes = {L1.n, L2.n};
        pair.names = {L1.name, L2.name};
        const double l1 = NumText(L1.vals[0], "Inductor " + L1.name);
        const double l2 = NumText(L2.vals[0], "Inductor " + L2.name);
        pair.vals = {ValPair{l1, NumText(L1.vals[1], "Inductor " + L1.name)},
                     ValPair{l2, NumText(L2.vals[1], "Inductor " + L2.name)}};
        // The shorted side is put on ground, and `lkn` counts such sides.
        if (L1.shortL) {
            pair.nodes[0] = {0, 0};
            ++c.lkn;
        }
        if (L2.shortL) {
            pair.nodes[1] = {0, 0};
            ++c.lkn;
        }
        // M = k·√(L1·L2); a factor of 0.5 with inductances 4 and 9 gives 0.5 · 6 = 3.
        pair.M = NumText(k.vals[2], "Coupling factor") * std::sqrt(l1 * l2);
        c.Kdata.push_back(pair);
    }
}

// A controlled source whose control is a coupled inductor names it by an
// alias of its own, and so does the coupling.
void Block::RenameCoupledControls(Entry& k, int i1, int i2) {
    for (size_t j = 0; j < pending_.size(); ++j) {
        Pending& p = pending_[j];
        if (!p.alive || !p.y.hasControl)
            continue;
        // The source, the inductor and the coupling must change name together, as
        // `ControlledSources` looks the control up by name.
        for (int w = 0; w < 2; ++w) {
            if (p.y.styrnamn != k.vals[w])
                continue;
            const std::string alias = "Yoms" + std::to_string(j + 1);
            p.y.styrnamn = alias;
            const int ind = w == 0 ? i1 : i2;
            if (ind >= 0)
                list_[ind].name = alias;
            k.vals[w] = alias;
        }
    }
}

// Local renumbering 0, 1, 2, ... in ascending order; controlled sources find
// their control and output nodes on it.
void Block::LocalNodes(Conversion& c) {
    // Ground is put in even if nothing touches it, so it keeps local number 0. Nodes 0, 2 and 5
    // become 0, 1 and 2.
    std::set<Node> distinct{0};
    for (const Entry& e : c.L)
        distinct.insert(e.n.begin(), e.n.end());
    std::map<Node, Node> local;
    Node next = 0;
    for (Node v : distinct)
        local[v] = next++;
    auto mapLocal = [&](Node v) {
        auto it = local.find(v);
        if (it == local.end())
            Error("Element block: a coupled inductor lies on no node of the circuit");
        return it->second;
    };
    for (Entry& e : c.L)
        for (Node& x : e.n)
            x = mapLocal(x);
    // Earlier pairs already lie on network nodes and must not be mapped again.
    for (size_t k = c.firstNewK; k < c.Kdata.size(); ++k)
        for (NodePair& np : c.Kdata[k].nodes)
            for (Node& x : np)
                x = mapLocal(x);
    for (Pending& p : pending_)
        if (p.alive && p.controlledBetween) {
            // A control node that no remaining entry touches has no local number, and the source
            // is dropped.
            if (local.count(p.y.styrnod[0]) && local.count(p.y.styrnod[1])) {
                p.y.styrnod = {local[p.y.styrnod[0]], local[p.y.styrnod[1]]};
            } else {
                p.alive = false;
            }
        }
    // Output sides.
    for (Pending& p : pending_) {
        if (!p.alive)
            continue;
        // The output nodes come from the entry with the source's output name. If that entry has
        // left the list, the source goes too.
        int found = -1;
        for (size_t i = 0; i < c.L.size() && found < 0; ++i)
            if (c.L[i].typ != 'K' && c.L[i].name == p.y.utnamn)
                found = int(i);
        if (found < 0)
            p.alive = false;
        else
            p.y.utnod = c.L[found].n;
    }
}

// Parallel voltage generators (local nodes, either order).
void Block::CheckParallelVoltageGenerators(const std::vector<Entry>& L) const {
    // The pairs are sorted, so 1-2 and 2-1 count as the same. As wires are already merged,
    // generators joined through wires are caught as well.
    std::vector<NodePair> vpairs;
    for (const Entry& e : L)
        if (e.typ == 'V') {
            NodePair s = e.n;
            std::sort(s.begin(), s.end());
            if (std::find(vpairs.begin(), vpairs.end(), s) != vpairs.end())
                Error(EnNeg(sveng_, "Spänningsgeneratorer kan inte vara parallellkopplade",
                            "Voltage generators cannot be connected in parallel"));
            vpairs.push_back(s);
        }
}

// Internal nodes and the map to network nodes.
void Block::NetworkNodeMap(Conversion& c) const {
    Node maxLocal = 0;
    for (const Entry& e : c.L)
        maxLocal = std::max({maxLocal, e.n[0], e.n[1]});
    // Ground and connection nodes have known places in the network; the remaining nodes get
    // numbers further down.
    c.junk[0] = nynods_[0];
    std::set<Node> connLocal;
    for (const Entry& e : c.L)
        if (e.conn) {
            c.junk[e.n[0]] = e.outside;
            connLocal.insert(e.n[0]);
        }
    // Lowest node in the port's rows so far, at most 0. Internal nodes go on below it, so they do
    // not meet those of earlier rows: from -3 the next are -4 and -5. This must therefore run
    // before this block's rows are added.
    Node blindmin = 0;
    for (const NodePair& np : port_.nods)
        blindmin = std::min({blindmin, np[0], np[1]});
    Node i = 0;
    for (Node v = 1; v <= maxLocal; ++v)
        if (!connLocal.count(v))
            c.junk[v] = blindmin - (++i);
}

void Block::GeneratorRows(const Conversion& c) {
    auto genRow = [&](const Entry& e) {
        GenRow g(7, 0.0);
        for (int k = 0; k < 7; ++k)
            g[k] = NumText(e.vals[k], "Generator " + e.name);
        // These codes take their data from a file. Its name is added to the list, and the sixth
        // number becomes its 1-based position there.
        if (g[0] == 15 || g[0] == 16) {
            filnamn_.push_back(e.file);
            g[5] = double(filnamn_.size());
        }
        return g;
    };
    // Current generators are stored here alone, while voltage generators also get a component row
    // in `ComponentRows`.
    for (const Entry& e : c.L)
        if (e.typ == 'I') {
            port_.Idata.push_back(genRow(e));
            port_.inods.push_back({c.J(e.n[0]), c.J(e.n[1])});
        }
    for (const Entry& e : c.L)
        if (e.typ == 'V') {
            port_.Vdata.push_back(genRow(e));
            port_.vnods.push_back({c.J(e.n[0]), c.J(e.n[1])});
        }
}

// Component rows: everything but current generators and connection nodes,
// without coupling rows on (0, 0).
void Block::ComponentRows(Conversion& c) {
    // Taken before rows are added: component k then lies in port row offset + k, because
    // `ComponentRow` adds exactly one row per entry. `ControlledSources` depends on this.
    c.offset = port_.Rows();
    for (const Entry& e : c.L)
        if (e.typ != 'I' && !e.conn && !(e.typ == 'K' && e.n[0] == 0 && e.n[1] == 0))
            c.comps.push_back(&e);
    for (const Entry* e : c.comps)
        ComponentRow(*e, c);
    // The new pairs go from local to network nodes, which completes them for the port.
    for (size_t k = c.firstNewK; k < c.Kdata.size(); ++k)
        for (NodePair& np : c.Kdata[k].nodes)
            for (Node& x : np)
                x = c.J(x);
    port_.Kdata = std::move(c.Kdata);
    port_.lkn = c.lkn;
}

void Block::ComponentRow(const Entry& e, const Conversion& c) {
    char typ = e.typ;
    ValPair v{0, 0};
    if (typ == 'D') {
        // Four end coordinates, then the seven diode numbers.
        if (e.vals.size() < 11)
            Error("Diode " + e.name + " has too few fields");
        double p[7];
        for (int k = 0; k < 7; ++k)
            p[k] = NumText(e.vals[k + 4], "Diode " + e.name);
        // Filled row by row: p[3], p[2], p[4] above p[0], 1 - p[5], p[1].
        Eigen::MatrixXd d(2, 3);
        d << p[3], p[2], p[4], p[0], 1 - p[5], p[1];
        // With p[5] = 0 the middle number is 1, and the outer two of the second row change sign.
        if (1 - p[5] == 1) {
            d(1, 0) = -d(1, 0);
            d(1, 2) = -d(1, 2);
        }
        // Drops the third column and keeps the other two.
        if (p[6] == 0)
            d.conservativeResize(2, 2);
        port_.Ddata.push_back(d);
    } else if (typ == 'S') {
        if (e.vals.size() < 10)
            Error("Switch " + e.name + " has too few fields");
        double q[6];
        for (int k = 0; k < 6; ++k)
            q[k] = NumText(e.vals[k + 4], "Switch " + e.name);
        // q[3] picks the layout and, for 1 to 3, is repeated as the second number. Another value
        // leaves five zeros.
        std::array<double, 5> s{0, 0, 0, 0, 0};
        if (q[3] == 1)
            s = {q[4], 1, q[0], 0, 0};
        else if (q[3] == 2)
            s = {q[4], 2, q[2], q[1], q[5]};
        else if (q[3] == 3)
            s = {q[4], 3, q[2], 0, 0};
        port_.Sdata.push_back(s);
    } else if (typ == 'L' && e.coupled) {
        // The values of a coupled inductor are in its `Kdata` pairs, so its own row carries zeros.
        typ = 'M';
    } else if (typ == 'R') {
        v[0] = NumText(e.vals[0], "Resistor " + e.name);
        // A negative resistance marks a resistor given by a data file. The row gets the letter `z`
        // and, as its value, the file's 1-based position: 3 if two names were there before.
        if (v[0] < 0) {
            typ = 'z';
            filnamn_.push_back(e.file);
            v[0] = double(filnamn_.size());
        }
    }
    // Tests the letter as changed above, so coupled inductors do not come in here.
    if ((typ == 'C' || typ == 'L')) {
        v[0] = NumText(e.vals[0], std::string(1, typ) + " " + e.name);
        v[1] = NumText(e.vals[1], std::string(1, typ) + " " + e.name);
    }
    port_.AddRow(typ, {c.J(e.n[0]), c.J(e.n[1])}, v);
}

// The controlled sources on network nodes; one controlled by a component
// takes that component's row.
void Block::ControlledSources(const Conversion& c) {
    for (Pending& p : pending_) {
        if (!p.alive)
            continue;
        // Runs after `ComponentRows`, since it reads the types of the rows added there.
        Ysource y = p.y;
        y.utnod = {c.J(y.utnod[0]), c.J(y.utnod[1])};
        if (p.controlledBetween) {
            y.hasControl = false;
            y.styrnod = {c.J(y.styrnod[0]), c.J(y.styrnod[1])};
        } else {
            int pos = -1;
            // Current generators and connections are not among the component rows, so a control by
            // one of them ends in the error below.
            for (size_t k = 0; k < c.comps.size() && pos < 0; ++k)
                if (c.comps[k]->typ != 'K' && c.comps[k]->name == y.styrnamn)
                    pos = int(k);
            if (pos < 0)
                Error("Controlled source " + y.utnamn + ": its control component " + y.styrnamn +
                      " is not in the circuit");
            const Entry& ctl = *c.comps[pos];
            y.styrnod = {c.J(ctl.n[0]), c.J(ctl.n[1])};
            // The type as stored in the port, so a coupled inductor shows as `M` and a file
            // resistor as `z`.
            y.ctyp = char(port_.ctyp[c.offset + pos]);
            // Only a resistor has a value to pass on; NAN stands for none.
            y.val = ctl.typ == 'R' && ctl.vals.size() == 1 ? matrix::StrToDouble(ctl.vals[0]) : NAN;
            // 1-based: with 4 earlier rows, the component at position 2 is row 7.
            y.nodsrad = int(c.offset + pos + 1);
        }
        port_.Ydata.push_back(y);
    }
}

// Coordinates must be matched to controls before points are numbered, names given to sensing wires
// before they are copied into entries, and controls settled before wires are merged.
void Block::Run() {
    // Step 1: drop the unconnected connection nodes (handled per row while reading).
    ReadRows();
    ControlComponents();
    CurrentSensors();
    // A block without points has nothing to number or prune and goes on with the coupling rows it
    // may have.
    if (!xy_.empty()) {
        NumberNodes();
        if (!Prune())
            return; // every point hangs in the air: the block adds nothing
    }
    BuildList();
    ControlNodes();
    MergeWires();
    ConnectionNodes();
    DegenerateEntries();
    Convert();
}

} // namespace

// Adds one element block to `port`, with shorts between network nodes going to `filterkortis` and
// data file names to `filnamn`. `nynods` needs at least the ground's node. Positions stored in the
// port count into the whole of `filnamn`, so the same list must follow the port from block to
// block.
void Sp2Zdata(const std::vector<std::string>& rows, std::vector<Node> nynods, Ystrct& port,
              std::vector<NodePair>& filterkortis, std::optional<double> tmax, double sveng,
              std::vector<std::string>& filnamn) {
    if (nynods.empty())
        Fail("An element block has an empty node list");
    // Work on copies so that an abandoned block leaves everything as it was.
    Ystrct p = port;
    std::vector<NodePair> fk = filterkortis;
    std::vector<std::string> fn = filnamn;
    Block block(rows, std::move(nynods), p, fk, tmax, sveng, fn);
    block.Run();
    // Reached only when `Run` returns; a failure on the way leaves the caller's three objects
    // untouched.
    port = std::move(p);
    filterkortis = std::move(fk);
    filnamn = std::move(fn);
}

} // namespace yrlapro
