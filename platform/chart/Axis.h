#pragma once
// One chart axis: its range (fixed or automatic from the series on it), scale
// (linear or logarithmic), ticks, grid, title and label format.
#include <QFont>
#include <QString>

#include <vector>

namespace chart {

class Axis {
public:
    bool automatic = true;
    bool logarithmic = false;
    double increment = 0; // 0: chosen from the space available
    int minorTickCount = 9;
    bool grid = true;
    bool minorGrid = false;
    bool visible = true;
    bool labelsVisible = true;
    bool ticksVisible = true; // major and minor
    bool otherSide = false;   // drawn on the opposite side of the plot
    QString title;
    QFont titleFont;
    QFont labelFont;
    QString format; // "0.00E+00", "0.#E-#", "0.000"; empty or unknown: general

    double Min() const { return min_; }
    double Max() const { return max_; }
    // Sets both limits at once (a fixed axis); a reversed pair is swapped.
    void SetMinMax(double min, double max);
    // The range an automatic axis takes; the chart calls it before drawing.
    void SetAutomaticRange(double min, double max);
    // Copies every setting and the range of another axis.
    void Assign(const Axis& other) { *this = other; }

    // Pixel position of a value and back, over the pixel span [start, end]
    // (end < start for vertical axes, which grow upwards).
    double CalcPos(double value, double start, double end) const;
    double CalcValue(double pos, double start, double end) const;

    // Major tick values inside the range for a span of `pixels`; minor ticks.
    std::vector<double> MajorTicks(double pixels, double labelPixels) const;
    std::vector<double> MinorTicks(const std::vector<double>& major) const;

    QString Label(double value) const;

private:
    double min_ = 0, max_ = 1;
};

// Text of a value in a pattern like "0.00E+00", "0.00e-##" or "0.#E-#";
// an unknown pattern gives the general format.
QString FormatValue(double value, const QString& pattern);

} // namespace chart
