#pragma once
// The one deletion service of the model: every removal of a drawn object goes
// through here so cable ends, connection tables and grounding symbols stay
// consistent. The callers ask, mark the project modified and redraw.
#include "model/Project.h"

// Fits the connection tables at both ends of cable `cable` of zone `zone` to the
// largest wire count of the cables attached there (less the reference); the
// cable itself counts only with includeCable. A junction table only grows.
void ResizeEndConnections(Project& project, int zone, int cable, bool clear, bool includeCable);

// The connection table that end 1 or 2 of a cable in zone `zone` is attached
// to; null when the end refers to nothing.
i3Darray* EndTable(Project& project, int zone, const senhet& cable, int end);

// Takes the cable's layers out of the connection tables at both ends; the caller
// removes the cable from its zone's list afterwards.
void DisconnectCableEnds(Project& project, int zone, int cable);

// Index of the first line whose first seven blank-separated fields match the
// patterns ("nc" matches any field), or -1.
int FindCircuitLine(const TextList& list, const std::array<std::string, 7>& patterns);

// Removes the grounding symbol of a child zone (kind 0), function unit (1) or
// port (2) at `position` and renumbers the later symbols of that kind.
void RemoveGroundingLine(TextList& list, int position, int kind);

void DeleteCable(Project& project, int zone, int cable);
void DeleteCouplingUnit(Project& project, int zone, int cable, int unit);
void DeleteJunction(Project& project, int zone, int junction);
// port is the 1-based number in the port list.
void DeleteZonePort(Project& project, int zone, int port);
void DeleteFunctionUnit(Project& project, int zone, int unit);
void DeleteFunitPort(Project& project, int zone, int unit, int port);
// Removes the zone with every zone below it by parent links, and the cables
// elsewhere that end on its ports; the rest is renumbered.
void DeleteZone(Project& project, int zone);
