#pragma once
// Drawing one frame of the cross-section editor on the drawing interface:
// the reference plane or the ground, the shields largest first, the circular
// conductors, the strips, handles of the marked ones, names and the grid.
// No Qt.
#include "cable/section/CrossSection.h"
#include "platform/paint/DrawSurface.h"

#include <string>

namespace sectionview {

// Colours in the platform's form (blue in the high byte).
struct Colours {
    int Conductor = 0x0000FF; // red
    int Insulation = 9552578; // RGB (194, 194, 145)
    int Fill = 12450554;      // RGB (250, 250, 189)
    int Soil = 10146524;      // RGB (220, 210, 154)
};

struct FrameOptions {
    bool ShowNames = true;
    bool ShowGrid = true;
    std::string GroundText = "Ground";         // string 128
    std::string PlaneText = "Reference plane"; // string 129
};

void DrawCircle(const section::cledare& c, const section::View& v, DrawSurface& s, const Colours& k,
                bool showName);
void DrawShield(const section::skarmledare& c, const section::View& v, DrawSurface& s,
                const Colours& k, bool showName);
void DrawHor(const section::horledare& c, const section::View& v, DrawSurface& s, const Colours& k,
             bool showName);
void DrawVert(const section::vertledare& c, const section::View& v, DrawSurface& s,
              const Colours& k, bool showName);

// One frame on a surface of the view's size, white first.
void DrawFrame(const section::CrossSection& x, DrawSurface& s, const Colours& k,
               const FrameOptions& o);

} // namespace sectionview
