// Copy and paste of a large zone: 111 zones three levels deep, each with ports,
// function units, cables and junctions. The paste reads and checks the whole
// text, then every zone of the model updates its real positions.
#include "model/ObjectCopy.h"

#include <benchmark/benchmark.h>

namespace {

// Gives a zone 2 ports, 5 function units of 2 ports each, 2 junctions and 5 cables. Positions are
// offsets from the zone's own corner and stay within 420, the size of the smallest zones.
void Fill(Project& p, zon& z, int zoneIndex) {
    for (int i = 0; i < 2; ++i)
        z.addEport(p, 1, z.X, z.Y - 20 * (i + 1));
    for (int f = 0; f < 5; ++f) {
        fenhet u(p, 0, z.X + 10 + 40 * f, 30, z.Y - 300, 30, zoneIndex);
        u.addEport(p, 1, u.X + 30, u.Y - 10);
        u.addEport(p, 1, u.X + 30, u.Y - 20);
        z.FunctionUnits.push_back(std::move(u));
    }
    for (int j = 0; j < 2; ++j)
        z.addKnut(p, 1, z.X + 20 + 30 * j, z.Y - 380);
    for (int c = 0; c < 5; ++c) {
        senhet s(p, 0, c, 1, false);
        // The cables form a ring: cable 0 leads to unit 1, and cable 4 wraps round to unit 0. The
        // 5 must match the number of function units above.
        s.Owner2 = (c + 1) % 5;
        s.Port2 = 2;
        s.setConductorCount(3);
        s.RoutePoints = {xypoint(z.X + 50, z.Y - 310), xypoint(z.X + 60, z.Y - 340),
                         xypoint(z.X + 90, z.Y - 320)};
        z.Cables.push_back(std::move(s));
    }
}

// Zone 0 is the outermost, zone 1 lies in it, then come 10 zones with 10 more in each: 112 in all.
Project Generated() {
    Project p;
    p.ZoneList.emplace_back(p, 0, 0, 100000, 100000, 100000, -1);
    p.ZoneList.emplace_back(p, 0, 100, 60000, 99900, 60000, 0);
    p.ZoneList[0].ChildZones = {1};
    for (int a = 0; a < 10; ++a) {
        // Zones are named by index because a growing ZoneList may move its elements, which would
        // leave a kept reference dangling. The first child is 2 with grandchildren 3 to 12, the
        // next child is 13.
        const int child = int(p.ZoneList.size());
        p.ZoneList.emplace_back(p, 0, 200 + 5500 * a, 5000, 99800, 5000, 1);
        p.ZoneList[1].ChildZones.push_back(child);
        for (int b = 0; b < 10; ++b) {
            const int grand = int(p.ZoneList.size());
            p.ZoneList.emplace_back(p, 0, 300 + 5500 * a + 450 * b, 420, 99000, 420, child);
            p.ZoneList[size_t(child)].ChildZones.push_back(grand);
        }
    }
    // Runs once the list is complete, so the reference passed to Fill stays valid. Zone 0 gets no
    // contents of its own.
    for (size_t i = 1; i < p.ZoneList.size(); ++i)
        Fill(p, p.ZoneList[i], int(i));
    return p;
}

void BM_CopyZone(benchmark::State& state) {
    Project p = Generated();
    for (auto _ : state) {
        const std::string text = ZoneCopyText(p, 1);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_CopyZone)->Unit(benchmark::kMillisecond);

void BM_PasteZone(benchmark::State& state) {
    const Project original = Generated();
    // The text is made from a second copy, so the original can stay const as the template for
    // every pass.
    Project copyFrom = original;
    const std::string text = ZoneCopyText(copyFrom, 1);
    for (auto _ : state) {
        // A paste changes the project, so each pass starts from a fresh copy, made while the clock
        // is stopped.
        state.PauseTiming();
        Project p = original;
        state.ResumeTiming();
        PastePlan plan;
        if (!PreparePaste(p, text, kZoneObject, 0, plan).ok())
            state.SkipWithError("paste refused");
        CommitPaste(p, std::move(plan));
        benchmark::DoNotOptimize(p.ZoneList.data());
    }
    // Zone 0 is not part of the copied text, hence 112 - 1 = 111.
    state.counters["zones"] = double(original.ZoneList.size() - 1);
}
BENCHMARK(BM_PasteZone)->Unit(benchmark::kMillisecond);

} // namespace
