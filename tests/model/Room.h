#pragma once
// A small room for the 3D tests: one zone drawn left 0, top 1000, 1000 x 1000
// units, 10 x 10 x 3 m with its origin at its centre, seen in an 800 x 600
// paint box. Its port sits on the right edge at (1000, 750); a function unit
// with one port and a junction sit inside; a cable runs from the zone's port
// through two inner points to the unit's port, another from the unit to the
// junction.
#include "model/Project.h"

inline Project MakeRoom(double zoom = 1.0) {
    Project p;
    p.View = {zoom, 0, 0, 600};
    p.ZoneList.push_back(zon(p, 0, 0, 1000, 1000, 1000, -1));
    zon& z = p.ZoneList[0];
    z.Name = "Room";
    z.RealSizeX = 10, z.RealSizeY = 10, z.RealSizeZ = 3;
    z.OriginX = z.OriginY = z.OriginZ = 0;
    z.addEport(p, 1, 1000, 750);
    z.addFenhet(p, 200, 100, 400, 100, 0);
    fenhet& f = z.FunctionUnits[0];
    f.Name = "Unit";
    f.addEport(p, 2, 250, 400);
    f.OffsetX = -2, f.OffsetY = -3, f.OffsetZ = 0.5;
    z.addKnut(p, 3, 700, 300);
    z.addSenhet(p, 1000, 750, 0, 1, true, false, -1);
    z.addRoutePoint(0, 500, 750); // at the centre line: real (0, 2.5)
    z.addRoutePoint(0, 500, 500); // at the centre: real (0, 0)
    z.finishSenhet(0, 250, 400, 0, 1, false, false, -1);
    z.Cables[0].Name = "Cable";
    z.addSenhet(p, 250, 400, 0, 1, false, false, -1);
    z.finishSenhet(1, 700, 300, 0, -1, true, true, 0);
    return p;
}
