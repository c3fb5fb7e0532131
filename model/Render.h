#pragma once
// The full redraw of the schematic onto a drawing surface: zones, function
// units, cables, junctions, then grid points.
#include "model/Project.h"
#include "platform/paint/DrawSurface.h"

struct DisplayOptions {
    bool ShowZones = true, ShowFunctionUnits = true, ShowEports = true, ShowCables = true,
         ShowJunctions = true, ShowCouplingUnits = true, ShowNames = true, ShowCableNodes = true,
         ShowZoneOrigins = true, ShowGrid = false;
};

// Paints the whole picture, `width` × `height` pixels, with the project's view
// (its paint-box height must be `height`). False, with nothing painted, for a
// grid or zoom that is not positive.
bool RenderCanvas(Project& project, DrawSurface& canvas, const DisplayOptions& show, int width,
                  int height, int grid, int background, bool testGeneratorMode);

// Gives every object of the drawing the font (name, size, colour, styles) and
// makes it the project font.
void ApplyFontToAll(Project& project, const CanvasFont& font);
