#pragma once
// The objects of one kind across the whole model, in the order the object list
// shows them; an object's position in that order is its list number, by which
// the object list and the overview tree ask for an editor or a deletion.
#include "model/Project.h"

#include <string>
#include <vector>

// Kinds of the list (not the model's object kinds, which number ports 2).
enum ListKind { kListZone, kListUnit, kListCable, kListPort, kListJunction, kListCouplingUnit };

// Every object of the kind; zone ports come before function-unit ports.
std::vector<NodeData> ListObjects(const Project& project, int kind);
// "Unit in Zone", "Port in Unit in Zone", "Coupling unit on Cable", …
std::string ListLine(const Project& project, int kind, const NodeData& object);
// The kind of the object a node stands for.
int ListKindOf(const NodeData& object);
// Position of the object in ListObjects, or -1 when it is not there.
int ListNumber(const Project& project, const NodeData& object);

// The object a node stands for, or null when the node does not name one of
// that kind any more (every index is checked). PortOf gives the zone's port
// when the node has no function unit.
const zon* ZoneOf(const Project& project, const NodeData& node);
const fenhet* UnitOf(const Project& project, const NodeData& node);
const eport* PortOf(const Project& project, const NodeData& node);
const senhet* CableOf(const Project& project, const NodeData& node);
const knut* JunctionOf(const Project& project, const NodeData& node);
const kenhet* CouplingUnitOf(const Project& project, const NodeData& node);
// The name of the object of the node's kind (ListKindOf); null when it has gone.
std::string* NameOf(Project& project, const NodeData& node);

// Every function-unit port with a description (a circuit or an equivalent),
// in model order, except `self`: the ports whose description can be copied.
std::vector<NodeData> OtherDescribedPorts(const Project& project, const NodeData& self);
// Every cable with line data, in model order, except `self`: the cables whose
// data can be copied.
std::vector<NodeData> OtherCablesWithData(const Project& project, const NodeData& self);
