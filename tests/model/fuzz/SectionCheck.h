#pragma once
// What must hold for any cable data a cross-section picture is drawn from: the
// picture returns, draws at most one shape per data line (and the two
// "Pigtail" texts), and every shape it draws has a finite box.
#include "model/ObjectInfo.h"
#include "platform/base/Files.h"
#include "platform/paint/DrawSurface.h"

#include <string>
#include <string_view>

namespace sectioncheck {

struct Counter : DrawSurface {
    size_t shapes = 0;
    bool inverted = false;
    void Box(int l, int t, int r, int b) {
        ++shapes;
        inverted = inverted || r < l || b < t;
    }
    void Rectangle(int l, int t, int r, int b) override { Box(l, t, r, b); }
    void RoundRect(int l, int t, int r, int b, int, int) override { Box(l, t, r, b); }
    void Ellipse(int l, int t, int r, int b) override { Box(l, t, r, b); }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++shapes; }
    void TextOut(int, int, const std::string&) override { ++shapes; }
    int TextWidth(const std::string& text) override { return int(text.size()); }
    int TextHeight(const std::string&) override { return 10; }
    void SetPixel(int, int, int) override {}
    void FillRect(int l, int t, int r, int b) override { Box(l, t, r, b); }
};

inline std::string Check(std::string_view bytes) {
    ObjectInfoContent content;
    content.PictureLines = base::SplitLines(bytes);
    content.PigtailEnd1 = content.PigtailEnd2 = true;
    Counter c;
    DrawCableSection(c, content, 200, 100);
    if (c.shapes > content.PictureLines.size() + 2)
        return "more shapes than data lines";
    if (c.inverted)
        return "a shape with its corners swapped";
    return {};
}

} // namespace sectioncheck
