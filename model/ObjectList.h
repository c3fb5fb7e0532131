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
