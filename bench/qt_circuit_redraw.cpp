// The circuit editor's full redraw, which every drag step makes: 500
// components of every kind with their names, into a 1200×800 picture through
// the painter surface, as the window draws it. Target: at most 16 ms.
#include "circuit/schematic/Drawing.h"
#include "platform/paint/PainterSurface.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Rows of components standing on a lattice of 2 grid steps, each kind in turn;
// every second one vertical, the couplings between neighbouring inductors.
schematic::Schematic Fixture(int count) {
    schematic::Schematic s;
    s.view.pitch = 25;
    s.view.width = 1200, s.view.height = 800;
    const char* kinds[] = {"R", "L", "C", "V", "I", "D", "S", "Y", "X", "A", "B", "J", "M"};
    std::vector<std::string> lines;
    std::string lastL;
    for (int k = 0; k < count; ++k) {
        // Wraps after 22 components: k = 45 gives column 1 and row 2, so x = 3 and y = 5.
        const int x = 1 + 2 * (k % 22), y = 1 + 2 * (k / 22);
        // With 13 kinds, an odd number, a kind changes direction each time it returns: R lies flat
        // at k = 0 and stands at k = 13.
        const bool vertical = k % 2 == 1;
        // Two end points one grid step apart: k = 1 is vertical at (3, 1) and gives "3 1 3 2".
        const std::string ends = std::to_string(x) + ' ' + std::to_string(y) + ' ' +
                                 std::to_string(vertical ? x : x + 1) + ' ' +
                                 std::to_string(vertical ? y + 1 : y);
        const std::string kind = kinds[k % 13];
        const std::string name = kind + std::to_string(k);
        std::string line;
        if (kind == "R")
            line = "R " + ends + " 100 " + name;
        else if (kind == "L") {
            line = "L " + ends + " 1E-6 0 " + name;
            // The first inductor has no partner yet. At k = 14 this adds "M L1 L14 0.8 M14", which
            // lands in the list just before the line of L14 itself.
            if (!lastL.empty())
                lines.push_back("M " + lastL + ' ' + name + " 0.8 M" + std::to_string(k));
            lastL = name;
        } else if (kind == "C")
            line = "C " + ends + " 1E-11 0 " + name;
        else if (kind == "V" || kind == "I")
            line = kind + ' ' + ends + " 0 1 1E-6 2E-6 1E-6 0 0 " + name;
        else if (kind == "D")
            line = "D " + ends + " 0.7 -5.6 1.1 10000000 2 0 1 " + name;
        else if (kind == "S")
            line = "S " + ends + " 0 0 0 1 0 0 " + name;
        else if (kind == "Y")
            line = "Y " + ends + ' ' + std::to_string(x + 1) + ' ' + std::to_string(y) + ' ' +
                   std::to_string(x + 1) + ' ' + std::to_string(y + 1) + " 1 1 " + name;
        else if (kind == "X")
            line = "X " + std::to_string(x) + ' ' + std::to_string(y) + ' ' +
                   std::to_string(x + 1) + ' ' + std::to_string(y + 1) + " 0";
        else if (kind == "J")
            line = "J " + std::to_string(x) + ' ' + std::to_string(y) + " -1 0 -1 " + name;
        else if (kind != "M")
            line = kind + ' ' + std::to_string(x) + ' ' + std::to_string(y) + ' ' + name;
        // The M slot of the cycle leaves its line empty, as couplings are added with the
        // inductors. For a count of 500, 38 slots stay empty and 38 couplings are added, so the
        // list still holds 500 lines.
        if (!line.empty())
            lines.push_back(line);
    }
    // The lines must be in place before the selection below can refer to one.
    s.Reset({{}, lines});
    s.Select(3);
    return s;
}

void CircuitRedraw(benchmark::State& state) {
    const schematic::Schematic s = Fixture(int(state.range(0)));
    QImage image;
    PainterSurface surface(image);
    surface.Resize(s.view.width, s.view.height);
    for (auto _ : state) {
        // Made anew in each iteration so that one pass is one complete frame; it is declared
        // before the strips and therefore ends after the drawing is done.
        const PainterSurface::Frame frame(surface);
        const schematic::Strips strips = schematic::DrawSchematic(surface, s, {});
        benchmark::DoNotOptimize(strips);
    }
    // Reports the schematic's own size beside the time, not the requested count.
    state.counters["lines"] = double(s.Size());
}
BENCHMARK(CircuitRedraw)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
