#pragma once
// The canvas zoom as the zoom dialog sets it: the typed factor in percent,
// its limits, and the view change that keeps the centre of the drawing area
// on the same drawing point.
#include "model/Project.h"

#include <string>
#include <string_view>

// A factor typed in percent: the zoom (1.0 = 100 %) or the message number that
// refuses it (260 not a number, 261 below 1 %, 287 above 10000 %).
struct ZoomEntry {
    int Message = 0;
    double Zoom = 0;
};
// Blanks around the number are ignored; `sep` and "." both serve as decimal mark.
ZoomEntry ReadZoomPercent(std::string_view text, char sep = '.');

// The zoom in percent with at most 4 significant digits ("100", "33.33").
std::string ZoomPercentText(double zoom, char sep = '.');

// Sets `zoom`; the drawing point under pixel (width/2, height/2) stays under it
// (offsets cut toward zero, so within one pixel).
void ZoomAboutCentre(CanvasView& view, double zoom, int width, int height);
