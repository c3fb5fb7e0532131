#pragma once
// The cable connection editor without its form: which conductor of the shown
// cable end is joined to which terminal of a port or junction. The editor
// holds a working matrix M (topology row, terminal) = conductor number for
// the shown cable and moves it to and from that cable's layer of the
// connection table; the form draws the layout below and forwards presses.
#include "cable/CableData.h"
#include "model/PortConnections.h"

#include <optional>

// Where the picture puts things in a paint box of `Width` x `Height`: rows
// of the cable on the left, terminals on the right.
struct ConnectionLayout {
    int Width = 0, Height = 0;
    int Rows = 0, Terminals = 0;

    int LeftX() const { return Width / 5; }
    int RightX() const { return 4 * Width / 5; }
    int RowY(int row) const { return row * (Height / (Rows + 1)); }
    int TerminalY(int terminal) const { return terminal * (Height / (Terminals + 1)); }
};

// How shield `shield` (1-based) is drawn: an ellipse around the left
// column's middle from its opening to its closing row, and the lines into it
// at both rows starting at `LineFromX`; a shield inside another is narrower.
struct ShieldShape {
    int CentreX = 0, HalfWidth = 0, LineFromX = 0, TopY = 0, BottomY = 0;
};
ShieldShape ShapeOfShield(const ConnectionLayout& l, const cable::CableTopology& t, int shield);

// A row of the cable under a point.
struct RowHit {
    int Row = -1;      // -1: none
    int Conductor = 0; // the conductor number (a shield's: its opening row's)
    bool Shield = false;
};

// The first terminal within 5 pixels of the point; -1 when none.
int HitTerminal(const ConnectionLayout& l, int x, int y);
// The closing row of a shield (shields in index order first), else a row of
// type 1 or 3, within 5 pixels of the point.
RowHit HitConductor(const ConnectionLayout& l, const cable::CableTopology& t, int x, int y);

// The box drawn on a line that joins a shield: the corners at 40 % and 60 %
// of the line moved 8 pixels to either side.
struct ShieldBoxCorners {
    double X[4], Y[4];             // 40 % left, 60 % left, 60 % right, 40 % right
    double FromX, FromY, ToX, ToY; // the 40 % and 60 % points on the line
};
ShieldBoxCorners ShieldBoxOn(double x1, double y1, double x2, double y2);

// The conductor number of the shield whose box on its line holds the point;
// -1 when none. `m` is the working matrix.
int HitShieldBox(const ConnectionLayout& l, const cable::CableTopology& t, const i2Darray& m, int x,
                 int y);

// The index of the cable's shield arrays (LoadR1 ... ConductorCodes) that
// holds the connection values of the shield with conductor number
// `conductor`; 0 when it has none. The usual index is the conductor number
// less the type-1 rows; a shield whose usual index falls outside the arrays
// or is held by another shield's recorded number takes the index recorded
// with its number, or, when `claim` is set, the first index that no shield
// uses (no recorded number, and its usual conductor is not a shield). The
// network writer finds the conductor through the recorded number.
int ShieldSlot(const senhet& c, const cable::CableTopology& t, int conductor, bool claim);

class ConnectionEditor {
public:
    ConnectionEditor(Project& project, CableConnectionRequest request);

    const CableConnectionRequest& Request() const { return request_; }

    // The position of the cable chosen in the cable chooser.
    int Selected = 0;
    // The position whose topology and connections are loaded; -1 for none.
    int CurrentCable = -1;
    // The loaded topology; empty when the chosen cable's cannot be shown.
    std::optional<cable::CableTopology> Topology;
    // M(row, terminal): the conductor number where joined, else 0.
    i2Darray M;

    // Stores M into the layer of `previous` (-1: nothing), then loads the
    // chosen cable. A cable without a readable topology leaves M and
    // CurrentCable as they were.
    void StoreAndLoadCable(int previous);
    // The picture can be drawn: a topology of exactly five columns with rows.
    bool CanShow() const;
    ConnectionLayout Layout(int width, int height) const;

    // The edited table: the junction's, or the port's inside or outside one.
    i3Darray& Table() const;
    // The cable at the chosen position, and whether its end there is End1.
    senhet& ShownCable() const;
    bool ShownEndIsEnd1() const;

    void DeleteConnections();
    // Conductors in row order, then shields from the top, one per terminal
    // as far as the terminals go.
    void ConnectAll();
    // Joins or parts `row` and terminal `terminal`: a joined pair parts; a
    // shield joins only one terminal and loses its connection values at the
    // shown end whenever its joining changes.
    void Toggle(int row, int terminal);

    // A shield's connection values at the shown end (resistance, inductance,
    // capacitance), sized to the shields of the topology first.
    std::array<double, 3> ShieldValues(int conductor);
    // Stores them and records the shield's conductor number at its index.
    void SetShieldValues(int conductor, const std::array<double, 3>& values);

    // The mouse.
    struct DragState {
        bool Active = false;
        int Row = -1;      // the row dragged from, -1 from a terminal
        int Terminal = -1; // the terminal dragged from, -1 from a row
        bool Shield = false;
        int Conductor = 0;
        int StartX = 0, StartY = 0, EndX = 0, EndY = 0;
        // The button that started the line is still down: its release decides.
        bool Pressed = false;
    };
    DragState Drag;
    enum class Press { Nothing, Repaint, EditShield };
    // A press at (x, y); for EditShield `shieldConductor` is the shield's
    // conductor number.
    Press MouseDown(bool rightButton, int x, int y, const ConnectionLayout& l,
                    int& shieldConductor);
    // A move: true when the rubber line is to be drawn anew.
    bool MouseMove(int x, int y);
    // The release of the button that started a line: over the other side it
    // joins as a second click does; over where it started the line stays for
    // that second click; anywhere else the line goes. True when to repaint.
    bool MouseUp(int x, int y, const ConnectionLayout& l);
    void EndDrag() { Drag = DragState{}; }

private:
    // Zeroes a shield's three values at the shown end.
    void ZeroShieldValues(int conductor);

    Project& project_;
    CableConnectionRequest request_;
};
