#pragma once
// Drawing a cable with the cable tool: the ends found under the clicks, the
// route collected click by click, and the rules deciding in which zone the
// finished route becomes a cable.
#include "model/Project.h"

struct CableRoute {
    std::vector<SePoint> DrawnRoute;
    bool CableStarted = false;
};

// The port (0-based) or junction under a drawing point, in the deepest zone
// there; false when neither.
bool HitTestCablePoint(const Project& project, int x, int y, int& zone, int& unit, int& port,
                       int& junction);

// What a finished route led to: a message to show (0: none) and the new cable.
struct RouteOutcome {
    int Message = 0;
    int Zone = -1, Cable = -1;
};

// One click of the cable tool; true while the tool goes on collecting points.
bool AddRoutePoint(Project& project, CableRoute& route, bool starting, int x, int y,
                   RouteOutcome& outcome);
RouteOutcome ValidateNewCable(Project& project, const CableRoute& route);
RouteOutcome CreateCableInZone(Project& project, std::vector<SePoint> route, int zone);
