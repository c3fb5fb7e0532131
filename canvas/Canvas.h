#pragma once
// The canvas editor on the main window's paint box: the off-screen bitmap and
// its redraw, the tools, the mouse, wheel and zoom handling, and the canvas
// commands of the menus.
#include "canvas/CanvasBitmap.h"
#include "model/Render.h"
#include "model/Routing.h"

#include <QObject>
#include <QRect>

class TMainForm;
class TShowAlt;
class TToolBox;
class TMini;
class Tsetgrid;
class Project;
class QWidget;

// Lets every new main window get its canvas.
void AddCanvasForms();
// Lists the canvas's windows in the form kit's list (they need the main window's canvas).
void ListCanvasForms();

class TCanvas : public QObject {
    Q_OBJECT

public:
    explicit TCanvas(TMainForm& form);

    enum Tool { norit, rvzon, rvfenhet, rvkenhet, rvsenhet, rvep, rvknut };
    Tool CurrentTool = norit;
    DisplayOptions Show;
    CanvasBitmap Bitmap;
    bool ResetWithShift = false;
    TShowAlt* ShowAlt = nullptr;
    TToolBox* ToolBox = nullptr;
    TMini* Mini = nullptr;
    Project& Model() const;
    QWidget* PaintBox() const;
    // Key handling of the canvas: arrows pan by 25 pixels, plus and minus zoom.
    void FormKeyDown(int key);
    // A drag of `dx`, `dy` pixels in the miniature pans the canvas.
    void MiniPan(int dx, int dy, double panRatio);

    // Editor state, from a press to its release.
    bool DragPan = false, DragZone = false, DragFunit = false, DragJunction = false;
    bool DragZoneLeft = false, DragZoneRight = false, DragZoneTop = false, DragZoneBottom = false,
         DragZoneBottomLeft = false, DragZoneBottomRight = false, DragZoneTopLeft = false,
         DragZoneTopRight = false;
    bool DragFunitLeft = false, DragFunitRight = false, DragFunitTop = false,
         DragFunitBottom = false, DragFunitBottomLeft = false, DragFunitBottomRight = false,
         DragFunitTopLeft = false, DragFunitTopRight = false;
    bool DragZonePort = false, DragFunitPort = false, DragCouplingUnit = false,
         DragRoutePoint = false;
    bool ZoneToolDrag = false, FunitToolDrag = false, CouplingToolClick = false;
    // The cable being drawn, collected over several clicks.
    CableRoute Route;
    bool CableRubberBand = false;
    bool DragMoved = false;
    // The press after a double-click starts a computation.
    bool DblClickPending = false;
    // The last key pressed on the main window (a held space bar stops a computation).
    int LastKey = 0;
    // A dialog opened by a press: the move or release that follows is not a drag.
    bool SwallowNextEvent = false;

    void RedrawCanvas();
    void PBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxDblClick();
    // One wheel step through the tool ring: +1 down, -1 up.
    void WheelStep(int step);

    void zoominClick();
    void zoomoutClick();
    void resetClick();
    // The main window was resized: refit the view.
    void FormResize();
    void DeleteObjectAt(int x, int y);
    // Right press with the pointer tool: the editor of the object under the point.
    void EditSelectedObject(int x, int y, bool shift);
    // The route-point dialog for inner point (or segment) `point` of a cable.
    void EditRoutePoint(int zone, int cable, int point);
    // The object list with a kind chosen (Edit menu: zones).
    void ShowObjectList(int kind);
    void Tabortallaobjekt1Click();
    void Kopieraritytatillklippbord1Click();
    void Spararitytasombildifil1Click();
    void ndrateckensnittfrrityta1Click();
    void ndrafrgprityta1Click();
    void Sttgridstorlek1Click();
    void Skrivut1Click();

    // The zone under a drawing point: innermost by the pointer rule (-1: none).
    int ZoneAtPointer(int x, int y) const;
    // The deepest zone under the point by parent links (ties: the later one).
    int ZoneAtTool(int x, int y) const;
    // The rubber band shown over the bitmap until the next redraw.
    QRect Overlay;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearDragFlags();
    void PointerPress(int x, int y);
    void EndDrag(bool& flag);
    void Status(const std::string& text);
    void NotAvailable();
    void ZoomAboutCentre(double factor);
    void RouteClick(bool starting, int x, int y);
    void Placed(const struct SmallPlacement& placed);
    void ToggleTestGenerator(int zone, int unit, int port);

    TMainForm& form_;
    QWidget* box_ = nullptr;
    int zone_ = -1, funit_ = -1, junction_ = -1, port_ = -1, enclosing_ = -1;
    int cable_ = -1, point_ = -1, kunit_ = -1;
    Tsetgrid* setgrid_ = nullptr;
    int pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    int lastWX_ = 0, lastWY_ = 0;
};
