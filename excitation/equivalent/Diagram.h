#pragma once
// The equivalent's diagram: one line per wire, the reference and earth, and
// one vertical element per branch; its size, drawing and hit test in
// paint-box pixels.
#include "platform/paint/DrawSurface.h"

#include <string>
#include <vector>

namespace excitation {

inline constexpr int kCellWidth = 30, kCellHeight = 63;

struct DiagramView {
    int N = 1;
    bool Norton = false, Passive = false, ShowNames = false;
    int SelRow = 0, SelCol = 0;
    bool GeneratorPanel = false, ImpedancePanel = false; // which panel is shown
};

struct DiagramSize {
    int W = 0, Hb = 0;
};
DiagramSize SizeOf(const DiagramView& v);

// The paint box's top-left corner in the diagram area, with the scroll bars'
// positions (0 to 100, 50 centres) and whether each is shown.
struct Placement {
    int Left = 0, Top = 0;
    bool HorizontalBar = false, VerticalBar = false;
};
Placement PlaceDiagram(const DiagramSize& s, int areaWidth, int areaHeight, int hPosition,
                       int vPosition, int verticalBarWidth);

void PaintDiagram(DrawSurface& surface, const DiagramView& v);

enum class HitKind { Nothing = 0, VoltageGenerator = 1, CurrentGenerator = 2, Impedance = 3 };
struct Hit {
    HitKind Kind = HitKind::Nothing;
    int Row = 0, Col = 0;
};
Hit HitTest(const DiagramView& v, int x, int y);

// The status text of a selection: "Markerat objekt: V(1,2)", "…: Jordimpedans".
std::string SelectionText(const DiagramView& v, const Hit& hit);

} // namespace excitation
