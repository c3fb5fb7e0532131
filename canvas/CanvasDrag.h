#pragma once
// What a press on the canvas has taken hold of, from the press to its release.
// A press may hold more than one thing (an edge of a zone together with a
// function unit, a top edge with a top corner); each move acts on every part
// that is held, in a fixed order.

// The canvas's pointer shapes.
enum class CanvasCursor {
    Default,
    HandGrab,
    MoveZone,
    MoveUnit,
    MovePort,
    MoveJunction,
    MoveNode,
    MoveCouplingUnit,
    SizeWE,
    SizeNS,
    SizeNESW,
    SizeNWSE,
    ZoneTool,
    UnitTool,
    CouplingUnitTool,
    CableTool,
    PortTool,
    JunctionTool,
};

class boxer;

// The edges and corners of one box that a press holds.
struct EdgeGrip {
    bool Left = false, Right = false, Top = false, Bottom = false;
    bool BottomLeft = false, BottomRight = false, TopLeft = false, TopRight = false;

    bool Any() const {
        return Left || Right || Top || Bottom || BottomLeft || BottomRight || TopLeft || TopRight;
    }
    // The box's sides that a move shifts.
    bool MovesLeft() const { return Left || BottomLeft || TopLeft; }
    bool MovesRight() const { return Right || BottomRight || TopRight; }
    bool MovesTop() const { return Top || TopLeft || TopRight; }
    bool MovesBottom() const { return Bottom || BottomLeft || BottomRight; }
    // Takes hold of the edges and corners of `box` under (x, y), tested right,
    // left, top, bottom, then the corners; a later hit lets go of the sides it
    // supersedes, but never of the top edge. True when anything was hit.
    bool Take(const boxer& box, int x, int y);
    // The size cursor of the last grip in that order (Default: none).
    CanvasCursor Cursor() const;
};

struct CanvasDrag {
    bool Pan = false;
    bool Zone = false;
    EdgeGrip ZoneEdges;
    bool Unit = false;
    EdgeGrip UnitEdges;
    bool ZonePort = false, UnitPort = false;
    bool Junction = false, CouplingUnit = false, RoutePoint = false;
    // The creating tools: a rubber band for a zone or unit, a click for a coupling unit.
    bool ZoneTool = false, UnitTool = false, CouplingTool = false;

    // Anything that a move of the pointer tool acts on.
    bool Holds() const {
        return Pan || Zone || Unit || ZoneEdges.Any() || UnitEdges.Any() || ZonePort || UnitPort ||
               Junction || CouplingUnit || RoutePoint;
    }
    // The cursor of the hold, in the order the press takes things: the object
    // moved, then zone edges, a zone port, unit edges, a unit port; a later one wins.
    CanvasCursor Cursor() const;
    // The status text of the same hold (0: none).
    int StatusText() const;
};
