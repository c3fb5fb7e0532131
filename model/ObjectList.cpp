/*
 * Gives the model's objects a fixed order for each kind and translates between places in that
 * order, nodes and the objects themselves. ListObjects builds the order and ListNumber searches
 * it, while the lookups from ZoneOf to CouplingUnitOf walk from the zone inwards and give null as
 * soon as an index does not fit. A node holds only indices, with -1 for those not used, so after
 * an insertion or deletion an old node may name a different object.
 */
#include "model/ObjectList.h"

#include <algorithm>

namespace {

NodeData Node(int zone, int unit = -1, int port = -1, int cable = -1, int junction = -1,
              int coupling = -1) {
    return NodeData(zone, unit, port, cable, junction, coupling);
}

// The result points into the vector, so it must not be kept across a change that moves or removes
// elements.
template <class T> const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && size_t(i) < v.size() ? &v[size_t(i)] : nullptr;
}

// All six indices must agree: a zone port and a unit port may share zone and port number and
// differ only in FunctionUnit.
bool Same(const NodeData& a, const NodeData& b) {
    return a.Zone == b.Zone && a.FunctionUnit == b.FunctionUnit && a.Port == b.Port &&
           a.Cable == b.Cable && a.Junction == b.Junction && a.CouplingUnit == b.CouplingUnit;
}

} // namespace

std::vector<NodeData> ListObjects(const Project& project, int kind) {
    std::vector<NodeData> out;
    const auto& zones = project.ZoneList;
    for (int z = 0; z < int(zones.size()); ++z) {
        const zon& zone = zones[size_t(z)];
        switch (kind) {
        case kListZone:
            out.push_back(Node(z));
            break;
        case kListUnit:
            for (int u = 0; u < int(zone.FunctionUnits.size()); ++u)
                out.push_back(Node(z, u));
            break;
        case kListCable:
            for (int c = 0; c < int(zone.Cables.size()); ++c)
                out.push_back(Node(z, -1, -1, c));
            break;
        case kListPort:
            for (int p = 0; p < int(zone.Ports.size()); ++p)
                out.push_back(Node(z, -1, p));
            break;
        case kListJunction:
            for (int j = 0; j < int(zone.Junctions.size()); ++j)
                out.push_back(Node(z, -1, -1, -1, j));
            break;
        case kListCouplingUnit:
            for (int c = 0; c < int(zone.Cables.size()); ++c)
                for (int e = 0; e < int(zone.Cables[size_t(c)].CouplingUnits.size()); ++e)
                    out.push_back(Node(z, -1, -1, c, -1, e));
            break;
        default:
            break;
        }
    }
    // Needs a pass of its own after the zone loop, since unit ports follow the zone ports of the
    // whole model, not of their own zone. With one port in each of two zones and a unit port in
    // the first, the unit port is number 2, counted from 0.
    if (kind == kListPort)
        for (int z = 0; z < int(zones.size()); ++z)
            for (int u = 0; u < int(zones[size_t(z)].FunctionUnits.size()); ++u)
                for (int p = 0; p < int(zones[size_t(z)].FunctionUnits[size_t(u)].Ports.size());
                     ++p)
                    out.push_back(Node(z, u, p));
    return out;
}

// Tests the innermost object first, because a node also carries the indices of its owners: a
// coupling unit has its cable set and a unit port its unit. Testing the owner earlier would report
// the wrong kind.
int ListKindOf(const NodeData& o) {
    if (o.CouplingUnit >= 0)
        return kListCouplingUnit;
    if (o.Cable >= 0)
        return kListCable;
    if (o.Junction >= 0)
        return kListJunction;
    if (o.Port >= 0)
        return kListPort;
    if (o.FunctionUnit >= 0)
        return kListUnit;
    return kListZone;
}

// Unlike the lookups below, this uses at(), so an index that does not fit throws
// std::out_of_range. The node must be current and kind must match it.
std::string ListLine(const Project& project, int kind, const NodeData& o) {
    const zon& z = project.ZoneList.at(size_t(o.Zone));
    const std::string in = " in " + z.Name;
    switch (kind) {
    case kListZone:
        return z.Name;
    case kListUnit:
        return z.FunctionUnits.at(size_t(o.FunctionUnit)).Name + in;
    case kListCable:
        return z.Cables.at(size_t(o.Cable)).Name + in;
    case kListPort:
        if (o.FunctionUnit < 0)
            return z.Ports.at(size_t(o.Port)).Name + in;
        else {
            const fenhet& u = z.FunctionUnits.at(size_t(o.FunctionUnit));
            return u.Ports.at(size_t(o.Port)).Name + " in " + u.Name + in;
        }
    case kListJunction:
        return z.Junctions.at(size_t(o.Junction)).Name + in;
    case kListCouplingUnit: {
        const senhet& c = z.Cables.at(size_t(o.Cable));
        return c.CouplingUnits.at(size_t(o.CouplingUnit)).Name + " on " + c.Name;
    }
    default:
        return {};
    }
}

// Builds the whole list again on each call, so the result fits the model as it is now, at a cost
// that grows with the number of objects.
int ListNumber(const Project& project, const NodeData& object) {
    const auto all = ListObjects(project, ListKindOf(object));
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const NodeData& o) { return Same(o, object); });
    return it == all.end() ? -1 : int(it - all.begin());
}

const zon* ZoneOf(const Project& project, const NodeData& node) {
    return At(project.ZoneList, node.Zone);
}

// A null from the outer lookup is passed on, so a caller needs to test only the final result; the
// lookups below work the same way.
const fenhet* UnitOf(const Project& project, const NodeData& node) {
    const zon* z = ZoneOf(project, node);
    return z ? At(z->FunctionUnits, node.FunctionUnit) : nullptr;
}

const eport* PortOf(const Project& project, const NodeData& node) {
    // Only a negative unit index selects the zone's own ports. A unit index that is too large
    // gives null and does not fall back to a zone port.
    if (node.FunctionUnit < 0) {
        const zon* z = ZoneOf(project, node);
        return z ? At(z->Ports, node.Port) : nullptr;
    }
    const fenhet* u = UnitOf(project, node);
    return u ? At(u->Ports, node.Port) : nullptr;
}

const senhet* CableOf(const Project& project, const NodeData& node) {
    const zon* z = ZoneOf(project, node);
    return z ? At(z->Cables, node.Cable) : nullptr;
}

const knut* JunctionOf(const Project& project, const NodeData& node) {
    const zon* z = ZoneOf(project, node);
    return z ? At(z->Junctions, node.Junction) : nullptr;
}

const kenhet* CouplingUnitOf(const Project& project, const NodeData& node) {
    const senhet* c = CableOf(project, node);
    return c ? At(c->CouplingUnits, node.CouplingUnit) : nullptr;
}

std::string* NameOf(Project& project, const NodeData& node) {
    // Casting const away is sound because the project arrives here as non-const; the lookups
    // merely return const pointers. Writing through the result renames the object in the model.
    const auto name = [](const auto* object) {
        return object ? const_cast<std::string*>(&object->Name) : nullptr;
    };
    switch (ListKindOf(node)) {
    case kListZone:
        return name(ZoneOf(project, node));
    case kListUnit:
        return name(UnitOf(project, node));
    case kListPort:
        return name(PortOf(project, node));
    case kListCable:
        return name(CableOf(project, node));
    case kListJunction:
        return name(JunctionOf(project, node));
    case kListCouplingUnit:
        return name(CouplingUnitOf(project, node));
    }
    return nullptr;
}

// PortOf is used without a null test because the nodes come straight from ListObjects on the same
// project. Zone ports are passed over, having no unit index.
std::vector<NodeData> OtherDescribedPorts(const Project& project, const NodeData& self) {
    std::vector<NodeData> found;
    for (const NodeData& port : ListObjects(project, kListPort))
        if (port.FunctionUnit >= 0 && !Same(port, self) && !PortOf(project, port)->Circuit.empty())
            found.push_back(port);
    return found;
}

// Here too the nodes are fresh from ListObjects, so CableOf cannot give null.
std::vector<NodeData> OtherCablesWithData(const Project& project, const NodeData& self) {
    std::vector<NodeData> found;
    for (const NodeData& cable : ListObjects(project, kListCable))
        if (!Same(cable, self) && !CableOf(project, cable)->CableData.empty())
            found.push_back(cable);
    return found;
}
