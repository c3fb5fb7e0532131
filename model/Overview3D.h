#pragma once
// The 3D overview's picture of the model: every zone a box of its real size
// at its real place, function units as small cubes, ports and cable nodes as
// marks, cables as lines through their route points; on request zone names,
// zone origins and local axes. The real positions that the drawing decides
// are refreshed here too.
#include "platform/view3d/Scene.h"

class Project;

// Which kinds the overview draws (its toolbar toggles) and whether its
// OpenGL look is chosen (spheres for marks, smaller cubes).
struct OverviewShow {
    bool Zones = true;
    bool Origins = false;
    bool FunctionUnits = true;
    bool Ports = true;
    bool Cables = true;
    bool CableNodes = true;
    bool Names = false;
    bool Axes = false;
    bool OpenGL = false;
};

// The real length drawn as 200 canvas units on show and reset: the largest
// size component of any zone (0 without zones).
double LargestZoneDimension(const Project& project);

// What showing the overview takes from the drawing: zone ports' x and y
// from their drawn places, function units' ports from their units, cable
// ends from their connections, and inner route points that are still at
// (0, 0, 0) from their drawn places; every z stays.
void RefreshRealPositions(Project& project);

// The display list of one paint, in canvas units about the panel centre
// (`xc`, `yc`): model y to the right, z up, x toward the viewer, `viewSpan`
// metres to 200 units. A span that is not positive or not finite draws
// nothing; a primitive whose canvas value is out of reach is left out.
view3d::Scene BuildOverviewScene(const Project& project, const OverviewShow& show, double viewSpan,
                                 int xc, int yc);
