#pragma once
// What the object information window shows for the object under the pointer:
// a few text lines and the data of one picture (a circuit, a cable's cross
// section or a zone port's conductors through the wall), and the two pictures
// of its own drawn on the model's drawing interface.
#include "model/Project.h"

#include <functional>
#include <string>
#include <vector>

class DrawSurface;

struct ObjectInfoContent {
    enum class Picture { None, Circuit, CableSection, Port };
    std::vector<std::string> Lines;
    Picture Shown = Picture::None;
    // A copy of the object's circuit or cable data lines: the picture stays
    // valid whatever happens to the object.
    TextList PictureLines;
    bool RefPlaneLabel = false;                    // a zone's grounding circuit
    bool PigtailEnd1 = false, PigtailEnd2 = false; // a cable end with loads
    std::string PortFilterFile;
    int ThroughCount = 0; // terminals of the zone port's sides; 0 when they differ
};

// An equivalent's figures for the text lines.
struct EquivalentSummary {
    int Connections = 0, Frequencies = 0;
    double HighestFrequency = 0;
};

struct ObjectInfoServices {
    // Reads an equivalent's file; false (or unset) when it cannot, and the
    // lines say no more than "Computed".
    std::function<bool(const std::string& file, EquivalentSummary& summary)> ReadEquivalent;
    char Separator = '.'; // decimal mark of real numbers
};

// The zone under a drawing point by the pointer rule: of the zones whose box
// grown by 8 holds it, the one with the largest left edge (-1: none).
int PointerZoneAt(const Project& project, int x, int y);

// Describes the object under drawing point (x, y). The grounding list of a
// described zone or function unit is brought up to date first (so the project
// may change). Nothing under the point gives no lines and no picture.
ObjectInfoContent DescribeObjectAt(Project& project, int x, int y,
                                   const ObjectInfoServices& services);

// The zone port picture in a width x height picture: the wall, the port's
// frame, the filter block of a measured filter and the terminals.
void DrawPortPicture(DrawSurface& s, const ObjectInfoContent& content, int width, int height);
// The cable's cross section from the geometry block of its data lines;
// "Pigtail" in the top corner of a marked end.
void DrawCableSection(DrawSurface& s, const ObjectInfoContent& content, int width, int height);
