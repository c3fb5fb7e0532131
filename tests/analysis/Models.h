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

inline i3Darray Table(int x, int y, int z) {
    i3Darray t;
    t.resize(x, y, z);
    return t;
}

// (a): zone "Room", units U1 and U2 with one port each, a 50 ohm line between.
inline Project ModelA() {
    Project p;
    zon room = Zone("Room", -1);
    eport p1 = Port("P1", {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 1 2 50 R1", "A 1 2 A1"});
    p1.OuterConnections = Table(1, 2, 1);
    p1.OuterConnections(1, 1, 1) = 1;
    eport p2 = Port("P2", {"R 1 0 1 1 50 R1", "A 1 1 A1"});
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

} // namespace analysis::test
