#pragma once
// The schematic drawn from the circuit lines onto a drawing surface: the
// repaint's picture, the clipboard's, the printer's and the picture files'.
// Drawing changes nothing in the circuit.
#include "circuit/schematic/Schematic.h"
#include "platform/paint/DrawSurface.h"

namespace schematic {

enum class TextMode { Names, Values, None };

struct DrawOptions {
    bool grid = true;
    TextMode text = TextMode::Names;
    bool referencePlane = false; // the reference line is labelled "Reference plane"
};

// Which edges have circuit beyond them (the red strips).
struct Strips {
    bool left = false, right = false, top = false, bottom = false;
    bool operator==(const Strips&) const = default;
};

// Draws the circuit in the view's width x height, background included.
Strips DrawSchematic(DrawSurface& s, const Schematic& c, const DrawOptions& options);

namespace colour {
inline constexpr int Navy = 0x800000, Yellow = 0x00FFFF;
}

} // namespace schematic
