#pragma once
// The plot window: one chart of curves that owners fill from column files or
// point by point, fit with AutoScale and reuse after the user closed it (the
// window is then hidden and emptied, not destroyed). Zoom by rubber band with
// a stack of limits, wheel zoom about the pointer, undo by double click.
#include "platform/chart/Chart.h"
#include "results/curvetools/PlotVariant.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;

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
    // Before the first plot window is made; also sets the colours of new curves.
    // Each program selects its variant of the plot window once at start: the
    // solver's window stays on top, keeps its transform windows when closed,
    // reads comma-separated files and has no point editing or window list.
    static void SetVariant(curvetools::PlotVariant variant);
    static curvetools::PlotVariant Variant();
    static bool Solver() { return Variant() == curvetools::PlotVariant::Solver; }
    // Solver: ticks "Stay on top" and keeps this window on top exactly when ticked.
    void Stayontop1Click();
    void SetStayOnTop(bool onTop);
    bool StayOnTop() const;
    // Solver: the header lines to skip; a ".csv" file is read as comma-separated
    // values with x from field 1.
    void AddCurveFromFile(int xColumn, int yColumn, int skipLines, const QString& fileName);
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

    // Pictures, printing and the clipboard (VisaGrafPictures.cpp).
    void SavePlotinFileClick();
    void PrintClick();
    void CopytoclipboardClick();
    void Copytoclipboardasbitmap1Click();
    // The chart as a picture of the save dialog's type 1 … 5 (GIF, JPEG, BMP,
    // SVG, PDF) at its size on screen; empty text on success, else why.
    std::string WritePlotPicture(const std::string& file, int type);
    // Where picture and curve-data saves start: the project's folder, else the
    // user's documents.
    static QString UserFilesFolder();
    // The chart on a page, inside the print margins of 15, 24, 15 and 24 per
    // cent (left, top, right, bottom), with its proportions kept.
    void PrintTo(QPainter& painter, const QRect& page);
    // The analyses (VisaGrafAnalyses.cpp).
    void FouriertransformFFT1Click();
    void InverseFouriertransformIFFT1Click();
    void Algebra1Click();
    void Movingaverage1Click();
    void Computestatisticsondata1Click();

    // Zoom and undo (called by the chart's mouse signals; public for tests).
    void Chart1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Also drives the readers and the cursor shape over the chart's parts.
    void Chart1MouseMove(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Chart1MouseUp(QPoint pos);
    void Chart1DblClick();
    // down: the wheel turned towards the user (zoom out by 1.1).
    void FormMouseWheel(bool down, QPoint pos);
    void FormClose();

    // The screen reader reads the axes at the pointer; the data reader
    // follows curve DataSeriesIndex and interpolates it. Shift takes a
    // reference for the dX/dY read-out until a key is released.
    bool ReferenceArmed = true;
    int CrossX = -1, CrossY = -1; // the cross hair on screen; CrossX -1: none
    double RefX = 0, RefY = 0;
    double CursorX = 0, CursorY = 0;
    int DataSeriesIndex = 0;
    QWidget* CursorPanel = nullptr;
    QLabel *Label1 = nullptr, *xv = nullptr, *Label2 = nullptr, *yv = nullptr;
    QLabel *dxlabel = nullptr, *dxm = nullptr, *dylabel = nullptr, *dym = nullptr;
    QWidget* WarningPanel = nullptr;
    QLabel* LegendWarning = nullptr;

    void ScreenMarkerClick();
    void DataMarkerClick();
    bool ScreenReaderOn() const;
    bool DataReaderOn() const;
    // Toggles the cross hair over the content: drawn twice it is gone.
    void DrawCrossHair(int x, int y);
    void Chart1AfterDraw();
    // Keys move the reader's own position, never the pointer.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    QPoint ReaderPosition() const { return readerPos_; }
    // Presses on the chart's parts (after Chart1MouseDown).
    void Chart1ClickAxis(chart::AxisId axis);
    // In point-edit mode the point editor opens at the clicked point.
    void Chart1ClickSeries(int index, int point = 0);
    void MenuEditDataPointClick();
    // The chart has already toggled the entry's curve.
    void Chart1ClickLegend(Qt::MouseButton button, int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Restoring from minimised refits the axes; the window list follows the state.
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySolverVariant();
    void SolverFormClose();
    void SolverImport(const QString& file);
    // The import's refusal of a file that holds no columns, in this variant's words.
    static std::string NoColumnsText();
    void UndoZoom();
    void BuildPanels();
    void ReadScreen(QPoint pos, Qt::KeyboardModifiers modifiers);
    void ReadData(QPoint pos, Qt::KeyboardModifiers modifiers);
    void ShowDifference(Qt::KeyboardModifiers modifiers);
    void ShowReferenceLabels(bool show);
    void NextVisibleCurve();
    void ToggleReader(QAction* item, Qt::CursorShape shape);
    void SetRestingCursor(Qt::CursorShape shape);
    void ReadersOff();
    void EditAxis(chart::AxisId id, int caption);
    void BuildMenu();
    // The menus of the bar, in order.
    QMenu* BuildFileMenu();
    QMenu* BuildEditMenu();
    QMenu* BuildAxesMenu();
    QMenu* BuildCurvesMenu();
    QMenu* BuildAnalysisMenu();
    QMenu* BuildTextMenu();
    QMenu* BuildMarkersMenu();
    QAction* Item(const char* name) const;

    std::vector<ZoomLimits> zoomStack_;
    QString curveDataFolder_; // where the next curve data file is offered
    QPoint bandStart_, bandEnd_;
    bool bandActive_ = false;
    // The band is on the chart now: toggled only after a move drew it, so a
    // click leaves no mark behind.
    bool bandShown_ = false;
    void ToggleBand();
    bool shiftAtMouseDown_ = false;
    bool panning_ = false;
    QPoint panLast_;
    QPoint readerPos_;
    Qt::CursorShape restingCursor_ = Qt::ArrowCursor;
};

// The solver's main window at start and at close: the tick of "Stay on top"
// is kept in the setting "VisaGrafStayOnTop" of section "Startup".
void SolverPlotWindowStart(TVisaGraf& window);
void SolverPlotWindowClose(TVisaGraf& window);
