#pragma once
// What the appearance dialog edits of one object: outline colour and width,
// fill colour and the label font. Objects without some of them have those
// rows switched off.
#include "model/Objects.h"

struct Appearance {
    enum Row : unsigned { LineColour = 1, LineWidth = 2, FillColour = 4 };
    unsigned Rows = 0; // the rows the object has besides the font
    int LineColor = 0, FillColor = 0, Width = 1;
    LabelFont Font;
};

// The line width the dialog can show: 1 to 10.
int LimitLineWidth(int width);

// Zones and function units have every row, cables all but the fill colour,
// ports, junctions and coupling units only the font.
Appearance AppearanceOf(const boxer& object);
Appearance AppearanceOf(const senhet& object);
Appearance AppearanceOf(const LabelFont& object);
void ApplyAppearance(boxer& object, const Appearance& a);
void ApplyAppearance(senhet& object, const Appearance& a);
void ApplyAppearance(LabelFont& object, const Appearance& a);
