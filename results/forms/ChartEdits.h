#pragma once
// The plot window's axis, curve-style and title dialogs applied to any chart,
// so the solver's polar and map windows edit their charts the same way.
#include "platform/chart/Chart.h"

#include "platform/forms/Text.h"

namespace chartedit {

// Shows the axis dialog with `caption` over the axis's settings; OK applies them.
void EditAxis(chart::Chart& chart, chart::AxisId id, const forms::Text& caption);
// Shows the curve-style dialog for curve `index`; OK applies it or, with
// "Delete curve" confirmed, removes the curve.
void EditCurve(chart::Chart& chart, int index);
// Shows the title dialog with the first title line; OK replaces that line.
void EditTitle(chart::Chart& chart);

} // namespace chartedit
