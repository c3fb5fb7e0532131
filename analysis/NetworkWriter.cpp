/*
 * Turns a model and the settings of one run into a network description: header, connections,
 * computation nodes, object records and cable records, in that order. WriteNetworkFile calls
 * BuildNetwork, which has the model numbered first because the later steps look up their nodes in
 * Numbers, then appends section after section to one string that is saved only when all succeeded.
 * The steps share Numbers with its ErrorMemo, the lists in Names, NextNode, and the test
 * generator's nodes and lines. A false result ends the build; some messages enter the memo without
 * ending it.
 */
#include "analysis/NetworkWriter.h"

#include "analysis/WireSolverCables.h"
#include "cable/CableData.h"
#include "circuit/schematic/Lines.h"
#include "model/Groundings.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Exception.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "shield/skafile/SkaFile.h"

#include <algorithm>
#include <cctype>

namespace analysis {

namespace {

// Rows of the network text go through Line and so end the same way on each platform.
constexpr const char* kEol = "\r\n";

void Line(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kEol);
}

// An empty list gives an empty string, which Line then writes as a blank row, so the number of
// rows in a record does not change.
std::string Join(const std::vector<int>& values) {
    std::string s;
    for (int v : values) {
        if (!s.empty())
            s += ' ';
        s += std::to_string(v);
    }
    return s;
}

std::string Real(double value) {
    return base::FormatG(value, 6);
}

std::string Replace(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// Leading blanks and the case of the line do not matter, but letter itself must be given in upper
// case. A blank line matches nothing.
bool StartsWith(std::string_view line, char letter) {
    const std::string_view t = base::TrimBlanks(line);
    return !t.empty() && base::AsciiUpper(t.front()) == letter;
}

std::string Named(const std::string& name) {
    return " (" + name + ")";
}

} // namespace

std::string CopyCircuitLine(std::string_view line, bool decimalPoint) {
    const std::string_view t = base::TrimBlanks(line);
    if (t.empty() || t.front() == '*')
        return {};
    // A final field between the last two "'" is a file name: kept as it stands.
    size_t quoted = t.size();
    // The length test keeps t.size() - 2 from wrapping round for a lone "'", where the search
    // would find that same mark. If no opening mark is found, quoted stays at the end and the
    // whole line is treated as ordinary text.
    if (t.size() >= 2 && t.back() == '\'') {
        const size_t open = t.find_last_of('\'', t.size() - 2);
        if (open != std::string_view::npos)
            quoted = open;
    }
    std::string s;
    bool blank = false;
    for (size_t i = 0; i < quoted; ++i) {
        char c = t[i];
        // A blank is only remembered here and written ahead of the next character, which is how a
        // run shrinks to one.
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !s.empty())
            s += ' ';
        blank = false;
        if (c == ',' && decimalPoint)
            c = '.';
        s += c;
    }
    // A blank still pending from the loop separates the file name from the field before it; where
    // the line had none, none is added.
    if (quoted < t.size()) {
        if (blank && !s.empty())
            s += ' ';
        s.append(t.substr(quoted));
    }
    // Code further down compares the first character with 'A', 'B' and 'J' directly, so these
    // letters must be in upper case in a copied line.
    if (!s.empty() && (s[0] == 'a' || s[0] == 'b' || s[0] == 'j'))
        s[0] = base::AsciiUpper(s[0]);
    return s;
}

// Blank lines and comments are dropped, so each string in the result has at least one character.
// Callers rely on this when they read l[0] without a test.
static std::vector<std::string> CopyLines(const TextList& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string c = CopyCircuitLine(line);
        if (!c.empty())
            out.push_back(std::move(c));
    }
    return out;
}

// A cable's parameter data as copied lines. Inside a "Geometridata" block the
// line after a kind-3 shield record is a file name: it stays as it stands.
std::vector<std::string> CopyCableData(const TextList& lines) {
    const cable::CableData data = cable::ReadCableData(lines);
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The index i refers to the uncopied lines, as data was read from them, so the test must
        // be made before any line is dropped. A file name is only trimmed; its commas and inner
        // blanks stay.
        if (data.IsFileNameLine(i)) {
            const std::string_view t = base::TrimBlanks(lines[i]);
            if (!t.empty() && t.front() != '*') {
                out.emplace_back(t);
                continue;
            }
        }
        if (std::string c = CopyCircuitLine(lines[i]); !c.empty())
            out.push_back(std::move(c));
    }
    return out;
}

// Writes one row per terminal, the terminal's node followed by the nodes of the conductors that
// meet it. Junctions come first, then zone ports, then unit ports, each group in ZoneOrder.
// Objects without a node number are passed over, and a failed lookup in Numbers ends the section
// with false.
bool NetworkWriter::Connections(std::string& out) {
    Line(out, "Anslutningar");
    Project& model = Numbers.Model;
    std::vector<int> nodes, more;
    auto emit = [&](int node, const std::vector<int>& conductors) {
        // A terminal that no conductor meets gets no row at all.
        if (conductors.empty())
            return;
        std::vector<int> row{node};
        row.insert(row.end(), conductors.begin(), conductors.end());
        Line(out, Join(row));
    };
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = model.ZoneList[size_t(z)];
        for (size_t j = 0; j < zone.Junctions.size(); ++j) {
            const int f = Numbers.Zones[size_t(z)].JunctionFirst[j];
            if (f < 0)
                continue;
            for (int i = 1; i <= zone.Junctions[j].Connections.sizeY(); ++i) {
                if (!Numbers.JunctionNodes(z, int(j), i, nodes))
                    return false;
                emit(JunctionTerminalNode(f, i), nodes);
            }
        }
    }
    const std::string notDefined = base::LoadStr(0);
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = model.ZoneList[size_t(z)];
        for (size_t p = 0; p < zone.Ports.size(); ++p) {
            const PortNumbers pn = Numbers.Zones[size_t(z)].Ports[p];
            if (pn.FirstNode < 0)
                continue;
            const eport& port = zone.Ports[p];
            const int m = pn.InnerCount, d = pn.OuterCount;
            // A port with neither a filter circuit nor a filter file has each side written by
            // itself: terminals 1 to m inside and 1 to d + 1 outside. With m = 3 and d = 2 that is
            // up to six rows.
            if (port.FilterCircuit.empty() && port.FilterFile == notDefined) {
                for (int i = 1; i <= m; ++i) {
                    if (!Numbers.ZonePortInsideNodes(z, int(p), i, nodes))
                        return false;
                    emit(ZonePortInsideNode(pn, i), nodes);
                }
                for (int i = 1; i <= d + 1; ++i) {
                    if (!Numbers.ZonePortOutsideNodes(z, int(p), i, nodes))
                        return false;
                    emit(ZonePortOutsideNode(pn, i), nodes);
                }
                continue;
            }
            // With a filter, the last terminal of both sides is the shared reference on FirstNode,
            // so the conductors of inside terminal m and outside terminal d + 1 are joined in one
            // row. With m = 3 and d = 2 there remain inside 1 and 2 and outside 1 and 2, at most
            // five rows in all.
            if (!Numbers.ZonePortInsideNodes(z, int(p), m, nodes) ||
                !Numbers.ZonePortOutsideNodes(z, int(p), d + 1, more))
                return false;
            nodes.insert(nodes.end(), more.begin(), more.end());
            emit(pn.FirstNode, nodes);
            for (int i = 1; i < m; ++i) {
                if (!Numbers.ZonePortInsideNodes(z, int(p), i, nodes))
                    return false;
                emit(ZonePortInsideNode(pn, i), nodes);
            }
            for (int i = 1; i <= d; ++i) {
                if (!Numbers.ZonePortOutsideNodes(z, int(p), i, nodes))
                    return false;
                emit(ZonePortOutsideNode(pn, i), nodes);
            }
        }
    }
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = model.ZoneList[size_t(z)];
        for (size_t u = 0; u < zone.FunctionUnits.size(); ++u)
            for (size_t p = 0; p < zone.FunctionUnits[u].Ports.size(); ++p) {
                const PortNumbers pn = Numbers.Zones[size_t(z)].UnitPorts[u][p];
                if (pn.FirstNode < 0)
                    continue;
                for (int i = 1; i <= pn.OuterCount; ++i) {
                    if (!Numbers.UnitPortNodes(z, int(u), int(p), i, nodes))
                        return false;
                    emit(UnitPortTerminalNode(pn, i), nodes);
                }
            }
    }
    return true;
}

namespace {

// The name of terminal k of a port side from the circuit's terminal lines.
std::string TerminalName(const TextList& circuit, char side, int k) {
    // Counts the matching lines until the k-th, with k starting at 1, and takes that line's last
    // word. Side 0 accepts "A" and "B" lines alike: for lines A, B, A the second terminal is the B
    // line, while side 'A' gives the third line. With too few lines the name is a single blank.
    int seen = 0;
    for (const std::string& line : circuit)
        if ((side == 0 && (StartsWith(line, 'A') || StartsWith(line, 'B'))) ||
            (side != 0 && StartsWith(line, side)))
            if (++seen == k)
                return LastWord(line);
    return " ";
}

} // namespace

// Writes the computation rows for the chosen terminals of one object. A junction index of 0 or
// more decides first, then a unit index, and otherwise port means a zone port. An index out of
// range adds a message and returns false, whereas an object without nodes returns true and leaves
// written as it was, so the caller has to check that counter.
bool NetworkWriter::ObjectLines(int zone, int unit, int port, int junction, bool inside,
                                const std::vector<bool>* mask, const std::string& label,
                                const std::string& pname, std::string& out, int& written) {
    Project& model = Numbers.Model;
    const int zoneCount = int(model.ZoneList.size());
    if (zone < 0 || zone >= zoneCount) {
        Numbers.ErrorMemo.push_back(base::LoadStr(797));
        return false;
    }
    const zon& z = model.ZoneList[size_t(zone)];
    const ZoneNumbers& zn = Numbers.Zones[size_t(zone)];
    // Each row adds one entry to each of the three name lists, so that entry i in any of them
    // belongs to the i-th computation row. A row written without its names would shift all names
    // after it.
    auto add = [&](int node, int ref, const std::string& name) {
        Line(out, std::to_string(node) + " " + std::to_string(ref) + " " + std::to_string(ref));
        Names.WireNames.push_back(name + ":" + label);
        Names.ShortWireNames.push_back(name + ":" + pname);
        Names.VeryShortWireNames.push_back(name);
        ++written;
    };
    // Terminals 1 … count: bit b of the mask chooses terminal b + 1; no mask, all.
    auto chosen = [&](int count, auto each) {
        if (!mask) {
            for (int t = 1; t <= count; ++t)
                each(t);
            return;
        }
        // A bit beyond the last terminal is taken as the last terminal: with count = 3, bit 4
        // gives min(5, 3) = 3.
        for (size_t b = 0; b < mask->size(); ++b)
            if ((*mask)[b])
                each(std::min(int(b) + 1, count));
    };
    if (junction >= 0) {
        if (junction >= int(z.Junctions.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(801));
            return false;
        }
        const int f = zn.JunctionFirst[size_t(junction)];
        // An unnumbered junction is no error here; it only contributes no rows.
        if (f < 0)
            return true;
        const int y = z.Junctions[size_t(junction)].Connections.sizeY();
        if (!mask) {
            for (int t = 1; t <= y; ++t)
                add(JunctionTerminalNode(f, t), zn.NodeId, std::to_string(t));
        } else {
            // Bit b stands for node f + b and is named b + 1. With f = 40 and bits 0 and 2 set,
            // the nodes are 40 and 42 and the names "1" and "3".
            for (size_t b = 0; b < mask->size(); ++b)
                if ((*mask)[b])
                    add(f + int(b), zn.NodeId, std::to_string(b + 1));
        }
        return true;
    }
    if (unit >= 0) {
        if (unit >= int(z.FunctionUnits.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(799));
            return false;
        }
        const fenhet& u = z.FunctionUnits[size_t(unit)];
        if (port < 0 || port >= int(u.Ports.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(800));
            return false;
        }
        const PortNumbers pn = zn.UnitPorts[size_t(unit)][size_t(port)];
        if (pn.FirstNode < 0)
            return true;
        const TextList& circuit = u.Ports[size_t(port)].Circuit;
        // The last terminal of a unit port is its reference and lies on FirstNode; the others
        // follow it. With FirstNode = 20 and OuterCount = 4, terminals 1 to 3 are nodes 21 to 23
        // and terminal 4 is node 20.
        auto terminal = [&](int t) {
            if (t >= pn.OuterCount)
                add(pn.FirstNode, zn.NodeId, "Ref.");
            else
                add(pn.FirstNode + t, zn.NodeId, TerminalName(circuit, 0, t));
        };
        // Without a mask the reference is written first; with one the rows follow the bits, so the
        // reference comes last if it is chosen.
        if (!mask) {
            terminal(pn.OuterCount);
            for (int t = 1; t < pn.OuterCount; ++t)
                terminal(t);
        } else {
            chosen(pn.OuterCount, terminal);
        }
        return true;
    }
    if (port < 0 || port >= int(z.Ports.size())) {
        Numbers.ErrorMemo.push_back(base::LoadStr(798));
        return false;
    }
    const eport& p = z.Ports[size_t(port)];
    const PortNumbers pn = zn.Ports[size_t(port)];
    int ref = zn.NodeId;
    // Inside terminals are measured against the zone's own node, outside terminals against the
    // node of the parent zone. A zone without a valid parent therefore has no outside to compute
    // and ends in an error.
    if (!inside) {
        if (z.ParentZone < 0 || z.ParentZone >= zoneCount) {
            Numbers.ErrorMemo.push_back(base::LoadStr(798));
            return false;
        }
        ref = Numbers.Zones[size_t(z.ParentZone)].NodeId;
    }
    if (pn.FirstNode < 0)
        return true;
    const bool hasCircuit = !p.FilterCircuit.empty();
    const bool plain = !hasCircuit && p.FilterFile == base::LoadStr(0);
    // The side's letter: "A" where the port's A terminals lie.
    const char letter = (inside == p.AInside) ? 'A' : 'B';
    // Names come from the filter circuit when there is one. Otherwise they are a letter and the
    // terminal number, such as "A2", and the outside of a port without any filter takes "B"
    // whichever way the port is turned.
    auto name = [&](int t) {
        if (hasCircuit)
            return TerminalName(p.FilterCircuit, letter, t);
        if (plain && !inside)
            return "B" + std::to_string(t);
        return std::string(1, letter) + std::to_string(t);
    };
    // The outside has one terminal more than OuterCount, because its reference is counted as
    // terminal OuterCount + 1.
    const int count = inside ? pn.InnerCount : pn.OuterCount + 1;
    auto terminal = [&](int t) {
        const int node = inside ? ZonePortInsideNode(pn, t) : ZonePortOutsideNode(pn, t);
        // The node decides whether a terminal is the reference, not its number, so the label holds
        // for both sides.
        add(node, ref, node == pn.FirstNode ? std::string("Ref.") : name(t));
    };
    if (!mask) {
        // As for unit ports, the last terminal is written ahead of the others when no mask is
        // given.
        terminal(count);
        for (int t = 1; t < count; ++t)
            terminal(t);
    } else {
        chosen(count, terminal);
    }
    return true;
}

// Writes one row for each voltage between two terminals: plus node, minus node and reference node.
// Index checks and the choice between junction, unit port and zone port follow ObjectLines,
// including true with nothing written for an object without nodes.
bool NetworkWriter::DiffVoltLines(const NetworkRun& run, std::string& out, int& written) {
    const Project& model = Numbers.Model;
    const int zone = run.PointZone;
    if (zone < 0 || zone >= int(model.ZoneList.size())) {
        Numbers.ErrorMemo.push_back(base::LoadStr(797));
        return false;
    }
    const zon& z = model.ZoneList[size_t(zone)];
    const ZoneNumbers& zn = Numbers.Zones[size_t(zone)];
    const DiffVoltDefinitions& dv = run.DiffVolts;
    const int listSize = int(dv.AvailList.size());
    auto add = [&](int a, int b, int ref, size_t k) {
        Line(out, std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(ref));
        // A voltage without a name still gets its entries, with an empty name, so that rows and
        // name lists stay in step.
        const std::string name = k < dv.VoltageNames.size() ? dv.VoltageNames[k] : std::string();
        Names.WireNames.push_back(name + ":" + run.PointLabel);
        Names.ShortWireNames.push_back(name + ":" + run.PointName);
        Names.VeryShortWireNames.push_back(name);
        ++written;
    };
    // The two index lists are read in pairs, and surplus entries in the longer one are left out.
    const size_t count = std::min(dv.PlusIndex.size(), dv.MinusIndex.size());
    if (run.PointJunction >= 0) {
        if (run.PointJunction >= int(z.Junctions.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(801));
            return false;
        }
        const int f = zn.JunctionFirst[size_t(run.PointJunction)];
        // The test f >= 0 stands in the loop condition, so an unnumbered junction gives no rows. A
        // pair with a negative index is passed over.
        for (size_t k = 0; f >= 0 && k < count; ++k)
            if (dv.PlusIndex[k] >= 0 && dv.MinusIndex[k] >= 0)
                add(f + dv.PlusIndex[k], f + dv.MinusIndex[k], zn.NodeId, k);
        return true;
    }
    // A terminal at or beyond the list's end is the reference.
    auto toRef = [&](int p) { return p >= listSize ? 0 : p; };
    if (run.PointUnit >= 0) {
        if (run.PointUnit >= int(z.FunctionUnits.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(799));
            return false;
        }
        if (run.PointPort < 0 ||
            run.PointPort >= int(z.FunctionUnits[size_t(run.PointUnit)].Ports.size())) {
            Numbers.ErrorMemo.push_back(base::LoadStr(800));
            return false;
        }
        const int f = zn.UnitPorts[size_t(run.PointUnit)][size_t(run.PointPort)].FirstNode;
        // The stored indices start at 0 and terminal numbers at 1, hence the + 1. With four
        // entries in AvailList, index 0 gives node f + 1, while index 3 gives terminal 4, which
        // toRef turns into f, the reference.
        for (size_t k = 0; f >= 0 && k < count; ++k)
            add(f + toRef(dv.PlusIndex[k] + 1), f + toRef(dv.MinusIndex[k] + 1), zn.NodeId, k);
        return true;
    }
    if (run.PointPort < 0 || run.PointPort >= int(z.Ports.size())) {
        Numbers.ErrorMemo.push_back(base::LoadStr(798));
        return false;
    }
    const eport& port = z.Ports[size_t(run.PointPort)];
    const PortNumbers pn = zn.Ports[size_t(run.PointPort)];
    const bool plain = port.FilterCircuit.empty() && port.FilterFile == base::LoadStr(0);
    if (run.PointInside) {
        for (size_t k = 0; pn.FirstNode >= 0 && k < count; ++k) {
            const int p1 = dv.PlusIndex[k] + 1, p2 = dv.MinusIndex[k] + 1;
            add(pn.FirstNode + (plain ? p1 : toRef(p1)), pn.FirstNode + (plain ? p2 : toRef(p2)),
                zn.NodeId, k);
        }
        return true;
    }
    if (z.ParentZone < 0 || z.ParentZone >= int(model.ZoneList.size())) {
        Numbers.ErrorMemo.push_back(base::LoadStr(798));
        return false;
    }
    const int r = Numbers.Zones[size_t(z.ParentZone)].NodeId;
    // Outside nodes follow the inside ones. For a port with a filter, FirstNode = 10, InnerCount =
    // 3 and three entries in the list, q = 0 and q = 1 give nodes 13 and 14, and q = 2 is the last
    // entry and gives the reference, node 10.
    auto outside = [&](int q) {
        return !plain && q + 1 >= listSize ? pn.FirstNode : pn.FirstNode + pn.InnerCount + q;
    };
    for (size_t k = 0; pn.FirstNode >= 0 && k < count; ++k)
        if (dv.PlusIndex[k] >= 0 && dv.MinusIndex[k] >= 0)
            add(outside(dv.PlusIndex[k]), outside(dv.MinusIndex[k]), r, k);
    return true;
}

// Writes the heading and the rows of what is to be computed, either for many points or for a
// single one, where DiffVoltMode selects voltages between terminals. The counter written runs over
// all points, so one point without rows is accepted as long as another has some; no rows at all is
// an error.
bool NetworkWriter::ComputationNodes(const NetworkRun& run, std::string& out) {
    const std::string word = run.EquivalentMode ? "Ekvivalentnoder" : "Beräkningsnoder";
    int written = 0;
    if (run.MultiPointMode) {
        // The rows are gathered apart, so the heading reaches out only when there is something to
        // put under it.
        std::string body;
        for (const ComputationPoint& pt : run.Points) {
            // A point whose mask has no bit set is passed over before its indices are checked.
            if (!pt.AllTerminals &&
                std::none_of(pt.Mask.begin(), pt.Mask.end(), [](bool b) { return b; }))
                continue;
            if (!ObjectLines(pt.Zone, pt.Unit, pt.Port, pt.Junction, pt.Inside,
                             pt.AllTerminals ? nullptr : &pt.Mask, pt.Label, pt.Name, body,
                             written))
                return false;
        }
        if (written == 0) {
            Numbers.ErrorMemo.push_back(base::LoadStr(802));
            return false;
        }
        Line(out, word);
        out += body;
        return true;
    }
    Line(out, word);
    if (run.DiffVoltMode) {
        if (!DiffVoltLines(run, out, written))
            return false;
    } else if (!ObjectLines(run.PointZone, run.PointUnit, run.PointPort, run.PointJunction,
                            run.PointInside, nullptr, run.PointLabel, run.PointName, out,
                            written)) {
        return false;
    }
    if (written == 0) {
        Numbers.ErrorMemo.push_back(base::LoadStr(802));
        return false;
    }
    return true;
}

namespace {

// A count line, then the lines.
void Counted(std::string& out, const std::vector<std::string>& lines) {
    // An empty list gives just the row "0".
    Line(out, std::to_string(lines.size()));
    for (const std::string& l : lines)
        Line(out, l);
}

// The nodes of a port are consecutive: FirstNode = 10 with three inner and two outer gives "10 11
// 12 13 14".
std::string PortNodes(const PortNumbers& pn) {
    std::vector<int> v;
    for (int n = pn.FirstNode; n < pn.FirstNode + pn.InnerCount + pn.OuterCount; ++n)
        v.push_back(n);
    return Join(v);
}

// A port's filter circuit: its "A" rows first, then the others.
std::vector<std::string> FilterCircuitLines(const TextList& circuit) {
    // Two passes keep the original order within each group. The "A" rows are copied with
    // decimalPoint false, so a comma in them stays a comma.
    std::vector<std::string> lines;
    for (const std::string& l : circuit)
        if (StartsWith(l, 'A')) {
            std::string c = CopyCircuitLine(l, false);
            if (!c.empty())
                lines.push_back(std::move(c));
        }
    for (const std::string& l : circuit)
        if (!StartsWith(l, 'A')) {
            std::string c = CopyCircuitLine(l);
            if (!c.empty())
                lines.push_back(std::move(c));
        }
    return lines;
}

// A unit port's circuit; an "E" row takes the zone's node and keeps its file line.
std::vector<std::string> UnitPortCircuitLines(const TextList& circuit, int zoneNode) {
    std::vector<std::string> lines;
    // Set by an "E" row and cleared by the next line that is neither blank nor a comment, which is
    // thus taken as the file name. With zone node 12, the lines "E" and "my eq.mat" become "E 12"
    // and "my eq.mat".
    bool afterE = false;
    for (const std::string& l : circuit) {
        const std::string_view t = base::TrimBlanks(l);
        if (t.empty() || t.front() == '*')
            continue;
        if (afterE) {
            // The equivalent's file name, as stored.
            lines.emplace_back(t);
            afterE = false;
        } else if (t == "E") {
            lines.push_back("E " + std::to_string(zoneNode));
            afterE = true;
        } else {
            lines.push_back(CopyCircuitLine(t));
        }
    }
    return lines;
}

} // namespace

// Lists the zone's own node, then those of its child zones, function units and ports, leaving out
// what has no number. The zone must come first, as ZoneRecords skips the first entry when it makes
// grounding rows from this list.
std::vector<int> NetworkWriter::ZonePlainNodes(int z) const {
    const ZoneNumbers& zn = Numbers.Zones[size_t(z)];
    const zon& zone = Numbers.Model.ZoneList[size_t(z)];
    std::vector<int> plain{zn.NodeId};
    for (int child : zone.ChildZones)
        if (child >= 0 && child < int(Numbers.Zones.size()) &&
            Numbers.Zones[size_t(child)].NodeId >= 0)
            plain.push_back(Numbers.Zones[size_t(child)].NodeId);
    for (int id : zn.UnitNodeId)
        if (id >= 0)
            plain.push_back(id);
    for (const PortNumbers& p : zn.Ports)
        if (p.FirstNode >= 0)
            plain.push_back(p.FirstNode);
    return plain;
}

std::vector<int> NetworkWriter::ZoneRowNodes(int z, const std::vector<std::string>& lines) const {
    const ZoneNumbers& zn = Numbers.Zones[size_t(z)];
    const zon& zone = Numbers.Model.ZoneList[size_t(z)];
    std::vector<int> nodes{zn.NodeId};
    // One node per "J" row, in row order, so the rows meet their objects.
    for (const std::string& l : lines) {
        if (l[0] != 'J')
            continue;
        // Fields 4, 5 and 6 of a "J" row hold the index of a child zone, a unit or a port, and the
        // first that is not negative decides. In "J 3 1 -1 2 -1 name" field 5 is 2, so the row
        // takes the node of unit 2, counted from 0.
        const int c = base::IntegerField(l, 4), u = base::IntegerField(l, 5),
                  p = base::IntegerField(l, 6);
        // An index out of range or an object without a number leaves 0 in the list. Leaving the
        // entry out instead would move the nodes of all later rows to the wrong object.
        int node = 0;
        if (c >= 0) {
            if (c < int(zone.ChildZones.size())) {
                const int child = zone.ChildZones[size_t(c)];
                if (child >= 0 && child < int(Numbers.Zones.size()))
                    node = std::max(0, Numbers.Zones[size_t(child)].NodeId);
            }
        } else if (u >= 0) {
            if (u < int(zn.UnitNodeId.size()))
                node = std::max(0, zn.UnitNodeId[size_t(u)]);
        } else if (p >= 0 && p < int(zn.Ports.size())) {
            node = std::max(0, zn.Ports[size_t(p)].FirstNode);
        }
        nodes.push_back(node);
    }
    return nodes;
}

// Writes for each numbered zone its name, its node list and its grounding rows. In a test
// generator run only the zone of the chosen point keeps its rows, and the generator is added to
// them as one more object.
void NetworkWriter::ZoneRecords(const NetworkRun& run, std::string& out) {
    for (int z : Numbers.ZoneOrder) {
        if (Numbers.Zones[size_t(z)].NodeId < 0)
            continue;
        // The node list follows the order of the rows, so the sorting has to be done before the
        // rows are copied.
        Numbers.SortZoneGroundingLines(z);
        const zon& zone = Numbers.Model.ZoneList[size_t(z)];
        const std::vector<std::string> lines = CopyLines(zone.Notes);
        std::vector<int> plain = ZonePlainNodes(z);
        // With no rows there is nothing to follow, and the plain list of the zone's objects is
        // used.
        std::vector<int> nodes = lines.empty() ? plain : ZoneRowNodes(z, lines);
        if (run.TestGenMode) {
            // In a test generator run the other zones are written without rows, but the
            // generator's first node still joins their lists.
            if (z != run.PointZone) {
                plain.push_back(genFirst_);
                Line(out, "Z " + zone.Name);
                Line(out, Join(plain));
                Line(out, "0");
                continue;
            }
            std::vector<std::string> rows = lines;
            if (rows.empty()) {
                // One grounding pair per object of the node list.
                for (size_t k = 1; k < nodes.size(); ++k) {
                    // Object k gets the number 2k - 1: the first has the rows "J 1 1 -1 -1 -1
                    // namn" and "X 1 0 1 1 0", the second uses 3. Entry 0 is left out, being the
                    // zone itself.
                    const std::string n = std::to_string(2 * k - 1);
                    rows.push_back("J " + n + " 1 -1 -1 -1 namn");
                    rows.push_back("X " + n + " 0 " + n + " 1 0");
                }
            }
            // The generator's "J" row is added last and its node is appended last to the list, so
            // the row and the node still correspond.
            rows.push_back("J -1 1 -1 -1 0 Testgenerator");
            rows.push_back("X -1 0 -1 1 0");
            nodes.push_back(genFirst_);
            Line(out, "Z " + zone.Name);
            Line(out, Join(nodes));
            Counted(out, rows);
            continue;
        }
        CheckGeneratorTimes(lines, "Zone " + zone.Name);
        Line(out, "Z " + zone.Name);
        Line(out, Join(nodes));
        Counted(out, lines);
    }
}

// Writes for each numbered function unit its name, its nodes and its grounding rows. The nodes are
// the unit's own, followed by one per port or, where rows are written, one per "J" row.
void NetworkWriter::UnitRecords(const NetworkRun& run, std::string& out) {
    // Stands for a port that has no node, with a number well above NextNode: NextNode = 50 gives
    // 200.
    const int unnumbered = 2 * NextNode + 100;
    for (int z : Numbers.ZoneOrder) {
        const ZoneNumbers& zn = Numbers.Zones[size_t(z)];
        for (size_t u = 0; u < zn.UnitNodeId.size(); ++u) {
            if (zn.UnitNodeId[u] < 0)
                continue;
            // Sorted before copying for the same reason as in ZoneRecords: the node list follows
            // the rows.
            Numbers.SortUnitGroundingLines(z, int(u));
            const fenhet& unit = Numbers.Model.ZoneList[size_t(z)].FunctionUnits[u];
            const std::vector<std::string> lines = CopyLines(unit.Notes);
            auto portNode = [&](int p) {
                const int f = zn.UnitPorts[u][size_t(p)].FirstNode;
                return f >= 0 ? f : unnumbered;
            };
            std::vector<int> nodes{zn.UnitNodeId[u]};
            // In a test generator run only the chosen unit keeps its rows; the others are written
            // with the count 0.
            const bool silent = run.TestGenMode && (z != run.PointZone || int(u) != run.PointUnit);
            if (lines.empty() || silent) {
                for (size_t p = 0; p < unit.Ports.size(); ++p)
                    nodes.push_back(portNode(int(p)));
            } else {
                for (const std::string& l : lines) {
                    if (l[0] != 'J')
                        continue;
                    const int p = base::IntegerField(l, 6);
                    // A row that names no port of this unit holds its place with 0, so the nodes
                    // after it still match their rows.
                    nodes.push_back(p >= 0 && p < int(unit.Ports.size()) ? portNode(p) : 0);
                }
            }
            Line(out, "F " + unit.Name);
            Line(out, Join(nodes));
            if (silent) {
                Line(out, "0");
            } else {
                CheckGeneratorTimes(lines, "Function unit " + unit.Name + " in " +
                                               Numbers.Model.ZoneList[size_t(z)].Name);
                Counted(out, lines);
            }
        }
    }
}

// Writes the zone ports that have a filter circuit or no filter at all. Ports with only a filter
// file are left to FilterFileRecords, so in an ordinary run a numbered port appears in just one of
// the two sections.
void NetworkWriter::ZonePortRecords(const NetworkRun& run, std::string& out) {
    const std::string notDefined = base::LoadStr(0);
    // PointPort is used for unit ports as well, so without this test a chosen unit port could
    // wrongly silence the zone port with the same index.
    const bool chosenZonePort = run.PointUnit < 0 && run.PointJunction < 0;
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = Numbers.Model.ZoneList[size_t(z)];
        for (size_t p = 0; p < zone.Ports.size(); ++p) {
            const PortNumbers pn = Numbers.Zones[size_t(z)].Ports[p];
            const eport& port = zone.Ports[p];
            // A test generator run lists each zone port, with "-1" in place of nodes where it has
            // none, and leaves out its circuit.
            if (run.TestGenMode) {
                Line(out, "PC " + port.Name);
                Line(out, pn.FirstNode < 0 ? std::string("-1") : PortNodes(pn));
                Line(out, "0");
                continue;
            }
            if (pn.FirstNode < 0 || (port.FilterCircuit.empty() && port.FilterFile != notDefined))
                continue;
            // The case of the second letter tells which side the "A" terminals lie on: "PC" when
            // inside, "Pc" when outside.
            Line(out, (port.AInside ? "PC " : "Pc ") + port.Name);
            Line(out, PortNodes(pn));
            const bool omit = run.EquivalentMode && run.DoNotInclPort && chosenZonePort &&
                              run.PointZone == z && run.PointPort == int(p);
            // The port at which an equivalent is computed can be left out of the network; its
            // record then remains, with its nodes but no circuit rows.
            if (omit) {
                Line(out, "0");
            } else {
                const std::vector<std::string> lines = FilterCircuitLines(port.FilterCircuit);
                CheckGeneratorTimes(lines, "Port " + port.Name + " in " + zone.Name);
                Counted(out, lines);
            }
        }
    }
}

void NetworkWriter::UnitPortRecords(const NetworkRun& run, std::string& out) {
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = Numbers.Model.ZoneList[size_t(z)];
        for (size_t u = 0; u < zone.FunctionUnits.size(); ++u)
            for (size_t p = 0; p < zone.FunctionUnits[u].Ports.size(); ++p) {
                const PortNumbers pn = Numbers.Zones[size_t(z)].UnitPorts[u][p];
                const eport& port = zone.FunctionUnits[u].Ports[p];
                // A unit port without a circuit gets no record, unlike a zone port, which is
                // written even with an empty circuit.
                if (pn.FirstNode < 0 || port.Circuit.empty())
                    continue;
                Line(out, "PP " + port.Name);
                Line(out, PortNodes(pn));
                // No further test is needed here as for zone ports: u starts at 0, so a PointUnit
                // of -1 matches no unit.
                const bool omit = run.EquivalentMode && run.DoNotInclPort && run.PointZone == z &&
                                  run.PointUnit == int(u) && run.PointPort == int(p);
                if (omit) {
                    Line(out, "0");
                } else {
                    const std::vector<std::string> lines =
                        UnitPortCircuitLines(port.Circuit, Numbers.Zones[size_t(z)].NodeId);
                    CheckGeneratorTimes(lines, "Port " + port.Name + " in " +
                                                   zone.FunctionUnits[u].Name + " in " + zone.Name);
                    Counted(out, lines);
                }
            }
    }
}

void NetworkWriter::FilterFileRecords(const NetworkRun& run, std::string& out) {
    const std::string notDefined = base::LoadStr(0);
    for (int z : Numbers.ZoneOrder) {
        const zon& zone = Numbers.Model.ZoneList[size_t(z)];
        for (size_t p = 0; p < zone.Ports.size(); ++p) {
            const PortNumbers pn = Numbers.Zones[size_t(z)].Ports[p];
            const eport& port = zone.Ports[p];
            // A filter circuit takes precedence: when a port has both a circuit and a file, the
            // file is not written.
            if (run.TestGenMode || pn.FirstNode < 0 || !port.FilterCircuit.empty() ||
                port.FilterFile == notDefined)
                continue;
            Line(out, (port.AInside ? "PF " : "Pf ") + port.Name);
            Line(out, PortNodes(pn));
            // The file name is written as stored, without the changes CopyCircuitLine makes to
            // commas and blanks.
            Line(out, port.FilterFile);
        }
    }
}

void NetworkWriter::CheckGeneratorTimes(const std::vector<std::string>& lines,
                                        const std::string& object) {
    // Only the first fault of an object is kept, so an object adds at most one message.
    for (const std::string& line : lines)
        if (const std::string fault = schematic::GeneratorTimeFault(line); !fault.empty()) {
            timeFaults_.push_back(object + ": " + fault);
            return;
        }
}

// Writes all object records and only then judges the generator times, so that one run reports the
// faults of all objects checked and not just the first. The list is cleared at the start because
// the writer may be used again.
bool NetworkWriter::Records(const NetworkRun& run, std::string& out) {
    timeFaults_.clear();
    ZoneRecords(run, out);
    UnitRecords(run, out);
    ZonePortRecords(run, out);
    UnitPortRecords(run, out);
    FilterFileRecords(run, out);
    if (run.TestGenMode) {
        Line(out, "PT");
        std::vector<int> gen;
        // The generator's nodes are consecutive: genFirst_ = 50 and genCount_ = 3 give "50 51 52".
        for (int g = 0; g < genCount_; ++g)
            gen.push_back(genFirst_ + g);
        Line(out, Join(gen));
        CheckGeneratorTimes(genLines_,
                            "Test generator in " + Numbers.Model.ZoneList[size_t(run.PointZone)]
                                                       .FunctionUnits[size_t(run.PointUnit)]
                                                       .Ports[size_t(run.PointPort)]
                                                       .Name);
        // The rows come from genLines_, which TestGenerator must have filled before Records is
        // called.
        Counted(out, genLines_);
    }
    Numbers.ErrorMemo.insert(Numbers.ErrorMemo.end(), timeFaults_.begin(), timeFaults_.end());
    return timeFaults_.empty();
}

// Writes the loads at the ends of one cable as a node row, a count and the termination rows. Load
// indices are first mapped to conductor numbers, then to nodes, and the rows of TerminationList
// are sorted to match. It returns false when a load cannot be given a conductor of its own or a
// conductor end meets more than one node.
bool NetworkWriter::TerminationBlock(int z, int c, std::string& out) {
    senhet& cable = Numbers.Model.ZoneList[size_t(z)].Cables[size_t(c)];
    cable.buildTerminationList();
    const int n = cable.LoadR1.size();
    const int N = cable.WireCount;
    // A load counts as present when any of its six values, three for each end, is not 0.
    auto loaded = [&](int k) {
        return cable.LoadR1(k) != 0 || cable.LoadL1(k) != 0 || cable.LoadC1(k) != 0 ||
               cable.LoadR2(k) != 0 || cable.LoadL2(k) != 0 || cable.LoadC2(k) != 0;
    };
    std::vector<int> indices;
    for (int k = 1; k <= n; ++k)
        if (loaded(k))
            indices.push_back(k);
    // Without loads the block still has its two rows, "0" for the nodes and "0" for the count, so
    // the record keeps its shape.
    if (indices.empty() || cable.TerminationList.empty()) {
        Line(out, "0");
        Line(out, "0");
        return true;
    }
    const std::string fail = base::LoadStr(792) + Named(cable.Name);
    // Type-1 rows of the topology: the editor stores a shield's loads behind them.
    int typeOne = 0;
    {
        // "Topologi", then the count, the numbers of rows and columns, then the rows.
        const TextList& data = cable.CableData;
        size_t i = 0;
        while (i < data.size() && base::TrimBlanks(data[i]) != "Topologi")
            ++i;
        // Collects the first three integers after the heading, whether they stand on one line or
        // several; what follows the third on its line is ignored. head[1] then limits how many
        // topology rows are examined. If the heading is missing, r lies past the end, both loops
        // are skipped and typeOne stays 0.
        std::vector<int> head;
        size_t r = i + 1;
        for (; r < data.size() && head.size() < 3; ++r)
            for (int f = 1; head.size() < 3; ++f) {
                const std::optional<int> v = base::ParseInt(base::Field(data[r], f));
                if (!v)
                    break;
                head.push_back(*v);
            }
        if (head.size() == 3)
            for (int row = 0; row < head[1] && r < data.size(); ++row, ++r)
                if (base::Field(data[r], 1) == "1")
                    ++typeOne;
    }
    std::vector<int> conductor;
    for (int k : indices) {
        // A stored code from 1 to N - 1 is the conductor number. Otherwise the load index is moved
        // past the type-1 rows: with typeOne = 2 and no code, load 1 belongs to conductor 3.
        const int code = k <= cable.ConductorCodes.size() ? cable.ConductorCodes(k) : 0;
        const int ck = (code >= 1 && code <= N - 1) ? code : k + typeOne;
        // Two loads on one conductor, or a number outside 1 to N - 1, would put nodes in the wrong
        // place, so the build ends with a message naming the cable.
        if (ck < 1 || ck > N - 1 ||
            std::find(conductor.begin(), conductor.end(), ck) != conductor.end()) {
            Numbers.ErrorMemo.push_back(fail);
            return false;
        }
        conductor.push_back(ck);
    }
    // The node row starts with 0, then has four groups in the order of conductor: cable nodes at
    // end 1, cable nodes at end 2, outer nodes at end 1 and outer nodes at end 2. Two loads thus
    // give 1 + 4 · 2 = 9 entries.
    std::vector<int> nodes{0}, outer[2];
    for (int ck : conductor)
        nodes.push_back(CableEnd1Node(cable.NodeBase, ck));
    for (int ck : conductor)
        nodes.push_back(CableEnd2Node(cable.NodeBase, N, ck));
    std::vector<int> e1, e2;
    for (int ck : conductor) {
        if (!Numbers.CableWireEndNodes(z, c, ck, e1, e2))
            return false;
        // The row has room for one outer node per conductor end, so a second one is an error,
        // while an end that meets nothing is given as 0.
        if (e1.size() > 1 || e2.size() > 1) {
            Numbers.ErrorMemo.push_back(fail);
            return false;
        }
        outer[0].push_back(e1.empty() ? 0 : e1[0]);
        outer[1].push_back(e2.empty() ? 0 : e2[0]);
    }
    nodes.insert(nodes.end(), outer[0].begin(), outer[0].end());
    nodes.insert(nodes.end(), outer[1].begin(), outer[1].end());
    // Group of a line: its end (columns 1-3 or 4-6) and its index (grid rows 2k-1, 2k).
    auto group = [&](const std::string& line, int& end, int& index) {
        const std::optional<int> x = base::ParseInt(base::Field(line, 2));
        const std::optional<int> y = base::ParseInt(base::Field(line, 3));
        if (!x || !y)
            return false;
        // For x = 5 and y = 6 this gives end 1 and index (6 + 1) / 2 = 3; y = 5 gives index 3 as
        // well.
        end = *x <= 3 ? 0 : 1;
        index = (*y + 1) / 2;
        return true;
    };
    std::vector<std::string> lines = CopyLines(cable.TerminationList);
    std::vector<std::string> rows;
    // Keeps out rows for a load whose values are all 0, since such a load has no entry in the node
    // row.
    auto written = [&](int end, int index) {
        return std::find(indices.begin(), indices.end(), index) != indices.end() && end >= 0;
    };
    // Rows are ordered by letter, then end, then load, the same order of ends and loads as in the
    // node row. Changing one without the other would break the match between them.
    for (char letter : {'A', 'B'})
        for (int end = 0; end < 2; ++end)
            for (int k : indices)
                for (const std::string& l : lines) {
                    int e = 0, i = 0;
                    if (l[0] == letter && group(l, e, i) && e == end && i == k)
                        rows.push_back(l);
                }
    // The remaining rows come after all "A" and "B" rows and keep their original order.
    for (const std::string& l : lines) {
        int e = 0, i = 0;
        if (l[0] != 'A' && l[0] != 'B' && group(l, e, i) && written(e, i))
            rows.push_back(l);
    }
    Line(out, Join(nodes));
    Line(out, std::to_string(rows.size()));
    for (const std::string& l : rows)
        Line(out, l);
    return true;
}

// Writes the cables in two passes over the zones, first those without coupling units, then those
// with them. The word in front of the name selects the kind of record, and what follows the node
// row depends on it: two solver lines, a single data line, or length, parameters and terminations
// with an optional plane wave.
bool NetworkWriter::CableRecords(const NetworkRun& run, std::string& out) {
    Project& model = Numbers.Model;
    int momCables = 0;
    for (const bool withCoupling : {false, true})
        for (int z : Numbers.ZoneOrder) {
            zon& zone = model.ZoneList[size_t(z)];
            for (size_t c = 0; c < zone.Cables.size(); ++c) {
                senhet& cable = zone.Cables[c];
                const int first = Numbers.Zones[size_t(z)].CableFirst[c];
                // The comparison passes over the cables that belong to the other pass, as well as
                // those without nodes.
                if (first < 0 || cable.CouplingUnits.empty() == withCoupling)
                    continue;
                // A cable without coupling in a locked zone is written as "KT" whatever the run
                // mode, so this word is chosen before the others.
                const bool tower = zone.Locked && !withCoupling;
                std::string word;
                if (tower)
                    word = "KT ";
                else if (run.FDTDMode)
                    word = "KD ";
                else if (run.MoMMode)
                    word = "KM ";
                else
                    word = withCoupling ? "KF " : "KO ";
                // The order of the conditions matters: the counter goes up only for cables that
                // would take the solver's results, so "KT" cables do not use up the one allowed.
                if (run.MoMMode && !tower && ++momCables > 1) {
                    // The solver's result file holds the currents of one cable only.
                    Numbers.ErrorMemo.push_back(
                        "Wire-solver results can be used for one cable only" + Named(cable.Name));
                    return false;
                }
                // ... taken as one wire: its two ends against the zone's reference.
                if (const std::string problem =
                        run.MoMMode && !tower ? WireSolverConductorProblem(cable) : std::string();
                    !problem.empty()) {
                    Numbers.ErrorMemo.push_back(problem);
                    return false;
                }
                if (withCoupling && run.FDTDMode) {
                    Numbers.ErrorMemo.push_back(base::LoadStr(483) + Named(cable.Name));
                    return false;
                }
                // The zone's node is followed by two nodes for each conductor but one: WireCount =
                // 3 gives 2 · 3 - 2 = 4 nodes from first on. These must be the nodes that
                // CableEnd1Node and CableEnd2Node refer to in the termination block.
                std::vector<int> nodes{Numbers.Zones[size_t(z)].NodeId};
                for (int k = 0; k < 2 * cable.WireCount - 2; ++k)
                    nodes.push_back(first + k);
                Line(out, word + cable.Name);
                Line(out, Join(nodes));
                // With solver results the file name and the excitation line take the place of
                // length, parameters and terminations, so the record ends here.
                if (run.MoMMode && !tower) {
                    Line(out, run.MoMResultFile);
                    Line(out, run.MoMExcitationLine);
                    continue;
                }
                // Such a record has exactly one line after its nodes, the first line of the
                // cable's data, or a blank one when there is no data.
                if (tower) {
                    Line(out, cable.CableData.empty()
                                  ? std::string()
                                  : std::string(base::TrimBlanks(cable.CableData.front())));
                    continue;
                }
                Line(out, Real(cable.Length));
                const std::vector<std::string> data = CopyCableData(cable.CableData);
                // The count is taken after copying, when blank lines and comments are gone, so it
                // agrees with the rows that follow.
                Line(out, std::to_string(data.size()));
                for (const std::string& l : data)
                    Line(out, l);
                if (!TerminationBlock(z, int(c), out))
                    return false;
                if (!withCoupling || word != "KF ")
                    continue;
                // Only the first coupling unit is used, which the pass guarantees to exist.
                const kenhet& k = cable.CouplingUnits.front();
                Line(out, Real(k.Theta) + " " + Real(k.Phi) + " " + Real(k.Gamma));
                // The generator row starts with the waveform type and its parameters; a shield
                // below wraps this text instead of replacing it.
                std::string gen = std::to_string(k.WaveformType);
                for (double v : k.WaveParams)
                    gen += " " + Real(v);
                // Only mesh and layer shields damp a plane wave in the simulation.
                if (k.ShieldType == 2)
                    Numbers.ErrorMemo.push_back(
                        "Shield given as frequency points is not taken into account" +
                        Named(k.Name));
                // Without shield data the wave is written undamped. Data that cannot be read, or
                // that holds frequency points, ends the build, as it lacks the values this row
                // needs.
                if ((k.ShieldType == 0 || k.ShieldType == 1) && !zone.ShieldData.empty()) {
                    const shield::SkaRead read = shield::ParseSkaLines(zone.ShieldData);
                    const shield::ShieldDescription& sh = read.shield;
                    if (read.outcome != shield::SkaOutcome::Ok ||
                        sh.type == shield::ShieldType::Points) {
                        Numbers.ErrorMemo.push_back("Shield description is incomplete" +
                                                    Named(k.Name));
                        return false;
                    }
                    // The core takes the wire's radius; the description holds its diameter.
                    const std::string values = sh.type == shield::ShieldType::Homogeneous
                                                   ? "0 " + Real(sh.R) + " " + Real(sh.thickness) +
                                                         " " + Real(sh.sigma) + " " + Real(sh.mur)
                                                   : "1 " + Real(sh.R) + " " + Real(sh.meshSize) +
                                                         " " + Real(sh.wireDiameter * 0.5) + " " +
                                                         Real(sh.sigma) + " " + Real(sh.mur);
                    // The original row is kept inside the new one: a generator row "3 1 2" with a
                    // homogeneous shield becomes "17 3 1 2 0" followed by the four shield values,
                    // and a mesh shield has 1 in place of the 0 and five values.
                    gen = "17 " + gen + " " + values;
                }
                Line(out, gen);
            }
        }
    // A first wave parameter of 0 only adds a message; the network is still written.
    if (!run.MoMMode)
        for (int z : Numbers.ZoneOrder)
            for (const senhet& cable : model.ZoneList[size_t(z)].Cables)
                if (!cable.CouplingUnits.empty() && cable.CouplingUnits.front().WaveParams[0] == 0)
                    Numbers.ErrorMemo.push_back(base::LoadStr(789) +
                                                Named(cable.CouplingUnits.front().Name));
    return true;
}

// Writes the connection rows between the test generator and the terminals of the chosen unit port,
// in place of the section that Connections writes. It needs genFirst_ and genCount_ from the
// numbering, and a table with as many columns as the port has terminals, which BuildNetwork checks
// beforehand.
bool NetworkWriter::TestGenConnections(const NetworkRun& run, std::string& out) {
    Line(out, "Anslutningar");
    const eport& port = Numbers.Model.ZoneList[size_t(run.PointZone)]
                            .FunctionUnits[size_t(run.PointUnit)]
                            .Ports[size_t(run.PointPort)];
    const PortNumbers pn = Numbers.Zones[size_t(run.PointZone)]
                               .UnitPorts[size_t(run.PointUnit)][size_t(run.PointPort)];
    if (pn.FirstNode < 0) {
        Numbers.ErrorMemo.push_back(base::LoadStr(802));
        return false;
    }
    const i2Darray& table = port.TestGeneratorConnections;
    const int G = genCount_, d = pn.OuterCount;
    // Generator terminal g meets port terminal k when table(g, k) is not 0.
    auto row = [&](int k, int node) {
        std::vector<int> nodes{node};
        // The generator's last terminal is its reference and lies on genFirst_; terminal g lies on
        // genFirst_ + g. With G = 3 and genFirst_ = 50, terminals 3, 1 and 2 are nodes 50, 51 and
        // 52.
        if (G >= 1 && table(G, k) != 0)
            nodes.push_back(genFirst_);
        for (int g = 1; g < G; ++g)
            if (table(g, k) != 0)
                nodes.push_back(genFirst_ + g);
        return nodes;
    };
    if (d >= 1) {
        // The port's last terminal is its reference on FirstNode, and its row is written only when
        // a generator terminal meets it. The rows of the other terminals are written even when
        // they hold nothing but their own node.
        const std::vector<int> ref = row(d, pn.FirstNode);
        if (ref.size() > 1)
            Line(out, Join(ref));
    }
    for (int k = 1; k < d; ++k)
        Line(out, Join(row(k, pn.FirstNode + k)));
    return true;
}

// Reads the generator's circuit into genLines_ for Records. It fails with a message when no
// readable file is given, when the connection table is empty, or when only blank lines and
// comments are left in the file.
bool NetworkWriter::TestGenerator(const NetworkRun& run) {
    const eport& port = Numbers.Model.ZoneList[size_t(run.PointZone)]
                            .FunctionUnits[size_t(run.PointUnit)]
                            .Ports[size_t(run.PointPort)];
    std::string text, error;
    std::error_code ec;
    if (port.TestGeneratorFile.empty() || port.TestGeneratorFile == base::LoadStr(0) ||
        !std::filesystem::is_regular_file(port.TestGeneratorFile, ec) ||
        !base::ReadFile(port.TestGeneratorFile, text, error)) {
        Numbers.ErrorMemo.push_back(base::LoadStr(805));
        return false;
    }
    if (port.TestGeneratorConnections.sizeX() < 1) {
        Numbers.ErrorMemo.push_back(base::LoadStr(806));
        return false;
    }
    genLines_ = CopyLines(base::SplitLines(text));
    if (genLines_.empty()) {
        Numbers.ErrorMemo.push_back(base::LoadStr(807));
        return false;
    }
    return true;
}

// Builds the whole text in a fixed order, numbering first. On failure text may hold a partial
// network and must not be used; the reason is looked for in Numbers.ErrorMemo.
bool NetworkWriter::BuildNetwork(NetworkRun& run, std::string& text) {
    // Names are cleared together with the text, since their entries follow the computation rows of
    // this build.
    Names = {};
    text.clear();
    // A list holds symbols only for the objects it has been brought up to date with.
    SyncAllGroundingLists(Numbers.Model);
    if (run.TestGenMode) {
        genFirst_ = Numbers.NumberTestGenNetwork(run.PointZone, run.PointUnit, run.PointPort);
        if (genFirst_ < 0)
            return false;
        const eport& port = Numbers.Model.ZoneList[size_t(run.PointZone)]
                                .FunctionUnits[size_t(run.PointUnit)]
                                .Ports[size_t(run.PointPort)];
        const PortNumbers pn = Numbers.Zones[size_t(run.PointZone)]
                                   .UnitPorts[size_t(run.PointUnit)][size_t(run.PointPort)];
        // The table is read with the port's terminal number as second index, so its size must
        // agree with the numbering before TestGenConnections uses it.
        if (port.TestGeneratorConnections.sizeY() != pn.OuterCount) {
            Numbers.ErrorMemo.push_back(base::LoadStr(808));
            return false;
        }
        genCount_ = port.TestGeneratorConnections.sizeX();
        // The generator's nodes come after those of the model: genFirst_ = 50 with three terminals
        // takes 50 to 52, and the next free number is 53.
        NextNode = genFirst_ + genCount_;
    } else {
        NextNode = Numbers.NumberNetwork();
        if (NextNode < 0)
            return false;
    }
    // The caller's run is changed here: its two analysis lines keep their decimal points after the
    // call.
    run.AnalysisLine = Replace(run.AnalysisLine, ',', '.');
    run.AnalysisData = Replace(run.AnalysisData, ',', '.');
    Line(text, "Diagnostik");
    Line(text, run.LanguageLine);
    Line(text, run.AnalysisLine);
    Line(text, run.AnalysisData);
    Line(text, "Nästa nodnummer");
    Line(text, std::to_string(NextNode));
    if (run.TestGenMode) {
        if (!TestGenConnections(run, text))
            return false;
        // The generator's port is computed: its terminals against its zone's reference.
        Line(text, "Beräkningsnoder");
        int written = 0;
        const std::string label =
            "Test generator in " + Numbers.Model.ZoneList[size_t(run.PointZone)]
                                       .FunctionUnits[size_t(run.PointUnit)]
                                       .Ports[size_t(run.PointPort)]
                                       .Name;
        // Since a unit is given, inside has no effect, and the null mask selects all terminals of
        // the port.
        if (!ObjectLines(run.PointZone, run.PointUnit, run.PointPort, -1, true, nullptr, label,
                         label, text, written))
            return false;
    } else if (!Connections(text) || !ComputationNodes(run, text)) {
        return false;
    }
    // The generator file has to be read before Records, which writes its lines.
    if (run.TestGenMode && !TestGenerator(run))
        return false;
    if (!Records(run, text))
        return false;
    return CableRecords(run, text);
}

// The text is built in memory first, so a failed build leaves a file already at path as it was.
bool NetworkWriter::WriteNetworkFile(const std::filesystem::path& path, NetworkRun& run) {
    std::string text;
    const bool built = BuildNetwork(run, text);
    if (!built)
        return false;
    const std::string error = base::WriteFileAtomic(path, text);
    if (!error.empty()) {
        Numbers.ErrorMemo.push_back("The file " + path.string() +
                                    " could not be written: " + error);
        return false;
    }
    return true;
}

} // namespace analysis
