// Numbering and writing the network file of a large model: 200 zones with two
// units each and 2000 cables (ten parallel lines per zone).
#include "analysis/NetworkWriter.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a synthetic project in memory and times how long a NetworkWriter takes to turn it into
// text. LargeModel makes zone 0 the root and hangs every later zone directly under it; inside a
// zone, all cables run in parallel between the same two ports. BM_NumberAndWrite builds the
// project once, untimed, then uses a new writer, run and text for each iteration.
Project LargeModel(int zones, int cablesPerZone) {
    Project p;
    for (int z = 0; z < zones; ++z) {
        zon zone;
        zone.Name = "Z" + std::to_string(z);
        zone.ParentZone = z == 0 ? -1 : 0;
        // Zone 0 was appended at the end of the first pass, so ZoneList[0] exists for every later
        // z. The parent index and this child list must agree.
        if (z > 0)
            p.ZoneList[0].ChildZones.push_back(z);
        for (int u = 0; u < 2; ++u) {
            eport port;
            port.Name = "P" + std::to_string(u);
            port.FilterFile = "Not defined";
            port.Circuit =
                u == 0 ? TextList{"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 1 2 50 R1", "A 1 2 A1"}
                       : TextList{"R 1 0 1 1 50 R1", "A 1 1 A1"};
            port.OuterConnections.resize(1, 2, cablesPerZone);
            // The last index counts from 1, one entry per cable: with ten cables k runs from 1 to
            // 10.
            for (int k = 1; k <= cablesPerZone; ++k)
                port.OuterConnections(1, 1, k) = 1;
            fenhet unit;
            unit.Name = "U" + std::to_string(u);
            unit.Ports.push_back(port);
            zone.FunctionUnits.push_back(unit);
        }
        for (int c = 0; c < cablesPerZone; ++c) {
            senhet cable;
            cable.Name = "K" + std::to_string(c);
            cable.WireCount = 2;
            cable.Length = 1;
            // Owners are the zero-based unit indices of the loop above, while ports count from 1.
            cable.Owner1 = 0;
            cable.Port1 = 1;
            cable.Owner2 = 1;
            cable.Port2 = 1;
            cable.CableData = {"Matrisdata", "LC", "2.5e-07", "1e-10",
                               "Topologi",   "1",  "1 5",     "3 1 1 3 0 L1"};
            zone.Cables.push_back(cable);
        }
        p.ZoneList.push_back(zone);
    }
    return p;
}

void BM_NumberAndWrite(benchmark::State& state) {
    Project p = LargeModel(200, 10);
    for (auto _ : state) {
        analysis::NetworkWriter w(p);
        analysis::NetworkRun run;
        run.AnalysisLine = "tid";
        run.AnalysisData = "1E-7 1001";
        run.PointZone = 0;
        run.PointUnit = 0;
        run.PointPort = 0;
        std::string text;
        if (!w.BuildNetwork(run, text))
            state.SkipWithError("the network was not built");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NumberAndWrite)->Unit(benchmark::kMillisecond);

} // namespace
