#pragma once
// What a zone's shield means for the coupling units of its cables.
#include "model/Objects.h"

// The shield kind coupling units take from the first data line of a shield:
// 1 mesh, 0 homogeneous, 2 frequency points, -1 none (also for an empty first
// line and the unknown).
int ShieldKind(const TextList& shieldData);

// Gives every coupling unit of the zone's cables the kind of the zone's shield.
void ApplyShieldKind(zon& zone);
