#pragma once
// Placing one object at a time in the room: a zone inside its parent, a
// function unit, a zone port, an inner route point of a cable or a junction
// inside its zone. Each axis runs over the range that keeps the object
// inside its reference zone, in SlideSteps steps; a coordinate is written
// only at a step value.
#include <array>
#include <optional>
#include <string>
#include <vector>

class Project;

namespace position3d {

enum class Kind { Zone, FunctionUnit, ZonePort, CableNode, Junction };

inline constexpr int SlideSteps = 10000;

// One entry of the object list: the zone index and, for the other kinds, the
// object's index in that zone's list (and a cable node's route-point index).
struct Entry {
    std::string Text;
    int Zone = -1;
    int Index = -1;
    int Point = -1;
};

// The objects of one kind in model order. Listing cable nodes first gives
// each zone's cable ends their places and inner points still at the origin
// their drawn places, as showing the 3D overview does.
std::vector<Entry> ObjectList(Project& project, Kind kind);

// One axis: the reference zone's origin and the range of the object's
// position relative to the zone's centre. An empty range (an object as large
// as its reference zone on that axis) has no steps.
struct Axis {
    double Origin = 0, Lo = 0, Hi = 0;
    bool Empty() const { return !(Hi > Lo); }
};

struct Place {
    std::array<double, 3> Position{};
    std::array<Axis, 3> Axes;
};

// Where the entry's object is and may go; nullopt when the model no longer
// holds it.
std::optional<Place> FindPlace(const Project& project, Kind kind, const Entry& entry);

// The slider step at or below `position`, held within 0..SlideSteps (0 on an
// empty range).
int SliderPosition(double position, const Axis& axis);
// The coordinate of slider step `step`.
double StepValue(const Axis& axis, int step);
// The step of a typed local coordinate (relative to the zone's origin);
// nullopt when it lies outside the range (ends inclusive), is not finite or
// the range is empty.
std::optional<int> TypedStep(double typed, const Axis& axis);

// Which sliders may move: none on an empty range; a zone port on one face of
// its zone slides along the face only, one on an edge or corner keeps all three.
std::array<bool, 3> SlidersEnabled(Kind kind, const std::array<int, 3>& steps,
                                   const std::array<Axis, 3>& axes);

// Writes coordinate `axis` (0 x, 1 y, 2 z) of the entry's object, and what
// follows it: cable ends at a moved zone, unit or port, the cable ends at a
// moved junction. Nothing when the entry no longer names an object.
void WriteCoordinate(Project& project, Kind kind, const Entry& entry, int axis, double value);

} // namespace position3d
