#pragma once
// The small drawing interface the model's draw routines paint on. Colours are
// the platform's values (blue in the high byte; negative values are system
// colours). The state is plain data: a routine changes it, draws, and puts it
// back; an implementation reads it at every call.
#include <string>
#include <vector>

struct SurfaceFont {
    std::string Name = "Arial";
    int Size = 12;
    int Color = 0;
    bool Bold = false, Italic = false, Underline = false;

    bool operator==(const SurfaceFont&) const = default;
};

namespace colours {
inline constexpr int Black = 0x000000, White = 0xFFFFFF, Blue = 0xFF0000, Lime = 0x00FF00,
                     Red = 0x0000FF;
}

struct SurfacePoint {
    int X = 0, Y = 0;
};

// An arc's start angle and its counter-clockwise span, in radians (0 to the
// right, counter-clockwise as seen on the screen; the span is in (0, 2 pi]),
// of the arc from the ray through (x1, y1) to the ray through (x2, y2).
struct ArcAngles {
    double Start = 0, Span = 0;
};
ArcAngles ArcSpan(int l, int t, int r, int b, int x1, int y1, int x2, int y2);

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    int PenColor = colours::Black;
    int PenWidth = 1;
    bool PenDotted = false; // lines dotted
    int BrushColor = colours::White;
    bool BrushClear = false; // text and shapes without a fill
    SurfaceFont Font;

    // Boxes are (left, top, right, bottom) in pixels, right and bottom outside.
    virtual void Rectangle(int l, int t, int r, int b) = 0;
    virtual void RoundRect(int l, int t, int r, int b, int w, int h) = 0;
    virtual void Ellipse(int l, int t, int r, int b) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void SetPixel(int x, int y, int color) = 0;
    // Fills the box with the brush colour, no frame.
    virtual void FillRect(int l, int t, int r, int b) = 0;
    // The arc of the ellipse inscribed in the box, counter-clockwise from the
    // ray through (x1, y1) to the ray through (x2, y2) from the box's centre;
    // the same ray twice gives the whole ellipse. By default in short lines.
    virtual void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    // A closed polygon, outlined with the pen and filled with the brush. By
    // default only its outline.
    virtual void Polygon(const std::vector<SurfacePoint>& points);
};
