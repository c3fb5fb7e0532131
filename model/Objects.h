/*
 * Holds a drawn system as nested value lists: zones own ports, function units, cables and
 * junctions, and cables own route points and coupling units. Links between objects are indexes
 * into those lists, so inserting, deleting or reordering elements changes what stored indexes
 * name. Most objects carry two positions, whole-number drawing coordinates and real coordinates in
 * double, and a change to one does not update the other by itself. Methods that need other objects
 * are handed the project and the indexes to find them.
 */
#pragma once
// The objects of a drawn system: zones and function units (boxes), their
// environment ports, cables with route points and coupling units, junctions.
// Objects are plain values owned by their lists; code addresses them by index.
#include "common/Arrays.h"

#include <array>
#include <string>
#include <vector>

// Forward declarations are enough because the methods below take these types by reference. The
// project holds zones by value and so needs this header's full definitions first.
class Project;
class LineWriter;
class DrawSurface;
struct CanvasView;

using TextList = std::vector<std::string>;

// The seven label-font fields every drawn object carries, copied from the
// canvas font when the object is made.
struct LabelFont {
    // These defaults apply to default-constructed objects; Project::NewLabelFont replaces them for
    // objects made while drawing.
    int FontSize = 12;
    std::string FontName;
    int FontColor = 0;
    bool ScaleFont = true;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // Defaulted here and in the derived classes, so a newly added field takes part in comparisons
    // automatically and its type must have its own ==.
    bool operator==(const LabelFont&) const = default;
};

// A port on the edge of a zone or function unit, owned by the Ports list of its box. Cables refer
// to it by its place in that list, so the order of ports matters.
class eport : public LabelFont {
public:
    eport() = default;
    eport(const Project& project, int nodeNumber, int number, int x, int y);

    std::string Name;
    std::string FilterFile;
    TextList Circuit;
    TextList FilterCircuit;
    bool AInside = true;
    int X = 0, Y = 0;
    // For a zone port, measured from the zone's centre: in a zone of size 200 each coordinate may
    // run from -100 to 100.
    double RealX = 0, RealY = 0, RealZ = 0;
    // Handed to the constructor separately from the number that goes into the name, so the two
    // need not match.
    int NodeNumber = 0;
    i3Darray InnerConnections;
    i3Darray OuterConnections;
    bool HasTestGenerator = false;
    // Written by draw and also part of the comparison, so drawing a port can make it differ from
    // an otherwise equal copy.
    int SideCode = 0;
    std::string TestGeneratorFile;
    i2Darray TestGeneratorConnections;

    bool hitSymbol(const Project& project, int px, int py) const;
    // dx and dy are references, so the call can change the caller's move. Pass variables whose
    // values may be overwritten.
    void moveAlongEdge(Project& project, int& dx, int& dy, int zoneIndex, int unitIndex,
                       int portNumber);
    // Static, so the port is found through the project and the indexes rather than through this.
    static void moveOnZone(Project& project, int dx, int dy, int zoneIndex, int portNumber);
    static void moveOnFenhet(Project& project, int dx, int dy, int zoneIndex, int unitIndex,
                             int portNumber);
    void resizeGenTable(int rows, int columns);
    void save(LineWriter& out) const;
    // Draws the symbol and label; stores the side code (1..4) the label used.
    void draw(DrawSurface& c, const CanvasView& v, const std::string& label, int sideCode,
              bool showName);

    bool operator==(const eport&) const = default;
};

// The common part of zones and function units. They are stored in lists of their own type, since
// copying one into a plain boxer would cut off the derived fields. Comparing two boxer references
// looks at the fields of this class alone.
class boxer : public LabelFont {
public:
    boxer() = default;
    // kind 1 zone, 2 function unit; sizes below 50 become 50.
    boxer(const Project& project, int number, int x, int width, int y, int height, int parent,
          int kind);
    // Declaring a destructor suppresses the implicit move operations. They are restored below,
    // because otherwise a growing list would copy each box with all its ports and notes.
    virtual ~boxer() = default;
    boxer(const boxer&) = default;
    boxer& operator=(const boxer&) = default;
    boxer(boxer&&) = default;
    boxer& operator=(boxer&&) = default;

    std::string Name;
    int LineColor = 0;
    int FillColor = 0;
    int LineWidth = 1;
    // Index into the project's zone list, -1 for none. The position limits of a zone are measured
    // against the zone named here.
    int ParentZone = -1;
    // Real position of the box's centre relative to the centre of its reference zone. A box of
    // size 40 in a zone of size 200 stays inside between -80 and 80.
    double OffsetX = 0, OffsetY = 0, OffsetZ = 0;
    // When this is false, accepting the position dialog derives the offsets from the drawing
    // again. position3d::WriteCoordinate neither tests nor sets it.
    bool PositionLocked = false;
    std::vector<eport> Ports;
    TextList Notes;
    // Drawing coordinates. Assigning Width or Height directly bypasses the minimum of 50 that the
    // constructor and the setters keep.
    int X = 0, Y = 0, Width = 50, Height = 50;

    // Raises smaller values to 50, so a request for 30 gives 50. Read the width back instead of
    // assuming that the request was met.
    virtual void setWidth(int width);
    void setHeight(int height);
    int getX() const { return X; }
    int getY() const { return Y; }
    int getWidth() const { return Width; }
    int getHeight() const { return Height; }

    bool hitTest(int px, int py, int& port) const;
    bool onLeftEdge(int px, int py) const;
    bool onRightEdge(int px, int py) const;
    bool onTopEdge(int px, int py) const;
    bool onBottomEdge(int px, int py) const;
    bool onTopLeftCorner(int px, int py) const;
    bool onTopRightCorner(int px, int py) const;
    bool onBottomLeftCorner(int px, int py) const;
    bool onBottomRightCorner(int px, int py) const;

    void updateRealPosition(const Project& project);
    void addEport(const Project& project, int nodeNumber, int x, int y);
    // From the position lock to the style flags: the same lines in zone and unit records.
    void saveBoxTail(LineWriter& out) const;

    bool operator==(const boxer&) const = default;
};

// One point on a cable's route, with its place in the drawing and its real place in the zone.
class xypoint {
public:
    xypoint() = default;
    // Leaves the real coordinates at zero. For inner points that doubles as the mark for not
    // placed yet, which a later call of zon::updateCableRealPositions fills in.
    xypoint(int x, int y) : X(x), Y(y) {}
    int X = 0, Y = 0;
    double RealX = 0, RealY = 0, RealZ = 0;
    void save(LineWriter& out) const;
    bool operator==(const xypoint&) const = default;
};

// A coupling unit on one segment of a cable, owned by that cable's CouplingUnits list.
class kenhet : public LabelFont {
public:
    kenhet() = default;
    kenhet(const Project& project, int number, int x, int y, int point1, int point2,
           double segmentPos);

    std::string Name;
    int X = 0, Y = 0;
    // Route point indexes of the segment's two ends, by default the first segment. Inserting or
    // deleting a route point before them shifts their meaning, so they have to be kept in step
    // with the route.
    int Point1 = 0, Point2 = 1;
    double SegmentPos = 0;
    double DirX = 1.0, DirY = 0.0;
    double Height = 0.1;
    double Start = 0, Stop = 0;
    double GroundSigma = 1e9;
    double GroundEpsR = 1.0;
    double Theta = 30, Phi = 90, Gamma = 90;
    // The braces set all six values to zero. Without them a default-made object would hold
    // indeterminate numbers, and comparing it would be undefined.
    std::array<double, 6> WaveParams{};
    int CouplingType = 0;
    int WaveformType = 0;
    int ShieldType = -1;
    double ExtraValue = 1.0;
    std::string ExtraText1;
    std::string ExtraText2;

    bool hitTest(int px, int py) const;
    void moveBy(int dx, int dy);
    void save(LineWriter& out) const;
    void draw(DrawSurface& c, const CanvasView& v, bool showName) const;

    bool operator==(const kenhet&) const = default;
};

// A cable inside one zone. Its two ends are described by separate sets of fields with suffixes 1
// and 2, and its path by RoutePoints, whose first and last points are the ends.
class senhet : public LabelFont {
public:
    senhet() = default;
    senhet(const Project& project, int number, int owner1, int port1, bool onZone1);

    std::string Name;
    int LineColor = 0;
    int LineWidth = 1;
    int Owner1 = 0, Port1 = 0;
    int Owner2 = 0, Port2 = 0;
    // Indexes into the Junctions list of the zone that owns the cable. They carry meaning just
    // while the matching flags below are set.
    int Junction1 = -1, Junction2 = -1;
    bool OnZone1 = false, OnZone2 = false;
    // An end on a junction has its OnZone flag set as well. For junction 2 at the first end,
    // OnZone1 and AtJunction1 are true and Junction1 is 2; WriteCoordinate tests all three.
    bool AtJunction1 = false, AtJunction2 = false;
    int WireCount = 0;
    double Length = 0;
    d1Darray LoadR1, LoadL1, LoadC1;
    d1Darray LoadR2, LoadL2, LoadC2;
    i1Darray ConductorCodes;
    // May be empty, so test before using front or back. The end points follow the objects they are
    // attached to, while inner points can be placed freely: four points give two movable nodes,
    // two points give none.
    std::vector<xypoint> RoutePoints;
    std::vector<kenhet> CouplingUnits;
    TextList CableData;
    TextList TerminationList;
    int NodeBase = -1;

    void addKenhet(const Project& project, int px, int py, int i1, int i2);
    int hitRoutePoint(int px, int py, int& first, int& second) const;
    void moveRoutePoint(Project& project, int dx, int dy, int zoneIndex, int pointIndex);
    void moveBy(int dx, int dy);
    // Coupling units name their segment by route point indexes, so a change in the number of
    // points concerns them too. The same holds for deleteRoutePoint.
    void insertRoutePoint(int index);
    void deleteRoutePoint(int index);
    void setConductorCount(int n);
    void buildTerminationList();
    // Puts every coupling unit whose segment touches route point `index` back on it.
    void rederiveAt(int index);
    void save(LineWriter& out) const;
    // labelMode 1: label below the second route point, 2: above it.
    void draw(DrawSurface& c, const CanvasView& v, int labelMode, const std::string& label,
              bool showName, bool showNodes, bool showCouplingUnits) const;

    bool operator==(const senhet&) const = default;
};

// A junction inside a zone where cable ends can meet. Cables hold its index, so removing one from
// the list shifts the meaning of higher indexes in Junction1 and Junction2.
class knut : public LabelFont {
public:
    knut() = default;
    knut(const Project& project, int nodeNumber, int number, int x, int y);

    std::string Name;
    i3Darray Connections;
    int X = 0, Y = 0;
    int NodeNumber = 0;
    // Measured from the zone's centre. Cable ends on the junction keep their own copy of these
    // values, so a change here must be carried over to them, as position3d::WriteCoordinate does.
    double RealX = 0, RealY = 0, RealZ = 0;

    bool hitTest(int px, int py) const;
    void moveBy(Project& project, int dx, int dy, int zoneIndex, int junctionIndex, bool check);
    void resizeConnections(int first, int second);
    void save(LineWriter& out) const;
    void draw(DrawSurface& c, const CanvasView& v, int labelMode, const std::string& label,
              bool showName) const;

    bool operator==(const knut&) const = default;
};

// A function unit, a box without inner objects apart from its ports, owned by the FunctionUnits
// list of its zone.
class fenhet : public boxer {
public:
    fenhet() = default;
    fenhet(const Project& project, int number, int x, int width, int y, int height, int parent);

    TextList Emission;
    TextList Susceptibility;
    std::string RadioFile;

    // The move is passed by reference and may come back changed, so use the returned dx and dy for
    // anything that has to follow the unit. The resize methods below take their distance in the
    // same way.
    void moveBy(Project& project, int& dx, int& dy, int zoneIndex, int unitIndex, bool check);
    void resizeLeft(Project& project, int& dx, int zoneIndex, int unitIndex);
    void resizeRight(Project& project, int& dx, int zoneIndex, int unitIndex);
    void resizeTop(Project& project, int& dy, int zoneIndex, int unitIndex);
    void resizeBottom(Project& project, int& dy, int zoneIndex, int unitIndex);
    void copyRealPositionToPorts();
    void save(LineWriter& out) const;
    void draw(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
              bool showPortNames);

    bool operator==(const fenhet&) const = default;
};

// A zone with everything drawn in it. Zones lie in one flat list in the project, and the tree is
// formed by ParentZone and ChildZones. These record the same link from both sides, so they must be
// changed together.
class zon : public boxer {
public:
    zon() = default;
    // Sets ParentZone but can't alter the project, so entering the new zone in the parent's
    // ChildZones is left to the code that appends it.
    zon(const Project& project, int number, int x, int width, int y, int height, int parent);

    TextList ShieldData;
    std::string EmpFile;
    std::string RadioFile;
    std::string LightningFile;
    TextList RadarFiles;
    std::string RadioBackgroundFile;
    int Number = 0;
    // Reference for the positions of everything inside the zone; half the size in each direction
    // from the centre is the limit.
    double RealSizeX = 200, RealSizeY = 200, RealSizeZ = 200;
    // Where local coordinates start, measured from the centre. The default is the lower corner,
    // -200 / 2 = -100, so a local coordinate of 100 is the centre.
    double OriginX = -100, OriginY = -100, OriginZ = -100;
    int Reserved = 0;
    std::vector<fenhet> FunctionUnits;
    std::vector<senhet> Cables;
    // Indexes into the zone list of the zones whose parent this zone is.
    std::vector<int> ChildZones;
    std::vector<knut> Junctions;
    bool Locked = false;

    bool hitFenhet(int px, int py, int& unit, int& port) const;
    bool hitSenhet(int px, int py, int& cable, int& result) const;
    bool hitKnut(int px, int py, int& junction) const;

    void moveBy(Project& project, int& dx, int& dy, int zoneIndex, bool check);
    void resizeLeft(Project& project, int& dx, int zoneIndex);
    void resizeRight(Project& project, int& dx, int zoneIndex);
    void resizeTop(Project& project, int& dy, int zoneIndex);
    void resizeBottom(Project& project, int& dy, int zoneIndex);

    void updatePortRealPositions(const Project& project, int portIndex);
    // The two flags choose how much is recomputed. After a move the call is (true, false), which
    // renews the ends; before cable nodes are listed it is (false, true), which fills in ends and
    // inner points not yet placed.
    void updateCableRealPositions(const Project& project, bool endsOnly, bool onlyUnset);

    void addFenhet(const Project& project, int x, int width, int y, int height, int zoneIndex);
    // Starts a cable at its first end. Points then follow through addRoutePoint, and finishSenhet
    // supplies the second end, which holds default values until then.
    void addSenhet(const Project& project, int x, int y, int owner1, int port1, bool onZone1,
                   bool atJunction1, int junction1);
    void addRoutePoint(int cable, int x, int y);
    void finishSenhet(int cable, int x, int y, int owner2, int port2, bool onZone2,
                      bool atJunction2, int junction2);
    void addKnut(const Project& project, int nodeNumber, int x, int y);

    // Needs the project because child zones are stored as indexes into its zone list.
    int countTree(const Project& project) const;

    // Not const, because drawing a port stores its side code. The methods for cables and junctions
    // below change nothing and are const.
    void draw(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
              bool showPortNames, bool showOrigin);
    void drawFenheter(DrawSurface& c, const CanvasView& v, bool showPorts, bool showName,
                      bool showPortNames);
    void drawSenheter(DrawSurface& c, const CanvasView& v, bool showNames, bool showNodes,
                      bool showCouplingUnits) const;
    void drawKnutar(DrawSurface& c, const CanvasView& v, bool showNames) const;
    // Project form: the parent index on line 10.
    void save(LineWriter& out) const;
    // Copy form: the zone and its subtree, numbered in pre-order.
    void saveTree(const Project& project, LineWriter& out, int& counter, int parentSeq) const;

    bool operator==(const zon&) const = default;
};

// A point of the cable being drawn: the object indexes are -1 when the point is
// not on such an object; Port is 0-based in the unit's port list, or the zone's
// when FunctionUnit is -1.
struct SePoint {
    // All six values must be given, and being ints they can be swapped without a compile error.
    // Port 0 of unit 2 in zone 1 is (1, 2, 0, -1, x, y); port 0 of the zone itself is (1, -1, 0,
    // -1, x, y).
    SePoint(int zone, int functionUnit, int port, int junction, int x, int y)
        : Zone(zone), FunctionUnit(functionUnit), Port(port), Junction(junction), X(x), Y(y) {}
    int Zone, FunctionUnit, Port, Junction, X, Y;
};

// What one node of the overview tree stands for: the zone alone when the other
// five are -1, else the object its non-negative indexes address.
struct NodeData {
    // The fourth argument is the cable here, but the junction in SePoint. A coupling unit needs
    // its cable's index too, since it is stored in that cable: unit 1 on cable 3 of zone 0 is (0,
    // -1, -1, 3, -1, 1).
    NodeData(int zone, int functionUnit, int port, int cable, int junction, int couplingUnit)
        : Zone(zone), FunctionUnit(functionUnit), Port(port), Cable(cable), Junction(junction),
          CouplingUnit(couplingUnit) {}
    int Zone, FunctionUnit, Port, Cable, Junction, CouplingUnit;
};
