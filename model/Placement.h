#pragma once
// Where a new zone or function unit may go: the minimum size, the clamp into
// the enclosing zone, the overlap test and the single outer zone.
#include "model/Project.h"

// A box in drawing units, y upward: top > bottom.
struct DrawRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The deepest zone whose box grown by 8 holds the point, by parent links (a
// file may list a child before its parent; ties: the later one); -1 for none.
int DeepestZoneAt(const Project& project, int x, int y);

// True when the rectangle may be placed in zone `parent` (-1: always): it shares
// no point, edges included, with a child zone or function unit of that zone.
bool ZoneOverlaps(const Project& project, int parent, int left, int bottom, int right, int top);

// The rectangle of a drag between two snapped pixels, or false when it has no
// width or height.
bool DragRectangle(const CanvasView& view, int x1, int y1, int x2, int y2, DrawRect& r);

struct Placement {
    int Index = -1;  // the new zone, or the new unit in its zone; -1 when refused
    int Message = 0; // a message number to show, 0 for a silent refusal
};

// New zone from a drag rectangle in the zone `enclosing` (-1 when the press was
// in no zone); the first zone of an empty list becomes the outer zone.
Placement PlaceZone(Project& project, int enclosing, DrawRect r);
// New function unit in zone `zone` (the zone under the press).
Placement PlaceFunctionUnit(Project& project, int zone, DrawRect r);

// One-click objects. Index is the new object in its list, Zone its zone (the
// unit of a unit port in Unit); Message a refusal to show.
struct SmallPlacement {
    int Zone = -1, Unit = -1, Index = -1;
    int Message = 0;
    bool MarkModified = false;
};
SmallPlacement PlaceJunction(Project& project, int x, int y);
SmallPlacement PlacePort(Project& project, int x, int y);
SmallPlacement PlaceCouplingUnit(Project& project, int x, int y);

// Slides coupling unit `unit` of a cable along its segment by a mouse delta in
// drawing units; it stays between 1 % and 99 % of the segment. True when it moved.
bool SlideCouplingUnit(senhet& cable, int unit, int dx, int dy);
