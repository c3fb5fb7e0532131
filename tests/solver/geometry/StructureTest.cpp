/*
 * Checks that a CAN bus model and a typed connection matrix turn into rows of the input grids, and
 * that a refusal leaves the wire grid as it was. AddCanBus runs on prepared grids, and its rows
 * are then found by tag, because wire numbers depend on what the grid already held. AddConnections
 * gets small matrices and answers with message lines, none on success. The last test replays
 * stored fuzz seeds through the check that the fuzz target runs. Grids are built anew inside the
 * tests, so no state passes between them.
 */
#include "solver/geometry/CanBus.h"
#include "solver/geometry/ConnectionMatrix.h"

#include "solver/project/WireEdit.h"
#include "tests/solver/geometry/fuzz/MatrixChecks.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace geo;
using quill::GridKind;
using quill::InputGrids;

namespace {

// The row of the wire, source or load with `tag` in its tag column.
const std::vector<std::string>* Tagged(const quill::CellTable& t, std::size_t column,
                                       const std::string& tag) {
    // The first match wins. The pointer refers into the table itself, so it holds only until the
    // table changes; null means the tag is absent, which the open-branch test relies on.
    for (const auto& row : t)
        if (row[column] == tag)
            return &row;
    return nullptr;
}

} // namespace

TEST(CanBus, DefaultsGiveTwentyWires) {
    InputGrids g(100, 20, 20, 20);
    // The unit of 100 and the set pmcplane go in first so that the checks below can see AddCanBus
    // replace them: the unit becomes 1, and pmcplane goes off as groundplane goes on.
    g.WireGridUnit = 100;
    g.pmcplane = true;
    ASSERT_EQ(AddCanBus(g, {}, {}, '.'), std::nullopt);
    EXPECT_EQ(UsedRows(g, GridKind::Wire), 20);
    EXPECT_EQ(UsedRows(g, GridKind::Volt), 2);
    EXPECT_EQ(UsedRows(g, GridKind::Imp), 14);
    EXPECT_TRUE(g.groundplane);
    EXPECT_FALSE(g.pmcplane);
    EXPECT_EQ(g.WireGridUnit, 1);

    const auto* bus = Tagged(g.WireGrid, 9, "Bus Hi (Tx-Rx)");
    ASSERT_TRUE(bus);
    const double want[6] = {-0.005, -0.74, 0.05, -0.005, 0.74, 0.05};
    // Cells 1 to 6 hold the two ends, x y z each. They are compared as numbers, since computed
    // coordinates may differ in the last digits; the radius and basis count below are compared as
    // text, which also pins their spelling.
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_NEAR(*quill::CellNumber((*bus)[c + 1], '.'), want[c], 1e-12) << c;
    EXPECT_EQ((*bus)[7], "0.001");
    EXPECT_EQ((*bus)[8], "14");
    EXPECT_EQ((*Tagged(g.WireGrid, 9, "Bus Hi (T1-Tx)"))[8], "1");
    EXPECT_EQ((*Tagged(g.WireGrid, 9, "T1-Hi"))[8], "1");
    EXPECT_EQ((*Tagged(g.WireGrid, 9, "T1-Hi"))[7], "0.0001");
    EXPECT_EQ((*Tagged(g.WireGrid, 9, "Tx-Hi"))[8], "2");

    // Loads sit on their wires: the termination's ground load is infinite.
    const auto* zg = Tagged(g.ImpGrid, 6, "ZgT1");
    ASSERT_TRUE(zg);
    // Cell 0 of a load is a 1-based wire number, so the wire's index is one less. Going through it
    // to the tag proves that the load points at the right wire, whatever number that wire got.
    EXPECT_EQ(g.WireGrid[static_cast<std::size_t>(std::stoi((*zg)[0]) - 1)][9], "T1-GND");
    EXPECT_EQ((*zg)[2], "INF");
    EXPECT_EQ((*zg)[4], "4.7E-9");
    EXPECT_EQ((*Tagged(g.ImpGrid, 6, "ZgTx"))[2], "0");
    EXPECT_EQ((*Tagged(g.ImpGrid, 6, "Z3Rx-a"))[2], "25000");
    EXPECT_EQ((*Tagged(g.ImpGrid, 6, "Z3Rx-a"))[4], "2E-11");
    const auto* u1 = Tagged(g.VoltGrid, 5, "U1Tx");
    ASSERT_TRUE(u1);
    EXPECT_EQ(g.WireGrid[static_cast<std::size_t>(std::stoi((*u1)[0]) - 1)][9], "Tx-Hi");
    EXPECT_EQ((*u1)[1], "0");
    EXPECT_EQ((*Tagged(g.ImpGrid, 6, "Z1Tx"))[1], "1");
}

TEST(CanBus, OpenBranchesAppendAndModify) {
    CanBusInput open;
    // An infinite R1 together with a zero C1 leaves the branch open. Its wire Rx-Hi and its load
    // Z1Rx are then both left out, so 19 of the 20 wires remain.
    open.R1Rx = kInfinite;
    open.C1Rx = 0;
    InputGrids g(100, 20, 20, 20);
    ASSERT_EQ(AddCanBus(g, open, {}, '.'), std::nullopt);
    EXPECT_EQ(UsedRows(g, GridKind::Wire), 19);
    EXPECT_FALSE(Tagged(g.WireGrid, 9, "Rx-Hi"));
    EXPECT_FALSE(Tagged(g.ImpGrid, 6, "Z1Rx"));

    InputGrids one(100, 20, 20, 20);
    // With one row filled and no start row given, the bus is appended from index 1. The wire
    // numbers held by the loads must move along with it, or they would point at the wrong wires.
    one.WireGrid[0][1] = "9";
    ASSERT_EQ(AddCanBus(one, {}, {}, '.'), std::nullopt);
    EXPECT_EQ(one.WireGrid[0][1], "9");
    EXPECT_EQ(one.WireGrid[1][9], "Bus Hi (T1-Tx)");
    EXPECT_EQ((*Tagged(one.ImpGrid, 6, "R1T1"))[0], std::to_string(8 + 1)); // T1-Hi is wire 9 now

    InputGrids modify(100, 20, 20, 20);
    // Filled rows surround the target range. Start row 5 is 1-based, so the 20 wires overwrite
    // indexes 4 to 23, and the neighbours at 3 and 24 must keep their 7.
    for (std::size_t r = 0; r < 30; ++r)
        modify.WireGrid[r][1] = "7";
    ASSERT_EQ(AddCanBus(modify, {}, {5, 1, 1}, '.'), std::nullopt);
    EXPECT_EQ(modify.WireGrid[3][1], "7");
    EXPECT_EQ(modify.WireGrid[4][9], "Bus Hi (T1-Tx)");
    EXPECT_EQ(modify.WireGrid[23][9], "T2-Low");
    EXPECT_EQ(modify.WireGrid[24][1], "7");
}

TEST(CanBus, RefusalsChangeNothing) {
    // dTx and dRx of 0.75 each coincide while 1 each exceeds the bus length, so the two messages
    // are told apart. With a = 0.005 twice the radius is 0.01. A frequency of exactly zero is
    // refused, while the resistances and C3 are refused for being negative.
    const struct {
        std::function<void(CanBusInput&)> set;
        const char* message;
        const char* field;
    } cases[] = {
        {[](CanBusInput& in) { in.dTx = in.dRx = 0.75; }, "The Tx and Rx coincide", "dtxt"},
        {[](CanBusInput& in) { in.dTx = in.dRx = 1; },
         "The sum of dTx and dRx must be smaller than the bus length", "dtxt"},
        {[](CanBusInput& in) { in.a = 0.005; },
         "The distance between bus wires must be greater than two times the wire radius", "dt"},
        {[](CanBusInput& in) { in.C3Rx = -1; },
         "The capacitance (C3) must be greater or equal zero", "c3rxt"},
        {[](CanBusInput& in) { in.Rg2 = -2; },
         "The resistance (Rg) must be greater or equal to zero", "rg2t"},
        {[](CanBusInput& in) { in.R1Rx = -1; },
         "The resistance (R1) must be greater or equal to zero", "r1rxt"},
        {[](CanBusInput& in) { in.fmaxMHz = 0; },
         "Maximum frequency (in MHz) must be greater than zero", "maxfreqt"},
    };
    for (const auto& c : cases) {
        // Starting from fresh defaults keeps the cases independent. The defaults themselves pass,
        // as checked after the loop, so a refusal is due to what the case changed.
        CanBusInput in;
        c.set(in);
        const auto refusal = CheckCanBus(in);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->field, c.field);
    }
    EXPECT_FALSE(CheckCanBus({}));

    // The 20 wires fit in 25 rows, but the 14 loads do not fit in 10. The wire grid alone would
    // have passed, so comparing with the copy shows that no wire is written before the impedance
    // grid is found too short.
    InputGrids small(25, 20, 20, 10);
    small.WireGridUnit = 1000;
    const InputGrids was = small;
    EXPECT_EQ(AddCanBus(small, {}, {}, '.'),
              "Not enough rows in impedance grid, increase the number of rows in Settings");
    EXPECT_EQ(small.WireGrid, was.WireGrid);
    EXPECT_EQ(small.WireGridUnit, 1000);
    EXPECT_FALSE(small.groundplane);
    InputGrids gap(100, 20, 20, 20);
    // Row 3 is filled while rows 1 and 2 are empty, so appending is refused and the first empty
    // row is named. With start row 90 the bus would need rows 90 to 109 of 100, and the message is
    // about space instead.
    gap.WireGrid[2][1] = "1";
    EXPECT_EQ(AddCanBus(gap, {}, {}, '.'), "Error: Empty row 1 in wiregrid");
    EXPECT_EQ(AddCanBus(gap, {}, {90, 0, 0}, '.'),
              "Not enough rows in wiregrid, increase the number of rows in Settings");
}

namespace {

ConnectionMatrix Matrix(const std::vector<std::vector<std::string>>& points,
                        const std::vector<std::vector<std::string>>& wires) {
    // Cells that are not given stay as constructed, so a wire may be listed without its tag. The
    // lists must not be larger than the matrix's own tables.
    ConnectionMatrix m;
    for (std::size_t r = 0; r < points.size(); ++r)
        for (std::size_t c = 0; c < points[r].size(); ++c)
            m.coordinates[r][c] = points[r][c];
    for (std::size_t r = 0; r < wires.size(); ++r)
        for (std::size_t c = 0; c < wires[r].size(); ++c)
            m.connections[r][c] = wires[r][c];
    return m;
}

} // namespace

TEST(ConnectionMatrix, ChecksAndTransfer) {
    const std::vector<std::vector<std::string>> two = {{"0", "0", "0"}, {"0", "0", "1"}};
    // Wires 1-2 and 2-1 count as equal, so direction does not matter. An unreadable cell ends the
    // check early: the abc case also has a wire from point 1 to itself with radius 0, yet one
    // message comes back. With readable cells the four consistency messages are listed together,
    // coordinates before wires.
    const struct {
        const char* name;
        ConnectionMatrix m;
        std::vector<std::string> lines;
    } cases[] = {
        {"one point",
         Matrix({{"0", "0", "0"}}, {{"1", "2", "1", "1"}}),
         {"Error: Too few coordinates", "", "Aborted..."}},
        {"no wires", Matrix(two, {}), {"Error: Too few wires", "", "Aborted..."}},
        {"equal wires",
         Matrix(two, {{"1", "2", "1e-3", "1"}, {"2", "1", "1e-3", "1"}}),
         {"Error: Wires in connection matrix row 1 and 2 are equal", "", "Aborted..."}},
        {"out of range",
         Matrix(two, {{"1", "3", "1e-3", "1"}}),
         {"Error: Wire in connection matrix row 1 have end point(s) out of range of coordinate "
          "index",
          "", "Aborted..."}},
        {"conversion hides the rest",
         Matrix({{"abc", "0", "0"}, {"0", "0", "0"}}, {{"1", "1", "0", "0"}}),
         {"Error: Invalid value(s) in coordinate matrix row 1", "", "Aborted..."}},
        {"consistency in order",
         Matrix({{"0", "0", "0"}, {"0", "0", "0"}}, {{"1", "1", "0", "0"}}),
         {"Error: Coordinates in row 1 and 2 are equal",
          "Error: Wire in connection matrix row 1 have same end points",
          "Error: Wire in connection matrix row 1 have a radius <=0",
          "Error: Wire in connection matrix row 1 have too few basis functions (>=1)", "",
          "Aborted..."}},
    };
    for (const auto& c : cases) {
        InputGrids g(10, 1, 1, 1);
        EXPECT_EQ(AddConnections(g, c.m, '.'), c.lines) << c.name;
        EXPECT_EQ(quill::WireCount(g.WireGrid), 0) << c.name;
    }

    InputGrids m(10, 1, 1, 1);
    // The written row is the wire number, both ends, radius, basis functions and tag; the point
    // numbers 1 and 2 have been replaced by their coordinates.
    ASSERT_TRUE(AddConnections(m, Matrix(two, {{"1", "2", "0.001", "5", "a"}}), '.').empty());
    EXPECT_EQ(m.WireGrid[0],
              (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "1", "0.001", "5", "a"}));
    InputGrids cm(10, 1, 1, 1);
    // Coordinates and radius are both scaled by the unit: 1 becomes 100 and 1e-3 becomes 0.1.
    cm.WireGridUnit = 100;
    ASSERT_TRUE(AddConnections(cm, Matrix(two, {{"1", "2", "1e-3", "5"}}), '.').empty());
    EXPECT_EQ(cm.WireGrid[0][6], "100");
    EXPECT_EQ(cm.WireGrid[0][7], "0.1");
    // Values that overflow in the grid's unit are refused, not written as "inf".
    const struct {
        // A double ends near 1.8e308. The typed values are finite and convert, but 1e308 * 1000,
        // -1e307 * 100 and 1e306 * 1000 are not, so the overflow appears only after scaling.
        double unit;
        ConnectionMatrix m;
        std::string line;
    } huge[] = {
        {1000, Matrix({{"0", "0", "0"}, {"0", "0", "1e308"}}, {{"1", "2", "1e-3", "5"}}),
         "Error: Value(s) in coordinate matrix row 2 too large for the wire grid's unit"},
        {100, Matrix({{"-1e307", "0", "0"}, {"0", "0", "1"}}, {{"1", "2", "1e-3", "5"}}),
         "Error: Value(s) in coordinate matrix row 1 too large for the wire grid's unit"},
        {1000, Matrix(two, {{"1", "2", "1e306", "5"}}),
         "Error: Value(s) in connection matrix row 1 too large for the wire grid's unit"},
    };
    for (const auto& c : huge) {
        InputGrids g(10, 1, 1, 1);
        g.WireGridUnit = c.unit;
        EXPECT_EQ(AddConnections(g, c.m, '.'), (std::vector<std::string>{c.line, "", "Aborted..."}))
            << c.line;
        EXPECT_EQ(quill::WireCount(g.WireGrid), 0) << c.line;
    }
    InputGrids metres(10, 1, 1, 1); // the same values fit in metres
    ASSERT_TRUE(AddConnections(metres, huge[0].m, '.').empty());
    EXPECT_EQ(metres.WireGrid[0][6], "1e308");

    // Two wires do not fit in one row either, yet their equality is reported first: consistency
    // comes before space. Once the row is taken, a valid single wire gets the message about rows.
    InputGrids full(1, 1, 1, 1);
    EXPECT_EQ(AddConnections(full, Matrix(two, {{"1", "2", "1", "1"}, {"2", "1", "1", "1"}}), '.')
                  .front(),
              "Error: Wires in connection matrix row 1 and 2 are equal");
    full.WireGrid[0][1] = "0";
    EXPECT_EQ(AddConnections(full, Matrix(two, {{"1", "2", "1", "1"}}), '.'),
              (std::vector<std::string>{
                  "Not enough rows in wire grid, increase the number of rows in Settings", "",
                  "Aborted..."}));
}

TEST(ConnectionMatrixFuzzSeeds, EverySeedPassesItsCheck) {
    const auto files = fuzzseeds::Files("solver/geometry", "solver_connection_matrix");
    // Without this an empty or misplaced seed folder would let the loop pass with nothing checked.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(matrixfuzz::CheckConnectionMatrix(fuzzseeds::Bytes(file)), "") << file;
}
