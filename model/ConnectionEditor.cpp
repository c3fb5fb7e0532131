/*
 * Edits which conductors of a cable end are joined to which terminals. StoreAndLoadCable writes
 * the working matrix M back to one layer of the project's connection table, then reads the
 * selected cable's topology and fills M from that cable's layer. The hit tests turn mouse
 * positions into rows and terminals, and a completed line ends in Toggle, which changes M. Shield
 * load values go straight into the project's cable at the index ShieldSlot finds, while joins wait
 * in M for the next store. After Selected changes, StoreAndLoadCable must run before the other
 * calls, or topology and cable disagree.
 */
#include "model/ConnectionEditor.h"

#include "model/Project.h"

#include <cmath>
#include <stdexcept>

namespace {

// Open at the lower end, so targets 10 pixels apart never both match: centre 100 takes 96 to 105
// and centre 110 takes 106 to 115. Within below takes both ends.
bool Near(int value, int centre) {
    return centre - 5 < value && value <= centre + 5;
}
bool Within(int value, int centre) {
    return centre - 5 <= value && value <= centre + 5;
}

} // namespace

// Where terminals are packed closer than 10 pixels their ranges overlap and the lowest number
// wins.
int HitTerminal(const ConnectionLayout& l, int x, int y) {
    if (!Within(x, l.RightX()))
        return -1;
    for (int p = 1; p <= l.Terminals; ++p)
        if (Near(y, l.TerminalY(p)))
            return p;
    return -1;
}

// `shield` counts from 1 and a bad one throws from at(). At Width 400 the centre is 40, so an
// outer shield spans 24 to 56 and a nested one 32 to 48.
ShieldShape ShapeOfShield(const ConnectionLayout& l, const cable::CableTopology& t, int shield) {
    const cable::ShieldRows& s = t.Shields.at(size_t(shield - 1));
    const bool nested = t.IsNested(shield);
    ShieldShape shape;
    shape.CentreX = l.LeftX() / 2;
    shape.HalfWidth = nested ? 8 : 16;
    shape.LineFromX = nested ? shape.CentreX - 8 : 0;
    shape.TopY = l.RowY(s.Opening);
    shape.BottomY = l.RowY(s.Closing);
    return shape;
}

RowHit HitConductor(const ConnectionLayout& l, const cable::CableTopology& t, int x, int y) {
    if (!Within(x, l.LeftX()))
        return {};
    // A shield whose opening and closing rows are the same has no closing row of its own to join,
    // so it is passed over.
    for (const cable::ShieldRows& s : t.Shields)
        if (s.Opening != s.Closing && Near(y, l.RowY(s.Closing)))
            return {s.Closing, t.Row(s.Opening).Conductor, true};
    for (int r = 1; r <= t.RowCount(); ++r)
        if (t.Row(r).IsConductor() && Near(y, l.RowY(r)))
            return {r, t.Row(r).Conductor, false};
    return {};
}

ShieldBoxCorners ShieldBoxOn(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // The unit normal; a line of no length has none and gets a flat box.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 0;
    // For a line from (0, 0) to (100, 0) the normal is (0, 1) and the corners are (40, -8), (60,
    // -8), (60, 8) and (40, 8).
    ShieldBoxCorners b{};
    b.FromX = x1 + 0.4 * dx, b.FromY = y1 + 0.4 * dy;
    b.ToX = x1 + 0.6 * dx, b.ToY = y1 + 0.6 * dy;
    b.X[0] = b.FromX - 8 * nx, b.Y[0] = b.FromY - 8 * ny;
    b.X[1] = b.ToX - 8 * nx, b.Y[1] = b.ToY - 8 * ny;
    b.X[2] = b.ToX + 8 * nx, b.Y[2] = b.ToY + 8 * ny;
    b.X[3] = b.FromX + 8 * nx, b.Y[3] = b.FromY + 8 * ny;
    return b;
}

int HitShieldBox(const ConnectionLayout& l, const cable::CableTopology& t, const i2Darray& m, int x,
                 int y) {
    for (int i = 1; i <= m.sizeX(); ++i) {
        const int shield = i <= t.RowCount() ? t.ShieldClosedAt(i) : 0;
        if (shield == 0)
            continue;
        for (int p = 1; p <= m.sizeY(); ++p) {
            if (m(i, p) == 0)
                continue;
            const double x1 = l.LeftX(), y1 = l.RowY(i), x2 = l.RightX(), y2 = l.TerminalY(p);
            const double length = std::hypot(x2 - x1, y2 - y1);
            if (length <= 0)
                continue;
            const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
            const ShieldBoxCorners b = ShieldBoxOn(x1, y1, x2, y2);
            // From the box's corner at 40 %, on the side against the normal.
            const double ox = b.X[0], oy = b.Y[0];
            const int along = int((x - ox) * ux + (y - oy) * uy);
            const int across = int((x - ox) * -uy + (y - oy) * ux);
            if (along >= 0 && along <= 0.2 * length && across >= 0 && across <= 16)
                return t.Row(t.Shields[size_t(shield - 1)].Opening).Conductor;
        }
    }
    return -1;
}

// Tries the usual index, then a recorded one, then with `claim` a free one. Readers pass false, so
// that looking up a shield without values does not give it another index.
int ShieldSlot(const senhet& c, const cable::CableTopology& t, int conductor, bool claim) {
    auto isShield = [&t](int n) {
        for (const cable::ShieldRows& s : t.Shields)
            if (s.Opening >= 1 && s.Opening <= t.RowCount() && t.Row(s.Opening).Conductor == n)
                return true;
        return false;
    };
    if (!isShield(conductor))
        return 0;
    const int size = c.ConductorCodes.size();
    // An index is another shield's when its recorded number names that shield.
    auto othersShield = [&](int k) {
        const int code = c.ConductorCodes(k);
        return code != conductor && isShield(code);
    };
    const int usual = t.ShieldIndex(conductor);
    if (usual >= 1 && usual <= size && !othersShield(usual))
        return usual;
    for (int k = 1; k <= size; ++k)
        if (c.ConductorCodes(k) == conductor)
            return k;
    // An index that is some shield's usual one is left for that shield. With 3 plain conductors,
    // shields 4 and 9 and arrays of size 2, shield 9's usual index 6 does not exist; index 1
    // belongs to shield 4, so 9 gets index 2.
    if (claim)
        for (int k = 1; k <= size; ++k)
            if (!othersShield(k) && !isShield(k + t.PlainConductorCount()))
                return k;
    return 0;
}

ConnectionEditor::ConnectionEditor(Project& project, CableConnectionRequest request)
    : project_(project), request_(std::move(request)) {}

// A junction index takes precedence over the port fields. The table is looked up anew on each
// call, so the editor keeps no reference into the project's lists between calls.
i3Darray& ConnectionEditor::Table() const {
    zon& z = project_.ZoneList.at(size_t(request_.PortZone));
    if (request_.JunctionIndex >= 0)
        return z.Junctions.at(size_t(request_.JunctionIndex)).Connections;
    std::vector<eport>& ports =
        request_.UnitIndex >= 0 ? z.FunctionUnits.at(size_t(request_.UnitIndex)).Ports : z.Ports;
    eport& e = ports.at(size_t(request_.PortIndex));
    return request_.UseInsideTable ? e.InnerConnections : e.OuterConnections;
}

senhet& ConnectionEditor::ShownCable() const {
    const size_t k = size_t(Selected);
    if (Selected < 0 || k >= request_.CableId.size() || k >= request_.CableZonId.size())
        throw std::out_of_range("no listed cable end at this position");
    return project_.ZoneList.at(size_t(request_.CableZonId[k]))
        .Cables.at(size_t(request_.CableId[k]));
}

// Any other text, or a position outside the list, is treated as the second end.
bool ConnectionEditor::ShownEndIsEnd1() const {
    const size_t k = size_t(Selected);
    return Selected >= 0 && k < request_.CableEnd.size() && request_.CableEnd[k] == "End1";
}

// M and the table hold the same joins turned round: M(3, 2) = 5 is stored as table(5, 2, layer) =
// 3. Positions count from 0 and layers from 1. The store has to come first, because loading
// resizes M.
void ConnectionEditor::StoreAndLoadCable(int previous) {
    i3Darray& table = Table();
    if (previous != -1) {
        const int layer = previous + 1;
        if (layer > table.sizeZ())
            return;
        // The loop below writes joined pairs alone, so without this a join removed in M would
        // survive in the table.
        table.zeroZlayer(layer);
        for (int p = 1; p <= M.sizeY(); ++p)
            for (int i = 1; i <= M.sizeX(); ++i)
                if (const int n = M(i, p); n > 0 && n <= table.sizeX() && p <= table.sizeY())
                    table(n, p, layer) = i;
    }
    // Emptied before the read, so that CanShow is false if the read fails or ShownCable throws.
    Topology.reset();
    const cable::TopologyRead read = cable::ReadTopology(ShownCable().CableData);
    if (!read.Topology)
        return;
    Topology = read.Topology;
    const int rows = Topology->RowCount();
    M.resize(rows, std::max(request_.TerminalCount, 0));
    CurrentCable = Selected;
    const int layer = CurrentCable + 1;
    if (layer > table.sizeZ())
        return;
    for (int p = 1; p <= table.sizeY(); ++p)
        for (int n = 1; n <= table.sizeX(); ++n)
            if (const int r = table(n, p, layer); r > 0 && r <= rows && p <= M.sizeY())
                M(r, p) = n;
}

bool ConnectionEditor::CanShow() const {
    return Topology && Topology->Columns == 5 && Topology->RowCount() >= 1;
}

ConnectionLayout ConnectionEditor::Layout(int width, int height) const {
    return {width, height, Topology ? Topology->RowCount() : 0, request_.TerminalCount};
}

void ConnectionEditor::DeleteConnections() {
    // Resizing to the same size is what clears the matrix; this relies on resize zeroing the
    // cells.
    M.resize(M.sizeX(), M.sizeY());
}

void ConnectionEditor::ConnectAll() {
    DeleteConnections();
    if (!Topology)
        return;
    const cable::CableTopology& t = *Topology;
    // Carried on through both loops, so shields get the terminals after the last conductor. With
    // conductors on rows 2 and 3 and a shield closing on row 4, they get terminals 1, 2 and 3.
    int terminal = 1;
    for (int j = 1; j <= t.RowCount() && j <= M.sizeX(); ++j)
        if (t.Row(j).IsConductor() && terminal <= M.sizeY())
            M(j, terminal++) = int(t.Row(j).Values[2]);
    for (int s = int(t.Shields.size()); s >= 1; --s) {
        const cable::ShieldRows& shield = t.Shields[size_t(s - 1)];
        if (shield.Opening != shield.Closing && terminal <= M.sizeY() &&
            shield.Closing <= M.sizeX())
            M(shield.Closing, terminal++) = int(t.Row(shield.Opening).Values[2]);
    }
}

void ConnectionEditor::Toggle(int row, int terminal) {
    if (!Topology || row < 1 || row > M.sizeX() || terminal < 1 || terminal > M.sizeY())
        return;
    const cable::CableTopology& t = *Topology;
    const bool shield = t.ShieldClosedAt(row) != 0;
    const int conductor = t.Row(row).Conductor;
    if (M(row, terminal) != 0) {
        M(row, terminal) = 0;
        if (shield)
            ZeroShieldValues(conductor);
        return;
    }
    // Clearing the row first keeps a shield on one terminal: joined to 2 and toggled at 5, it ends
    // up on 5 alone.
    if (shield) {
        for (int q = 1; q <= M.sizeY(); ++q)
            M(row, q) = 0;
        ZeroShieldValues(conductor);
    }
    M(row, terminal) = conductor;
}

void ConnectionEditor::ZeroShieldValues(int conductor) {
    if (!Topology)
        return;
    senhet& c = ShownCable();
    const int i = ShieldSlot(c, *Topology, conductor, false);
    const bool end1 = ShownEndIsEnd1();
    d1Darray* values[] = {end1 ? &c.LoadR1 : &c.LoadR2, end1 ? &c.LoadL1 : &c.LoadL2,
                          end1 ? &c.LoadC1 : &c.LoadC2};
    // Index 0, for a shield without a place in the arrays, fails the range test and changes
    // nothing.
    for (d1Darray* v : values)
        if (i >= 1 && i <= v->size())
            (*v)(i) = 0;
}

std::array<double, 3> ConnectionEditor::ShieldValues(int conductor) {
    if (!Topology)
        return {};
    senhet& c = ShownCable();
    const int shields = int(Topology->Shields.size());
    // Sizing comes before the slot search, whose answer depends on the array sizes. This can
    // change the cable even though the caller just reads.
    if (c.LoadR1.size() != shields)
        c.setConductorCount(shields);
    const int i = ShieldSlot(c, *Topology, conductor, false);
    if (i < 1 || i > c.LoadR1.size())
        return {};
    if (ShownEndIsEnd1())
        return {c.LoadR1(i), c.LoadL1(i), c.LoadC1(i)};
    return {c.LoadR2(i), c.LoadL2(i), c.LoadC2(i)};
}

void ConnectionEditor::SetShieldValues(int conductor, const std::array<double, 3>& values) {
    (void)ShieldValues(conductor); // sizes the arrays
    if (!Topology)
        return;
    senhet& c = ShownCable();
    const int i = ShieldSlot(c, *Topology, conductor, true);
    if (i < 1 || i > c.LoadR1.size())
        return;
    // The recorded number is what lets a later search without `claim` find a claimed index again.
    c.ConductorCodes(i) = conductor;
    const bool end1 = ShownEndIsEnd1();
    (end1 ? c.LoadR1 : c.LoadR2)(i) = values[0];
    (end1 ? c.LoadL1 : c.LoadL2)(i) = values[1];
    (end1 ? c.LoadC1 : c.LoadC2)(i) = values[2];
}

ConnectionEditor::Press ConnectionEditor::MouseDown(bool rightButton, int x, int y,
                                                    const ConnectionLayout& l,
                                                    int& shieldConductor) {
    if (rightButton) {
        EndDrag();
        return Press::Repaint;
    }
    if (!CanShow())
        return Press::Nothing;
    const int terminal = HitTerminal(l, x, y);
    const RowHit row = HitConductor(l, *Topology, x, y);
    // With a line already started, this press is the second click: the opposite side joins, the
    // starting side cancels, and a press on neither keeps the line.
    if (Drag.Active) {
        const bool fromRow = Drag.Row >= 0;
        if ((!fromRow && terminal > 0) || (fromRow && row.Row > 0)) {
            EndDrag();
            return Press::Repaint;
        }
        if (fromRow && terminal > 0) {
            const int from = Drag.Row;
            // EndDrag resets Drag, so the starting row is copied out before it.
            EndDrag();
            Toggle(from, terminal);
            return Press::Repaint;
        }
        if (!fromRow && row.Row > 0) {
            const int to = Drag.Terminal;
            EndDrag();
            Toggle(row.Row, to);
            return Press::Repaint;
        }
        return Press::Nothing;
    }
    // Tested before rows and terminals, so a press where a box overlaps one of them edits the
    // shield.
    if (const int shield = HitShieldBox(l, *Topology, M, x, y); shield >= 0) {
        shieldConductor = shield;
        return Press::EditShield;
    }
    if (row.Row > 0) {
        Drag = {true, row.Row, -1, row.Shield, row.Conductor, x, y, x, y, true};
        return Press::Repaint;
    }
    if (terminal > 0) {
        Drag = {true, -1, terminal, false, 0, x, y, x, y, true};
        return Press::Repaint;
    }
    return Press::Nothing;
}

bool ConnectionEditor::MouseUp(int x, int y, const ConnectionLayout& l) {
    if (!Drag.Active || !Drag.Pressed || !CanShow())
        return false;
    // Cleared at the first release, so later releases while the line waits for its second click
    // are ignored.
    Drag.Pressed = false;
    const int terminal = HitTerminal(l, x, y);
    const RowHit row = HitConductor(l, *Topology, x, y);
    const bool fromRow = Drag.Row >= 0;
    if (fromRow && terminal > 0) {
        const int from = Drag.Row;
        EndDrag();
        Toggle(from, terminal);
        return true;
    }
    if (!fromRow && row.Row > 0) {
        const int to = Drag.Terminal;
        EndDrag();
        Toggle(row.Row, to);
        return true;
    }
    // Released where it started: a click, the line waits for the second one.
    if ((fromRow && row.Row == Drag.Row) || (!fromRow && terminal == Drag.Terminal))
        return false;
    EndDrag();
    return true;
}

bool ConnectionEditor::MouseMove(int x, int y) {
    if (!Drag.Active)
        return false;
    Drag.EndX = x;
    Drag.EndY = y;
    return true;
}
