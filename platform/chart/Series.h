#pragma once
// One curve of a chart: points in the order added, pen, markers and the axes
// it is drawn against. Value ranges are cached until the points change.
#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace chart {

enum class AxisId { Left, Right, Top, Bottom };
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };
enum class MarkerStyle {
    Rectangle,
    Circle,
    Triangle,
    DownTriangle,
    Cross,
    DiagCross,
    Star,
    Diamond
};

struct Range {
    double min = 0, max = 0;
    bool valid = false;
};

class Series {
public:
    virtual ~Series() = default;

    QString title;
    QColor color = Qt::blue;
    int penWidth = 1;
    LineStyle lineStyle = LineStyle::Solid;
    bool lineVisible = true; // false: a point series
    MarkerStyle markerStyle = MarkerStyle::Rectangle;
    int markerSize = 4;
    bool markerVisible = false;
    bool active = true;
    AxisId vertAxis = AxisId::Left;
    AxisId horizAxis = AxisId::Bottom;

    void AddXY(double x, double y);
    void AddXY(std::span<const double> x, std::span<const double> y);
    void SetXY(std::vector<double> x, std::vector<double> y);
    // The same x for many curves (a result's time axis) held once; a change
    // to this curve's x makes it a copy of its own.
    void SetSharedXY(std::shared_ptr<const std::vector<double>> x, std::vector<double> y);
    void SetX(int index, double x);
    void SetY(int index, double y);
    void Delete(int index);
    virtual void Clear();

    int Count() const { return int(XValues().size()); }
    double X(int index) const { return XValues().at(size_t(index)); }
    double Y(int index) const { return y_.at(size_t(index)); }
    const std::vector<double>& XValues() const { return sharedX_ ? *sharedX_ : x_; }
    const std::vector<double>& YValues() const { return y_; }

    // Smallest and largest x or y; positiveOnly skips values ≤ 0 (log axes).
    Range XRange(bool positiveOnly) const;
    Range YRange(bool positiveOnly) const;
    // What the vertical axis spans: y here; a contour series' depth.
    virtual Range VerticalRange(bool positiveOnly) const { return YRange(positiveOnly); }
    // x never falls from one point to the next (no NaN): searches may bisect.
    bool XAscending() const;
    // Changes with every change of the points; no two series have the same.
    std::uint64_t Version() const { return version_; }

protected:
    void Changed();

private:
    void UpdateCache() const;
    // x_ made this curve's own before a change.
    std::vector<double>& OwnX();

    std::vector<double> x_, y_;
    std::shared_ptr<const std::vector<double>> sharedX_;
    mutable bool cacheValid_ = false;
    mutable Range cache_[4]; // x, x positive, y, y positive
    mutable bool ascending_ = true;
    std::uint64_t version_ = NextVersion();
    static std::uint64_t NextVersion();
};

} // namespace chart
