#pragma once
// "3D view": the wire structure of the main window's grids in 3D, with its
// sources, loads, connection marks, near-field points, plane wave, ground
// plane and cavity, turned and zoomed by the 3D navigation, coloured by the
// currents of one block of the current result file; saved, printed or copied
// as a picture.
#include "canvas/tools3d/View3DTools.h"
#include "platform/forms/Form.h"
#ifndef Q_MOC_RUN
#include "solver/view3d/StructureScene.h"
#endif

#include <functional>

class QSpinBox;
class QVBoxLayout;
class QToolButton;
class TCanvas3D;
class TDraw3D;
class TMain;

namespace quill {

class TPatternColorMap;
class TSelectFreq;
class TSetGPSize;
class TShowTagOptions;
class TView3DColor;

class TView3D : public forms::Form, public ServedView3D {
    Q_OBJECT
public:
    explicit TView3D(QWidget* parent = nullptr);
    ~TView3D() override;

    TDraw3D* Draw3D1 = nullptr;
    QWidget *ButtonPanel = nullptr, *PanelIdentify = nullptr, *PanelLineWidth = nullptr;
    QToolButton *SpeedButton1 = nullptr, *ZoomIn = nullptr, *ZoomOut = nullptr, *MoveLeft = nullptr,
                *MoveRight = nullptr, *MoveUp = nullptr, *MoveDown = nullptr, *RotNeg = nullptr,
                *RotPos = nullptr, *ElevNeg = nullptr, *ElevPos = nullptr, *Identify = nullptr,
                *SetLine = nullptr, *Options = nullptr, *Copy = nullptr, *printbtn = nullptr,
                *savebtn = nullptr;
    QToolButton *showaxis = nullptr, *showsources = nullptr, *showloads = nullptr,
                *showidtagopt = nullptr, *showconnections = nullptr, *showbasis = nullptr,
                *shownearfields = nullptr, *showplanewave = nullptr, *plotcurrent = nullptr,
                *hideground = nullptr, *SpeedButton2 = nullptr, *Colors = nullptr,
                *colormap = nullptr, *useopengl = nullptr, *StayOnTopBtn = nullptr;
    QSpinBox *wireno = nullptr, *lw = nullptr;

    // What the view draws from: the project and the current file's name.
    std::function<const SolverProject*()> Project;
    std::function<std::string()> CurrentFileName;
    std::function<std::filesystem::path()> UserFolder;
    // Whether the current file holds the currents of the structure shown
    // (a run of it, or the project read with it); none: always.
    std::function<bool()> CurrentsMatch;

    StructureStyle Style;
    double ViewExtent = 0;
    CurrentDisplay Currents;
    std::vector<ConnectionMark> Marks;
    TPatternColorMap* ColorMapEditor = nullptr;
    // The loaded block's range, which "Auto scale" of the colour map takes.
    double CurrentDataMin = 0, CurrentDataMax = 1;
    TSelectFreq* SelectFreq = nullptr;
    TShowTagOptions* TagOptions = nullptr;
    TSetGPSize* GPSize = nullptr;
    TView3DColor* ColorDialog = nullptr;

    // ServedView3D
    double ViewSpan() const override { return ViewExtent; }
    void SetViewSpan(double span) override { ViewExtent = span; }
    TDraw3D& Panel() override { return *Draw3D1; }
    bool OpenGL() const override;
    void RepaintView() override;

    // The display list of one paint of the drawing at its size.
    view3d::Scene Scene(int xc, int yc);
    void Draw3D1Paint(TCanvas3D& canvas);
    // Reset: the navigation's reset and the extent fitted to the structure.
    void SpeedButton1Click();
    // Rebuilds the connection marks while "Connections" is down; repaints.
    void showconnectionsClick();
    // Every change of the structure: the marks when shown, a repaint.
    void StructureChanged();
    // The extent fitted to the structure as by Reset, the rotation,
    // elevation, zoom and offsets kept; a repaint.
    void FitToStructure();
    void plotcurrentClick();
    // "Show current" is enabled only while the current file exists and
    // holds the structure's own currents; otherwise the colouring and the
    // button are dropped.
    void FollowCurrents();
    void colormapClick();
    void showidtagoptClick();
    void SpeedButton2Click(); // ground-plane size
    void ColorsClick();
    void useopenglClick();
    void OptionsClick();
    void StayOnTopBtnClick();
    // The stay-on-top button and the window's style.
    void SetStayOnTop(bool onTop);
    // The colour-map editor, the program's shared one when it was given.
    TPatternColorMap& Editor();
    void CopyClick();
    void printbtnClick();
    void savebtnClick();

    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp();

protected:
    void FormShow() override;
    void FormClose() override;
    void FormHide() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in the order they run.
    void BuildButtonPanel();
    void BuildToolButtons(QVBoxLayout* column);
    void BuildOptionButtons(QVBoxLayout* column);
    void BuildIdentifyPanel(QVBoxLayout* column);
    void BuildLineWidthPanel(QVBoxLayout* column);
    void ConnectNavigation();
    void ConnectButtons();
    void ReadStoredLook();

    TView3DTools& Tools();
    void ReadStyle();
    void FitExtent();
    bool LoadCurrents(); // false with its message shown
};

// The structure view of the main window (made once): "3D view of structure"
// shows it, and grid edits and the ground-plane boxes refresh it.
TView3D* AttachStructureView(TMain& main);
// Colours stored as the platform's RGB integers (red low).
QColor RgbColor(int color);

} // namespace quill
