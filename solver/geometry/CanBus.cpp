/*
 * Turns the dimensions and circuit values of a CAN bus set-up into rows of the wire, voltage
 * source and impedance grids. CheckCanBus tests the input and names the field at fault. AddCanBus
 * has Layout build a list of wires that carry their own sources and loads, checks that all three
 * grids have room, and only then writes. Sources and loads refer to their wire by its row number,
 * so the rows of the three grids are written together, wire by wire.
 */
#include "solver/geometry/CanBus.h"

#include "solver/project/WireEdit.h"

#include <cmath>
#include <functional>

namespace geo {

namespace {

struct Load {
    double position = 0.5, R = 0, L = 0, C = 0;
    std::string file, tag;
};

struct Source {
    std::string file, tag;
};

// One wire with everything attached to it. The minimum is a lower limit for the basis count that
// the frequency would give, and 0 sets none.
struct BusWire {
    std::string tag;
    Point a, b;
    double radius;
    int minimum = 0;
    std::vector<Source> sources;
    std::vector<Load> loads;
};

// A branch is left open when its resistance is infinite and its capacitance 0.
bool Branch(double R, double C) {
    // R = 0 counts as present, a direct connection, so the default RgTx and CgTx of 0 still build
    // the Tx-GND wire. The default Rg1 is infinite, yet its 4.7 nF keeps that branch too.
    return R != kInfinite || C > 0;
}

// The bus runs along y from -L/2 to L/2 at height h, with Hi at x = -d/2 and Low at x = d/2.
// Terminations, Tx and Rx each have a centre node at x = 0, from which thin wires lead to both
// lines and to ground. The default input gives 20 wires, 2 sources and 14 loads.
std::vector<BusWire> Layout(const CanBusInput& in) {
    const double L = in.L, h = in.h, x = in.d / 2, a = in.a, thin = in.a / 10;
    // With L = 1.5 and both distances 0.01, Tx sits at y = -0.74 and Rx at y = 0.74.
    const double yT = -L / 2 + in.dTx, yR = L / 2 - in.dRx;
    std::vector<BusWire> w;
    const auto rc = [](double R, double C, const char* tag) { return Load{0.5, R, 0, C, "", tag}; };
    const double side[2] = {-x, x};
    const char* names[2] = {"Hi", "Low"};
    for (int s = 0; s < 2; ++s) {
        const std::string n = std::string("Bus ") + names[s];
        // Each line is cut at yT and yR because the engine joins wires only where their ends meet.
        // Using the same values for the cross wires makes those ends coincide exactly.
        w.push_back({n + " (T1-Tx)", {side[s], -L / 2, h}, {side[s], yT, h}, a, 0, {}, {}});
        w.push_back({n + " (Tx-Rx)", {side[s], yT, h}, {side[s], yR, h}, a, 0, {}, {}});
        w.push_back({n + " (Rx-T2)", {side[s], yR, h}, {side[s], L / 2, h}, a, 0, {}, {}});
    }
    // Only the ground leg can drop out. The Hi and Low legs are built even for an infinite
    // resistance, which then appears as INF in the impedance grid.
    const auto termination = [&](const char* t, double y, double R1, double R2, double Rg,
                                 double Lg, double Cg) {
        const std::string n(t);
        if (Branch(Rg, Cg))
            w.push_back(
                {n + "-GND", {0, y, h}, {0, y, 0}, thin, 0, {}, {{0.5, Rg, Lg, Cg, "", "Zg" + n}}});
        // Load copies the tag into a std::string within this expression, so the temporary behind
        // c_str() lives long enough.
        w.push_back(
            {n + "-Hi", {0, y, h}, {-x, y, h}, thin, 0, {}, {rc(R1, 0, ("R1" + n).c_str())}});
        w.push_back(
            {n + "-Low", {0, y, h}, {x, y, h}, thin, 0, {}, {rc(R2, 0, ("R2" + n).c_str())}});
    };
    termination("T1", -L / 2, in.R1T1, in.R2T1, in.Rg1, in.Lg1, in.Cg1);
    if (Branch(in.RgTx, in.CgTx))
        w.push_back({"Tx-GND",
                     {0, yT, h},
                     {0, yT, 0},
                     thin,
                     0,
                     {},
                     {{0.5, in.RgTx, in.LgTx, in.CgTx, "", "ZgTx"}}});
    // At 0.005 m with the default spacing this wire would get a single basis function, so the
    // minimum of 2 decides.
    w.push_back({"Tx-Hi",
                 {0, yT, h},
                 {-x, yT, h},
                 thin,
                 2,
                 {{in.U1Tx, "U1Tx"}},
                 {{1, 0, 0, 0, in.Z1Tx, "Z1Tx"}}});
    w.push_back({"Tx-Low",
                 {0, yT, h},
                 {x, yT, h},
                 thin,
                 2,
                 {{in.U2Tx, "U2Tx"}},
                 {{1, 0, 0, 0, in.Z2Tx, "Z2Tx"}}});
    if (Branch(in.RgRx, in.CgRx))
        w.push_back({"Rx-GND",
                     {0, yR, h},
                     {0, yR, 0},
                     thin,
                     0,
                     {},
                     {{0.5, in.RgRx, in.LgRx, in.CgRx, "", "ZgRx"}}});
    if (Branch(in.R1Rx, in.C1Rx))
        w.push_back(
            {"Rx-Hi", {0, yR, h}, {-x, yR, h}, thin, 0, {}, {rc(in.R1Rx, in.C1Rx, "Z1Rx")}});
    if (Branch(in.R2Rx, in.C2Rx))
        w.push_back(
            {"Rx-Low", {0, yR, h}, {x, yR, h}, thin, 0, {}, {rc(in.R2Rx, in.C2Rx, "Z2Rx")}});
    if (Branch(in.R3Rx, in.C3Rx)) {
        // Two halves in series: R3 in parallel with C3 between Hi and Low.
        const double R = in.R3Rx / 2, C = 2 * in.C3Rx;
        // The centre lies dRx / 4 before yR so that these two wires do not coincide with Rx-Hi and
        // Rx-Low. The default 50 kOhm and 10 pF become 25 kOhm and 20 pF in each half, and an
        // infinite R3 stays infinite when halved.
        w.push_back(
            {"Rx-a", {0, yR - in.dRx / 4, h}, {x, yR, h}, thin, 0, {}, {rc(R, C, "Z3Rx-a")}});
        w.push_back(
            {"Rx-b", {0, yR - in.dRx / 4, h}, {-x, yR, h}, thin, 0, {}, {rc(R, C, "Z3Rx-b")}});
    }
    termination("T2", L / 2, in.R1T2, in.R2T2, in.Rg2, in.Lg2, in.Cg2);
    return w;
}

// The first row to write in a grid: the placement's, or the first unused one.
int FirstRow(const quill::CellTable& t, quill::GridKind kind, int placed) {
    // Placements count rows from 1 and the tables from 0, so a placement of 5 gives index 4.
    return placed > 0 ? placed - 1 : UsedRows(t, kind);
}

std::optional<std::string> RowsRefusal(const quill::InputGrids& g, quill::GridKind kind, int placed,
                                       int needed, const char* name) {
    const quill::CellTable& t = g.Grid(kind);
    const int first = FirstRow(t, kind, placed);
    // Applies to appending only: with rows 1, 2 and 4 filled, new rows would start at row 3 and
    // run over row 4, so row 3 is reported. An explicit placement skips this test and may
    // overwrite filled rows.
    if (placed <= 0 && quill::LastFilledRow(t, kind) >= first && needed > 0)
        return "Error: Empty row " + std::to_string(first + 1) + " in " + name;
    if (first + needed > static_cast<int>(t.size()))
        return std::string("Not enough rows in ") + name +
               ", increase the number of rows in Settings";
    return std::nullopt;
}

} // namespace

int UsedRows(const quill::CellTable& t, quill::GridKind kind) {
    int n = 0;
    // Stops at the first gap, so filled rows below an empty one are not counted.
    while (n < static_cast<int>(t.size()) && quill::RowFilled(t, static_cast<std::size_t>(n), kind))
        ++n;
    return n;
}

int UsedRows(const quill::InputGrids& g, quill::GridKind kind) {
    return UsedRows(g.Grid(kind), kind);
}

std::optional<Refusal> CheckCanBus(const CanBusInput& in) {
    struct Rule {
        bool ok;
        const char* message;
        const char* field;
    };
    const auto res = [](double r) { return r >= 0; }; // "INF" included
    // The order decides which message appears when several rules fail. The test for coincidence
    // stands before the one for the sum, so L = 1.5 with dTx = 1 and dRx = 0.5 is reported as
    // coinciding, while dRx = 0.6 fails the sum rule. Every test is a comparison that is false for
    // NaN, so such a value is refused as well.
    const Rule rules[] = {
        {in.L > 0, "The total bus length must be greater than zero", "lt"},
        {in.h > 0, "The height over the ground plane must be greater than zero", "ht"},
        {in.d > 0, "The distance between bus wires must be greater than zero", "dt"},
        {in.a > 0, "The wire radius must be greater than zero", "radt"},
        {in.h > in.a, "The height over the ground plane must be greater than the wire radius",
         "ht"},
        {in.d > 2 * in.a,
         "The distance between bus wires must be greater than two times the wire radius", "dt"},
        {in.dTx > 0, "The distance between Tx and Termination 1 must be greater than zero", "dtxt"},
        {in.dTx < in.L,
         "The distance between Tx and Termination 1 must be smaller than the length of the bus",
         "dtxt"},
        {in.dRx > 0, "The distance between Rx and Termination 2 must be greater than zero", "drxt"},
        {in.dRx < in.L,
         "The distance between Rx and Termination 2 must be smaller than the length of the bus",
         "drxt"},
        {std::abs(in.dTx + in.dRx - in.L) > 1e-6, "The Tx and Rx coincide", "dtxt"},
        // Tx beyond Rx would build the bus wires between them reversed and overlapping.
        {in.dTx + in.dRx < in.L, "The sum of dTx and dRx must be smaller than the bus length",
         "dtxt"},
        {res(in.R1T1), "The resistance (R1) must be greater or equal to zero", "r11t"},
        {res(in.R2T1), "The resistance (R2) must be greater or equal to zero", "r12t"},
        {res(in.Rg1), "The resistance (Rg) must be greater or equal to zero", "rg1t"},
        {in.Lg1 >= 0, "The inductance (Lg) must be greater or equal zero", "lg1t"},
        {in.Cg1 >= 0, "The capacitance (Cg) must be greater or equal zero", "cg1t"},
        {res(in.R1T2), "The resistance (R1) must be greater or equal to zero", "r21t"},
        {res(in.R2T2), "The resistance (R2) must be greater or equal to zero", "r22t"},
        {res(in.Rg2), "The resistance (Rg) must be greater or equal to zero", "rg2t"},
        {in.Lg2 >= 0, "The inductance (Lg) must be greater or equal zero", "lg2t"},
        {in.Cg2 >= 0, "The capacitance (Cg) must be greater or equal zero", "cg2t"},
        {res(in.RgTx), "The resistance (Rg) must be greater or equal to zero", "rgtxt"},
        {in.LgTx >= 0, "The inductance (Lg) must be greater or equal zero", "lgtxt"},
        {in.CgTx >= 0, "The capacitance (Cg) must be greater or equal zero", "cgtxt"},
        {res(in.R1Rx), "The resistance (R1) must be greater or equal to zero", "r1rxt"},
        {in.C1Rx >= 0, "The capacitance (C1) must be greater or equal zero", "c1rxt"},
        {res(in.R2Rx), "The resistance (R2) must be greater or equal to zero", "r2rxt"},
        {in.C2Rx >= 0, "The capacitance (C2) must be greater or equal zero", "c2rxt"},
        {res(in.R3Rx), "The resistance (R3) must be greater or equal to zero", "r3rxt"},
        {in.C3Rx >= 0, "The capacitance (C3) must be greater or equal zero", "c3rxt"},
        {res(in.RgRx), "The resistance (Rg) must be greater or equal to zero", "rgrxt"},
        {in.LgRx >= 0, "The inductance (Lg) must be greater or equal zero", "lgrxt"},
        {in.CgRx >= 0, "The capacitance (Cg) must be greater or equal zero", "cgrxt"},
        {in.fmaxMHz > 0, "Maximum frequency (in MHz) must be greater than zero", "maxfreqt"},
    };
    for (const Rule& r : rules)
        if (!r.ok)
            return Refusal{r.message, r.field};
    return std::nullopt;
}

int CanBusBasisCount(double fmaxMHz, double length) {
    // The wavelength is 300 / fmaxMHz metres, so ten per wavelength come to fmaxMHz * length / 30.
    // At 300 MHz a wire of 1.48 m gives 14.8, cut to 14.
    const double n = std::trunc(fmaxMHz * length / 30);
    // The limit is applied before the cast because converting a double beyond the range of int is
    // undefined. Short wires and NaN end up with 1.
    return n >= 1 ? (n > 1e6 ? 1000000 : static_cast<int>(n)) : 1;
}

std::optional<std::string> AddCanBus(quill::InputGrids& g, const CanBusInput& in,
                                     const CanBusPlacement& at, char mark) {
    using quill::GridKind;
    // Expects values that CheckCanBus has accepted, as nothing below tests them again.
    const std::vector<BusWire> wires = Layout(in);
    int sources = 0, loads = 0;
    for (const BusWire& w : wires) {
        sources += static_cast<int>(w.sources.size());
        loads += static_cast<int>(w.loads.size());
    }
    // All three grids are checked before the first write, so a refusal cannot leave a set-up half
    // entered.
    if (auto r =
            RowsRefusal(g, GridKind::Wire, at.wireRow, static_cast<int>(wires.size()), "wiregrid"))
        return r;
    if (auto r = RowsRefusal(g, GridKind::Volt, at.voltRow, sources, "voltage source grid"))
        return r;
    if (auto r = RowsRefusal(g, GridKind::Imp, at.impRow, loads, "impedance grid"))
        return r;
    g.groundplane = true;
    g.pmcplane = false;
    quill::SetWireUnit(g, 1, mark);
    int wireRow = FirstRow(g.WireGrid, GridKind::Wire, at.wireRow);
    int voltRow = FirstRow(g.VoltGrid, GridKind::Volt, at.voltRow);
    int impRow = FirstRow(g.ImpGrid, GridKind::Imp, at.impRow);
    const auto text = [mark](double v) { return quill::CellText(v, mark); };
    for (const BusWire& w : wires) {
        auto& row = g.WireGrid[static_cast<std::size_t>(wireRow)];
        const double dx = w.b[0] - w.a[0], dy = w.b[1] - w.a[1], dz = w.b[2] - w.a[2];
        const int basis = std::max(
            CanBusBasisCount(in.fmaxMHz, std::sqrt(dx * dx + dy * dy + dz * dz)), w.minimum);
        // Cells 1 to 3 take the start point and 4 to 6 the end point. Cell 0 is left as it is.
        for (std::size_t c = 0; c < 3; ++c) {
            row[c + 1] = text(w.a[c]);
            row[c + 4] = text(w.b[c]);
        }
        row[7] = text(w.radius);
        row[8] = std::to_string(basis);
        row[9] = w.tag;
        // The wire's row number, counted from 1, links its sources and loads to it. It is taken
        // before wireRow moves on.
        const std::string id = std::to_string(wireRow + 1);
        ++wireRow;
        for (const Source& s : w.sources)
            g.VoltGrid[static_cast<std::size_t>(voltRow++)] = {id, "0", "0", "0", s.file, s.tag};
        for (const Load& l : w.loads)
            g.ImpGrid[static_cast<std::size_t>(impRow++)] = {
                id,   text(l.position), l.R == kInfinite ? "INF" : text(l.R), text(l.L), text(l.C), l.file,
                l.tag};
    }
    return std::nullopt;
}

} // namespace geo
