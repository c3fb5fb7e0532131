#pragma once
// The plot window: one chart of curves that owners fill from column files or
// point by point, fit with AutoScale and reuse after the user closed it (the
// window is then hidden and emptied, not destroyed). Zoom by rubber band with
// a stack of limits, wheel zoom about the pointer, undo by double click.
#include "platform/chart/Chart.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// What the program around a plot window offers it: help and the window list.
// The plot window links without the main program, so each program sets one.
class PlotWindowHost {
public:
    virtual ~PlotWindowHost() = default;
    virtual bool WindowListVisible() const { return false; }
    virtual void UpdateWindowList() {}
    // Help at a context; the default opens the program's help file.
    virtual void ShowHelp(int context);
};

class TVisaGraf : public QWidget {
    Q_OBJECT
public:
    explicit TVisaGraf(QWidget* owner);
    ~TVisaGraf() override;

    chart::Chart* Chart1 = nullptr;
    bool Closed = false;
    bool CreateAsMinimized = false;
    QWidget* FFTWindow = nullptr;
    QWidget* IFFTWindow = nullptr;
    QWidget* NormsWindow = nullptr;

    struct ZoomLimits {
        double bottomMin, bottomMax, leftMin, leftMax;
    };
    const std::vector<ZoomLimits>& ZoomStack() const { return zoomStack_; }

    // Fits the bottom, left and right axes to the curves with a margin:
    // 2.5 % of the span on linear axes, ×1.05 and ×0.95 on logarithmic ones.
    void AutoScale();
    // One curve titled "<file stem>(x,y)" from two numbered fields of a
    // column file; the axes are not refitted.
    void AddCurveFromFile(int xColumn, int yColumn, const QString& fileName);
    static bool IsNumericLine(std::string_view line);
    static int CountNumericFields(std::string_view line);
    static int CheckColumnFile(const QString& fileName);
    void CloseChildWindows();

    // Writes x of the first curve and y of every listed curve per line
    // ("%g" style, "." always). Every x must equal the first curve's, else
    // string 473. Empty text on success, else the message shown.
    QString WriteCurveData(const std::vector<int>& curves, const QString& fileName) const;

    void DeleteallcurvesClick();

    // The menu bar; items are found by their object names.
    QMenuBar* MainMenu1 = nullptr;
    static void SetHost(PlotWindowHost* host); // null: the default host
    static PlotWindowHost& Host();
    // Enables, shows and ticks the items as the chart now is (each menu runs
    // it before it opens).
    void UpdateMenuStates();
    void EditLinestyleClick();
    void Hjlp1Click();
    // The axis, curve-style, title and deletion dialogs, edited on the chart.
    void EditXaxisClick();
    void EditYaxisClick();
    void EditRightYaxisClick();
    void EditCurveStyle(int index);
    void Chart1ClickTitle();
    void Deletecurves1Click();
    void SaveCurveInFileClick();
    void Importcurvedatafromfile1Click();
    void Autoscale1Click();

    // Zoom and undo (called by the chart's mouse signals; public for tests).
    void Chart1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void Chart1MouseMove(QPoint pos);
    void Chart1MouseUp(QPoint pos);
    void Chart1DblClick();
    // down: the wheel turned towards the user (zoom out by 1.1).
    void FormMouseWheel(bool down, QPoint pos);
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UndoZoom();
    void EditAxis(chart::AxisId id, int caption);
    void BuildMenu();
    QAction* Item(const char* name) const;

    std::vector<ZoomLimits> zoomStack_;
    QString curveDataFolder_; // where the next curve data file is offered
    QPoint bandStart_, bandEnd_;
    bool bandActive_ = false;
    bool shiftAtMouseDown_ = false;
    bool panning_ = false;
    QPoint panLast_;
};
