#pragma once
// Where objects are in the room: real positions in metres.
class Project;

struct RealPoint {
    double x = 0, y = 0, z = 0;
};

// A zone's centre relative to the outermost zone's: its own real offset plus
// those of its enclosing zones, the outermost zone's not counted (it sits at
// the origin whatever its offset holds).
RealPoint AbsoluteZoneCentre(const Project& project, int zone);
