/*
 * Converts between a typed percentage and a zoom factor, and zooms a view about its middle pixel.
 */
#include "model/Zoom.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

ZoomEntry ReadZoomPercent(std::string_view text, char sep) {
    const std::string_view t = base::TrimBlanks(text);
    std::optional<double> f = base::ParseDouble(t, sep);
    // With a comma as separator, "33.3" fails the first try and is read here.
    if (!f && sep != '.')
        f = base::ParseDouble(t, '.');
    if (!f)
        return {260, 0};
    if (*f < 1)
        return {261, 0};
    if (*f > 10000)
        return {287, 0};
    return {0, *f * 0.01};
}

std::string ZoomPercentText(double zoom, char sep) {
    // Rounded to 4 significant digits, then written without exponent or trailing zeros.
    const double rounded = base::ParseDouble(base::FormatG(zoom * 100, 4)).value_or(zoom * 100);
    std::string s = base::FormatShortest(rounded);
    std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

void ZoomAboutCentre(CanvasView& view, double zoom, int width, int height) {
    int x = 0, y = 0;
    // Must run before the zoom changes, as it needs the old view. With width 800, x = 100 and zoom
    // 2, OffsetX becomes 400 - 200 = 200.
    view.ScreenToWorld(width / 2, height / 2, x, y);
    view.Zoom = zoom;
    view.OffsetX = TruncateToInt(width / 2 - x * zoom);
    view.OffsetY = TruncateToInt(height / 2 - (double(height) - y) * zoom);
}
