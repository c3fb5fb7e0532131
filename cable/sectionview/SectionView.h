#pragma once
// The view of the cross-section editor: the length measure L (millimetres per
// 100 pixels), the view recomputation, origin placement, fitting the view to
// the conductors, zooming to a dragged rectangle and back, and the axis
// labels. It works on the cross-section's view and origin. No Qt.
#include "cable/section/CrossSection.h"

#include <optional>
#include <string>

namespace sectionview {

// Pixels that the length measure spans (the hidden scale bar).
inline constexpr double kScaleBar = 100;

// A world rectangle, x1 <= x2, y1 <= y2, mm.
struct Box {
    double x1, y1, x2, y2;
};

struct AxisLabels {
    std::string xmin, xmax, ymin, ymax;
};

class ViewControl {
public:
    explicit ViewControl(section::CrossSection& s) : s_(s) {}

    // The length measure as its field holds it.
    double L = 2;
    // Zoom back: one level.
    bool ZoomSaved = false;

    // The paint box's client size; then the view recomputation.
    void SetSize(int w, int h);
    // The view from L, the origin and the size (pan unchanged).
    void Recompute();
    // The view as the form shows it first: 1 mm per pixel around the origin, no pan.
    void OneMillimetrePerPixel();
    // A new length measure, keeping the world point at the centre of the box;
    // one not greater than 0 becomes 1. Returns the value taken.
    double ChangeLength(double newL);
    void OrigoLeftDown();
    void OrigoCenter();
    // The conductors' box (with the reference line, or without); nullopt when
    // there are no conductors.
    std::optional<Box> ConductorBox(bool withReference) const;
    // The box enlarged by 10 % fills the view in its tighter direction, centred;
    // L is the 4-digit value the field shows.
    void FitTo(const Box& b);
    // Zoom to the rectangle dragged from (px0, py0) to (px1, py1): nothing when
    // it spans less than 10 pixels either way; else the view is saved first.
    bool ZoomToDrag(int px0, int py0, int px1, int py1);
    // Back to the view before the last zoom; false when none is saved.
    bool ZoomBack();

    AxisLabels Labels() const;

private:
    section::CrossSection& s_;
    section::View saved_;
    double savedL_ = 2;
};

} // namespace sectionview

namespace sectionview {

// The status-bar text of a shape being drawn, 4 significant digits:
// "xc=…, yc=…, d=…" with the size's letter ('d', 'b' or 'h').
std::string DataText(double xc, double yc, char letter, double size);

} // namespace sectionview
