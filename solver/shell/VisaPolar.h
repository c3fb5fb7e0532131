#pragma once
// "Polarplot": the far-field page's polar curves, one per angle cut. Curves
// collect while the window is open and go when it is closed. A press on a
// legend entry followed by a double click on the chart edits that curve.
#include "solver/shell/ChartWindow.h"

class TVisaPolar : public TSolverChartWindow {
    Q_OBJECT

public:
    explicit TVisaPolar(QWidget* parent = nullptr);

    bool LegendClicked = false;
    int ClickedSeries = -1;

    void ClearCurves();
    // A new circled polar curve, unclosed, without markers and with circle
    // labels, under the title "Normalised far-field".
    chart::PolarSeries* AddCurve(const QString& title);

    // The legend's entries count the active curves; `index` is the curve's.
    void Chart1ClickLegend(int index);
    void Chart1DblClick();
    void Scale1Click();
    void Radialscale1Click();
    void Copytoclipboard1Click();
    void Print1Click();
    void Saveinfile1Click();
    void Title1Click();
    void Font1Click();
    void FontDialog1Apply(const QFont& font);
    void Deleteallcurves1Click();

protected:
    void FormShow() override;
    void FormClose() override;
};
