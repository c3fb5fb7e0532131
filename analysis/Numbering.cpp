/*
 * Hands out consecutive node numbers to a model's zones, units, junctions, ports and cables, then
 * answers which of those numbers meet at a given terminal or wire end. A numbering run clears
 * earlier results, orders the zones by nesting depth and deals ranges from one running counter
 * into Zones, whose vectors run parallel to the model's lists. The look-ups combine these ranges
 * with the connection tables, so they need a finished run and lists that keep their order
 * afterwards. Problems are collected as text in ErrorMemo, and many of them do not stop the run.
 */
#include "analysis/Numbering.h"

#include "platform/base/Exception.h"
#include "platform/base/Fields.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <filesystem>

namespace analysis {

// The last terminal is the reference and takes FirstNode itself; the others follow it. With
// FirstNode 10 and OuterCount 3, terminals 1, 2 and 3 give 11, 12 and 10, which uses exactly the
// three numbers reserved for the port.
int UnitPortTerminalNode(const PortNumbers& p, int terminal) {
    return terminal >= p.OuterCount ? p.FirstNode : p.FirstNode + terminal;
}

// InnerCount includes the reference, so the last inside terminal lands on FirstNode, the same node
// that the last outside terminal gets.
int ZonePortInsideNode(const PortNumbers& p, int terminal) {
    return terminal >= p.InnerCount ? p.FirstNode : p.FirstNode + terminal;
}

// OuterCount leaves out the reference on this side, hence > where the inside has >=. With
// FirstNode 10, InnerCount 3 and OuterCount 2, outside terminals 1 and 2 give 13 and 14, just
// after the inside's 10 to 12, and terminal 3 gives the shared 10.
int ZonePortOutsideNode(const PortNumbers& p, int terminal) {
    return terminal > p.OuterCount ? p.FirstNode : p.FirstNode + p.InnerCount + terminal - 1;
}

int CountCircuitLines(const TextList& lines) {
    int n = 0;
    for (const std::string& line : lines) {
        const std::string_view t = base::TrimBlanks(line);
        if (!t.empty() && t.front() != '*')
            ++n;
    }
    return n;
}

std::string LastWord(std::string_view line) {
    // Trimming comes first, because a trailing blank would otherwise be the last separator found
    // and leave an empty word.
    const std::string_view t = base::TrimBlanks(line);
    const size_t pos = t.find_last_of(" \t");
    return std::string(pos == std::string_view::npos ? t : t.substr(pos + 1));
}

NetworkNumbering::NetworkNumbering(Project& project) : Model(project) {
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing out of a numbering run. A directory is no regular file and gives false too.
    FileExists = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(name, ec);
    };
}

void NetworkNumbering::Error(int message, const std::string& name) {
    ErrorMemo.push_back(base::LoadStr(message) + name);
}

static std::string NameSuffix(const std::string& name) {
    return " (" + name + ")";
}

// Sizes Zones to the model as it is now, with -1 for "no number yet", so later code can index it
// in parallel with the model's lists without growing it. It also drops messages left by earlier
// look-ups, so ErrorMemo has to be read before the next run.
void NetworkNumbering::Reset() {
    Zones.assign(Model.ZoneList.size(), ZoneNumbers{});
    for (size_t z = 0; z < Model.ZoneList.size(); ++z) {
        const zon& zone = Model.ZoneList[z];
        ZoneNumbers& n = Zones[z];
        n.Ports.assign(zone.Ports.size(), PortNumbers{});
        n.UnitNodeId.assign(zone.FunctionUnits.size(), -1);
        n.UnitPorts.resize(zone.FunctionUnits.size());
        for (size_t u = 0; u < zone.FunctionUnits.size(); ++u)
            n.UnitPorts[u].assign(zone.FunctionUnits[u].Ports.size(), PortNumbers{});
        n.JunctionFirst.assign(zone.Junctions.size(), -1);
        n.CableFirst.assign(zone.Cables.size(), -1);
    }
    ZoneOrder.clear();
    ErrorMemo.clear();
}

// Walks the zone tree level by level from the parent value -1. An empty model passes with an empty
// order.
bool NetworkNumbering::BuildZoneOrder() {
    const int count = int(Model.ZoneList.size());
    std::vector<int> parents{-1};
    for (int pass = 0; pass < count && !parents.empty(); ++pass) {
        std::vector<int> next;
        // Within a level the zones come in ZoneList order, not grouped by parent. With the
        // ParentZone values 1, -1, 1, 0 the passes find zone 1, then zones 0 and 2, then zone 3.
        for (int k = 0; k < count; ++k)
            for (int p : parents)
                if (Model.ZoneList[size_t(k)].ParentZone == p) {
                    ZoneOrder.push_back(k);
                    next.push_back(k);
                }
        parents = std::move(next);
        if (int(ZoneOrder.size()) > count)
            break;
    }
    // Zones whose parents form a loop, or whose parent index names no zone, are never reached from
    // -1 and leave the order short.
    if (int(ZoneOrder.size()) != count) {
        Error(781);
        return false;
    }
    return true;
}

// Tables are indexed from 1 as (conductor, terminal, layer), where a layer belongs to one cable
// end. A table with any size of 0 has no connection.
static bool AnyConnection(const i3Darray& t) {
    for (int k = 1; k <= t.sizeZ(); ++k)
        for (int i = 1; i <= t.sizeY(); ++i)
            for (int j = 1; j <= t.sizeX(); ++j)
                if (t(j, i, k) != 0)
                    return true;
    return false;
}

// Returns -1 only when zones or units could not all be numbered. Faults in ports, junctions and
// cables add a message and the count goes on, so a caller has to look at ErrorMemo as well as the
// result. The run also writes NodeBase, and sometimes WireCount, back into the model's cables.
int NetworkNumbering::NumberNetwork() {
    Reset();
    if (!BuildZoneOrder())
        return -1;
    int counter = 0;
    for (int z : ZoneOrder)
        Zones[size_t(z)].NodeId = counter++;
    // All zones are numbered before the first unit, so each group forms one block. Two zones
    // holding one and two units give zones 0 and 1 and units 2, 3 and 4.
    for (int z : ZoneOrder)
        for (int& id : Zones[size_t(z)].UnitNodeId)
            id = counter++;
    for (int z : ZoneOrder) {
        const zon& zone = Model.ZoneList[size_t(z)];
        for (size_t j = 0; j < zone.Junctions.size(); ++j) {
            const int y = zone.Junctions[j].Connections.sizeY();
            if (y < 1) {
                // A junction without terminals keeps -1 in JunctionFirst and uses up no numbers.
                Error(791, NameSuffix(zone.Junctions[j].Name));
                continue;
            }
            Zones[size_t(z)].JunctionFirst[j] = counter;
            counter += y;
        }
    }
    // Cannot happen after a complete zone order; kept as the last guard.
    for (const ZoneNumbers& n : Zones)
        if (n.NodeId == -1 ||
            std::find(n.UnitNodeId.begin(), n.UnitNodeId.end(), -1) != n.UnitNodeId.end()) {
            Error(788);
            return -1;
        }
    const std::string notDefined = base::LoadStr(0);
    for (int z : ZoneOrder) {
        const zon& zone = Model.ZoneList[size_t(z)];
        for (size_t p = 0; p < zone.Ports.size(); ++p) {
            const eport& port = zone.Ports[p];
            PortNumbers& pn = Zones[size_t(z)].Ports[p];
            const int n = port.InnerConnections.sizeY(), d = port.OuterConnections.sizeY();
            // A port needs at least one inside terminal and two outside ones, since the last
            // outside terminal is the reference and gets no number of its own.
            if (n < 1 || d - 1 < 1) {
                pn = {-1, 0, 1};
                Error(783, NameSuffix(port.Name));
                continue;
            }
            // A table without a single connection is reported, but the port is still numbered
            // below.
            if (!AnyConnection(port.InnerConnections) || !AnyConnection(port.OuterConnections))
                Error(783, NameSuffix(port.Name));
            // The file is looked up only when there is no filter circuit and FilterFile differs
            // from the text that marks it as not set.
            if (!port.FilterCircuit.empty() || port.FilterFile == notDefined ||
                FileExists(port.FilterFile)) {
                // Only one reference is counted for both sides. With 3 terminals inside and 3
                // outside, the port takes 3 + 2 = 5 numbers, the layout that ZonePortInsideNode
                // and ZonePortOutsideNode decode.
                pn = {counter, n, d - 1};
                counter += n + d - 1;
            } else {
                pn = {-1, 0, 0};
                Error(786, NameSuffix(port.Name));
            }
        }
    }
    for (int z : ZoneOrder) {
        const zon& zone = Model.ZoneList[size_t(z)];
        for (size_t u = 0; u < zone.FunctionUnits.size(); ++u)
            for (size_t p = 0; p < zone.FunctionUnits[u].Ports.size(); ++p) {
                const eport& port = zone.FunctionUnits[u].Ports[p];
                PortNumbers& pn = Zones[size_t(z)].UnitPorts[u][p];
                const i3Darray& t = port.OuterConnections;
                const int m = t.sizeY();
                if (m <= 0) {
                    pn = {-1, 0, 0};
                    Error(784, NameSuffix(port.Name));
                    continue;
                }
                if (!AnyConnection(t))
                    Error(784, NameSuffix(port.Name));
                // A unit port without a circuit is reported and takes no numbers, though its
                // terminal count is still recorded.
                if (!port.Circuit.empty()) {
                    pn = {counter, 0, m};
                    counter += m;
                } else {
                    pn = {-1, 0, m};
                    Error(787, NameSuffix(port.Name));
                }
            }
    }
    // Two passes put every cable without coupling units ahead of those with them, over all zones.
    // The test below skips a cable when its kind does not match the pass, so each cable is handled
    // once.
    for (const bool withCoupling : {false, true})
        for (int z : ZoneOrder) {
            zon& zone = Model.ZoneList[size_t(z)];
            for (size_t c = 0; c < zone.Cables.size(); ++c) {
                senhet& cable = zone.Cables[c];
                if (cable.CouplingUnits.empty() == withCoupling)
                    continue;
                if (cable.WireCount > 1) {
                    Zones[size_t(z)].CableFirst[c] = counter;
                    cable.NodeBase = counter;
                    // WireCount includes the reference, which gets no cable node. A count of 4
                    // means 3 conductors with two ends each, so 6 numbers: end 1 gets first to
                    // first + 2 and end 2 gets first + 3 to first + 5.
                    counter += 2 * cable.WireCount - 2;
                } else {
                    // Changes the model itself. With WireCount 0 the wire limit in
                    // AppendConductorNodes becomes negative, so the CableFirst of -1 never turns
                    // into a node number.
                    cable.WireCount = 0;
                    cable.NodeBase = -1;
                    Error(785, NameSuffix(cable.Name));
                }
                // Written as a negation so that a length that is not a number is reported along
                // with zero and negative ones. The message gets an extra text when the cable turns
                // out to have terminations.
                if (!(cable.Length > 0)) {
                    cable.buildTerminationList();
                    if (!cable.TerminationList.empty())
                        Error(790, NameSuffix(cable.Name) + " " + base::LoadStr(811));
                    else
                        Error(790, NameSuffix(cable.Name));
                }
            }
        }
    return counter;
}

// Checks the three indexes from the outside in, since each one is used to reach the list that the
// next one points into. Junctions and cables are not numbered here, so their entries stay at -1.
int NetworkNumbering::NumberTestGenNetwork(int pointZone, int pointUnit, int pointPort) {
    Reset();
    if (!BuildZoneOrder())
        return -1;
    if (pointZone < 0 || pointZone >= int(Model.ZoneList.size())) {
        Error(782);
        return -1;
    }
    const zon& zone = Model.ZoneList[size_t(pointZone)];
    if (pointUnit < 0 || pointUnit >= int(zone.FunctionUnits.size())) {
        Error(803);
        return -1;
    }
    if (pointPort < 0 || pointPort >= int(zone.FunctionUnits[size_t(pointUnit)].Ports.size())) {
        Error(804);
        return -1;
    }
    int counter = 0;
    // The chosen zone is always node 0, followed by its valid child zones and then its units. With
    // two children and three units these take 0, 1 to 2 and 3 to 5, and the first zone port starts
    // at 6.
    Zones[size_t(pointZone)].NodeId = counter++;
    for (int child : zone.ChildZones)
        if (child >= 0 && child < int(Zones.size()))
            Zones[size_t(child)].NodeId = counter++;
    for (int& id : Zones[size_t(pointZone)].UnitNodeId)
        id = counter++;
    // Ports of all zones are numbered, even of zones that got no NodeId above. Neither the
    // connections nor the filter files are examined in this variant.
    for (int z : ZoneOrder) {
        const zon& zz = Model.ZoneList[size_t(z)];
        for (size_t p = 0; p < zz.Ports.size(); ++p) {
            const int n = zz.Ports[p].InnerConnections.sizeY();
            const int d = zz.Ports[p].OuterConnections.sizeY();
            PortNumbers& pn = Zones[size_t(z)].Ports[p];
            if (n < 1 || d - 1 < 1) {
                pn = {-1, 0, 0};
                Error(783, NameSuffix(zz.Ports[p].Name));
                continue;
            }
            pn = {counter, n, d - 1};
            counter += n + d - 1;
        }
    }
    const fenhet& unit = zone.FunctionUnits[size_t(pointUnit)];
    for (size_t p = 0; p < unit.Ports.size(); ++p) {
        const eport& port = unit.Ports[p];
        PortNumbers& pn = Zones[size_t(pointZone)].UnitPorts[size_t(pointUnit)][p];
        const int m = port.OuterConnections.sizeY();
        // Same layout and messages as for unit ports in NumberNetwork, but for the chosen unit
        // only; ports of other units keep FirstNode -1.
        if (m <= 0) {
            pn = {-1, 0, 0};
            Error(784, NameSuffix(port.Name));
        } else if (!port.Circuit.empty()) {
            pn = {counter, 0, m};
            counter += m;
        } else {
            pn = {-1, 0, m};
            Error(787, NameSuffix(port.Name));
        }
    }
    return counter;
}

// Layers of a connection table are not stored with the cables: layer k is the k-th matching end
// when cables are taken in list order and end 1 before end 2. If cable 0 matches with end 2 and
// cable 3 with both ends, they are layers 1, 2 and 3. Reordering the cable list therefore changes
// what each layer means. When nothing is found, out is left untouched.
template <class Pred>
bool NetworkNumbering::FindLayer(const std::vector<senhet>& cables, int layer, Pred belongs,
                                 EndRef& out) {
    int seen = 0;
    for (size_t c = 0; c < cables.size(); ++c)
        for (int end = 1; end <= 2; ++end)
            if (belongs(cables[c], end) && ++seen == layer) {
                out = {int(c), end};
                return true;
            }
    return false;
}

// The inverse of FindLayer and bound to the same walking order; both have to change together.
// Gives 0 when the end does not satisfy belongs, which is no valid layer because layers start at
// 1.
template <class Pred>
int NetworkNumbering::LayerOf(const std::vector<senhet>& cables, int cable, int end, Pred belongs) {
    int seen = 0;
    for (size_t c = 0; c < cables.size(); ++c)
        for (int e = 1; e <= 2; ++e)
            if (belongs(cables[c], e)) {
                ++seen;
                if (int(c) == cable && e == end)
                    return seen;
            }
    return 0;
}

namespace {

// One end of a cable in a common form, so that code can loop over ends instead of repeating itself
// for the paired fields. Owner is an index into ZoneList when OnZone is set and into the zone's
// FunctionUnits otherwise.
struct EndView {
    int Owner, Port, Junction;
    bool OnZone, AtJunction;
};

EndView End(const senhet& s, int end) {
    if (end == 1)
        return {s.Owner1, s.Port1, s.Junction1, s.OnZone1, s.AtJunction1};
    return {s.Owner2, s.Port2, s.Junction2, s.OnZone2, s.AtJunction2};
}

// Cable ends store their port from 1 while callers count from 0, hence the + 1. The test does not
// tell inside from outside: that follows from whose cable list is searched, the zone's own or its
// parent's.
auto AtZonePort(int zone, int port) {
    return [zone, port](const senhet& s, int end) {
        const EndView e = End(s, end);
        return e.OnZone && !e.AtJunction && e.Owner == zone && e.Port == port + 1;
    };
}
// Unit indexes are only unique within a zone, so this must be applied to the cables of the zone
// that holds the unit.
auto AtUnitPort(int unit, int port) {
    return [unit, port](const senhet& s, int end) {
        const EndView e = End(s, end);
        return !e.OnZone && e.Owner == unit && e.Port == port + 1;
    };
}
auto AtJunction(int junction) {
    return [junction](const senhet& s, int end) {
        const EndView e = End(s, end);
        return e.OnZone && e.AtJunction && e.Junction == junction;
    };
}

} // namespace

// Goes from a terminal to cable wires: each layer of the table is traced to its cable end, and
// each marked conductor adds that end's node. The caller has checked the terminal, and cableFirst
// must belong to the same zone as cables.
bool NetworkNumbering::AppendConductorNodes(const i3Darray& table, int terminal,
                                            const std::vector<senhet>& cables,
                                            const std::vector<int>& cableFirst,
                                            const std::function<bool(const senhet&, int)>& belongs,
                                            std::vector<int>& nodes) {
    for (int k = 1; k <= table.sizeZ(); ++k) {
        EndRef ref{};
        // A layer that no cable end fills is passed over without an error.
        if (!FindLayer(cables, k, belongs, ref))
            continue;
        const senhet& cable = cables[size_t(ref.Cable)];
        const int first = cableFirst[size_t(ref.Cable)];
        // The table spans the widest cable at the terminal: rows past this
        // cable's own wires (left marked after it lost wires) name no wire of
        // it, and their numbers would be another conductor's nodes.
        const int wires = std::min(table.sizeX(), cable.WireCount - 1);
        for (int j = 1; j <= wires; ++j)
            if (table(j, terminal, k) != 0)
                nodes.push_back(ref.End == 1 ? CableEnd1Node(first, j)
                                             : CableEnd2Node(first, cable.WireCount, j));
    }
    return true;
}

// The zone is checked against Zones too, so a call before any numbering, or for a zone added
// since, ends in a message instead of an index out of range. The other look-ups do the same. An
// empty result with true means that nothing is connected.
bool NetworkNumbering::ZonePortInsideNodes(int zone, int port, int terminal,
                                           std::vector<int>& nodes) {
    nodes.clear();
    if (zone < 0 || zone >= int(Model.ZoneList.size()) || zone >= int(Zones.size())) {
        Error(795, " (zonindex)");
        return false;
    }
    const zon& z = Model.ZoneList[size_t(zone)];
    if (port < 0 || port >= int(z.Ports.size())) {
        Error(795, " (eportindex)");
        return false;
    }
    const i3Darray& t = z.Ports[size_t(port)].InnerConnections;
    if (terminal < 1 || terminal > t.sizeY()) {
        Error(795, " (portnod)");
        return false;
    }
    return AppendConductorNodes(t, terminal, z.Cables, Zones[size_t(zone)].CableFirst,
                                AtZonePort(zone, port), nodes);
}

bool NetworkNumbering::ZonePortOutsideNodes(int zone, int port, int terminal,
                                            std::vector<int>& nodes) {
    nodes.clear();
    if (zone < 0 || zone >= int(Model.ZoneList.size()) || zone >= int(Zones.size())) {
        Error(796, " (zonindex)");
        return false;
    }
    const zon& z = Model.ZoneList[size_t(zone)];
    if (port < 0 || port >= int(z.Ports.size())) {
        Error(796, " (eportindex)");
        return false;
    }
    const i3Darray& t = z.Ports[size_t(port)].OuterConnections;
    if (terminal < 1 || terminal > t.sizeY()) {
        Error(796, " (portnod)");
        return false;
    }
    // Has to come before the parent check: an outermost zone has no parent, and without outside
    // layers that is no error, just an empty result.
    if (t.sizeZ() == 0)
        return true;
    const int parent = z.ParentZone;
    if (parent < 0 || parent >= int(Model.ZoneList.size())) {
        Error(796, " (parentzonindex)");
        return false;
    }
    // Cables on the outside of a zone lie in its parent, so both the cable list and the first
    // numbers are the parent's, while the predicate still names this zone as owner.
    return AppendConductorNodes(t, terminal, Model.ZoneList[size_t(parent)].Cables,
                                Zones[size_t(parent)].CableFirst, AtZonePort(zone, port), nodes);
}

bool NetworkNumbering::UnitPortNodes(int zone, int unit, int port, int terminal,
                                     std::vector<int>& nodes) {
    nodes.clear();
    if (zone < 0 || zone >= int(Model.ZoneList.size()) || zone >= int(Zones.size())) {
        Error(793, " (zonindex)");
        return false;
    }
    const zon& z = Model.ZoneList[size_t(zone)];
    if (unit < 0 || unit >= int(z.FunctionUnits.size())) {
        Error(793, " (feindex)");
        return false;
    }
    if (port < 0 || port >= int(z.FunctionUnits[size_t(unit)].Ports.size())) {
        Error(793, " (eportindex)");
        return false;
    }
    const i3Darray& t = z.FunctionUnits[size_t(unit)].Ports[size_t(port)].OuterConnections;
    if (terminal < 1 || terminal > t.sizeY()) {
        Error(793, " (portnod)");
        return false;
    }
    return AppendConductorNodes(t, terminal, z.Cables, Zones[size_t(zone)].CableFirst,
                                AtUnitPort(unit, port), nodes);
}

bool NetworkNumbering::JunctionNodes(int zone, int junction, int terminal,
                                     std::vector<int>& nodes) {
    nodes.clear();
    if (zone < 0 || zone >= int(Model.ZoneList.size()) || zone >= int(Zones.size())) {
        Error(794, " (zonindex)");
        return false;
    }
    const zon& z = Model.ZoneList[size_t(zone)];
    if (junction < 0 || junction >= int(z.Junctions.size())) {
        Error(794, " (knutindex)");
        return false;
    }
    const i3Darray& t = z.Junctions[size_t(junction)].Connections;
    if (terminal < 1 || terminal > t.sizeY()) {
        Error(794, " (portnod)");
        return false;
    }
    return AppendConductorNodes(t, terminal, z.Cables, Zones[size_t(zone)].CableFirst,
                                AtJunction(junction), nodes);
}

// The opposite direction of AppendConductorNodes: from one wire end to the terminals it is joined
// to. The end's place in the cable order picks the table layer, and each mark in the conductor's
// column gives a terminal node. Zone and cable indexes must already be valid, as CableWireEndNodes
// ensures.
bool NetworkNumbering::EndNodes(int zone, int cable, int j, int end, std::vector<int>& out) {
    const zon& z = Model.ZoneList[size_t(zone)];
    const EndView e = End(z.Cables[size_t(cable)], end);
    const std::string which = end == 1 ? "start" : "stop";
    auto fail = [&](const std::string& text) {
        Error(792, " (" + text + ")");
        return false;
    };
    auto take = [&](const i3Darray& t, int layer, auto node) {
        // A conductor outside the table adds nothing and is not reported, so the look-up still
        // succeeds.
        if (j < 1 || j > t.sizeX())
            return;
        for (int i = 1; i <= t.sizeY(); ++i)
            if (t(j, i, layer) != 0)
                out.push_back(node(i));
    };
    if (!e.OnZone) {
        if (e.Owner < 0 || e.Owner >= int(z.FunctionUnits.size()))
            return fail(which + "zon - port på funktionsenhet");
        const fenhet& unit = z.FunctionUnits[size_t(e.Owner)];
        if (e.Port < 1 || e.Port > int(unit.Ports.size()))
            return fail(which + "port - port på funktionsenhet");
        const int layer = LayerOf(z.Cables, cable, end, AtUnitPort(e.Owner, e.Port - 1));
        const i3Darray& t = unit.Ports[size_t(e.Port - 1)].OuterConnections;
        if (layer == 0 || layer > t.sizeZ())
            return fail("zlayer - port på funktionsenhet");
        const PortNumbers pn = Zones[size_t(zone)].UnitPorts[size_t(e.Owner)][size_t(e.Port - 1)];
        take(t, layer, [&](int i) { return UnitPortTerminalNode(pn, i); });
        return true;
    }
    if (!e.AtJunction) {
        if (e.Owner < 0 || e.Owner >= int(Model.ZoneList.size()))
            return fail(which + "zon - port i zongräns");
        const zon& owner = Model.ZoneList[size_t(e.Owner)];
        if (e.Port < 1 || e.Port > int(owner.Ports.size()))
            return fail(which + "port - port i zongräns");
        const eport& port = owner.Ports[size_t(e.Port - 1)];
        const PortNumbers pn = Zones[size_t(e.Owner)].Ports[size_t(e.Port - 1)];
        const int layer = LayerOf(z.Cables, cable, end, AtZonePort(e.Owner, e.Port - 1));
        // A cable drawn in the port's own zone meets the port from inside; one drawn in another
        // zone meets it from outside. The side decides both the table and the terminal rule.
        if (e.Owner == zone) {
            if (layer == 0 || layer > port.InnerConnections.sizeZ())
                return fail("zlayer - port på zongräns, insida");
            take(port.InnerConnections, layer, [&](int i) { return ZonePortInsideNode(pn, i); });
        } else {
            if (layer == 0 || layer > port.OuterConnections.sizeZ())
                return fail("zlayer - port på zongräns, utsida");
            take(port.OuterConnections, layer, [&](int i) { return ZonePortOutsideNode(pn, i); });
        }
        return true;
    }
    // Junctions belong to the zone their cables lie in, so an end that names another zone as owner
    // is refused.
    if (e.Junction < 0 || e.Junction >= int(z.Junctions.size()) || e.Owner != zone)
        return fail("knutpunkt");
    const i3Darray& t = z.Junctions[size_t(e.Junction)].Connections;
    const int layer = LayerOf(z.Cables, cable, end, AtJunction(e.Junction));
    if (layer == 0 || layer > t.sizeZ())
        return fail("zlayer - knutpunkt");
    const int first = Zones[size_t(zone)].JunctionFirst[size_t(e.Junction)];
    take(t, layer, [&](int i) { return JunctionTerminalNode(first, i); });
    return true;
}

bool NetworkNumbering::CableWireEndNodes(int zone, int cable, int conductor, std::vector<int>& end1,
                                         std::vector<int>& end2) {
    end1.clear();
    end2.clear();
    if (zone < 0 || zone >= int(Model.ZoneList.size()) || zone >= int(Zones.size())) {
        Error(792, " (zonindex)");
        return false;
    }
    if (cable < 0 || cable >= int(Model.ZoneList[size_t(zone)].Cables.size())) {
        Error(792, " (kabelindex)");
        return false;
    }
    // If end 1 fails, end 2 is not tried and end2 stays empty. If only end 2 fails, end1 keeps its
    // nodes although the result is false.
    return EndNodes(zone, cable, conductor, 1, end1) && EndNodes(zone, cable, conductor, 2, end2);
}

static bool IsJLine(std::string_view line) {
    const std::string_view t = base::TrimBlanks(line);
    return !t.empty() && (t.front() == 'J' || t.front() == 'j');
}

// Moves the "J" lines behind all other lines and orders them by the given passes, each a field
// number with the values wanted in that field. With field 4 and values 0 and 2, lines holding 2, 0
// and 5 there come out as 0, 2, 5.
void NetworkNumbering::SortGrounding(TextList& lines,
                                     const std::vector<std::pair<int, std::vector<int>>>& passes) {
    std::vector<std::string> j;
    for (const std::string& line : lines)
        if (IsJLine(line))
            j.emplace_back(base::TrimBlanks(line));
    std::vector<std::string> s;
    // The wanted values drive the order and the lines are searched for each one, so lines with the
    // same value keep their relative order.
    for (const auto& [field, indexes] : passes)
        for (int index : indexes)
            for (const std::string& line : j)
                if (base::IntegerField(line, field) == index)
                    s.push_back(line);
    TextList kept;
    for (const std::string& line : lines)
        if (!IsJLine(line))
            kept.push_back(line);
    for (const std::string& line : s)
        kept.push_back(line);
    // Lines that no pass picked are put last in their old order, so none vanish for pointing at
    // something unnumbered. If the same unmatched text occurs twice, it is kept once.
    for (const std::string& line : j) {
        bool present = false;
        for (const std::string& k : kept)
            present = present || base::TrimBlanks(k) == line;
        if (!present)
            kept.push_back(line);
    }
    lines = std::move(kept);
}

// Rewrites the zone's Notes in the model. The zone index is not checked, and Zones must come from
// a numbering of the current model.
void NetworkNumbering::SortZoneGroundingLines(int zone) {
    zon& z = Model.ZoneList[size_t(zone)];
    const ZoneNumbers& n = Zones[size_t(zone)];
    std::vector<int> children, units, ports;
    for (size_t c = 0; c < z.ChildZones.size(); ++c) {
        const int child = z.ChildZones[c];
        // What is collected is the position in ChildZones, not the zone's index in ZoneList,
        // because field 4 is compared with that position.
        if (child >= 0 && child < int(Zones.size()) && Zones[size_t(child)].NodeId != -1)
            children.push_back(int(c));
    }
    for (size_t u = 0; u < n.UnitNodeId.size(); ++u)
        if (n.UnitNodeId[u] != -1)
            units.push_back(int(u));
    for (size_t p = 0; p < n.Ports.size(); ++p)
        if (n.Ports[p].FirstNode != -1)
            ports.push_back(int(p));
    SortGrounding(z.Notes, {{4, children}, {5, units}, {6, ports}});
}

// Only the port field matters for a unit, so there is a single pass. Ports that failed to get
// numbers are left out, and their lines end up last.
void NetworkNumbering::SortUnitGroundingLines(int zone, int unit) {
    fenhet& u = Model.ZoneList[size_t(zone)].FunctionUnits[size_t(unit)];
    const std::vector<PortNumbers>& pn = Zones[size_t(zone)].UnitPorts[size_t(unit)];
    std::vector<int> ports;
    for (size_t p = 0; p < pn.size(); ++p)
        if (pn[p].FirstNode != -1)
            ports.push_back(int(p));
    SortGrounding(u.Notes, {{6, ports}});
}

} // namespace analysis
