#pragma once
// The canvas editor on the main window's paint box: the off-screen bitmap and
// its redraw, the tools, the mouse, wheel and zoom handling, and the canvas
// commands of the menus.
#include "canvas/CanvasDrag.h"
#include "model/Render.h"
#include "model/Routing.h"
#include "platform/paint/PainterSurface.h"

#include <QObject>
#include <QRect>

namespace forms {
class ProgramServices;
}
class TShowAlt;
class TToolBox;
class TMini;
class TMusPos;
class TObjectInfo;
class TSetObjNamn;
class TSetZoom;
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
    explicit TCanvas(forms::ProgramServices& form);

    enum Tool { norit, rvzon, rvfenhet, rvkenhet, rvsenhet, rvep, rvknut };
    Tool CurrentTool = norit;
    DisplayOptions Show;
    PainterSurface Bitmap;
    bool ResetWithShift = false;
    TShowAlt* ShowAlt = nullptr;
    TToolBox* ToolBox = nullptr;
    TMini* Mini = nullptr;
    TMusPos* MusPos = nullptr;
    TObjectInfo* ObjectInfo = nullptr;
    TSetZoom* SetZoom = nullptr;
    TSetObjNamn* SetObjNamn = nullptr;
    Project& Model() const;
    QWidget* PaintBox() const;
    // Key handling of the canvas: arrows pan by 25 pixels, plus and minus zoom.
    void FormKeyDown(int key);
    // A key released: a floating object information window shown by the
    // space bar hides again unless its menu item is ticked.
    void FormKeyUp();
    // A drag of `dx`, `dy` pixels in the miniature pans the canvas.
    void MiniPan(int dx, int dy, double panRatio);

    // Editor state, from a press to its release.
    CanvasDrag Drag;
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
    // A redraw asked for by a move and not yet made: moves queued together
    // share one redraw at the next turn of the event loop.
    bool RedrawPending() const { return redrawPending_; }
    void PBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PBoxDblClick();
    // One wheel step through the tool ring: +1 down, -1 up.
    void WheelStep(int step);
    // Chooses a drawing tool as its palette button does: the canvas cursor,
    // the tool's two status texts, the palette's pressed button.
    void SelectTool(Tool tool);
    // The canvas cursor that a tool shows while nothing is held.
    static CanvasCursor ToolCursor(Tool tool);

    void zoominClick();
    void zoomoutClick();
    void resetClick();
    // The main window was resized: refit the view.
    void FormResize();
    void DeleteObjectAt(int x, int y);
    // Ctrl+press: the position dialog of the zone or function unit under the
    // point; false (nothing shown) when a port lies there.
    bool EditObjectPositionAt(int x, int y);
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
    // The zoom factor window (not modal).
    void Zoom1Click();
    // While manual naming is on, asks for the name of an object just made.
    void NameNewObject(std::string& name);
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
    // The redraw of a move: once for all the moves handled in one turn.
    void RedrawSoon();
    void ClearDragFlags();
    void PointerPress(int x, int y);
    void ShowCursor(CanvasCursor shape);
    // The status text and cursor of what the press holds.
    void ShowHold();
    // What the press holds, when it is still there.
    zon* HeldZone();
    fenhet* HeldUnit();
    senhet* HeldCable();
    // A drag step is done: the model changed or not, the pointer is at (x, y).
    void Stepped(int x, int y, bool moved);
    // One function per kind of drag; each says whether it changed the drawing.
    void MovePan(int X, int Y);
    void MoveZone(int x, int y);
    bool ResizeZone(int x, int y);
    bool ResizeUnit(int x, int y);
    bool MoveUnit(int x, int y);
    void MoveRubberBand(int X, int Y);
    bool MoveZonePort(int x, int y);
    bool MoveUnitPort(int x, int y);
    bool MoveJunction(int x, int y);
    bool MoveCouplingUnit(int x, int y);
    bool MoveRoutePoint(int x, int y);
    // The pointer tool over the drawing, nothing held: size cursors on edges and corners.
    void Hover(int x, int y);
    // Fills the object information window for the object at (x, y).
    void DescribeHoveredObject(int x, int y);
    // Describes the object under the last pointer position from the model as
    // it is now; an empty window while that position is not known.
    void RefreshObjectInfo();
    // A new, opened or undone project: the pointer has described nothing of it yet.
    void ForgetPointer();
    void Status(const std::string& text);
    void NotAvailable();
    void ZoomAboutCentre(double factor);
    void RouteClick(bool starting, int x, int y);
    enum class PlacedKind { Junction, Port, CouplingUnit };
    void Placed(const struct SmallPlacement& placed, PlacedKind kind);
    void ToggleTestGenerator(int zone, int unit, int port);

    forms::ProgramServices& form_;
    // The main window and its box as attached: the event filter compares with
    // them while the window is destroyed and its services are gone.
    QObject* window_ = nullptr;
    QWidget* box_ = nullptr;
    int zone_ = -1, funit_ = -1, junction_ = -1, port_ = -1, enclosing_ = -1;
    int cable_ = -1, point_ = -1, kunit_ = -1;
    Tsetgrid* setgrid_ = nullptr;
    int pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    int lastWX_ = 0, lastWY_ = 0;
    // The pointer's last place on the paint box, for the object information.
    bool pointerKnown_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    bool redrawPending_ = false;
};
