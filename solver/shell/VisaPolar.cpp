/*
 * Sets up a polar chart window whose menu items lead to short handlers that edit, export or clear
 * the chart. Editing a curve takes two events: a legend press stores the curve's index and raises
 * LegendClicked, and the next double click uses both and lowers the flag. Curves pile up through
 * AddCurve until they are deleted from the menu or the window closes.
 */
#include "solver/shell/VisaPolar.h"

#include "platform/forms/Dialogs.h"
#include "results/forms/ChartEdits.h"

#include <QMenu>

TVisaPolar::TVisaPolar(QWidget* parent) : TSolverChartWindow("VisaPolarStayOnTop", parent) {
    setObjectName("VisaPolar");
    SetCaption("Polarplot");
    resize(639, 465);
    Chart1->titleLines = {"TChart"};
    Chart1->polar = true;
    Chart1->legendChecks = false;
    Chart1->legendFitsTitles = true;
    // In this polar chart the bottom axis carries the angle, in steps of 30, and the left axis the
    // radius; the two scale items edit them in those roles.
    chart::Axis& angle = Chart1->BottomAxis();
    angle.visible = false;
    angle.labelsVisible = false;
    angle.increment = 30;
    chart::Axis& radius = Chart1->LeftAxis();
    radius.format = "0.00E+00";
    radius.minorTickCount = 4;
    AddItem("Scale1", "Angular scale...", [this] { Scale1Click(); });
    AddItem("Radialscale1", "Radial scale...", [this] { Radialscale1Click(); });
    AddItem("Copytoclipboard1", "Copy to clipboard", [this] { Copytoclipboard1Click(); });
    AddItem("Print1", "Print...", [this] { Print1Click(); });
    AddItem("Saveinfile1", "Save in file...", [this] { Saveinfile1Click(); });
    AddItem("Title1", "Title...", [this] { Title1Click(); });
    AddItem("Font1", "Font...", [this] { Font1Click(); });
    AddItem("Deleteallcurves1", "Delete all curves", [this] { Deleteallcurves1Click(); });
    AddStayOnTopItem();
    connect(Chart1, &chart::Chart::LegendClicked, this,
            [this](int index, Qt::MouseButton) { Chart1ClickLegend(index); });
    connect(Chart1, &chart::Chart::DoubleClicked, this, [this](QMouseEvent*) { Chart1DblClick(); });
}

void TVisaPolar::ClearCurves() {
    Chart1->RemoveAllSeries();
}

chart::PolarSeries* TVisaPolar::AddCurve(const QString& title) {
    chart::PolarSeries* s = Chart1->AddPolarSeries(title);
    s->circled = true;
    s->closeCircle = false;
    s->markerVisible = false;
    s->circleLabels = true;
    // The heading is set again for each curve, so a title entered by the user lasts until the next
    // curve is added.
    Chart1->titleLines = {"Normalised far-field"};
    Chart1->titleVisible = true;
    return s;
}

void TVisaPolar::Chart1ClickLegend(int index) {
    // A negative index falls back to curve 0.
    ClickedSeries = index >= 0 ? index : 0;
    LegendClicked = true;
}

void TVisaPolar::Chart1DblClick() {
    if (LegendClicked && ClickedSeries >= 0)
        chartedit::EditCurve(*Chart1, ClickedSeries);
    // Lowered even when nothing was edited, so one legend press opens the editor at most once.
    LegendClicked = false;
}

void TVisaPolar::Scale1Click() {
    chartedit::EditAxis(*Chart1, chart::AxisId::Bottom, "Angular range");
}

void TVisaPolar::Radialscale1Click() {
    chartedit::EditAxis(*Chart1, chart::AxisId::Left, "Radial range");
}

void TVisaPolar::Copytoclipboard1Click() {
    CopyChart(true);
}

void TVisaPolar::Print1Click() {
    PrintChart(QMarginsF(15, 20, 15, 20));
}

void TVisaPolar::Saveinfile1Click() {
    SaveChart();
}

void TVisaPolar::Title1Click() {
    chartedit::EditTitle(*Chart1);
}

void TVisaPolar::Font1Click() {
    // The box starts from the angle labels' font, but the choice replaces the axis, title and
    // legend fonts together.
    QFont font = Chart1->BottomAxis().labelFont;
    if (forms::FontBox(font, {}, [this](const QFont& f) { FontDialog1Apply(f); }))
        FontDialog1Apply(font);
}

// The angle labels round the frame are the bottom axis's labels.
void TVisaPolar::FontDialog1Apply(const QFont& font) {
    for (chart::Axis* axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()})
        axis->labelFont = axis->titleFont = font;
    Chart1->titleFont = font;
    Chart1->legendFont = font;
    Chart1->Invalidate();
}

void TVisaPolar::Deleteallcurves1Click() {
    ClearCurves();
}

void TVisaPolar::FormShow() {
    // A legend press left from the last showing must not make the first double click open an
    // editor.
    LegendClicked = false;
}

void TVisaPolar::FormClose() {
    ClearCurves();
}
