#pragma once
// The chart widget of every plot window: series on four axes, title lines,
// a legend with a check box per entry, hit testing, pixel/value conversion,
// zoom and pan reported as signals, overlays drawn over a cached picture of
// the content, rendering to any painter and export to picture files.
#include "platform/chart/Axis.h"
#include "platform/chart/ContourSeries.h"
#include "platform/chart/PolarSeries.h"
#include "platform/chart/Series.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace chart {

enum class HitKind { None, Legend, Axis, Series, Title, Plot };

struct HitResult {
    HitKind kind = HitKind::None;
    int series = -1; // legend entry or series
    int point = -1;  // nearest point of a hit series
    AxisId axis = AxisId::Left;
};

// What is drawn over the content without redrawing it.
struct Overlay {
    enum Kind { CrossHair, Band, Dot, Square } kind = CrossHair;
    // band or filled square in pixels; a cross hair or dot at rect.topLeft()
    QRect rect;
    QColor color = Qt::black;
};

// The round frame of a polar chart in pixels.
struct PolarFrame {
    QPointF centre;
    double rx = 0, ry = 0; // equal when circled
};

// A one-pixel frame of the chart's panel.
enum class Bevel { None, Lowered, Raised };

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // The twenty default curve colours, in order.
    static const std::vector<QColor>& DefaultColors();
    // The colours of new series from now on, for every chart of the program.
    static void SetDefaultColors(std::vector<QColor> colors);

    Series* AddSeries(const QString& title = {});
    PolarSeries* AddPolarSeries(const QString& title = {});
    ContourSeries* AddContourSeries(const QString& title = {});
    int SeriesCount() const { return int(series_.size()); }
    Series* SeriesAt(int index) const;
    int IndexOf(const Series* series) const;
    void RemoveSeries(int index);
    void RemoveAllSeries();

    Axis& GetAxis(AxisId id) { return axes_[int(id)]; }
    const Axis& GetAxis(AxisId id) const { return axes_[int(id)]; }
    Axis& LeftAxis() { return GetAxis(AxisId::Left); }
    Axis& RightAxis() { return GetAxis(AxisId::Right); }
    Axis& BottomAxis() { return GetAxis(AxisId::Bottom); }
    Axis& TopAxis() { return GetAxis(AxisId::Top); }

    QStringList titleLines;
    bool titleVisible = true;
    QFont titleFont;
    bool legendVisible = true;
    QFont legendFont;
    // true: an entry with a check box per curve, a press toggles it; false:
    // an entry per active curve only, a press reports it. A chart holding a
    // contour series shows its levels instead.
    bool legendChecks = true;
    // The legend widens to its longest title, up to a third of the chart.
    bool legendFitsTitles = true;
    // The panel's frames at its edge and one pixel inside; drawn wherever the
    // chart is drawn, so pictures switch them off.
    Bevel BevelOuter = Bevel::None;
    Bevel BevelInner = Bevel::None;

    // Number of legend rows that fit, and whether some entries are not shown.
    int LegendRowsShown() const;
    bool LegendTruncated() const { return LegendRowsShown() < int(LegendEntries().size()); }
    // The curves the legend lists, in order.
    std::vector<int> LegendEntries() const;

    // A chart holding a polar curve is drawn polar: the left axis is the
    // radius (an automatic one from 0 when no radius is negative), the
    // bottom axis's increment the spokes' step (30 when not above 0).
    bool IsPolar() const;
    // Drawn polar even without a polar curve (an emptied polar window).
    bool polar = false;
    PolarFrame Polar() const { return PolarFrameFor(rect()); }
    // The pixel of a point at `angle` degrees and `radius` as the next draw
    // puts it (automatic axes brought up to date first); a radius below the
    // axis's minimum sits at the centre.
    QPointF PolarToPixel(double angle, double radius);

    // Automatic axes take the range of the active series on them; called by
    // every draw and by whoever needs the ranges before one.
    void UpdateAutomaticAxes();
    QRect PlotRect() const { return PlotRectFor(rect()); }
    double ValueToPixel(AxisId axis, double value) const;
    double PixelToValue(AxisId axis, double pixel) const;
    HitResult HitTest(QPoint pos) const;
    // Indices of the first and last point of a series inside the bottom range.
    std::pair<int, int> DisplayedPoints(int series) const;

    // Sets the bottom axis and the axes of the series to the pixel rectangle.
    void ZoomToRect(const QRect& pixels);
    void ScrollBy(QPoint pixels);

    void AddOverlay(const Overlay& overlay);
    void ToggleOverlay(const Overlay& overlay); // drawn twice it goes, like XOR
    const std::vector<Overlay>& Overlays() const { return overlays_; }
    void ClearOverlays();

    // The whole chart into a painter's rectangle (printing, export).
    void Render(QPainter& painter, const QRect& target);
    QImage ToImage(QSize size);
    // The chart as on screen, scaled to fit `area` with its proportions kept
    // (a printed page).
    void RenderFitted(QPainter& painter, const QRect& area);
    // PNG, JPEG, BMP, GIF, SVG or PDF (one page of the chart's size in
    // points) by the file's extension, or by `format` when given. Empty text
    // on success, else the reason.
    QString Export(const QString& file, QSize size = {}, const QString& format = {});
    // The chart to the clipboard as a picture; `vector` adds it as SVG, the
    // form that stands in for a metafile.
    void CopyToClipboard(bool vector);

    // Content changed: the cached picture is redrawn, the overlays cleared.
    void Invalidate();
    // The same at once: paints now when shown; AfterDraw has run on return.
    void RedrawNow();
    // The axis is drawn: visible, or some series is drawn against it.
    bool AxisShown(AxisId id) const;

signals:
    void AfterDraw();
    void MousePressed(QMouseEvent* event);
    void MouseMoved(QMouseEvent* event);
    void MouseReleased(QMouseEvent* event);
    void DoubleClicked(QMouseEvent* event);
    void WheelTurned(QWheelEvent* event);
    void KeyPressed(QKeyEvent* event);
    void LegendCheckToggled(int series, bool active);
    // A press on a part of the chart, after MousePressed. A press on a legend
    // entry, by any button, has toggled its series before LegendClicked.
    void LegendClicked(int series, Qt::MouseButton button);
    void AxisClicked(chart::AxisId axis, Qt::MouseButton button);
    void SeriesClicked(int series, int point, Qt::MouseButton button);
    void TitleClicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect PlotRectFor(const QRect& area) const;
    // The widest tick label of a vertical axis spanning `pixels`, 0 without labels.
    int LabelWidth(AxisId id, double pixels) const;
    // Room beside the plot for a vertical axis: ticks, labels and its title.
    int VerticalAxisRoom(AxisId id, double pixels) const;
    QRect LegendRectFor(const QRect& area) const;
    // `screen`: the picture shown, which keeps its curves' layer.
    void DrawContent(QPainter& painter, const QRect& area, bool screen = false);
    void DrawCurves(QPainter& painter, const QRect& plot, bool screen);
    void DrawAxis(QPainter& painter, const QRect& plot, AxisId id);
    struct ColumnRuns;
    void DrawSeries(QPainter& painter, const QRect& plot, const Series& s, ColumnRuns& columns);
    void DrawLegend(QPainter& painter, const QRect& area);
    void DrawLevelLegend(QPainter& painter, const QRect& legend, const ContourSeries& c);
    void DrawContour(QPainter& painter, const QRect& plot, const ContourSeries& c);
    PolarFrame PolarFrameFor(const QRect& area) const;
    QPointF PolarPoint(const PolarFrame& frame, double angle, double radius) const;
    double SpokeStep() const;
    void DrawPolar(QPainter& painter, const QRect& area);
    const ContourSeries* FirstContour() const;
    const PolarSeries* FirstPolar() const;
    Series* Adopt(std::unique_ptr<Series> series, const QString& title);
    void DrawOverlays(QPainter& painter);
    std::pair<double, double> Span(AxisId id, const QRect& plot) const;

    std::vector<std::unique_ptr<Series>> series_;
    Axis axes_[4];
    std::vector<Overlay> overlays_;
    QImage cache_;
    // The plot's inside as the last picture left it: a picture that only
    // adds curves after those starts from it.
    struct Layer;
    std::unique_ptr<Layer> layer_;
    bool cacheValid_ = false;
};

} // namespace chart
