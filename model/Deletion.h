#pragma once
// The one deletion service of the model: every removal of a drawn object goes
// through here so cable ends, connection tables and grounding symbols stay
// consistent. The callers ask, mark the project modified and redraw.
#include "model/CableTopology.h"
#include "model/Project.h"

#include <functional>
#include <string>
#include <vector>

// A connection that fitting a cable's end tables drops.
struct DroppedConnection {
    std::string Place;       // the port, with the unit or zone that holds it, or the junction
    std::string Terminal;    // its name, or its number
    int Conductor = 0;       // the conductor number in the cable
    int Row = 0;             // the conductor's topology row
    int Zone = 0, Cable = 0; // the cable whose layer held it
};

// The connection tables at both ends of a cable fitted, before they are put
// in place: what the editor asks about before OK takes effect.
struct EndTablesFit {
    struct Table {
        i3Darray* At;
        i3Darray Fitted;
    };
    std::vector<Table> Tables;
    std::vector<DroppedConnection> Dropped;
    void Apply() const;
};

// Fits the connection tables at both ends of cable `cable` of zone `zone` to the
// largest wire count of the cables attached there (less the reference); the
// cable itself counts only with includeCable. A junction table only grows.
// In the cable's own layers a connection of conductor n on topology row r
// moves to where `moveRow(r, n)` puts it, and goes when that is row 0 or a
// conductor beyond the fitted width (all stay where they are without it);
// other cables' layers lose only what lies beyond the fitted width,
// conductors their cables do not have.
using MoveRow = std::function<KeptRows::Place(int row, int conductor)>;
EndTablesFit FitEndConnections(Project& project, int zone, int cable, bool includeCable,
                               const MoveRow& moveRow = {});
// The same, put in place at once, every row kept.
void ResizeEndConnections(Project& project, int zone, int cable, bool includeCable);

// The question before the dropped connections go: each with its place,
// terminal and conductor (named from the topology of `lineData` for cable
// `cable` of zone `zone`, the line data it had, and from their own data for
// other cables).
std::string DroppedConnectionsText(const Project& project,
                                   const std::vector<DroppedConnection>& dropped, int zone,
                                   int cable, const TextList& lineData);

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
