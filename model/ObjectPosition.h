#pragma once
// The real size, local origin and position of a zone or function unit as the
// position dialog edits them: what it is handed, the checks on OK, and how the
// values go back into the object.
#include "model/RealPosition.h"

#include <array>
#include <optional>
#include <string>

// What the dialog shows for one object.
struct PositionFields {
    bool Zone = false;           // size and origin groups shown
    bool ShowPosition = false;   // position group shown (all but the outermost zone)
    int CaptionMessage = 0;      // 620, 621 or 631, followed by Name
    std::string Name, OwnerName; // owner: the position group's caption is 622 + OwnerName
    RealPoint Size, Origin, Position;
    int OriginMode = 0; // 0 lower left corner, 1 centre, 2 special
    bool Locked = false;
    RealPoint OwnerSize{-1, -1, -1}, OwnerOrigin{0, 0, 0};
};

// The dialog's fields for zone `zone` (unit -1) or function unit `unit` of it:
// position = real offset minus the owner's origin offset.
PositionFields ReadObjectPosition(const Project& project, int zone, int unit);
// Writes the accepted values back: real offset = position + owner origin, the
// lock; an unlocked position is derived from the drawing again. Zones also
// take size, origin and origin mode.
void ApplyObjectPosition(Project& project, int zone, int unit, const PositionFields& fields);

// The origin offsets of "Lower left corner" for a size: the corner with the
// smallest x, y and z.
RealPoint CornerOrigin(const RealPoint& size);

// The typed values on OK, nullopt where a field holds no number.
struct PositionEntry {
    using Triple = std::array<std::optional<double>, 3>;
    Triple Size, Position, Origin;
    bool ShowSize = false, ShowPosition = false, ShowOrigin = false;
    bool Special = false; // origin mode "Special"
    bool Locked = false;
    RealPoint OwnerSize{-1, -1, -1}, OwnerOrigin{0, 0, 0};
};
// The first failing check: its message (0 when all pass) and the field to
// focus (group 0 size, 1 position, 2 origin; axis 0..2; -1 when none).
struct PositionCheck {
    int Message = 0;
    int Group = -1, Axis = -1;
};
PositionCheck CheckObjectPosition(const PositionEntry& entry);
