/*
 * Builds one in-memory project whose objects refer to each other by index, and reads and writes
 * files as raw bytes. The small setters fill the parts that several kinds share, and MakeFixture
 * assembles ports, units, cables and junctions from the inside out before it copies each finished
 * zone into the project. Calls share no state, so a test may change its own project freely. Tests
 * count on the exact names and list lengths here: one expects four route points after adding one,
 * so a change to the fixture can break them.
 */
#pragma once
// A small project with every object kind and its saved fields away from their
// defaults, and the helpers the model tests share.
#include "model/ProjectFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace modeltest {

using ::TempDir;

// Columns run fastest, then rows, then layers, and indices start at 1. Table(1, 2, 2, -3) gives
// -3, -2 in layer 1 and -1, 0 in layer 2; since no two cells are equal, a swapped index shows up
// in a comparison.
inline i3Darray Table(int rows, int columns, int layers, int first) {
    i3Darray t(rows, columns, layers);
    int v = first;
    for (int k = 1; k <= layers; ++k)
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= columns; ++j)
                t(i, j, k) = v++;
    return t;
}

inline void SetFont(LabelFont& f, int size, const char* name, int color) {
    f.FontSize = size;
    f.FontName = name;
    f.FontColor = color;
    f.ScaleFont = false;
    f.Bold = true;
    f.Italic = true;
    f.Underline = true;
}

inline void SetBox(boxer& b, const char* name, int x, int w, int y, int h) {
    b.Name = name;
    b.LineColor = -2147483640;
    b.FillColor = 255;
    b.LineWidth = 4;
    b.X = x;
    b.Width = w;
    b.Y = y;
    b.Height = h;
    // A third has no finite decimal form and 1e-300 would print as zero with fixed decimals, so a
    // text format that drops digits or exponents fails a round trip.
    b.OffsetX = 1.0 / 3;
    b.OffsetY = -0.5;
    b.OffsetZ = 1e-300;
    b.PositionLocked = true;
    SetFont(b, 9, "DejaVu Sans", -16777208);
}

inline eport MakePort(const Project& p, const char* name, int node, int x, int y) {
    eport e(p, node, 0, x, y);
    e.Name = name;
    e.Circuit = {"R 1 1 2 1 50 R1", "A 1 1 A1"};
    e.FilterCircuit = {"Åska"};
    e.FilterFile = "/lib/filter/f.trm";
    e.AInside = false;
    e.RealX = 123.4567;
    e.RealY = -0.5;
    e.RealZ = 1e9;
    SetFont(e, 7, "Courier", 32768);
    e.InnerConnections = Table(2, 3, 1, 1);
    return e;
}

// Zone 0 (outer) holds two ports, a function unit with a port, a cable from
// that port to a junction and a cable from zone 1's port to its own port 2.
// Zone 2 stands before its parent, zone 3; zone 3 holds nothing.
inline Project MakeFixture() {
    // Positions in ZoneList are the zone numbers, so the order of the push_back calls below must
    // agree with each parent argument and ChildZones list.
    Project p;
    p.Header.Notes = {"Project notes", "", "  indented", "Åska"};
    p.Header.DrawingColor = -2147483633;
    p.Header.Font = {"Liberation Serif", 11, -16777201, true, false, true};

    zon z0(p, 0, 0, 1000, 900, 800, -1);
    SetBox(z0, "Outer zone", 10, 900, 800, 700);
    z0.Locked = true;
    z0.ShieldData = {"* comment", "1 mesh"};
    z0.EmpFile = "/lib/emp/a.emp";
    z0.RadioFile = "/lib/radio/b.sre";
    z0.LightningFile = "/lib/lightning/c.ask";
    z0.RadarFiles = {"r1.rad", "r2.rad"};
    z0.RadioBackgroundFile = "bg.itu";
    z0.Notes = {"R 1 1 2 1 0.1 R1", "Åska"};
    z0.RealSizeX = 200;
    z0.RealSizeY = 1.0 / 3;
    z0.RealSizeZ = 1e-300;
    z0.OriginX = -0.5;
    z0.OriginY = 123.4567;
    z0.OriginZ = 1e9;
    z0.Reserved = 2;
    z0.Ports.push_back(MakePort(p, "Port 1", 1, 10, 500));
    z0.Ports.push_back(MakePort(p, "Port 2", 3, 910, 400));
    z0.Ports[1].OuterConnections = Table(1, 2, 2, -3);

    fenhet f(p, 0, 100, 100, 700, 100, 0);
    SetBox(f, "Radio", 100, 100, 700, 100);
    f.Emission = {"/lib/re/e.ref", "extra"};
    f.Susceptibility = {};
    f.RadioFile = "/lib/rx/r.rae";
    f.Notes = {"ref 1"};
    f.Ports.push_back(MakePort(p, "Port 3", 5, 200, 650));
    // Drops the table MakePort filled, so the project holds empty as well as filled connection
    // tables.
    f.Ports[0].InnerConnections = i3Darray();
    z0.FunctionUnits.push_back(f);

    senhet s(p, 0, 0, 1, false);
    s.Name = "Signal";
    s.CableData = {"* note", "Geometridata", "Åska"};
    s.LineColor = -5;
    s.LineWidth = 3;
    SetFont(s, 8, "Mono", 12);
    // Owners count from 0 but ports from 1: this end is port 1 of function unit 0, because OnZone1
    // is false.
    s.Owner1 = 0;
    s.Port1 = 1;
    s.OnZone1 = false;
    s.Owner2 = 0;
    s.Port2 = -1;
    s.OnZone2 = true;
    s.AtJunction2 = true;
    s.Junction2 = 0;
    s.WireCount = 3;
    s.Length = 12.5;
    // Sizes the load and code arrays, so it has to come before the loop that writes elements 1 and
    // 2.
    s.setConductorCount(2);
    for (int j = 1; j <= 2; ++j) {
        s.LoadR1(j) = 50.0 * j;
        s.LoadL1(j) = 1e-6 / 3;
        s.LoadC1(j) = -0.5;
        s.LoadR2(j) = -1;
        s.LoadL2(j) = 0.1 * j;
        s.LoadC2(j) = 1e-300;
        s.ConductorCodes(j) = -j;
    }
    // The ends lie on Port 3 at (200, 650) and on the junction at (400, 300).
    s.RoutePoints = {xypoint(200, 650), xypoint(300, 650), xypoint(400, 300)};
    s.RoutePoints[1].RealX = 1.0 / 3;
    s.RoutePoints[1].RealY = -0.5;
    s.RoutePoints[1].RealZ = 123.4567;
    // Placed halfway along the first segment: 200 + 0.5 * (300 - 200) = 250, at the same y of 650.
    kenhet k(p, 0, 250, 650, 0, 1, 0.5);
    k.Name = "Excitation 1";
    k.DirX = 0.25;
    k.DirY = 1.0 / 3;
    k.Height = 2;
    k.Start = 1;
    k.Stop = 11;
    k.GroundSigma = 1e7;
    k.GroundEpsR = 4.5;
    k.Theta = 45;
    k.Phi = -0.5;
    k.Gamma = 1e-300;
    k.WaveParams = {1, 2, 3, 1.0 / 3, 5e9, 6};
    k.CouplingType = 3;
    k.WaveformType = 7;
    k.ShieldType = 1;
    k.ExtraValue = 2.5;
    k.ExtraText1 = "x1.dat";
    k.ExtraText2 = "";
    SetFont(k, 6, "Sans", 99);
    s.CouplingUnits.push_back(k);
    z0.Cables.push_back(s);

    senhet s2(p, 0, 1, 1, true);
    s2.Name = "Feed";
    s2.Owner2 = 0;
    s2.Port2 = 2;
    s2.OnZone2 = true;
    s2.RoutePoints = {xypoint(500, 500), xypoint(910, 400)};
    z0.Cables.push_back(s2);

    knut j(p, 6, 0, 400, 300);
    j.Name = "Junction 1";
    SetFont(j, 10, "Serif", 7);
    j.RealX = 3;
    j.RealY = -0.5;
    j.RealZ = 1.0 / 3;
    j.Connections = Table(2, 1, 1, 5);
    z0.Junctions.push_back(j);
    z0.ChildZones = {1, 3};
    p.ZoneList.push_back(z0);

    zon z1(p, 0, 400, 200, 600, 200, 0);
    SetBox(z1, "Room", 400, 200, 600, 200);
    z1.Ports.push_back(MakePort(p, "Port 4", 7, 500, 500));
    p.ZoneList.push_back(z1);

    zon z2(p, 0, 620, 60, 200, 60, 3);
    z2.Name = "Box";
    p.ZoneList.push_back(z2);

    zon z3(p, 0, 600, 200, 300, 200, 0);
    z3.Name = "Cabinet";
    z3.RadarFiles = {};
    z3.ChildZones = {2};
    p.ZoneList.push_back(z3);
    p.ZoneList[2].ParentZone = 3;
    // Stays above the highest node number given to a port, 7.
    p.NodeCounter = 9;
    return p;
}


inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
    // the failure itself.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that can't be opened reads as an empty string, just like an empty file.
    if (!f)
        return bytes;
    char buf[4096];
    size_t n;
    // Appends by the count read, so zero bytes survive and a short last block adds no leftovers:
    // 5000 bytes arrive as 4096 and then 904.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

} // namespace modeltest
