#pragma once
// Small hand-built models for the network tests.
#include "model/Project.h"

#include <string>

namespace analysis::test {

inline eport Port(const std::string& name, TextList circuit = {}) {
    eport p;
    p.Name = name;
    p.FilterFile = "Not defined";
    p.Circuit = std::move(circuit);
    return p;
}

inline zon Zone(const std::string& name, int parent) {
    zon z;
    z.Name = name;
    z.ParentZone = parent;
    return z;
}

inline fenhet Unit(const std::string& name, eport port) {
    fenhet u;
    u.Name = name;
    u.ParentZone = 0;
    u.Ports.push_back(std::move(port));
    return u;
}

// A cable end at a unit port (1-based port number).
inline void EndAtUnit(senhet& c, int end, int unit, int port) {
    (end == 1 ? c.Owner1 : c.Owner2) = unit;
    (end == 1 ? c.Port1 : c.Port2) = port;
}
inline void EndAtZonePort(senhet& c, int end, int zone, int port) {
    EndAtUnit(c, end, zone, port);
    (end == 1 ? c.OnZone1 : c.OnZone2) = true;
}
inline void EndAtJunction(senhet& c, int end, int zone, int junction) {
    EndAtUnit(c, end, zone, -1);
    (end == 1 ? c.OnZone1 : c.OnZone2) = true;
    (end == 1 ? c.AtJunction1 : c.AtJunction2) = true;
    (end == 1 ? c.Junction1 : c.Junction2) = junction;
}

inline senhet Cable(const std::string& name, int wires, double length, TextList data,
                    int shields = 0) {
    senhet c;
    c.Name = name;
    c.WireCount = wires;
    c.Length = length;
    c.CableData = std::move(data);
    c.setConductorCount(shields);
    return c;
}

inline TextList LineData50() {
    return {"Matrisdata", "LC", "2.5e-07", "1e-10", "Topologi", "1", "1 5", "3 1 1 3 0 L1"};
}

// A coaxial cable's line matrices: inner conductor "I" and shield "S".
inline TextList CoaxData() {
    return {"Matrisdata",   "LC",       "5e-07 1e-07", "1e-07 5e-07", "1e-10 -2e-11",
            "-2e-11 1e-10", "Topologi", "2",           "3 5",         "2 1 1 3 0 I",
            "3 1 2 3 0 S"};
}

inline i3Darray Table(int x, int y, int z) {
    i3Darray t;
    t.resize(x, y, z);
    return t;
}

inline TextList SourceCircuit() {
    return {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 1 2 50 R1", "A 1 2 A1"};
}
inline TextList LoadCircuit() {
    return {"R 1 0 1 1 50 R1", "A 1 1 A1"};
}

// (a): zone "Room", units U1 and U2 with one port each, a 50 ohm line between.
inline Project ModelA() {
    Project p;
    zon room = Zone("Room", -1);
    eport p1 = Port("P1", SourceCircuit());
    p1.OuterConnections = Table(1, 2, 1);
    p1.OuterConnections(1, 1, 1) = 1;
    eport p2 = Port("P2", LoadCircuit());
    p2.OuterConnections = Table(1, 2, 1);
    p2.OuterConnections(1, 1, 1) = 1;
    room.FunctionUnits.push_back(Unit("U1", p1));
    room.FunctionUnits.push_back(Unit("U2", p2));
    senhet k1 = Cable("K1", 2, 1.0, LineData50());
    EndAtUnit(k1, 1, 0, 1);
    EndAtUnit(k1, 2, 1, 1);
    room.Cables.push_back(k1);
    p.ZoneList.push_back(room);
    return p;
}

// (b): zone "Inner" behind a net shield inside "Outer", with the zone port "ZP";
// the shielded cable "S1" from unit U1 to ZP, shield tied to both references,
// a 0.1 m pigtail at its first end; "K2" inside with a coupling unit.
inline Project ModelB() {
    Project p;
    p.ZoneList = {Zone("Outer", -1), Zone("Inner", 0)};
    p.ZoneList[0].ChildZones = {1};
    zon& outer = p.ZoneList[0];
    zon& inner = p.ZoneList[1];
    inner.ShieldData = {"* net shield", "1 0.5", "5.8e7 1", "0.001 0.0002"};
    eport zp = Port("ZP");
    zp.InnerConnections = Table(1, 2, 1);
    zp.InnerConnections(1, 1, 1) = 1;
    zp.OuterConnections = Table(2, 2, 1);
    zp.OuterConnections(2, 1, 1) = 2;
    zp.OuterConnections(1, 2, 1) = 3;
    inner.Ports.push_back(zp);
    eport p1 = Port("P1", SourceCircuit());
    p1.OuterConnections = Table(2, 2, 1);
    p1.OuterConnections(2, 1, 1) = 2;
    p1.OuterConnections(1, 2, 1) = 3;
    outer.FunctionUnits.push_back(Unit("U1", p1));
    eport p2 = Port("P2", LoadCircuit());
    p2.OuterConnections = Table(1, 2, 1);
    p2.OuterConnections(1, 1, 1) = 1;
    inner.FunctionUnits.push_back(Unit("U2", p2));
    senhet s1 =
        Cable("S1", 3, 2.0,
              {"Matrisdata", "LC", "5e-07 1e-07", "1e-07 5e-07", "1e-10 -2e-11", "-2e-11 1e-10",
               "Topologi", "2", "3 5", "2 1 1 3 0 S", "3 1 2 3 0 W", "4 1 1 3 0 S"},
              1);
    s1.LoadL1(1) = 0.1 * 1.2566370614359173e-6;
    s1.ConductorCodes(1) = 1;
    EndAtUnit(s1, 1, 0, 1);
    EndAtZonePort(s1, 2, 1, 1);
    outer.Cables.push_back(s1);
    senhet k2 = Cable("K2", 2, 1.0, LineData50());
    EndAtZonePort(k2, 1, 1, 1);
    EndAtUnit(k2, 2, 0, 1);
    kenhet c1;
    c1.Name = "C1";
    c1.ShieldType = 1;
    c1.WaveformType = 0;
    c1.WaveParams = {1, 1e-9, 1e-8, 1e-9, 0, 1e6};
    c1.Theta = 30;
    c1.Phi = 90;
    c1.Gamma = 90;
    k2.CouplingUnits.push_back(c1);
    inner.Cables.push_back(k2);
    return p;
}

// (c): the line of (a) cut in two, 1 m and 1.5 m, joined at junction "J1".
inline Project ModelC() {
    Project p = ModelA();
    zon& room = p.ZoneList[0];
    knut j;
    j.Name = "J1";
    j.Connections = Table(1, 2, 2);
    j.Connections(1, 1, 1) = 1;
    j.Connections(1, 1, 2) = 1;
    room.Junctions.push_back(j);
    senhet k2 = room.Cables[0];
    k2.Name = "K2";
    k2.Length = 1.5;
    EndAtJunction(room.Cables[0], 2, 0, 0);
    EndAtJunction(k2, 1, 0, 0);
    room.Cables.push_back(k2);
    return p;
}

} // namespace analysis::test
