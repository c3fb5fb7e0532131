/*
 * Draws a chart of curves with its axes, titles and legend for the screen, an image, a PDF, an SVG
 * or the clipboard, and tells what lies under the mouse. DrawContent is the common path: it
 * settles the automatic axis ranges, lays out the plot rectangle and then paints. Painting and hit
 * testing share LegendRectFor and Span, so layout changes must go through these. On screen the
 * picture is kept in cache_ until Invalidate or a new size makes paintEvent draw it again,
 * overlays go on top of it, and layer_ keeps the drawn curves so that appended ones are drawn
 * alone.
 */
#include "platform/chart/Chart.h"

#include "platform/chart/Drawing.h"

#include "platform/pictures/Pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace chart {

namespace {

// The legend's width in pixels, and its lower bound when it grows to fit the titles.
constexpr int legendEntryWidth = 130;
constexpr int checkBoxSize = 10;

bool IsVertical(AxisId id) {
    return id == AxisId::Left || id == AxisId::Right;
}

// Plain square root: std::hypot's care for overflow costs much per point.
double Distance(QPointF a, QPointF b) {
    const QPointF d = a - b;
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// The part of segment a-b inside `r` (Liang and Barsky); false when none.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    // The segment is a + t * (dx, dy) for t from 0 to 1, and each edge narrows the interval [t0,
    // t1] that is left of it. With a = (0, 5), b = (10, 5) and a rectangle from x 2 to 8 and y 0
    // to 10, the left edge raises t0 to 0.2 and the right one lowers t1 to 0.8, which gives (2, 5)
    // to (8, 5).
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // p is the speed towards the outside of an edge and q the distance still left to it. Negative
    // p means the segment comes in through the edge, positive that it goes out; false means
    // nothing of it is inside.
    const auto edge = [&](double p, double q) {
        // Parallel to the edge: no crossing to compute, so the segment stays or goes by the side
        // it lies on. This also keeps q / p from dividing by zero.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, a.x() - r.left()) || !edge(dx, r.right() - a.x()) ||
        !edge(-dy, a.y() - r.top()) || !edge(dy, r.bottom() - a.y()))
        return false;
    // Both ends are computed from the old start, which the next line overwrites.
    const QPointF from = a;
    a = from + t0 * QPointF(dx, dy);
    b = from + t1 * QPointF(dx, dy);
    return true;
}

// A polyline cut to `r`: the painter's clip alone would not do, since some
// devices (SVG) keep what lies outside it.
void DrawClippedPolyline(QPainter& p, const QPolygonF& line, const QRectF& r) {
    // The piece being collected; it grows while consecutive segments stay joined inside the
    // rectangle.
    QPolygonF part;
    const auto flush = [&] {
        // One point alone makes no line.
        if (part.size() > 1)
            p.drawPolyline(part);
        part.clear();
    };
    // Wholly inside, as most curves are: drawn as it is.
    if (std::all_of(line.begin(), line.end(), [&](QPointF q) {
            return q.x() >= r.left() && q.x() <= r.right() && q.y() >= r.top() &&
                   q.y() <= r.bottom();
        })) {
        // An empty line passes the test above too and ends here without drawing.
        if (line.size() > 1)
            p.drawPolyline(line);
        return;
    }
    for (qsizetype k = 1; k < line.size(); ++k) {
        QPointF a = line[k - 1], b = line[k];
        if (!ClipSegment(a, b, r)) {
            flush();
            continue;
        }
        // A start that differs from the last kept point means the segment came in from outside, so
        // a new piece begins at the edge.
        if (part.isEmpty() || part.back() != a) {
            flush();
            part << a;
        }
        part << b;
        // The end was cut off, so the line leaves the rectangle here; without the flush the next
        // entry would be joined to this exit by a false line along the edge. QPointF compares with
        // a small tolerance, so rounding in ClipSegment does not count as a cut.
        if (b != line[k])
            flush();
    }
    flush();
}

} // namespace

namespace {

// One list for all charts of the program, built at the first call. Adopt walks it from the front,
// so its order is the order in which new curves get their colours.
std::vector<QColor>& ColorList() {
    static std::vector<QColor> colors = {
        {0, 0, 255},     {0, 128, 0},     {0, 0, 0},       {255, 0, 0},     {128, 128, 0},
        {128, 128, 128}, {255, 0, 255},   {0, 128, 128},   {0, 0, 128},     {128, 0, 0},
        {0, 255, 0},     {128, 128, 0},   {128, 0, 128},   {192, 192, 192}, {0, 255, 255},
        {0, 0, 0},       {192, 220, 192}, {166, 202, 240}, {128, 128, 0},   {160, 160, 164}};
    return colors;
}

} // namespace

const std::vector<QColor>& Chart::DefaultColors() {
    return ColorList();
}

// Applies to every chart, but just to series added afterwards, as those present keep their colour.
// An empty list is ignored because Adopt takes front() of it.
void Chart::SetDefaultColors(std::vector<QColor> colors) {
    if (!colors.empty())
        ColorList() = std::move(colors);
}

Chart::Chart(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves just while a button is held, and MouseMoved would be
    // silent on hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (Axis& a : axes_)
        a.minorTickCount = 9;
    // Hidden for a start, though AxisShown still brings such an axis in as soon as a series is
    // attached to it.
    axes_[int(AxisId::Right)].visible = false;
    axes_[int(AxisId::Top)].visible = false;
    resize(600, 400);
}

Chart::~Chart() = default;

Series* Chart::AddSeries(const QString& title) {
    return Adopt(std::make_unique<Series>(), title);
}

PolarSeries* Chart::AddPolarSeries(const QString& title) {
    // The cast is sound because Adopt returns the very object that was made here.
    return static_cast<PolarSeries*>(Adopt(std::make_unique<PolarSeries>(), title));
}

ContourSeries* Chart::AddContourSeries(const QString& title) {
    return static_cast<ContourSeries*>(Adopt(std::make_unique<ContourSeries>(), title));
}

// Takes ownership and gives the series the first default colour that no present series has. The
// returned pointer stays good while other series come and go, since the vector holds pointers to
// the objects, but ends with RemoveSeries or RemoveAllSeries.
Series* Chart::Adopt(std::unique_ptr<Series> s, const QString& title) {
    s->title = title;
    // Used again when every default colour is taken.
    s->color = DefaultColors().front();
    for (const QColor& c : DefaultColors()) {
        const bool used = std::any_of(series_.begin(), series_.end(),
                                      [&](const auto& other) { return other->color == c; });
        if (!used) {
            s->color = c;
            break;
        }
    }
    series_.push_back(std::move(s));
    Invalidate();
    // s was emptied by the move, so the pointer has to come from the vector.
    return series_.back().get();
}

// Null for an index out of range, which callers such as DisplayedPoints and mousePressEvent rely
// on.
Series* Chart::SeriesAt(int index) const {
    return index >= 0 && index < SeriesCount() ? series_[size_t(index)].get() : nullptr;
}

int Chart::IndexOf(const Series* series) const {
    for (int i = 0; i < SeriesCount(); ++i)
        if (series_[size_t(i)].get() == series)
            return i;
    return -1;
}

// Destroys the series, and those behind it move down by one, so indexes and pointers kept
// elsewhere must be renewed. An index out of range does nothing.
void Chart::RemoveSeries(int index) {
    if (index < 0 || index >= SeriesCount())
        return;
    series_.erase(series_.begin() + index);
    Invalidate();
}

void Chart::RemoveAllSeries() {
    series_.clear();
    // Gone with the curves, so that what a window gives back holds it too.
    layer_.reset();
    Invalidate();
}

// Sets each automatic axis to the union of the ranges of the active, non-empty series attached to
// it. DrawContent calls it before any layout, so after a change of data the axes still show the
// old range until the next drawing.
void Chart::UpdateAutomaticAxes() {
    // The numeric values of AxisId index axes_, so the enumerators must stay 0 to 3.
    for (int id = 0; id < 4; ++id) {
        Axis& axis = axes_[id];
        if (!axis.automatic)
            continue;
        Range total;
        for (const auto& s : series_) {
            if (!s->active || s->Count() == 0)
                continue;
            const bool vertical = IsVertical(AxisId(id));
            if ((vertical && int(s->vertAxis) != id) || (!vertical && int(s->horizAxis) != id))
                continue;
            const Range r =
                vertical ? s->VerticalRange(axis.logarithmic) : s->XRange(axis.logarithmic);
            if (!r.valid)
                continue;
            total = total.valid
                        ? Range{std::min(total.min, r.min), std::max(total.max, r.max), true}
                        : r;
        }
        // No data to go by: a default range, which on a logarithmic axis has to start above 0.
        if (!total.valid)
            total = axis.logarithmic ? Range{1, 10, true} : Range{0, 1, true};
        // A polar chart's radius starts at its centre.
        if (id == int(AxisId::Left) && !axis.logarithmic && total.min > 0 && IsPolar())
            total.min = 0;
        // All values are equal, and a range of no width could not be mapped to pixels. A single
        // value 5 gives 4 to 6, or 0.5 to 50 on a logarithmic axis.
        if (total.min == total.max) {
            if (axis.logarithmic)
                total = {total.min / 10, total.max * 10, true};
            else
                total = {total.min - 1, total.max + 1, true};
        }
        axis.SetAutomaticRange(total.min, total.max);
    }
}

// A strip along the right side of the area, or a null rectangle when there is no legend. An area
// of 600 by 400 at the origin with the plain width of 130 gives x 469, y 5, width 125, height 390.
// It must not depend on the plot rectangle, as PlotRectFor itself asks for it.
QRect Chart::LegendRectFor(const QRect& area) const {
    if (!legendVisible || series_.empty())
        return {};
    int width = legendEntryWidth;
    if (legendFitsTitles) {
        // The widest title beside its line, within a third of the chart.
        // Measuring stops at that third: thousands of titles take long.
        const int most = area.width() / 3;
        const QFontMetrics fm(legendFont);
        for (int i : LegendEntries()) {
            if (width >= most)
                break;
            // The 33 pixels are what DrawLegend takes beside the text when check boxes are on: 5
            // of margin, 10 for the box and 18 for the line and its gaps.
            width = std::max(width, fm.horizontalAdvance(series_[size_t(i)]->title) + 33);
        }
        // The standard width wins over the third: in an area 300 wide the third is 100, yet the
        // legend keeps its 130.
        width = std::max(legendEntryWidth, std::min(width, most));
    }
    return QRect(area.right() - width, area.top() + 5, width - 5, area.height() - 10);
}

// The series index for each legend row. With check boxes inactive series are listed as well, or
// they could not be ticked again; without them a row number and a series index can differ.
std::vector<int> Chart::LegendEntries() const {
    std::vector<int> entries;
    for (int i = 0; i < SeriesCount(); ++i)
        if (legendChecks || series_[size_t(i)]->active)
            entries.push_back(i);
    return entries;
}

// The entries that fit into the legend of the widget, whole rows counted; the rest are cut off. An
// empty legend rectangle has height 0 and gives 0.
int Chart::LegendRowsShown() const {
    if (!legendVisible)
        return 0;
    const QRect legend = LegendRectFor(rect());
    // HitTest and DrawLegend use the same row height; change all three together, or clicks land on
    // the wrong entry.
    const int row = QFontMetrics(legendFont).height() + 2;
    return std::min(int(LegendEntries().size()), std::max(0, legend.height() / row));
}

// The plot is what the title, the axes and the legend leave of the area. With no title, a left
// room of 70, a right room of 40 and no legend, 600 by 400 at the origin gives a plot at (70, 10)
// of 490 by 345. The margins depend on the tick labels, so changing an axis range can move the
// plot.
QRect Chart::PlotRectFor(const QRect& area) const {
    const int line = QFontMetrics(titleFont).height();
    const int top = 10 + (titleVisible ? int(titleLines.size()) * line : 0);
    // The same condition as AxisShown for the right axis, so room is kept whenever DrawAxis will
    // draw it.
    const bool right = axes_[int(AxisId::Right)].visible ||
                       std::any_of(series_.begin(), series_.end(),
                                   [](const auto& s) { return s->vertAxis == AxisId::Right; });
    const QRect legendRect = LegendRectFor(area);
    const int legend = legendRect.isNull() ? 0 : legendRect.width() + 5;
    // The vertical axes take what their labels and titles need, at least the
    // standard margins, so a title never sits over the tick labels.
    const double span = std::max(10, area.height() - top - 45);
    const int leftRoom = std::max(70, VerticalAxisRoom(AxisId::Left, span));
    // Without a right axis the bottom axis's last label still needs half its width.
    const Axis& bottom = axes_[int(AxisId::Bottom)];
    const QFontMetrics bottomFont(bottom.labelFont);
    const int lastLabel = bottom.labelsVisible
                              ? std::max(bottomFont.horizontalAdvance("-0.00E+00"),
                                         bottomFont.horizontalAdvance(bottom.Label(bottom.Max()))) /
                                        2 +
                                    2
                              : 0;
    const int rightRoom =
        right ? std::max(70, VerticalAxisRoom(AxisId::Right, span)) : std::max(15, lastLabel);
    return QRect(area.left() + leftRoom, area.top() + top,
                 std::max(10, area.width() - leftRoom - rightRoom - legend), int(span));
}

// The width of the widest tick label on an axis that is the given number of pixels long; 0 when
// labels are off. The length matters because it decides which ticks there are.
int Chart::LabelWidth(AxisId id, double pixels) const {
    const Axis& axis = axes_[int(id)];
    if (!axis.labelsVisible)
        return 0;
    const QFontMetrics fm(axis.labelFont);
    // At least the usual label's width, so the plot stands still while zooming
    // changes the labels.
    int width = fm.horizontalAdvance("-0.00E+00");
    // DrawAxis asks for ticks with the same least distance of two label heights; if they differed,
    // labels wider than the room measured here could be drawn.
    for (double v : axis.MajorTicks(pixels, fm.height() * 2.0))
        width = std::max(width, fm.horizontalAdvance(axis.Label(v)));
    return width;
}

// From the axis line outwards: 7 pixels of gap, the labels, 4 more and the title if there is one,
// and 6 of margin. DrawAxis places labels and title by the same 7 and 4.
int Chart::VerticalAxisRoom(AxisId id, double pixels) const {
    const Axis& axis = axes_[int(id)];
    const int title = axis.title.isEmpty() ? 0 : QFontMetrics(axis.titleFont).height() + 4;
    return 7 + LabelWidth(id, pixels) + title + 6;
}

// The pixels of the axis's start and end, in that order. Vertical axes run from bottom to top,
// since pixel y grows downwards while values grow upwards, so there the first number is the larger
// one.
std::pair<double, double> Chart::Span(AxisId id, const QRect& plot) const {
    if (IsVertical(id))
        return {double(plot.bottom()), double(plot.top())};
    return {double(plot.left()), double(plot.right())};
}

// Uses the plot of the widget and the ranges as they stand. After new data on an automatic axis
// the answer is out of date until UpdateAutomaticAxes has run.
double Chart::ValueToPixel(AxisId axis, double value) const {
    const auto [a, b] = Span(axis, PlotRect());
    return GetAxis(axis).CalcPos(value, a, b);
}

double Chart::PixelToValue(AxisId axis, double pixel) const {
    const auto [a, b] = Span(axis, PlotRect());
    return GetAxis(axis).CalcValue(pixel, a, b);
}

// Checks from the most specific to the least: legend, title, curves, plot, then the axes around
// it. The first match wins, and a position in none of them keeps the default result.
HitResult Chart::HitTest(QPoint pos) const {
    HitResult hit;
    const QRect area = rect();
    const QRect legend = LegendRectFor(area);
    if (legend.contains(pos)) {
        const int row = QFontMetrics(legendFont).height() + 2;
        const int index = (pos.y() - legend.top()) / row;
        // Rows below the last one shown belong to no entry, and a contour's legend lists levels
        // instead of series; both fall through to the checks below. The row number is turned into
        // a series index by LegendEntries.
        if (!FirstContour() && index < LegendRowsShown())
            return {HitKind::Legend, LegendEntries()[size_t(index)], -1, AxisId::Left};
    }
    // On a polar chart single curves are not looked for, just the plot as a whole.
    if (IsPolar())
        return PlotRect().contains(pos) ? HitResult{HitKind::Plot, -1, -1, AxisId::Left}
                                        : HitResult{};
    const QRect plot = PlotRect();
    if (titleVisible && !titleLines.isEmpty() && pos.y() < plot.top() - 5)
        return {HitKind::Title, -1, -1, AxisId::Left};
    // The nearest drawn point or line of any active series within 4 pixels
    // (a line reports its nearer end); on ascending x only the points within
    // that many pixels of x, and the lines that leave them, are looked at.
    double best = 4.5;
    for (int i = 0; i < SeriesCount(); ++i) {
        const Series& s = *series_[size_t(i)];
        if (!s.active || dynamic_cast<const ContourSeries*>(&s))
            continue;
        double x0, x1;
        std::tie(x0, x1) = Span(s.horizAxis, plot);
        double y0, y1;
        std::tie(y0, y1) = Span(s.vertAxis, plot);
        const Axis& ax = GetAxis(s.horizAxis);
        const Axis& ay = GetAxis(s.vertAxis);
        const auto& xs = s.XValues();
        const auto& ys = s.YValues();
        // The points to look at, [k0, k1): all of them unless x is ascending.
        size_t k0 = 0, k1 = xs.size();
        if (s.XAscending()) {
            double a = ax.CalcValue(pos.x() - best, x0, x1);
            double b = ax.CalcValue(pos.x() + best, x0, x1);
            // The pixel order and the value order may be opposite, and the binary searches need
            // the lower value first.
            if (a > b)
                std::swap(a, b);
            k0 = size_t(std::lower_bound(xs.begin(), xs.end(), a) - xs.begin());
            k1 = size_t(std::upper_bound(xs.begin(), xs.end(), b) - xs.begin());
            // One more point on either side, because a line can pass the mouse with both its ends
            // outside the window. For x of 0, 10, 20 and a window of 12 to 13 both searches give
            // 2; widened to [1, 3) they cover the line from 10 to 20.
            k0 = k0 > 0 ? k0 - 1 : 0;
            k1 = std::min(k1 + 1, xs.size());
        }
        // The same rule as in DrawSeries: what is not drawn cannot be hit, and a line to such a
        // point does not exist.
        const auto drawn = [&](size_t k) {
            return std::isfinite(xs[k]) && std::isfinite(ys[k]) && (!ax.logarithmic || xs[k] > 0) &&
                   (!ay.logarithmic || ys[k] > 0);
        };
        const auto pixel = [&](size_t k) {
            // The limits are those of ClampPixel, so a line is tested where it is drawn even when
            // an end lies far outside the plot.
            return QPointF(std::clamp(ax.CalcPos(xs[k], x0, x1), -1e6, 1e6),
                           std::clamp(ay.CalcPos(ys[k], y0, y1), -1e6, 1e6));
        };
        const QPointF p(pos);
        for (size_t k = k0; k < k1; ++k) {
            if (!drawn(k))
                continue;
            const QPointF a = pixel(k);
            const double d = Distance(a, p);
            // Strictly nearer, so of two equally near points the earlier one stays, and a point is
            // kept over the line that starts at it.
            if (d < best) {
                best = d;
                hit = {HitKind::Series, i, int(k), s.vertAxis};
            }
            if (!s.lineVisible || k + 1 >= k1 || !drawn(k + 1))
                continue;
            const QPointF b = pixel(k + 1);
            const QPointF ab = b - a;
            const double length2 = QPointF::dotProduct(ab, ab);
            // t is where the perpendicular from the mouse meets the line, held to its two ends.
            // For a = (0, 0), b = (10, 0) and p = (7, 3) it is 70 / 100 = 0.7, the distance is 3
            // and point k + 1 is reported. Two points on the same spot have length 0 and take t =
            // 0.
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0;
            const double dl = Distance(a + t * ab, p);
            if (dl < best) {
                best = dl;
                hit = {HitKind::Series, i, int(t < 0.5 ? k : k + 1), s.vertAxis};
            }
        }
    }
    // Before the plot check, which would otherwise claim each curve lying within it.
    if (hit.kind == HitKind::Series)
        return hit;
    if (plot.contains(pos))
        return {HitKind::Plot, -1, -1, AxisId::Left};
    if (pos.x() < plot.left() && pos.y() >= plot.top() && pos.y() <= plot.bottom())
        return {HitKind::Axis, -1, -1, AxisId::Left};
    // The right margin counts as an axis just when one is drawn there.
    if (pos.x() > plot.right() && pos.y() >= plot.top() && pos.y() <= plot.bottom() &&
        AxisShown(AxisId::Right))
        return {HitKind::Axis, -1, -1, AxisId::Right};
    if (pos.y() > plot.bottom() && pos.x() >= plot.left() && pos.x() <= plot.right())
        return {HitKind::Axis, -1, -1, AxisId::Bottom};
    return hit;
}

// The first and last index whose x lies within the axis range, or -1 for both when there is none
// or the series does not exist. For x of 0 to 4 and a range of 1 to 3 the result is {1, 3}. When x
// is not ascending, points between the two may lie outside the range.
std::pair<int, int> Chart::DisplayedPoints(int index) const {
    const Series* s = SeriesAt(index);
    if (!s)
        return {-1, -1};
    const Axis& ax = GetAxis(s->horizAxis);
    const auto& xs = s->XValues();
    if (s->XAscending()) {
        const auto first = std::lower_bound(xs.begin(), xs.end(), ax.Min());
        const auto end = std::upper_bound(first, xs.end(), ax.Max());
        if (first == end)
            return {-1, -1};
        // end is one past the last point, hence the - 1.
        return {int(first - xs.begin()), int(end - xs.begin()) - 1};
    }
    int first = -1, last = -1;
    for (int k = 0; k < s->Count(); ++k)
        if (xs[size_t(k)] >= ax.Min() && xs[size_t(k)] <= ax.Max()) {
            if (first < 0)
                first = k;
            last = k;
        }
    return {first, last};
}

// Makes the rectangle, dragged in any direction, the new range of the bottom, left and right axes.
void Chart::ZoomToRect(const QRect& r) {
    const QRect n = r.normalized();
    // All six values are read before any axis is changed: a new range changes the tick labels,
    // these the margins and thereby the plot that PixelToValue measures in.
    const double x0 = PixelToValue(AxisId::Bottom, n.left()),
                 x1 = PixelToValue(AxisId::Bottom, n.right());
    const double yl0 = PixelToValue(AxisId::Left, n.bottom()),
                 yl1 = PixelToValue(AxisId::Left, n.top());
    const double yr0 = PixelToValue(AxisId::Right, n.bottom()),
                 yr1 = PixelToValue(AxisId::Right, n.top());
    BottomAxis().SetMinMax(x0, x1);
    LeftAxis().SetMinMax(yl0, yl1);
    RightAxis().SetMinMax(yr0, yr1);
    Invalidate();
}

// Moves the contents by d pixels. Each new limit is the value that now lies d before that end:
// with 0 to 10 over the pixels 100 to 200 and a shift of 10 to the right, the range becomes -1 to
// 9. Going through pixels makes it work on logarithmic axes as well.
void Chart::ScrollBy(QPoint d) {
    for (AxisId id : {AxisId::Bottom, AxisId::Left, AxisId::Right}) {
        const auto [a, b] = Span(id, PlotRect());
        const double shift = IsVertical(id) ? d.y() : d.x();
        Axis& axis = GetAxis(id);
        const double lo = axis.CalcValue(a - shift, a, b), hi = axis.CalcValue(b - shift, a, b);
        axis.SetMinMax(lo, hi);
    }
    Invalidate();
}

void Chart::AddOverlay(const Overlay& overlay) {
    overlays_.push_back(overlay);
    // update() and not Invalidate(): the cached picture is still good, and redrawing it would
    // clear the overlays.
    update();
}

// Removes an overlay of the same kind and rectangle, whatever its colour, or adds this one if
// there is none. Calling it twice with the same overlay restores the list.
void Chart::ToggleOverlay(const Overlay& overlay) {
    const auto same = std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) {
        return o.kind == overlay.kind && o.rect == overlay.rect;
    });
    if (same != overlays_.end())
        overlays_.erase(same);
    else
        overlays_.push_back(overlay);
    update();
}

void Chart::ClearOverlays() {
    overlays_.clear();
    update();
}

// Marks the picture as out of date and lets Qt schedule a paint, so several changes in a row cost
// one drawing. That drawing also clears the overlays.
void Chart::Invalidate() {
    cacheValid_ = false;
    update();
}

// Draws at once where it can, instead of waiting for the event loop, and sees to it that AfterDraw
// is emitted before it returns.
void Chart::RedrawNow() {
    cacheValid_ = false;
    if (isVisible())
        repaint();
    // The flag is asked, not the visibility, since repaint() does not have to paint, for instance
    // while updates are disabled.
    if (!cacheValid_) {
        // Not on screen: the picture is drawn when it is shown, but what was
        // drawn over it is gone now.
        overlays_.clear();
        emit AfterDraw();
    }
}

// A series attached to an axis makes it appear even when its visible flag is off, as its values
// could not be read otherwise. The series need not be active.
bool Chart::AxisShown(AxisId id) const {
    const bool vertical = IsVertical(id);
    return axes_[int(id)].visible ||
           std::any_of(series_.begin(), series_.end(), [&](const auto& s) {
               return vertical ? s->vertAxis == id : s->horizAxis == id;
           });
}

// Draws grid, ticks, labels and title from the inside out. It runs before DrawCurves, so the
// curves lie over the grid.
void Chart::DrawAxis(QPainter& p, const QRect& plot, AxisId id) {
    Axis& axis = axes_[int(id)];
    const bool vertical = IsVertical(id);
    if (!AxisShown(id))
        return;
    double a, b; // plain locals: the lambdas below capture them
    std::tie(a, b) = Span(id, plot);
    const QFontMetrics fm(axis.labelFont);
    // The least distance between major ticks: two label heights on a vertical axis, 1.3 times the
    // usual label's width on a horizontal one, so that labels do not run into each other.
    const auto major = axis.MajorTicks(b - a, vertical ? fm.height() * 2.0
                                                       : fm.horizontalAdvance("-0.00E+00") * 1.3);
    const auto minor = axis.MinorTicks(major);
    // Whether the axis sits at the right or top edge. otherSide swaps the edge, so a left axis
    // with it set is drawn on the right.
    const bool far = (id == AxisId::Right || id == AxisId::Top) != axis.otherSide;
    p.setFont(axis.labelFont);
    const auto gridLine = [&](double v, const QColor& c) {
        const double pos = axis.CalcPos(v, a, b);
        // Width 0 is a cosmetic pen: one device pixel at any scale of the painter.
        p.setPen(QPen(c, 0, Qt::DotLine));
        if (vertical)
            p.drawLine(QPointF(plot.left(), pos), QPointF(plot.right(), pos));
        else
            p.drawLine(QPointF(pos, plot.top()), QPointF(pos, plot.bottom()));
    };
    // Minor lines first, so the darker major ones lie over them.
    if (axis.minorGrid)
        for (double v : minor)
            gridLine(v, QColor(220, 220, 220));
    if (axis.grid)
        for (double v : major)
            gridLine(v, QColor(160, 160, 160));
    p.setPen(Qt::black);
    const double edge =
        vertical ? (far ? plot.right() : plot.left()) : (far ? plot.top() : plot.bottom());
    // Points away from the plot. Horizontal axes subtract it, as up means a smaller y: at the
    // bottom edge out is -1 and the tick goes down.
    const double out = far ? 1 : -1;
    const auto tick = [&](double v, int len) {
        const double pos = axis.CalcPos(v, a, b);
        if (vertical)
            p.drawLine(QPointF(edge, pos), QPointF(edge + out * len, pos));
        else
            p.drawLine(QPointF(pos, edge), QPointF(pos, edge - out * len));
        return pos;
    };
    if (axis.ticksVisible)
        for (double v : minor)
            tick(v, 2);
    for (double v : major) {
        const double pos = axis.ticksVisible ? tick(v, 5) : axis.CalcPos(v, a, b);
        if (!axis.labelsVisible)
            continue;
        const QString label = axis.Label(v);
        const int w = fm.horizontalAdvance(label);
        if (vertical)
            p.drawText(QPointF(far ? edge + 7 : edge - 7 - w, pos + fm.ascent() / 2.0), label);
        else
            p.drawText(QPointF(pos - w / 2.0, far ? edge - 7 : edge + 7 + fm.ascent()), label);
    }
    if (!axis.title.isEmpty()) {
        p.setFont(axis.titleFont);
        const QFontMetrics tm(axis.titleFont);
        if (vertical) {
            p.save();
            // Clear of the widest tick label; the glyphs' tops face the plot on the right.
            const int labels = 7 + LabelWidth(id, b > a ? b - a : a - b) + 4;
            // After the turn by -90 degrees the ascent points left and the descent right; adding
            // the one or subtracting the other keeps the title's near side just clear of the
            // labels.
            const double x = far ? edge + labels + tm.ascent() : edge - labels - tm.descent();
            // The origin moves to the middle of the axis before the turn, so drawing from minus
            // half the text's width centres the title.
            p.translate(x, (plot.top() + plot.bottom()) / 2.0);
            p.rotate(-90);
            p.drawText(QPointF(-tm.horizontalAdvance(axis.title) / 2.0, 0), axis.title);
            p.restore();
        } else {
            p.drawText(
                QPointF((plot.left() + plot.right() - tm.horizontalAdvance(axis.title)) / 2.0,
                        far ? plot.top() - 25 : plot.bottom() + 22 + tm.ascent()),
                axis.title);
        }
    }
}

// The points of one x over its pixels, found once a drawing for the curves
// after one another that share that x (a result's time axis): each point's
// pixel and the runs of points in one pixel column. A point whose x is not
// drawn ends the line.
struct Chart::ColumnRuns {
    struct Run {
        size_t begin, end; // points [begin, end)
        bool newLine;      // an undrawn x lies before it
    };
    // The x list the runs were built from, known by its address; null before the first curve. This
    // holds for one drawing at most, as the points must not change in between.
    const std::vector<double>* x = nullptr;
    AxisId axis = AxisId::Bottom;
    // Set just for points whose x is drawn; the others keep 0 and belong to no run.
    std::vector<double> px;
    std::vector<Run> runs;
};

namespace {

// Keeps points far outside the plot, as after a deep zoom, within numbers the painter and the
// conversion to long can take.
double ClampPixel(double v) {
    return std::clamp(v, -1e6, 1e6);
}

} // namespace

// Draws the line, thinned per pixel column, and then the markers. The caller sets the clip and
// passes the same runs to each curve of one drawing, so curves sharing an x list map it to pixels
// once.
void Chart::DrawSeries(QPainter& p, const QRect& plot, const Series& s, ColumnRuns& runs) {
    if (const auto* contour = dynamic_cast<const ContourSeries*>(&s))
        return DrawContour(p, plot, *contour);
    double x0, x1, y0, y1; // plain locals: the lambdas below capture them
    std::tie(x0, x1) = Span(s.horizAxis, plot);
    std::tie(y0, y1) = Span(s.vertAxis, plot);
    const Axis& ax = GetAxis(s.horizAxis);
    const Axis& ay = GetAxis(s.vertAxis);
    const auto& xs = s.XValues();
    const auto& ys = s.YValues();
    const size_t n = xs.size();
    // Infinite values and NaN are not drawn, nor are values up to 0 on a logarithmic axis.
    const auto xDrawn = [&](double x) { return std::isfinite(x) && (!ax.logarithmic || x > 0); };
    const auto yDrawn = [&](double y) { return std::isfinite(y) && (!ay.logarithmic || y > 0); };
    const auto valid = [&](size_t k) { return xDrawn(xs[k]) && yDrawn(ys[k]); };
    if (s.lineVisible && n > 1) {
        // The plot is the same for a whole drawing, so the x list and its axis are all that
        // decides whether the runs can be used again.
        if (runs.x != &xs || runs.axis != s.horizAxis) {
            runs = {&xs, s.horizAxis, std::vector<double>(n), {}};
            long column = 0;
            bool open = false;
            for (size_t k = 0; k < n; ++k) {
                if (!xDrawn(xs[k])) {
                    if (open)
                        runs.runs.back().end = k;
                    open = false;
                    continue;
                }
                runs.px[k] = ClampPixel(ax.CalcPos(xs[k], x0, x1));
                // floor and not a plain cast, which rounds towards zero and would put -0.5 and 0.5
                // into one column.
                const long col = long(std::floor(runs.px[k]));
                if (open && col == column)
                    continue;
                if (open)
                    runs.runs.back().end = k;
                // The end n is provisional and is set right when the run closes. Pixels 10.2,
                // 10.7, 11.1, an undrawn x and 12.0 give the runs [0, 2), [2, 3) and [4, 5), the
                // last one with newLine.
                runs.runs.push_back({k, n, !open && !runs.runs.empty()});
                column = col;
                open = true;
            }
        }
        const auto py = [&](double y) { return ClampPixel(ay.CalcPos(y, y0, y1)); };
        p.setPen(QPen(s.color, s.penWidth, ToQt(s.lineStyle)));
        // Long curves: per pixel column only the first, lowest, highest and
        // last point are drawn, where they lie and in their order, which
        // keeps every peak. The extremes are found among the values, the
        // axis being monotonic, so only those points are mapped to pixels.
        QPolygonF poly;
        // Up to four points per column, or all of them if there are fewer.
        poly.reserve(int(std::min<size_t>(n, size_t(plot.width()) * 4 + 16)));
        const QRectF frame(plot);
        const auto flush = [&] {
            DrawClippedPolyline(p, poly, frame);
            poly.clear();
        };
        // Points [begin, end) of one column, every y drawn.
        const auto column = [&](size_t begin, size_t end, size_t least, size_t most) {
            // Sorting the indexes restores the order along the curve, and equal ones are skipped.
            // Lowest at 12 and highest at 10 in [10, 15) gives 10, 10, 12, 14 and so the points
            // 10, 12 and 14.
            size_t kept[] = {begin, least, most, end - 1};
            std::sort(std::begin(kept), std::end(kept));
            for (size_t i = 0; i < 4; ++i)
                if (i == 0 || kept[i] != kept[i - 1])
                    poly << QPointF(runs.px[kept[i]], py(ys[kept[i]]));
        };
        // The lowest and highest y of [begin, end); NaN passes the
        // comparisons, infinities and, on a log axis, values up to 0 show in
        // the extremes.
        const auto extremes = [&](size_t begin, size_t end, size_t& least, size_t& most) {
            least = most = begin;
            bool nan = false;
            for (size_t k = begin; k < end; ++k) {
                const double y = ys[k];
                // NaN is the one value unequal to itself. It is noted apart because it never wins
                // a comparison and so would not show in the extremes.
                nan |= y != y;
                least = y < ys[least] ? k : least;
                most = y > ys[most] ? k : most;
            }
            return !nan && yDrawn(ys[least]) && yDrawn(ys[most]);
        };
        for (const ColumnRuns::Run& run : runs.runs) {
            if (run.newLine)
                flush();
            size_t least, most;
            if (extremes(run.begin, run.end, least, most)) {
                column(run.begin, run.end, least, most);
                continue;
            }
            // A y that is not drawn ends the line inside the column.
            for (size_t k = run.begin; k < run.end;) {
                if (!yDrawn(ys[k])) {
                    flush();
                    ++k;
                    continue;
                }
                // [k, end) is a stretch where every y is drawn; it holds k at least, so the loop
                // moves on. The result of extremes can be ignored here for the same reason.
                size_t end = k;
                while (end < run.end && yDrawn(ys[end]))
                    ++end;
                extremes(k, end, least, most);
                column(k, end, least, most);
                k = end;
            }
        }
        flush();
    }
    // A series without a line gets markers whatever its flag says, or it would not be seen at all.
    if (s.markerVisible || !s.lineVisible) {
        p.setPen(QPen(s.color, 1));
        p.setBrush(s.color);
        // Half the size plus half a pixel; sizes below 1 count as 1, so the radius is at least 1.
        const double r = std::max(1, s.markerSize) / 2.0 + 0.5;
        // Markers sit on whole pixels and each pixel gets one: a long curve
        // puts thousands on the same spot, which would draw the same picture.
        const QRect area = plot.adjusted(-2, -2, 2, 2);
        std::vector<bool> drawn(size_t(area.width()) * size_t(area.height()));
        for (size_t k = 0; k < n; ++k) {
            if (!valid(k))
                continue;
            const double px = ax.CalcPos(xs[k], x0, x1), py = ay.CalcPos(ys[k], y0, y1);
            // Written as a negation so that NaN is rejected too. It also comes before the
            // rounding, whose result must fit into an int.
            if (!(px >= area.left() - 0.5 && px < area.right() + 0.5 && py >= area.top() - 0.5 &&
                  py < area.bottom() + 0.5))
                continue;
            const QPoint c(int(std::lround(px)), int(std::lround(py)));
            const size_t cell =
                size_t(c.y() - area.top()) * size_t(area.width()) + size_t(c.x() - area.left());
            // contains() has to come first: a position rounded just out of the area would give a
            // cell that drawn does not have.
            if (!area.contains(c) || drawn[cell])
                continue;
            drawn[cell] = true;
            DrawMarker(p, c, s.markerStyle, r);
        }
        p.setBrush(Qt::NoBrush);
    }
}

// Draws one row per entry of LegendEntries, as many as fit; a chart with a contour gets the list
// of its levels instead. HitTest assumes the same rows.
void Chart::DrawLegend(QPainter& p, const QRect& area) {
    const QRect legend = LegendRectFor(area);
    if (legend.isNull())
        return;
    p.setFont(legendFont);
    if (const ContourSeries* contour = FirstContour())
        return DrawLevelLegend(p, legend, *contour);
    const QFontMetrics fm(legendFont);
    const int row = fm.height() + 2;
    const std::vector<int> entries = LegendEntries();
    const int rows = std::min(int(entries.size()), std::max(0, legend.height() / row));
    for (int i = 0; i < rows; ++i) {
        const Series& s = *series_[size_t(entries[size_t(i)])];
        const int y = legend.top() + i * row;
        QRect box(legend.left(), y + (row - checkBoxSize) / 2, checkBoxSize, checkBoxSize);
        if (legendChecks) {
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(box);
            if (s.active) {
                p.drawLine(box.topLeft() + QPoint(2, 5), box.topLeft() + QPoint(4, 8));
                p.drawLine(box.topLeft() + QPoint(4, 8), box.topLeft() + QPoint(8, 2));
            }
        } else {
            // The right side of a box without width is left - 1 instead of left + 9, so line and
            // title move 10 pixels to the left.
            box.setWidth(0);
        }
        p.setPen(QPen(s.color, 2));
        p.drawLine(box.right() + 4, y + row / 2, box.right() + 14, y + row / 2);
        p.setPen(Qt::black);
        // What is left of the row for the title, which is cut with dots to fit.
        const int text = legend.right() - box.right() - 18;
        p.drawText(QRect(box.right() + 18, y, text, row), Qt::AlignVCenter,
                   fm.elidedText(s.title, Qt::ElideRight, text));
    }
    p.setBrush(Qt::NoBrush);
}

namespace {
void DrawBevel(QPainter& p, const QRect& r, Bevel bevel) {
    if (bevel == Bevel::None)
        return;
    const QColor light(0xe8, 0xe8, 0xe8), dark(0x80, 0x80, 0x80);
    const bool raised = bevel == Bevel::Raised;
    // Light falls from the top left: a raised frame is light there and dark at the bottom right, a
    // lowered one the reverse.
    p.setPen(raised ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

// The plot with its curves as last drawn on screen, together with all that the picture depended
// on, so that DrawCurves can tell whether it still holds.
struct Chart::Layer {
    // What a curve was drawn with.
    struct Drawn {
        // Compared as an address and not followed, since the series may be gone by then.
        const Series* series;
        // Stands for the points, which are not compared themselves.
        std::uint64_t version;
        QColor color;
        int penWidth;
        LineStyle lineStyle;
        bool lineVisible;
        MarkerStyle markerStyle;
        int markerSize;
        bool markerVisible, active;
        AxisId vertAxis, horizAxis;
        // Compares every member, so a new series property that changes the drawing needs a member
        // here; otherwise an old picture would be kept after it changes.
        bool operator==(const Drawn&) const = default;
    };
    QRect plot;
    qreal ratio = 1;
    std::vector<std::tuple<double, double, bool>> axes;
    QImage background, curves; // before and after the curves
    std::vector<Drawn> drawn;
};

// Draws the active curves within the plot, on screen starting from the last picture where
// possible. With screen set, p must be painting on cache_, because the layer is copied out of that
// image.
void Chart::DrawCurves(QPainter& p, const QRect& plot, bool screen) {
    p.save();
    p.setClipRect(plot);
    // The layer holds whole device pixels: an integer pixel ratio, and no
    // contour map, whose levels it could not tell from its points. A
    // minimised window keeps none: its list of thousands of curves is megabytes.
    const qreal ratio = cache_.devicePixelRatio();
    const bool layered = screen && !window()->isMinimized() && ratio == std::round(ratio) &&
                         std::none_of(series_.begin(), series_.end(), [](const auto& s) {
                             return dynamic_cast<const ContourSeries*>(s.get()) != nullptr;
                         });
    auto layer = std::make_unique<Layer>();
    size_t from = 0;
    // The plot in device pixels of cache_: at a ratio of 2 a plot at (70, 10) starts at (140, 20).
    const QRect device(plot.topLeft() * int(ratio), plot.size() * int(ratio));
    if (layered) {
        layer->plot = plot;
        layer->ratio = ratio;
        for (const Axis& a : axes_)
            layer->axes.emplace_back(a.Min(), a.Max(), a.logarithmic);
        // Taken after the axes and before the curves, so a change of grid, ticks or colours shows
        // up in the comparison below.
        layer->background = cache_.copy(device);
        for (const auto& s : series_)
            layer->drawn.push_back({s.get(), s->Version(), s->color, s->penWidth, s->lineStyle,
                                    s->lineVisible, s->markerStyle, s->markerSize, s->markerVisible,
                                    s->active, s->vertAxis, s->horizAxis});
        const Layer* old = layer_.get();
        // The old picture is used if its curves are the first ones of the present list, unchanged,
        // on the same background. With 3 curves then and 5 now, just the last 2 are drawn. The
        // sizes must be compared before std::equal, which reads as many new entries as there are
        // old ones.
        if (old && old->plot == plot && old->ratio == ratio && old->axes == layer->axes &&
            old->drawn.size() <= layer->drawn.size() &&
            std::equal(old->drawn.begin(), old->drawn.end(), layer->drawn.begin()) &&
            old->background == layer->background) {
            // This picture was copied with its background, so it replaces the plot as a whole.
            p.drawImage(plot.topLeft(), old->curves);
            from = old->drawn.size();
        }
    }
    // Released before the drawing, so two old images are not held beside the new ones; old must
    // not be used from here on. It also drops a layer when none may be kept now.
    if (screen)
        layer_.reset();
    ColumnRuns columns;
    for (size_t i = from; i < series_.size(); ++i)
        if (series_[i]->active)
            DrawSeries(p, plot, *series_[i], columns);
    p.restore();
    if (layered) {
        layer->curves = cache_.copy(device);
        // Makes drawImage place the device pixels at the plot's logical size the next time.
        layer->curves.setDevicePixelRatio(ratio);
        layer_ = std::move(layer);
    }
}

// Paints the whole chart into area. The ranges come first, as the label widths and with them the
// plot depend on them; the frame comes after the curves, so that these do not cover it.
void Chart::DrawContent(QPainter& p, const QRect& area, bool screen) {
    UpdateAutomaticAxes();
    p.fillRect(area, Qt::white);
    DrawBevel(p, area, BevelOuter);
    DrawBevel(p, area.adjusted(1, 1, -1, -1), BevelInner);
    const QRect plot = PlotRectFor(area);
    if (titleVisible && !titleLines.isEmpty()) {
        p.setFont(titleFont);
        p.setPen(Qt::black);
        const int line = QFontMetrics(titleFont).height();
        // Centred over the plot, or over all left of the legend on a polar chart.
        const int right =
            IsPolar()
                ? (LegendRectFor(area).isNull() ? area.right() : LegendRectFor(area).left() - 5)
                : plot.right();
        for (int i = 0; i < titleLines.size(); ++i)
            p.drawText(QRect(area.left(), area.top() + 5 + i * line, right - area.left(), line),
                       Qt::AlignHCenter, titleLines[i]);
    }
    if (IsPolar()) {
        DrawPolar(p, area);
        DrawLegend(p, area);
        return;
    }
    for (AxisId id : {AxisId::Bottom, AxisId::Top, AxisId::Left, AxisId::Right})
        DrawAxis(p, plot, id);
    DrawCurves(p, plot, screen);
    p.setPen(Qt::black);
    p.drawRect(plot);
    DrawLegend(p, area);
}

// Painted over the finished picture at each paint and not into cache_, so overlays can come and go
// without redrawing the curves. CrossHair and Dot use just the top left corner of their rectangle,
// Band and Square all of it.
void Chart::DrawOverlays(QPainter& p) {
    const QRect plot = PlotRect();
    for (const Overlay& o : overlays_) {
        p.setPen(QPen(o.color, 1, o.kind == Overlay::Band ? Qt::DotLine : Qt::SolidLine));
        switch (o.kind) {
        case Overlay::Band:
            p.drawRect(o.rect.normalized());
            break;
        case Overlay::CrossHair:
            p.drawLine(plot.left(), o.rect.top(), plot.right(), o.rect.top());
            p.drawLine(o.rect.left(), plot.top(), o.rect.left(), plot.bottom());
            break;
        case Overlay::Dot:
            p.setBrush(o.color);
            p.drawEllipse(o.rect.topLeft(), 3, 3);
            p.setBrush(Qt::NoBrush);
            break;
        case Overlay::Square:
            p.fillRect(o.rect.normalized(), o.color);
            break;
        }
    }
}

void Chart::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // The cache is in device pixels, so moving to a screen with another pixel ratio also makes it
    // be drawn anew.
    if (!cacheValid_ || cache_.size() != size() * dpr) {
        if (cache_.size() != size() * dpr)
            cache_ = QImage(size() * dpr, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(dpr);
        QPainter cp(&cache_);
        DrawContent(cp, rect(), true);
        // Set before the signal, so a slot that calls Invalidate gets its new drawing.
        cacheValid_ = true;
        // Old overlays belong to the old picture. They go before AfterDraw, so those that a
        // directly connected slot adds are painted below, in this same event.
        overlays_.clear();
        emit AfterDraw();
    }
    QPainter p(this);
    p.drawImage(0, 0, cache_);
    DrawOverlays(p);
}

void Chart::resizeEvent(QResizeEvent*) {
    Invalidate();
}

void Chart::hideEvent(QHideEvent*) {
    // Just the memory of the layer is given back; cache_ stays, so showing the widget again needs
    // no new drawing.
    layer_.reset();
}

// Lays the chart out anew for the target's size, in unscaled fonts, and leaves out the overlays.
void Chart::Render(QPainter& painter, const QRect& target) {
    painter.save();
    painter.translate(target.topLeft());
    const QRect area(QPoint(0, 0), target.size());
    DrawContent(painter, area);
    painter.restore();
}

// Unlike Render, keeps the layout of the widget and scales it as a whole, so that text and margins
// keep their proportions. A chart 600 wide with a fit of 1200 is drawn at scale 2.
void Chart::RenderFitted(QPainter& painter, const QRect& area) {
    const QSize chart = size();
    const QSize fit =
        pictures::PrintSize(chart.width(), chart.height(), area.width(), area.height());
    if (fit.isEmpty())
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(double(fit.width()) / chart.width(), double(fit.height()) / chart.height());
    // Set after the scaling and thus in the chart's own units.
    painter.setClipRect(QRect(QPoint(0, 0), chart));
    Render(painter, QRect(QPoint(0, 0), chart));
    painter.restore();
}

QImage Chart::ToImage(QSize size) {
    // A default QSize is invalid and stands for the widget's size.
    if (!size.isValid())
        size = this->size();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Render(p, QRect(QPoint(0, 0), size));
    return image;
}

namespace {

// One page of `size` in points with the chart drawn 1:1.
std::string DrawPdf(Chart& chart, QSize size, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly); // in memory: the file is written atomically after
    QPdfWriter pdf(&buffer);
    // At 72 dots per inch one painter unit is one point, so a chart pixel becomes one point of the
    // page.
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(size, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return "the PDF could not be started";
    chart.Render(painter, QRect(QPoint(0, 0), size));
    // Finishes the document; bytes is not complete before that.
    painter.end();
    return {};
}

} // namespace

// Offers an image and, if asked for, an SVG beside it, so the receiving program can choose. If the
// SVG fails, the image is still copied.
void Chart::CopyToClipboard(bool vector) {
    const QSize size = this->size();
    const QRect area(QPoint(0, 0), size);
    auto* data = new QMimeData;
    QByteArray svg;
    if (vector && pictures::DrawSvg(
                      size, area, [&](QPainter& p) { Render(p, area); }, svg)
                      .empty())
        data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setImageData(ToImage(size));
    // The clipboard takes ownership of data.
    QApplication::clipboard()->setMimeData(data);
}

// Writes the chart in the format named, or else by the file's suffix. Returns an empty string on
// success and a message otherwise.
QString Chart::Export(const QString& file, QSize size, const QString& format) {
    if (!size.isValid())
        size = this->size();
    // The suffix is put into lower case, but a format passed in is compared as it is and has to be
    // in lower case already.
    const QString ext = format.isEmpty() ? QFileInfo(file).suffix().toLower() : format;
    const auto failed = [&](const std::string& reason) {
        return QStringLiteral("The file %1 could not be written: %2")
            .arg(file, QString::fromStdString(reason));
    };
    if (ext == QLatin1String("pdf")) {
        QByteArray bytes;
        std::string reason = DrawPdf(*this, size, bytes);
        // A document that could not be made is not written, so the file is left alone.
        if (reason.empty())
            reason = pictures::WriteBytes(file.toStdString(), bytes);
        return reason.empty() ? QString() : failed(reason);
    }
    if (ext == QLatin1String("svg")) {
        QByteArray bytes;
        const QRect area(QPoint(0, 0), size);
        if (const std::string reason = pictures::DrawSvg(
                size, area, [&](QPainter& p) { Render(p, area); }, bytes);
            !reason.empty())
            return QString::fromStdString(reason);
        // The generator states the size in millimetres, which readers round
        // differently; pixels keep the chart's size.
        QString text = QString::fromUtf8(bytes);
        static const QRegularExpression mm(QStringLiteral("(width|height)=\"[0-9.]+mm\""));
        int replaced = 0;
        QRegularExpressionMatch m;
        // Limited to the first two matches. A replaced size has no unit and no longer matches, so
        // the search from the start finds the next one; for a chart 600 wide the width in
        // millimetres becomes plain 600.
        while (replaced < 2 && (m = mm.match(text)).hasMatch()) {
            const bool width = m.captured(1) == QLatin1String("width");
            text.replace(m.capturedStart(), m.capturedLength(),
                         QStringLiteral("%1=\"%2\"")
                             .arg(m.captured(1))
                             .arg(width ? size.width() : size.height()));
            ++replaced;
        }
        const std::string reason = pictures::WriteBytes(file.toStdString(), text.toUtf8());
        return reason.empty() ? QString() : failed(reason);
    }
    static const std::pair<const char*, pictures::Format> kFormats[] = {
        {"gif", pictures::Format::Gif},
        {"jpg", pictures::Format::Jpeg},
        {"jpeg", pictures::Format::Jpeg},
        {"bmp", pictures::Format::Bmp},
        {"png", pictures::Format::Png}};
    // Within the loop format is the picture format of the table and hides the parameter of that
    // name.
    for (const auto& [suffix, format] : kFormats)
        if (ext == QLatin1String(suffix))
            return QString::fromStdString(
                pictures::WritePicture(ToImage(size), file.toStdString(), format));
    return QStringLiteral("Unknown picture format: %1").arg(file);
}

void Chart::mousePressEvent(QMouseEvent* e) {
    // Found before MousePressed is emitted, so it refers to the chart the user clicked on, even if
    // a slot changes it.
    const HitResult hit = HitTest(e->position().toPoint());
    emit MousePressed(e);
    switch (hit.kind) {
    case HitKind::Legend:
        if (!legendChecks) {
            emit LegendClicked(hit.series, e->button());
            break;
        }
        // The whole entry works as its check box, for any button.
        if (Series* s = SeriesAt(hit.series)) {
            s->active = !s->active;
            Invalidate();
            // Emitted after the change, so slots see the new state in the series as well.
            emit LegendCheckToggled(hit.series, s->active);
            emit LegendClicked(hit.series, e->button());
        }
        break;
    case HitKind::Axis:
        emit AxisClicked(hit.axis, e->button());
        break;
    case HitKind::Series:
        if (SeriesAt(hit.series))
            emit SeriesClicked(hit.series, hit.point, e->button());
        break;
    case HitKind::Title:
        emit TitleClicked(e->button());
        break;
    default:
        break;
    }
}
// This handler and the ones below pass the event on as a signal and do not call the base class.
// Wheel and key events therefore stay accepted and do not reach the parent widget unless a slot
// calls ignore() on them.
void Chart::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMoved(e);
}
void Chart::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseReleased(e);
}
void Chart::mouseDoubleClickEvent(QMouseEvent* e) {
    emit DoubleClicked(e);
}
void Chart::wheelEvent(QWheelEvent* e) {
    emit WheelTurned(e);
}
void Chart::keyPressEvent(QKeyEvent* e) {
    emit KeyPressed(e);
}

} // namespace chart
