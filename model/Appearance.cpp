/*
 * Copies drawing attributes between model objects and the dialog's record, with one overload pair
 * for each kind of object. Rows tells which fields besides the font mean anything.
 */
#include "model/Appearance.h"

#include <algorithm>

int LimitLineWidth(int width) {
    // 0 becomes 1 and 25 becomes 10.
    return std::clamp(width, 1, 10);
}

Appearance AppearanceOf(const boxer& object) {
    // The last initialiser copies only the object's LabelFont base part.
    return {Appearance::LineColour | Appearance::LineWidth | Appearance::FillColour,
            object.LineColor, object.FillColor, object.LineWidth, object};
}

Appearance AppearanceOf(const senhet& object) {
    return {Appearance::LineColour | Appearance::LineWidth, object.LineColor, 0, object.LineWidth,
            object};
}

Appearance AppearanceOf(const LabelFont& object) {
    return {0, 0, 0, 1, object};
}

void ApplyAppearance(boxer& object, const Appearance& a) {
    object.LineColor = a.LineColor;
    object.FillColor = a.FillColor;
    object.LineWidth = a.Width;
    // The cast limits the assignment to the font part, leaving the object's other fields alone.
    static_cast<LabelFont&>(object) = a.Font;
}

void ApplyAppearance(senhet& object, const Appearance& a) {
    object.LineColor = a.LineColor;
    object.LineWidth = a.Width;
    static_cast<LabelFont&>(object) = a.Font;
}

void ApplyAppearance(LabelFont& object, const Appearance& a) {
    object = a.Font;
}
