// The connection marks sit at exactly the wire ends where the engine places a
// junction, an image contact or a wall contact.
#include "solver/engine/EngineState.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"
#include "solver/view3d/Connections.h"
#include "tests/solver/project/GridRows.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A wire end and the point half a basis segment inside, which tells the
// wires meeting there apart.
using End = std::array<double, 6>;

// The ends (in metres) at which the engine joins or contacts a wire.
std::set<End> EngineEnds(const std::vector<engine::WireRow>& rows, bool pec, bool cavity,
                         double side) {
    // The engine's state outlives a call, so the lists are emptied before the next case's rows are
    // built; otherwise wires of one case could join those of another.
    engine::ClearLists();
    engine::EngineState& s = engine::Engine();
    s.UseFreeSpace = cavity ? 0 : 1;
    s.CavityLx = s.CavityLy = s.CavityLz = side;
    engine::BuildWires(rows);
    engine::PrepareRun(pec, false);
    std::set<End> ends;
    const auto& list = s.WireList;
    auto end = [&](std::size_t w, bool start) {
        const engine::Vec3 a = list[w]->Start, b = list[w]->End;
        const engine::Vec3 p = start ? a : b;
        // A wire with N basis functions has N + 1 pieces, so half a piece is 0.5 / (N + 1) of its
        // length. With N = 3 that is 0.125, counted forward from the start and, by the minus sign,
        // back from the end.
        const double f = (start ? 0.5 : -0.5) / (list[w]->BasisCount + 1);
        ends.insert(
            {p.x, p.y, p.z, p.x + f * (b.x - a.x), p.y + f * (b.y - a.y), p.z + f * (b.z - a.z)});
    };
    for (std::size_t w = 0; w < list.size(); ++w) {
        const engine::Wire& wire = *list[w];
        // A join index of 0 or more names the partner wire, and both ends of the joint are
        // entered. The set drops an end that is reached again from its partner.
        if (wire.StartJoin >= 0) {
            end(w, true);
            end(std::size_t(wire.StartJoin), wire.StartJoinsStart != 0);
        }
        if (wire.EndJoin >= 0) {
            end(w, false);
            end(std::size_t(wire.EndJoin), wire.EndJoinsStart != 0);
        }
        // Zero means no contact, 1 the start of the wire and any other value its end.
        if (wire.GroundContact)
            end(w, wire.GroundContact == 1);
        if (wire.StartOnWall)
            end(w, true);
        if (wire.EndOnWall)
            end(w, false);
    }
    // Free space is put back because the state is shared, and a cavity case would otherwise leave
    // its setting to later users.
    s.UseFreeSpace = 1;
    return ends;
}

} // namespace

TEST(SolverViewConnections, MarkedEndsAreTheEnginesJunctions) {
    const struct {
        const char* name;
        std::vector<engine::WireRow> rows; // metres
        bool pec, cavity;
        double unit;
    } cases[] = {{"three-wire star",
                  {{0, 0, 0, 1, 0, 0, 1e-3, 3},
                   {1, 0, 0, 1, 1, 0, 1e-3, 3},
                   {1, 0, 0, 2, 0, 0, 1e-3, 3},
                   {5, 5, 5, 6, 5, 5, 1e-3, 3}},
                  false,
                  false,
                  1},
                 {"vertical wire on PEC", {{0, 0, 0.0005, 0, 0, 1, 1e-3, 3}}, true, false, 1},
                 {"cavity in mm",
                  {{0.4999995, 0.2, 0.2, 0.3, 0.2, 0.2, 1e-6, 3},
                   {0.3, 0.2, 0.2, 0.3, 0.3, 0.2, 1e-6, 3},
                   {0.3, 0.3, 0.2, 0.3, 0.3, 0.3, 1e-6, 3}},
                  false,
                  true,
                  1000}};
    for (const auto& c : cases) {
        quill::SolverProject p{quill::InputGrids(10, 2, 2, 2)};
        p.grids.WireGridUnit = c.unit;
        p.grids.groundplane = c.pec;
        p.options.Greens.GreenFreeSpace = !c.cavity;
        p.options.Greens.CavityLx = p.options.Greens.CavityLy = p.options.Greens.CavityLz = 0.5;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const engine::WireRow& w = c.rows[r];
            // The rows are in metres while the grid holds text in its own unit, so 0.4999995 m
            // becomes 499.9995 in the millimetre case.
            auto text = [&](double v) { return quill::ExactCellText(v * c.unit, '.'); };
            gridrows::Row(p.grids.WireGrid, r,
                          {text(w.x1), text(w.y1), text(w.z1), text(w.x2), text(w.y2), text(w.z2),
                           text(w.radius), std::to_string(w.basisCount)},
                          1);
        }
        // The mark list names an end once for every partner. The star gives six marks, which the
        // set reduces to three ends, as on the engine's side.
        std::set<End> marked;
        for (const quill::ConnectionMark& m : quill::BuildConnectionMarks(p, '.'))
            marked.insert({m.end[0] / c.unit, m.end[1] / c.unit, m.end[2] / c.unit,
                           m.inner[0] / c.unit, m.inner[1] / c.unit, m.inner[2] / c.unit});
        const std::set<End> engineEnds = EngineEnds(c.rows, c.pec, c.cavity, 0.5);
        // Two empty sets would agree without testing anything, so every case must have at least
        // one contact.
        EXPECT_FALSE(engineEnds.empty()) << c.name;
        // Equal sizes are required before the walk below, which steps both ordered sets together
        // and would otherwise run past the end of the marks.
        ASSERT_EQ(marked.size(), engineEnds.size()) << c.name;
        auto a = marked.begin();
        for (const End& e : engineEnds) {
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR((*a)[std::size_t(k)], e[std::size_t(k)], 1e-12) << c.name;
            ++a;
        }
    }
}
