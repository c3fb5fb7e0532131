#pragma once
// A zone's cables as a structure of straight wires above a ground plane, the
// geometry file the wire solver reads, and the count of its unknowns.
#include <string>
#include <vector>

class zon;

struct Twire {
    Twire(double x1, double y1, double z1, double x2, double y2, double z2, double radius,
          int basisCount, std::string tag);

    double x1, y1, z1;
    double x2, y2, z2;
    double radius;
    int basisCount;
    std::string tag;
    int junction1 = -1;
    int junction2 = -1;
    int groundCode = 0;

    // Marks the later wires of `wires` whose ends meet this wire's (index a).
    void findJunctions(std::vector<Twire>& wires, int a) const;
    void checkGround();
};

struct WireStructure {
    std::vector<Twire> Wires;
    // The 1-based numbers of the port wires, each followed by one blank.
    std::string PortWireNumbers;
    // "<cable> - <port wire number>" per port wire.
    std::vector<std::string> WireSaveList;
};

// Appends the wires of the zone's own cables to `out` (whose Wires must be
// empty). lambdaMin is the wavelength of the highest frequency in metres.
// Returns true when some end had to be raised off the ground plane.
bool BuildWires(const zon& zone, double lambdaMin, int basisPerWavelength, double wireRadius,
                WireStructure& out);

// The geometry file's text: "1", then one line per wire.
std::string GeometryFileText(const std::vector<Twire>& wires);

// The unknowns of the moment-method system: basis functions, joined ends and
// ground contacts. Sets the wires' junctions and ground codes.
int CountUnknowns(std::vector<Twire>& wires);
