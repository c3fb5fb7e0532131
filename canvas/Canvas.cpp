/*
 * Runs the drawing surface of the main window: it turns mouse, wheel and key events into placing,
 * dragging, editing, deleting, panning and zooming in the project. eventFilter sends each event to
 * its handler; a press decides what is held and stores it as drag flags and indices, moves act on
 * that, and the release ends it and marks the project. Changes go to the model first and then
 * through a redraw, which renders into Bitmap, while paint events copy that picture and add the
 * rubber shapes. SwallowNextEvent and DblClickPending keep events left over from dialogs and
 * double clicks from acting as ordinary ones.
 */
#include "canvas/Canvas.h"

#include "canvas/Cursors.h"
#include "canvas/Mini.h"
#include "canvas/MusPos.h"
#include "canvas/ObjectInfo.h"
#include "canvas/SetObjNamn.h"
#include "canvas/SetZoom.h"
#include "canvas/ShowAlt.h"
#include "canvas/ToolBox.h"
#include "canvas/View3D.h"
#include "canvas/setgrid.h"
#include "common/NumEdit.h"
#include "dialogs/CouplingUnitEditor.h"
#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditNode.h"
#include "dialogs/EditObject.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZPort.h"
#include "dialogs/EditZon.h"
#include "dialogs/SetZonPos.h"
#include "excitation/DefWaveForm.h"
#include "excitation/Forms.h"
#include "excitation/PulsParamConvert.h"
#include "model/Deletion.h"
#include "model/Placement.h"
#include "model/Zoom.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

using base::LoadStr;

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

} // namespace

namespace {

// The excitation forms' commands in the main window and the solver coupling.
void AttachExcitationForms() {
    if (forms::ProgramServices* program = forms::Program())
        if (QAction* a = program->Action("Omvandlingarfrpulser1")) {
            forms::MarkAvailable(a);
            QObject::connect(a, &QAction::triggered, &program->Window(),
                             [] { PulsParamConvert->ShowModal(); });
        }
    // Type and parameters are copied into the shared dialog and back again only on OK, so a
    // cancelled dialog leaves the caller's values as they were.
    EditWireSolverWaveform = [](int& type, std::array<double, 6>& params) {
        // SSIN is no waveform of the wire solver.
        DefWaveForm->ssin->hide();
        DefWaveForm->WaveType = type;
        DefWaveForm->Params = params;
        const bool ok = DefWaveForm->ShowModal() == forms::mrOk;
        // The same dialog instance is used elsewhere, so the choice has to be visible again
        // whatever the answer was.
        DefWaveForm->ssin->show();
        if (ok) {
            type = DefWaveForm->WaveType;
            params = DefWaveForm->Params;
        }
        return ok;
    };
}

} // namespace

void AddCanvasForms() {
    // The new object needs no owner here: its constructor makes the window its parent and stores
    // it in form.Canvas.
    AttachCanvas = [](forms::ProgramServices& form) { new TCanvas(form); };
    AddView3DForms();
    AddStartUpForms({{150, "TDefWaveForm", [] {
                          CreateExcitationForms();
                          AttachExcitationForms();
                          return DefWaveForm;
                      }}});
}

void ListCanvasForms() {
    // Looked up when a form is created, not when the list is built; without a program or canvas
    // the entries that need one return null.
    const auto canvas = []() -> TCanvas* {
        return forms::Program() ? qobject_cast<TCanvas*>(forms::Program()->Canvas) : nullptr;
    };
    forms::ListForms({
        {"Tsetgrid", [] { return forms::Create<Tsetgrid>(); }},
        {"TShowAlt",
         [canvas]() -> QWidget* { return canvas() ? new TShowAlt(*canvas()) : nullptr; }},
        {"TToolBox",
         [canvas]() -> QWidget* { return canvas() ? new TToolBox(*canvas()) : nullptr; }},
        {"TMini", [canvas]() -> QWidget* { return canvas() ? new TMini(*canvas()) : nullptr; }},
        {"TSetZoom",
         []() -> QWidget* {
             return forms::Program() ? forms::Create<TSetZoom>(*forms::Program()) : nullptr;
         }},
        {"TSetObjNamn", [] { return forms::Create<TSetObjNamn>(); }},
        {"TMusPos", [] { return new TMusPos; }},
        {"TObjectInfo", []() -> QWidget* { return new TObjectInfo(forms::Program()); }},
    });
    ListView3DForms();
    ListExcitationForms();
}

// Hooks the editor into the main window: redraw and fit callbacks, event filters on the box and
// the window, the tool windows, and the menu commands found by action name.
TCanvas::TCanvas(forms::ProgramServices& form) : QObject(&form.Window()), form_(form) {
    setObjectName("Canvas");
    form.Canvas = this;
    window_ = &form.Window();
    box_ = form.PaintBox();
    form.CanvasRedraw = [this] { RedrawCanvas(); };
    // The pointer is forgotten first, because resetClick redraws and would otherwise describe
    // whatever now lies under a position from the previous view.
    form.EditedProject().Hooks.FitView = [this] {
        ForgetPointer();
        resetClick();
    };
    if (form.PaintBox()) {
        form.PaintBox()->installEventFilter(this);
        // Without tracking, Qt reports moves only while a button is down, and the hover cursor and
        // the position display need the others too.
        form.PaintBox()->setMouseTracking(true);
        // Right presses are the editor's; the shell's pop-up stays on its menu.
        form.PaintBox()->setContextMenuPolicy(Qt::NoContextMenu);
    }
    ShowAlt = new TShowAlt(*this, &form.Window());
    form.RegisterToolWindow(ShowAlt);
    ToolBox = new TToolBox(*this, &form.Window());
    form.RegisterToolWindow(ToolBox);
    Mini = new TMini(*this, &form.Window());
    form.RegisterToolWindow(Mini);
    MusPos = new TMusPos(&form.Window());
    form.RegisterToolWindow(MusPos);
    ObjectInfo = new TObjectInfo(&form, &form.Window());
    form.RegisterToolWindow(ObjectInfo);
    // RefreshObjectInfo skips a hidden window, so its content may be out of date when it appears
    // and is renewed then.
    connect(ObjectInfo, &TObjectInfo::Shown, this, &TCanvas::RefreshObjectInfo);
    form.Window().installEventFilter(this);
    // Each command is tied to its action by name; a name for which the window has no action is
    // passed over.
    const std::pair<const char*, void (TCanvas::*)()> commands[] = {
        {"Tabortallaobjekt1", &TCanvas::Tabortallaobjekt1Click},
        {"Kopieraritytatillklippbord1", &TCanvas::Kopieraritytatillklippbord1Click},
        {"Spararitytasombildifil1", &TCanvas::Spararitytasombildifil1Click},
        {"Skrivut1", &TCanvas::Skrivut1Click},
        {"ndrateckensnittfrrityta1", &TCanvas::ndrateckensnittfrrityta1Click},
        {"ndrafrgprityta1", &TCanvas::ndrafrgprityta1Click},
        {"Sttgridstorlek1", &TCanvas::Sttgridstorlek1Click},
        {"Zoom1", &TCanvas::Zoom1Click},
    };
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.Action(name)) {
            forms::MarkAvailable(a);
            connect(a, &QAction::triggered, this, handler);
        }
    // The object list, from the Edit menu and the pop-up's kinds.
    const std::pair<const char*, int> lists[] = {
        {"Redigeraobjekt1", 0},       {"Zon1", 0}, {"Funktionsenhet1", 1},
        {"Sammanbindningsenhet1", 2}, {"E1", 3},   {"Knutpunkt1", 4},
        {"Kopplingsenhet1", 5}};
    for (const auto& [name, kind] : lists)
        if (QAction* a = form.Action(name)) {
            forms::MarkAvailable(a);
            // The kind is copied into the handler, because the loop variable is gone when the
            // action is triggered.
            connect(a, &QAction::triggered, this, [this, kind = kind] { ShowObjectList(kind); });
        }
}

// ---------------------------------------------------------------- redraw

void TCanvas::RedrawSoon() {
    // The flag's old value tells whether a redraw is already queued, so ten moves in a row cost
    // one redraw rather than ten.
    if (std::exchange(redrawPending_, true))
        return;
    // Queued behind the moves already waiting: the picture shows the last.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct redraw in the meantime has cleared the flag and already shows the latest
            // state, so the queued call then draws nothing.
            if (redrawPending_)
                form_.RedrawCanvas();
            redrawPending_ = false;
        },
        Qt::QueuedConnection);
}

void TCanvas::RedrawCanvas() {
    // Whatever a move asked for is drawn now.
    redrawPending_ = false;
    QWidget* box = form_.PaintBox();
    if (form_.Closing || !box)
        return;
    Project& p = form_.EditedProject();
    // Kept up to date on each redraw, since ZoomAboutCentre takes the height of the box from the
    // view and not from the widget.
    p.View.PaintBoxHeight = box->height();
    // Without a positive grid step and zoom nothing can be rendered, and the last picture stays.
    // The negated test also stops a zoom that is NaN.
    if (p.CurrentGrid <= 0 || !(p.View.Zoom > 0))
        return;
    Bitmap.Resize(box->width(), box->height());
    Bitmap.Font.Name = p.Header.Font.Name;
    Bitmap.Font.Size = p.Header.Font.Size;
    {
        // The frame lasts only for this block, so it has ended before the box is asked to show the
        // picture.
        const PainterSurface::Frame frame(Bitmap);
        RenderCanvas(p, Bitmap, Show, box->width(), box->height(), p.CurrentGrid,
                     p.Header.DrawingColor, form_.TestGeneratorMode);
    }
    // The rubber rectangle belongs to a drag in progress and is dropped here; the next move of
    // such a drag sets it again.
    Overlay = QRect();
    box->update();
    if (Mini && Mini->isVisible())
        Mini->DrawMiniature();
    // Every change of the model is followed by a redraw: the information follows it.
    RefreshObjectInfo();
}

Project& TCanvas::Model() const {
    return form_.EditedProject();
}
QWidget* TCanvas::PaintBox() const {
    return form_.PaintBox();
}

// Returning true ends an event here, false passes it on. Window events are only observed and go on
// to their usual handling, while paint, mouse and wheel events of the box are used up.
bool TCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    if (watched == window_ && event->type() == QEvent::KeyRelease) {
        // Auto-repeat sends releases while the key is still down; taking them for real would clear
        // KeyHeld and hide the information window too early.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            FormKeyUp();
        return false;
    }
    if (watched == window_ && event->type() == QEvent::Resize) {
        FormResize();
        return false;
    }
    // The box as it was attached: the main window's fields are gone while its
    // children still get events during its destruction.
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(box_);
        p.drawImage(0, 0, Bitmap.Image);
        // The unfinished route is painted over the finished picture and converted with the current
        // view, so a pointer move needs only a repaint and no new rendering.
        if (CableRubberBand && Route.CableStarted) {
            p.setPen(Qt::black);
            QPolygon line;
            for (const SePoint& pt : Route.DrawnRoute) {
                int sx = 0, sy = 0;
                form_.EditedProject().View.WorldToScreen(pt.X, pt.Y, sx, sy);
                line << QPoint(sx, sy);
            }
            p.drawPolyline(line);
        }
        if (!Overlay.isNull()) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(Overlay);
        }
        // Used up here, so the widget's own painting does not run over the picture.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        PBoxMouseDown(m->button(), m->modifiers(), int(m->position().x()), int(m->position().y()));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // Qt sends the double-click in place of the second press.
        auto* m = static_cast<QMouseEvent*>(event);
        // The order matters: this sets DblClickPending, which PBoxMouseDown reads and clears to
        // tell a double click from a plain press.
        PBoxDblClick();
        PBoxMouseDown(m->button(), m->modifiers(), int(m->position().x()), int(m->position().y()));
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        PBoxMouseMove(m->modifiers(), int(m->position().x()), int(m->position().y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        PBoxMouseUp(m->button(), m->modifiers(), int(m->position().x()), int(m->position().y()));
        return true;
    }
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Only the direction counts, not the distance. A purely horizontal turn has dy = 0 and
        // changes nothing.
        if (dy != 0)
            WheelStep(dy < 0 ? 1 : -1);
        return true;
    }
    case QEvent::Resize:
        RedrawCanvas();
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- zones under a point

int TCanvas::ZoneAtPointer(int x, int y) const {
    return PointerZoneAt(form_.EditedProject(), x, y);
}

int TCanvas::ZoneAtTool(int x, int y) const {
    return DeepestZoneAt(form_.EditedProject(), x, y);
}

// ---------------------------------------------------------------- mouse

void TCanvas::Status(const std::string& text) {
    form_.ShowStatus(2, QString::fromStdString(text));
}

void TCanvas::NotAvailable() {
    Status(forms::NotAvailableText());
}

void TCanvas::ClearDragFlags() {
    // Every index returns to -1, so a handler cannot pick up the unit, port or cable of an earlier
    // drag. zone_ is left alone; PointerPress sets it afresh.
    Drag = CanvasDrag{};
    funit_ = junction_ = port_ = cable_ = point_ = kunit_ = -1;
}

void TCanvas::ShowCursor(CanvasCursor shape) {
    if (form_.PaintBox())
        form_.PaintBox()->setCursor(CursorOf(shape));
}

CanvasCursor TCanvas::ToolCursor(Tool tool) {
    switch (tool) {
    case rvzon:
        return CanvasCursor::ZoneTool;
    case rvfenhet:
        return CanvasCursor::UnitTool;
    case rvkenhet:
        return CanvasCursor::CouplingUnitTool;
    case rvsenhet:
        return CanvasCursor::CableTool;
    case rvep:
        return CanvasCursor::PortTool;
    case rvknut:
        return CanvasCursor::JunctionTool;
    default:
        return CanvasCursor::Default;
    }
}

void TCanvas::SelectTool(Tool tool) {
    // The tool name and what to do with it; the pointer tool shows neither.
    static const std::pair<int, int> kTexts[] = {{0, 0},     {632, 633}, {636, 637}, {634, 635},
                                                 {638, 639}, {640, 641}, {642, 643}};
    CurrentTool = tool;
    // Choosing the cable tool again abandons a route that was begun, so the next press starts a
    // new one.
    if (tool == rvsenhet)
        Route.CableStarted = false;
    ShowCursor(ToolCursor(tool));
    const auto [name, hint] = kTexts[int(tool)];
    form_.ShowStatus(1, name ? QString::fromStdString(LoadStr(name)) : QString());
    Status(hint ? LoadStr(hint) : std::string());
    // The toolbox has to follow, because the tool can also change by the wheel or by a right
    // press.
    if (ToolBox)
        ToolBox->SyncTool();
}

namespace {

// The real position of a box relative to the origin of the zone that holds it.
std::string PositionText(const boxer& b, const zon& holder) {
    // The user's locale gives the decimal sign, so the position reads 2,5 or 2.5 as elsewhere on
    // the system.
    const char sep = QLocale().decimalPoint().front().toLatin1();
    return "  (x=" + base::FloatToStr(b.OffsetX - holder.OriginX, sep) +
           ", y=" + base::FloatToStr(b.OffsetY - holder.OriginY, sep) + ")";
}

} // namespace

// Shows the cursor and status text of what is held. A held unit, or a held zone that has a parent,
// also gets its position, and since zone and unit moves call this again the numbers follow the
// drag.
void TCanvas::ShowHold() {
    ShowCursor(Drag.Cursor());
    const int text = Drag.StatusText();
    std::string shown = text ? LoadStr(text) : std::string();
    const auto& zones = form_.EditedProject().ZoneList;
    // The indices are checked before use, as the list may be empty or shorter than when the press
    // stored them.
    const bool validZone = zone_ >= 0 && size_t(zone_) < zones.size();
    if (text == 623 && validZone) {
        // A zone's position is counted from its parent's origin; a zone without a parent shows the
        // text alone.
        const int parent = zones[size_t(zone_)].ParentZone;
        if (parent >= 0 && size_t(parent) < zones.size())
            shown += PositionText(zones[size_t(zone_)], zones[size_t(parent)]);
    } else if (text == 624 && validZone && funit_ >= 0 &&
               size_t(funit_) < zones[size_t(zone_)].FunctionUnits.size()) {
        shown +=
            PositionText(zones[size_t(zone_)].FunctionUnits[size_t(funit_)], zones[size_t(zone_)]);
    }
    Status(shown);
}

void TCanvas::PBoxDblClick() {
    DblClickPending = true;
}

// Decides in a fixed order what a press means: right button, Alt delete, Ctrl position,
// double-click computation, and last the current tool. An earlier case that applies ends the press
// before any drag begins.
void TCanvas::PBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y) {
    form_.DockedToolFocused = false;
    // A new press ends any leftover wait for a dialog's release, which may never have arrived.
    SwallowNextEvent = false;
    const CanvasView& v = form_.EditedProject().View;
    int x = 0, y = 0;
    v.ScreenToWorld(X, Y, x, y);
    DragMoved = false;
    const bool withShift = shift & Qt::ShiftModifier, alt = shift & Qt::AltModifier,
               ctrl = shift & Qt::ControlModifier;
    // Whatever this press does, the double click ends with it: a right or Alt
    // double click must not make the next plain press a computation.
    const bool doubleClick = DblClickPending;
    DblClickPending = false;
    // With the pointer tool a right press edits the object under it; with any other tool it only
    // returns to the pointer tool.
    if (button == Qt::RightButton) {
        if (CurrentTool == norit)
            EditSelectedObject(x, y, withShift);
        else
            SelectTool(norit);
        return;
    }
    if (alt && !withShift && CurrentTool == norit) {
        DeleteObjectAt(x, y);
        return;
    }
    // A Ctrl double click is the equivalent computation below; on a port the
    // press goes on as a plain one.
    if (ctrl && !withShift && !doubleClick && EditObjectPositionAt(x, y))
        return;
    // Cleared before the double-click branch as well, so the moves after a computation find
    // nothing held.
    ClearDragFlags();
    if (doubleClick) {
        // A double click with the space bar held starts no computation, as the bar is then in use
        // for the information window.
        if (CurrentTool == norit && !(form_.KeyHeld && LastKey == Qt::Key_Space)) {
            bool ran = true;
            if (!ctrl && !alt) {
                if (withShift)
                    form_.KeyHeld = false;
                // Plain and Shift double clicks differ in the third argument, and a Ctrl double
                // click sets the fourth. Other combinations run nothing, and ran stays true so
                // that no message appears.
                ran = form_.RunAnalysisAtPoint(x, y, withShift, false);
            } else if (ctrl && !withShift && !alt) {
                ran = form_.RunAnalysisAtPoint(x, y, false, true);
            }
            if (!ran)
                NotAvailable();
        }
        form_.KeyHeld = false;
        return;
    }
    // Pixels serve panning and the rubber rectangle; the world coordinates serve moves of objects,
    // which are counted from the last position.
    pressX_ = lastX_ = X;
    pressY_ = lastY_ = Y;
    lastWX_ = x, lastWY_ = y;
    switch (CurrentTool) {
    case norit:
        PointerPress(x, y);
        return;
    case rvzon:
    case rvfenhet:
        // The enclosing zone is fixed at the press, not at the release. It is -1 outside every
        // zone, and then no unit can be drawn.
        enclosing_ = ZoneAtTool(x, y);
        Drag.ZoneTool = CurrentTool == rvzon;
        Drag.UnitTool = CurrentTool == rvfenhet && enclosing_ >= 0;
        // The start corner lies on the grid like the end corner, so the drawn rectangle and the
        // placed box agree.
        pressX_ = lastX_ = v.SnapToGrid(X, form_.EditedProject().CurrentGrid);
        pressY_ = lastY_ = v.SnapToGrid(Y, form_.EditedProject().CurrentGrid);
        return;
    case rvknut:
        Placed(PlaceJunction(form_.EditedProject(), x, y), PlacedKind::Junction);
        return;
    case rvep:
        Placed(PlacePort(form_.EditedProject(), x, y), PlacedKind::Port);
        return;
    case rvkenhet:
        // A coupling unit is placed at the release, whereas junctions and ports are placed by the
        // press itself.
        Drag.CouplingTool = true;
        return;
    case rvsenhet:
        CableRubberBand = false;
        // The first press starts the route and later ones extend it.
        RouteClick(!Route.CableStarted, x, y);
        return;
    default:
        NotAvailable();
        return;
    }
}

void TCanvas::Placed(const SmallPlacement& placed, PlacedKind kind) {
    if (placed.Message)
        forms::ErrorBox(LoadStr(placed.Message));
    // Unit depends on the kind: for a port it is the function unit that holds it, or negative for
    // a port of the zone; for a coupling unit it is the cable.
    if (!placed.Message && placed.Index >= 0) {
        zon& z = form_.EditedProject().ZoneList[size_t(placed.Zone)];
        if (kind == PlacedKind::Junction)
            NameNewObject(z.Junctions[size_t(placed.Index)].Name);
        else if (kind == PlacedKind::Port && placed.Unit >= 0)
            NameNewObject(z.FunctionUnits[size_t(placed.Unit)].Ports[size_t(placed.Index)].Name);
        else if (kind == PlacedKind::Port)
            NameNewObject(z.Ports[size_t(placed.Index)].Name);
        else
            NameNewObject(z.Cables[size_t(placed.Unit)].CouplingUnits[size_t(placed.Index)].Name);
    }
    if (placed.MarkModified)
        form_.SetModified(true, true);
    // Redrawn even after a refused placement, so the picture matches the model once the message
    // box has closed.
    form_.RedrawCanvas();
}

void TCanvas::RouteClick(bool starting, int x, int y) {
    RouteOutcome outcome;
    // The result tells whether the route goes on. While it does, the rubber band stays and a
    // repaint is enough; when it ends, the whole picture is rendered.
    CableRubberBand = AddRoutePoint(form_.EditedProject(), Route, starting, x, y, outcome);
    if (outcome.Message)
        forms::ErrorBox(LoadStr(outcome.Message));
    // A cable index is reported once there is a cable to name, and only then does the project
    // count as modified.
    if (outcome.Cable >= 0) {
        NameNewObject(form_.EditedProject()
                          .ZoneList[size_t(outcome.Zone)]
                          .Cables[size_t(outcome.Cable)]
                          .Name);
        form_.SetModified(true, true);
    }
    if (!CableRubberBand)
        form_.RedrawCanvas();
    else if (form_.PaintBox())
        form_.PaintBox()->update();
}

// Decides what the press takes hold of. Later tests take over from earlier ones: a junction from
// zone and unit, a cable from all three, and ports from edges.
void TCanvas::PointerPress(int x, int y) {
    auto& zones = form_.EditedProject().ZoneList;
    zone_ = ZoneAtPointer(x, y);
    // Empty surface outside every zone moves the view.
    if (zone_ < 0) {
        Drag.Pan = true;
        ShowHold();
        return;
    }
    const zon& z = zones[size_t(zone_)];
    int port = -1;
    // Fills in funit_ and the unit's port together; the port is looked at further down, once
    // cables and junctions are ruled out.
    if (z.hitFenhet(x, y, funit_, port))
        Drag.Unit = true;
    else
        Drag.Zone = true;
    if (z.hitKnut(x, y, junction_))
        Drag.Junction = true, Drag.Zone = Drag.Unit = false;
    int cable = -1, point = -1;
    if (z.hitSenhet(x, y, cable, point)) {
        Drag.Zone = Drag.Unit = Drag.Junction = false;
        cable_ = cable;
        // Route points count from 1 here, so 0 or less means the cable was hit between points or
        // on a coupling unit.
        if (point > 0) {
            Drag.RoutePoint = true, point_ = point;
        } else {
            const auto& units = z.Cables[size_t(cable)].CouplingUnits;
            // The loop runs to its end, so of overlapping coupling units the last in the list is
            // held.
            for (size_t k = 0; k < units.size(); ++k)
                if (units[k].hitTest(x, y))
                    kunit_ = int(k);
            Drag.CouplingUnit = kunit_ >= 0;
        }
    }
    if (cable < 0 && !Drag.Junction) {
        // A grip on an edge replaces moving the whole zone, or both would act on the same pointer
        // step.
        if (Drag.ZoneEdges.Take(z, x, y))
            Drag.Zone = false;
        int zport = -1;
        if (z.hitTest(x, y, zport) && zport > 0) {
            Drag.Zone = false;
            // A port sits on the edge, so the edge grip just taken is given back; otherwise
            // pulling the port would resize the zone as well.
            Drag.ZoneEdges = EdgeGrip{};
            Drag.ZonePort = true, port_ = zport;
        }
        if (Drag.Unit) {
            if (Drag.UnitEdges.Take(z.FunctionUnits[size_t(funit_)], x, y))
                Drag.Unit = false;
            if (port > 0) {
                Drag.Unit = false;
                Drag.UnitEdges = EdgeGrip{};
                Drag.UnitPort = true, port_ = port;
            }
        }
    }
    // Nothing is held when, for example, a cable was hit away from its points and units; the press
    // then pans.
    if (!Drag.Holds())
        Drag.Pan = true;
    ShowHold();
}

void TCanvas::PBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    // A swallowed move uses up its flag, so one stray event after a dialog is skipped and the next
    // move acts as usual.
    if (SwallowNextEvent || DblClickPending) {
        SwallowNextEvent = false;
        return;
    }
    int x = 0, y = 0;
    form_.EditedProject().View.ScreenToWorld(X, Y, x, y);
    pointerKnown_ = true;
    pointerX_ = X, pointerY_ = Y;
    if (MusPos && MusPos->isVisible()) {
        int bx = 0, by = 0;
        // Converted back from world to screen, so the window can show both the real pixel and the
        // one the rounded world position maps to.
        form_.EditedProject().View.WorldToScreen(x, y, bx, by);
        MusPos->ShowPosition(X, Y, x, y, bx, by);
    }
    RefreshObjectInfo();
    // Panning and moving a zone exclude everything below and ask for their own redraw.
    if (Drag.Pan)
        return MovePan(X, Y);
    if (Drag.Zone)
        return MoveZone(x, y);
    // Edges and corners first; what else is held moves after them.
    bool changed = false;
    // Zone edges and a unit may be held at once, so these steps do not end the move; their results
    // are gathered in changed for one redraw.
    if (Drag.ZoneEdges.Any())
        changed |= ResizeZone(x, y);
    if (Drag.UnitEdges.Any())
        changed |= ResizeUnit(x, y);
    if (Drag.Unit)
        changed |= MoveUnit(x, y);
    else if (Drag.ZoneTool || Drag.UnitTool)
        return MoveRubberBand(X, Y);
    else if (Drag.ZonePort)
        changed |= MoveZonePort(x, y);
    else if (Drag.UnitPort)
        changed |= MoveUnitPort(x, y);
    else if (Drag.Junction)
        changed |= MoveJunction(x, y);
    else if (!changed && Drag.CouplingUnit)
        changed |= MoveCouplingUnit(x, y);
    else if (!changed && Drag.RoutePoint)
        changed |= MoveRoutePoint(x, y);
    else if (!Drag.Holds() && !CableRubberBand && CurrentTool == norit)
        Hover(x, y);
    if (changed)
        RedrawSoon();
}

void TCanvas::DescribeHoveredObject(int x, int y) {
    ObjectInfoServices services;
    services.ReadEquivalent = TObjectInfo::ReadEquivalent;
    services.Separator = UserDecimalSeparator();
    // Runs on every move: whatever goes wrong shows an empty window, never a box.
    try {
        ObjectInfo->ShowContent(DescribeObjectAt(form_.EditedProject(), x, y, services));
    } catch (...) {
        ObjectInfo->ShowContent({});
    }
}

void TCanvas::RefreshObjectInfo() {
    if (!ObjectInfo || !ObjectInfo->isVisible())
        return;
    // With no known pointer position there is no object to describe, and the window is emptied
    // rather than left with old data.
    if (!pointerKnown_)
        return ObjectInfo->ShowContent({});
    int x = 0, y = 0;
    // The pixel position is stored and converted anew each time, because zooming or panning
    // changes what lies under a pointer that has not moved.
    form_.EditedProject().View.ScreenToWorld(pointerX_, pointerY_, x, y);
    DescribeHoveredObject(x, y);
}

void TCanvas::ForgetPointer() {
    pointerKnown_ = false;
    if (ObjectInfo)
        ObjectInfo->ShowContent({});
}

void TCanvas::MovePan(int X, int Y) {
    CanvasView& v = form_.EditedProject().View;
    // Only the way since the last move is added, and the press point then follows: from 100 to 110
    // to 125 the offset grows by 10 and then by 15.
    v.OffsetX += X - pressX_;
    v.OffsetY += Y - pressY_;
    pressX_ = X, pressY_ = Y;
    RedrawSoon();
}

// The held objects are looked up by index on each move instead of keeping pointers, which a change
// of the lists could leave dangling. Null means that nothing valid is held.
zon* TCanvas::HeldZone() {
    auto& zones = form_.EditedProject().ZoneList;
    return zone_ >= 0 && size_t(zone_) < zones.size() ? &zones[size_t(zone_)] : nullptr;
}

fenhet* TCanvas::HeldUnit() {
    zon* z = HeldZone();
    return z && funit_ >= 0 && size_t(funit_) < z->FunctionUnits.size()
               ? &z->FunctionUnits[size_t(funit_)]
               : nullptr;
}

senhet* TCanvas::HeldCable() {
    zon* z = HeldZone();
    return z && cable_ >= 0 && size_t(cable_) < z->Cables.size() ? &z->Cables[size_t(cable_)]
                                                                 : nullptr;
}

void TCanvas::Stepped(int x, int y, bool moved) {
    // Once set, the flag stays for the rest of the drag, so an object dragged back to its start
    // still marks the project as modified.
    DragMoved |= moved;
    lastWX_ = x, lastWY_ = y;
}

void TCanvas::MoveZone(int x, int y) {
    zon* z = HeldZone();
    if (!z)
        return;
    // The step runs from the last position, not from the press: after world x 40 and 46 a move to
    // 50 gives dx = 4.
    int dx = x - lastWX_, dy = y - lastWY_;
    z->moveBy(form_.EditedProject(), dx, dy, zone_, true);
    // A zone stopped at its parent's edge does not catch up later.
    Stepped(x, y, dx != 0 || dy != 0);
    ShowHold();
    RedrawSoon();
}

namespace {

// Each axis once, whichever edges and corners ask for it; `box` has the four
// resize operations of a zone or unit.
template <typename Box>
bool ResizeBy(const EdgeGrip& grip, int x, int y, int& lastX, int& lastY, Box&& box) {
    bool moved = false;
    // One step per axis even for a corner, where both branches run once. If both sides were
    // gripped, the right one would win.
    if (grip.MovesLeft() || grip.MovesRight()) {
        int d = x - lastX;
        if (grip.MovesRight())
            box.resizeRight(d);
        else
            box.resizeLeft(d);
        moved |= d != 0;
        // Each axis keeps its own last position, so pulling a side edge leaves the vertical one as
        // it was.
        lastX = x;
    }
    if (grip.MovesTop() || grip.MovesBottom()) {
        int d = y - lastY;
        if (grip.MovesTop())
            box.resizeTop(d);
        else
            box.resizeBottom(d);
        moved |= d != 0;
        lastY = y;
    }
    return moved;
}

} // namespace

bool TCanvas::ResizeZone(int x, int y) {
    zon* z = HeldZone();
    if (!z)
        return false;
    // Binds project and index to the zone's resize calls, so that ResizeBy can treat zones and
    // units alike. The step goes by reference, and what the resize leaves in it decides whether
    // anything moved.
    struct Box {
        Project& p;
        zon& z;
        int i;
        void resizeLeft(int& d) { z.resizeLeft(p, d, i); }
        void resizeRight(int& d) { z.resizeRight(p, d, i); }
        void resizeTop(int& d) { z.resizeTop(p, d, i); }
        void resizeBottom(int& d) { z.resizeBottom(p, d, i); }
    };
    DragMoved |=
        ResizeBy(Drag.ZoneEdges, x, y, lastWX_, lastWY_, Box{form_.EditedProject(), *z, zone_});
    // True asks for a redraw whenever a zone is held, even if this step changed nothing.
    return true;
}

bool TCanvas::ResizeUnit(int x, int y) {
    fenhet* f = HeldUnit();
    if (!f)
        return false;
    struct Box {
        Project& p;
        fenhet& f;
        int zi, ui;
        void resizeLeft(int& d) { f.resizeLeft(p, d, zi, ui); }
        void resizeRight(int& d) { f.resizeRight(p, d, zi, ui); }
        void resizeTop(int& d) { f.resizeTop(p, d, zi, ui); }
        void resizeBottom(int& d) { f.resizeBottom(p, d, zi, ui); }
    };
    DragMoved |= ResizeBy(Drag.UnitEdges, x, y, lastWX_, lastWY_,
                          Box{form_.EditedProject(), *f, zone_, funit_});
    return true;
}

bool TCanvas::MoveUnit(int x, int y) {
    fenhet* f = HeldUnit();
    if (!f)
        return false;
    int dx = x - lastWX_, dy = y - lastWY_;
    f->moveBy(form_.EditedProject(), dx, dy, zone_, funit_, true);
    Stepped(x, y, dx != 0 || dy != 0);
    // Repeats the status text, because the unit's position in it has changed.
    ShowHold();
    return true;
}

void TCanvas::MoveRubberBand(int X, int Y) {
    const Project& p = form_.EditedProject();
    // Snapped on each move, so the rectangle jumps from grid point to grid point and shows what
    // the release will place.
    lastX_ = p.View.SnapToGrid(X, p.CurrentGrid);
    lastY_ = p.View.SnapToGrid(Y, p.CurrentGrid);
    // Normalised, because a drag up or to the left ends above or left of its start.
    Overlay = QRect(QPoint(pressX_, pressY_), QPoint(lastX_, lastY_)).normalized();
    // The rectangle lies over the picture, so a repaint will do and the model is not rendered
    // again.
    if (form_.PaintBox())
        form_.PaintBox()->update();
}

bool TCanvas::MoveZonePort(int x, int y) {
    zon* z = HeldZone();
    // The ports of a locked zone stay where they are, and no redraw is asked for.
    if (!z || z->Locked)
        return false;
    Project& p = form_.EditedProject();
    int dx = x - lastWX_, dy = y - lastWY_;
    // Port numbers count from 1, so port 3 is Ports[2] and 0 is no port.
    const bool valid = port_ >= 1 && size_t(port_) <= z->Ports.size();
    if (valid) {
        z->Ports[size_t(port_ - 1)].moveAlongEdge(p, dx, dy, zone_, -1, port_);
        // The port's real position comes first, then the cables that are drawn from it, both in
        // this zone and in its parent.
        z->updatePortRealPositions(p, port_ - 1);
        z->updateCableRealPositions(p, true, false);
        if (z->ParentZone >= 0 && size_t(z->ParentZone) < p.ZoneList.size())
            p.ZoneList[size_t(z->ParentZone)].updateCableRealPositions(p, true, false);
    }
    Stepped(x, y, valid && (dx != 0 || dy != 0));
    return true;
}

bool TCanvas::MoveUnitPort(int x, int y) {
    fenhet* f = HeldUnit();
    if (!f)
        return false;
    int dx = x - lastWX_, dy = y - lastWY_;
    const bool valid = port_ >= 1 && size_t(port_) <= f->Ports.size();
    if (valid) {
        f->Ports[size_t(port_ - 1)].moveAlongEdge(form_.EditedProject(), dx, dy, zone_, funit_,
                                                  port_);
        // Runs after the move, as the ports' real positions follow from where the port now sits on
        // the unit.
        f->copyRealPositionToPorts();
    }
    Stepped(x, y, valid && (dx != 0 || dy != 0));
    return true;
}

bool TCanvas::MoveJunction(int x, int y) {
    zon* z = HeldZone();
    if (!z || junction_ < 0 || size_t(junction_) >= z->Junctions.size())
        return false;
    int dx = x - lastWX_, dy = y - lastWY_;
    z->Junctions[size_t(junction_)].moveBy(form_.EditedProject(), dx, dy, zone_, junction_, true);
    Stepped(x, y, dx != 0 || dy != 0);
    return true;
}

bool TCanvas::MoveCouplingUnit(int x, int y) {
    senhet* c = HeldCable();
    if (!c)
        return false;
    // The step is worked out before Stepped overwrites the last position; SlideCouplingUnit itself
    // reports whether the unit moved.
    Stepped(x, y, SlideCouplingUnit(*c, kunit_, x - lastWX_, y - lastWY_));
    return true;
}

bool TCanvas::MoveRoutePoint(int x, int y) {
    senhet* c = HeldCable();
    // HeldCable has already checked the zone, so HeldZone cannot be null here. Cables in a locked
    // zone keep their route.
    if (!c || HeldZone()->Locked)
        return false;
    int dx = x - lastWX_, dy = y - lastWY_;
    c->moveRoutePoint(form_.EditedProject(), dx, dy, zone_, point_);
    Stepped(x, y, dx != 0 || dy != 0);
    return true;
}

namespace {

// The size cursor for a pointer resting on an edge or corner of `b`.
CanvasCursor HoverCursor(const boxer& b, int x, int y) {
    // The tests run from weak to strong: a corner also touches two edges, so the diagonal cursors
    // are set last and replace the edge cursor.
    const bool left = b.onLeftEdge(x, y), right = b.onRightEdge(x, y);
    CanvasCursor c = CanvasCursor::Default;
    if (left || right)
        c = CanvasCursor::SizeWE;
    if (b.onBottomEdge(x, y) || (b.onTopEdge(x, y) && !left && !right))
        c = CanvasCursor::SizeNS;
    if (b.onBottomLeftCorner(x, y) || b.onTopRightCorner(x, y))
        c = CanvasCursor::SizeNESW;
    if (b.onBottomRightCorner(x, y) || b.onTopLeftCorner(x, y))
        c = CanvasCursor::SizeNWSE;
    return c;
}

} // namespace

void TCanvas::Hover(int x, int y) {
    CanvasCursor found = CanvasCursor::Default;
    // The loop does not stop at the first hit: a later zone or unit with an edge or port under the
    // pointer overrules an earlier one, while one hit only in its inside changes nothing.
    for (const zon& z : form_.EditedProject().ZoneList) {
        int port = 0;
        if (!z.hitTest(x, y, port))
            continue;
        // A port under the pointer is no edge to pull.
        if (port > 0) {
            found = CanvasCursor::Default;
            continue;
        }
        if (const CanvasCursor edge = HoverCursor(z, x, y); edge != CanvasCursor::Default) {
            found = edge;
            // An edge of the zone settles the matter for this zone, so its units are not looked
            // at.
            continue;
        }
        for (const fenhet& f : z.FunctionUnits) {
            if (!f.hitTest(x, y, port))
                continue;
            if (port > 0)
                found = CanvasCursor::Default;
            else if (const CanvasCursor edge = HoverCursor(f, x, y); edge != CanvasCursor::Default)
                found = edge;
        }
    }
    ShowCursor(found);
    // Text 628 goes with the size cursors; an ordinary pointer clears the status text.
    Status(found == CanvasCursor::Default ? std::string() : LoadStr(628));
}

void TCanvas::PBoxMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    // The release that closes a dialog over the canvas arrives here without a press of its own and
    // must not place or end anything.
    if (SwallowNextEvent) {
        SwallowNextEvent = false;
        return;
    }
    if (DblClickPending) {
        DblClickPending = false;
        return;
    }
    Project& p = form_.EditedProject();
    if (Drag.Holds()) {
        // The drag ends: the tool's own cursor and no status text.
        const bool moved = !Drag.Pan && DragMoved;
        Drag.Pan = Drag.Zone = Drag.Unit = false;
        Drag.ZoneEdges = Drag.UnitEdges = EdgeGrip{};
        Drag.ZonePort = Drag.UnitPort = Drag.Junction = Drag.CouplingUnit = Drag.RoutePoint = false;
        ShowCursor(ToolCursor(CurrentTool));
        Status("");
        // Only a drag that really moved something counts as a change; panning alters just the
        // view.
        if (moved)
            form_.SetModified(true, false);
    }
    if (Drag.ZoneTool || Drag.UnitTool) {
        lastX_ = p.View.SnapToGrid(X, p.CurrentGrid);
        lastY_ = p.View.SnapToGrid(Y, p.CurrentGrid);
        DrawRect r;
        Placement placed;
        // The first zone may be drawn anywhere. Once there is one, a new zone must start inside an
        // existing zone, or message 160 is shown.
        if (Drag.ZoneTool && enclosing_ < 0 && !p.ZoneList.empty())
            placed.Message = 160;
        else if (DragRectangle(p.View, pressX_, pressY_, lastX_, lastY_, r))
            placed =
                Drag.ZoneTool ? PlaceZone(p, enclosing_, r) : PlaceFunctionUnit(p, enclosing_, r);
        const bool zoneTool = Drag.ZoneTool;
        // Cleared before any box opens, because a modal dialog keeps events running and a further
        // move would otherwise go on with the rectangle.
        Drag.ZoneTool = Drag.UnitTool = false;
        if (placed.Message)
            forms::ErrorBox(LoadStr(placed.Message));
        if (placed.Index >= 0) {
            // The index counts zones after the zone tool but units of the enclosing zone after the
            // unit tool, so the zone to look in differs.
            zon& z = p.ZoneList[size_t(zoneTool ? placed.Index : enclosing_)];
            NameNewObject(zoneTool ? z.Name : z.FunctionUnits[size_t(placed.Index)].Name);
            form_.SetModified(true, true);
        }
    }
    if (Drag.CouplingTool) {
        Drag.CouplingTool = false;
        int x = 0, y = 0;
        p.View.ScreenToWorld(X, Y, x, y);
        Placed(PlaceCouplingUnit(p, x, y), PlacedKind::CouplingUnit);
        // Placed has already redrawn.
        return;
    }
    if (CableRubberBand) {
        int x = 0, y = 0;
        p.View.ScreenToWorld(X, Y, x, y);
        // With a route open, the release hands its position to the route as well, so a press, drag
        // and release can draw a stretch.
        if (Route.CableStarted)
            RouteClick(false, x, y);
    } else if (CurrentTool != rvsenhet) {
        form_.RedrawCanvas();
    }
}

// Takes the name by reference and lets the dialog write to it, so the list that holds the object
// must not change while the dialog is open.
void TCanvas::NameNewObject(std::string& name) {
    if (!form_.NameNewObjects())
        return;
    // Created at first use and then kept, with the main window as its parent.
    if (!SetObjNamn)
        SetObjNamn = forms::Create<TSetObjNamn>(&form_.Window());
    // Drawn before the dialog opens, so the user can see the object being named.
    form_.RedrawCanvas();
    SetObjNamn->AskName(name);
    // The dialog's release is not a press on the canvas.
    SwallowNextEvent = true;
}

void TCanvas::Zoom1Click() {
    if (!SetZoom)
        SetZoom = forms::Create<TSetZoom>(form_, &form_.Window());
    SetZoom->show();
    SetZoom->raise();
}

void TCanvas::WheelStep(int step) {
    // Wraps round in both directions. In C++ -1 % 7 is -1, so 7 is added: one step back from tool
    // 0 gives 6, one step on from 6 gives 0.
    SelectTool(Tool(((int(CurrentTool) + step) % 7 + 7) % 7));
}

// ---------------------------------------------------------------- zoom

void TCanvas::ZoomAboutCentre(double factor) {
    CanvasView& v = form_.EditedProject().View;
    // Without a paint box the width counts as 0. The new zoom is then held between 0.01 and 100,
    // however often the key is pressed.
    const int w = form_.PaintBox() ? form_.PaintBox()->width() : 0, h = v.PaintBoxHeight;
    ::ZoomAboutCentre(v, std::clamp(v.Zoom * factor, 0.01, 100.0), w, h);
    form_.RedrawCanvas();
}

void TCanvas::FormKeyDown(int key) {
    // Keys typed in a docked tool window belong to it and must not move the drawing.
    if (form_.DockedToolFocused)
        return;
    form_.KeyHeld = true;
    // Remembered together with KeyHeld, so a double click can tell that it is the space bar that
    // is down.
    LastKey = key;
    CanvasView& v = form_.EditedProject().View;
    switch (key) {
    case Qt::Key_Left:
        // Arrow keys move the picture by 25 pixels in their own direction, with the same sign as a
        // drag by the mouse.
        v.OffsetX -= 25;
        break;
    case Qt::Key_Up:
        v.OffsetY -= 25;
        break;
    case Qt::Key_Right:
        v.OffsetX += 25;
        break;
    case Qt::Key_Down:
        v.OffsetY += 25;
        break;
    case Qt::Key_Plus:
        zoominClick();
        // Returns because the zoom redraws by itself; the arrow keys go on to the redraw at the
        // end.
        return;
    case Qt::Key_Minus:
        zoomoutClick();
        return;
    case Qt::Key_Space:
        // A hidden floating object information window shows while the bar is held.
        if (ObjectInfo && ObjectInfo->isFloating() && !ObjectInfo->isVisible()) {
            ObjectInfo->show();
            // Showing the window may take the focus, so it is handed back to the toolbox or, if
            // that is hidden, to the main window.
            if (ToolBox && ToolBox->isVisible())
                ToolBox->setFocus();
            else
                form_.Window().setFocus();
        }
        return;
    default:
        return;
    }
    form_.RedrawCanvas();
}

void TCanvas::FormKeyUp() {
    // Cleared before the test for a docked tool, or a key released there would stay marked as
    // held.
    form_.KeyHeld = false;
    if (form_.DockedToolFocused)
        return;
    // The menu item tells whether the user wants the window permanently. If it is not checked, the
    // window was up only for the space bar and goes with it.
    const QAction* item = form_.Action("Visaobjektinformation1");
    if (ObjectInfo && ObjectInfo->isFloating() && ObjectInfo->isVisible() && item &&
        !item->isChecked())
        ObjectInfo->hide();
}

void TCanvas::MiniPan(int dx, int dy, double panRatio) {
    CanvasView& v = form_.EditedProject().View;
    // Subtracted, because moving the frame right in the miniature shifts the picture left. With dx
    // = 3, panRatio = 10 and zoom 0.5 the offset falls by 15.
    v.OffsetX -= TruncateToInt(std::floor(dx * panRatio * v.Zoom));
    v.OffsetY -= TruncateToInt(std::floor(dy * panRatio * v.Zoom));
    RedrawSoon();
}

void TCanvas::zoominClick() {
    ZoomAboutCentre(1.2);
}
void TCanvas::zoomoutClick() {
    // The inverse of 1.2, so one step in and one step out return to the same zoom unless a limit
    // was reached.
    ZoomAboutCentre(0.8333333333333334);
}

void TCanvas::FormResize() {
    // Not while the program starts or closes: the first activation fits the view.
    if (StartingUp || FirstActivationPending || form_.Closing)
        return;
    resetClick();
}

// Fits the first zone into the box and centres it. With ResetWithShift the zoom is 1 instead, but
// the zone is still centred.
void TCanvas::resetClick() {
    Project& p = form_.EditedProject();
    CanvasView& v = p.View;
    const QWidget* box = form_.PaintBox();
    const int w = box ? box->width() : 0, h = box ? box->height() : 0;
    v.PaintBoxHeight = h;
    const bool fit = !ResetWithShift && !p.ZoneList.empty() && p.ZoneList[0].Width > 0 &&
                     p.ZoneList[0].Height > 0;
    v.Zoom =
        fit ? 0.985 * std::min(double(w) / p.ZoneList[0].Width, double(h) / p.ZoneList[0].Height)
            : 1.0;
    // A box without width or height would give a zoom of 0, with which nothing is drawn.
    if (!(v.Zoom > 0))
        v.Zoom = 1.0;
    // Zeroed before the corners are converted, so the offsets below are whole values and not
    // additions to an old pan.
    v.OffsetX = v.OffsetY = 0;
    if (!p.ZoneList.empty()) {
        const zon& z = p.ZoneList[0];
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        v.WorldToScreen(z.X, z.Y, x1, y1);
        // World y grows upwards and Y is the top edge, so the lower corner lies at Y - Height.
        v.WorldToScreen(z.X + z.Width, z.Y - z.Height, x2, y2);
        // Half the box less the middle of the zone: for corners at 0 and 788 in a box 800 wide,
        // 400 - 394 = 6.
        v.OffsetX = w / 2 - (x1 + (x2 - x1) / 2);
        v.OffsetY = h / 2 - (y1 + (y2 - y1) / 2);
    }
    form_.RedrawCanvas();
}

// ---------------------------------------------------------------- commands

void TCanvas::DeleteObjectAt(int x, int y) {
    Project& p = form_.EditedProject();
    const int zi = ZoneAtPointer(x, y);
    if (zi < 0)
        return;
    const zon& z = p.ZoneList[size_t(zi)];
    std::string question;
    std::function<void()> remove;
    int junction = -1, cable = -1, point = -1, unit = -1, unitPort = -1, zonePort = -1;
    z.hitTest(x, y, zonePort);
    if (z.hitKnut(x, y, junction)) {
        question = LoadStr(100) + Quoted(z.Junctions[size_t(junction)].Name) + " ?";
        remove = [&p, zi, junction] { DeleteJunction(p, zi, junction); };
    } else if (z.hitSenhet(x, y, cable, point)) {
        const auto& units = z.Cables[size_t(cable)].CouplingUnits;
        int hit = -1;
        // As in PointerPress, the last coupling unit that is hit counts; with none hit the whole
        // cable is meant.
        for (size_t k = 0; k < units.size(); ++k)
            if (units[k].hitTest(x, y))
                hit = int(k);
        if (hit >= 0) {
            question = LoadStr(101) + Quoted(units[size_t(hit)].Name) + " ?";
            remove = [&p, zi, cable, hit] { DeleteCouplingUnit(p, zi, cable, hit); };
        } else {
            question = LoadStr(102) + Quoted(z.Cables[size_t(cable)].Name) + " ?";
            remove = [&p, zi, cable] { DeleteCable(p, zi, cable); };
        }
    } else {
        // Both indices stay negative when no unit is hit, and the choice then falls to the zone or
        // its port.
        z.hitFenhet(x, y, unit, unitPort);
        const std::string tail = LoadStr(476);
        if (unit < 0 && zonePort <= 0) {
            question = LoadStr(103) + Quoted(z.Name) + tail;
            remove = [&p, zi] { DeleteZone(p, zi); };
        } else if (unit < 0) {
            // Hit tests number ports from 1, hence the subtraction for the list; the delete call
            // takes the number unchanged.
            question = LoadStr(104) + Quoted(z.Ports[size_t(zonePort - 1)].Name) + tail;
            remove = [&p, zi, zonePort] { DeleteZonePort(p, zi, zonePort); };
        } else if (unitPort <= 0) {
            question = LoadStr(105) + Quoted(z.FunctionUnits[size_t(unit)].Name) + tail;
            remove = [&p, zi, unit] { DeleteFunctionUnit(p, zi, unit); };
        } else {
            question = LoadStr(104) +
                       Quoted(z.FunctionUnits[size_t(unit)].Ports[size_t(unitPort - 1)].Name) +
                       tail;
            remove = [&p, zi, unit, unitPort] { DeleteFunitPort(p, zi, unit, unitPort); };
        }
    }
    if (forms::MessageBox(question, LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) ==
        forms::mrYes) {
        // The removal may shift or free the elements that z refers to, so z must not be used after
        // this call.
        remove();
        form_.SetModified(true, true);
    }
    form_.RedrawCanvas();
}

void TCanvas::Tabortallaobjekt1Click() {
    if (forms::MessageBox(LoadStr(106), LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) !=
        forms::mrYes)
        return;
    // Clears the whole list at once, so the delete functions for single objects do not run.
    form_.EditedProject().ZoneList.clear();
    form_.RedrawCanvas();
    form_.SetModified(true, true);
}

void TCanvas::Kopieraritytatillklippbord1Click() {
    // Copies the last rendered picture. An unfinished route or rubber rectangle is not in it, as
    // those are added only while painting.
    QApplication::clipboard()->setImage(Bitmap.Image);
}

void TCanvas::Spararitytasombildifil1Click() {
    const auto chosen = pictures::ChoosePictureFile(
        {.Caption = LoadStr(522),
         .Filter = "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg",
         .Extensions = {".gif", ".jpg", ".bmp", ".svg"},
         .Folder = QString::fromStdString(form_.UserFilesFolder().string()),
         .TypeOf = PictureType,
         .AskOverwrite = [](const std::string& name) {
             return forms::MessageBox(LoadStr(664) + name + LoadStr(665), LoadStr(4),
                                      forms::Icon::Question, forms::buttons::YesNoCancel);
         }});
    if (!chosen)
        return;
    // Set up after the dialog has closed, so the waiting cursor covers only the writing.
    forms::BusyCursor busy;
    // A failed write says why; the file that was there stays as it was.
    if (std::string reason; !SaveBitmapToFile(Bitmap.Image, chosen->Name, chosen->Type, &reason))
        forms::ErrorBox(reason);
}

void TCanvas::Skrivut1Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    // No printer set up: the page goes to a PDF file.
    pictures::UsePdfWithoutPrinter(printer, form_.PrintFile());
    if (!forms::PrintSetup(printer, LoadStr(72), true))
        return;
    std::string failure;
    {
        // The block ends the waiting cursor before an error box can open.
        forms::BusyCursor busy;
        failure = pictures::PrintPicture(printer, Bitmap.Image);
    }
    if (!failure.empty())
        forms::ErrorBox(forms::Q(failure));
}

void TCanvas::ndrateckensnittfrrityta1Click() {
    const CanvasFont& current = form_.EditedProject().Header.Font;
    // A stored size of 0 or less is raised to 1, since Qt accepts only positive point sizes.
    QFont font(QString::fromStdString(current.Name), std::max(1, current.Size));
    font.setBold(current.Bold);
    font.setItalic(current.Italic);
    font.setUnderline(current.Underline);
    const QColor shown = PlatformColor(current.Color);
    QColor colour = shown;
    if (!forms::FontBox(font, colour))
        return;
    CanvasFont chosen;
    chosen.Name = font.family().toStdString();
    chosen.Size = font.pointSize();
    // A system colour stays one unless another colour was chosen.
    chosen.Color = colour != shown ? TColorFromColor(colour) : current.Color;
    chosen.Bold = font.bold(), chosen.Italic = font.italic(), chosen.Underline = font.underline();
    {
        forms::BusyCursor busy;
        // The font goes to the whole project and not just to new objects.
        ApplyFontToAll(form_.EditedProject(), chosen);
    }
    form_.RedrawCanvas();
    form_.SetModified(true, false);
}

void TCanvas::ndrafrgprityta1Click() {
    QColor colour = PlatformColor(form_.EditedProject().Header.DrawingColor);
    if (!forms::ColourBox(colour))
        return;
    const int chosen = TColorFromColor(colour);
    form_.EditedProject().Header.DrawingColor = chosen;
    // Blue is in the high byte, so these are pure and pale yellow. The warning does not refuse the
    // colour; it is already stored.
    if (chosen == 0x00FFFF || chosen == 0x80FFFF)
        forms::WarningBox(LoadStr(166));
    form_.RedrawCanvas();
    form_.SetModified(true, false);
}

void TCanvas::Sttgridstorlek1Click() {
    if (!setgrid_)
        setgrid_ = forms::Create<Tsetgrid>(&form_.Window());
    Tsetgrid* dialog = setgrid_;
    // Filled in at each opening, because the dialog is kept and might still show an earlier entry.
    dialog->grided->setText(QString::number(form_.EditedProject().CurrentGrid));
    if (dialog->ShowModal() == forms::mrOk)
        form_.EditedProject().CurrentGrid = dialog->Value;
    form_.RedrawCanvas();
}

// ---------------------------------------------------------------- object editors

void TCanvas::ShowObjectList(int kind) {
    if (!EditObject)
        return;
    // The kind is the position in the combo box, so the numbers in the constructor's table must
    // follow the order of its entries.
    EditObject->Combo->setCurrentIndex(kind);
    EditObject->ShowModal();
}

void TCanvas::EditSelectedObject(int x, int y, bool shift) {
    Project& p = form_.EditedProject();
    // A test-generator symbol opens the generator's dialog.
    if (CurrentTool == norit && Show.ShowFunctionUnits)
        for (size_t zi = 0; zi < p.ZoneList.size(); ++zi)
            for (size_t u = 0; u < p.ZoneList[zi].FunctionUnits.size(); ++u)
                for (size_t k = 0; k < p.ZoneList[zi].FunctionUnits[u].Ports.size(); ++k)
                    if (p.ZoneList[zi].FunctionUnits[u].Ports[k].hitSymbol(p, x, y)) {
                        // A symbol hit ends the command here, before the zones are searched, so
                        // the object beneath the symbol is not edited.
                        if (form_.TestGeneratorAt)
                            form_.TestGeneratorAt(int(zi), int(u), int(k));
                        else
                            NotAvailable();
                        SwallowNextEvent = true;
                        form_.RedrawCanvas();
                        return;
                    }
    if (CurrentTool != norit || !Show.ShowZones)
        return;
    // Checked together before anything is opened; the editors for zone ports and coupling units
    // are checked where they are needed.
    if (!EditZon || !EditFE || !EditPort || !EditKnut || !EditSe)
        return NotAvailable();
    DblClickPending = false;
    const int zi = ZoneAtPointer(x, y);
    if (zi < 0)
        return;
    // Shows an editor; on OK deletes through the model's service when asked to
    // and marks the project.
    auto edit = [this](TOKRightDlg* editor, const std::function<void()>& remove) {
        if (!editor || editor->ShowModal() != forms::mrOk)
            return;
        // Deletion is also confirmed with OK, so the editor only notes the wish and the model is
        // changed here, after it has closed.
        if (editor->DeleteRequested)
            remove();
        form_.SetModified(true, true);
        form_.RedrawCanvas();
    };
    const zon& z = p.ZoneList[size_t(zi)];
    int junction = -1, cable = -1, point = -1, unit = -1, unitPort = -1, zonePort = -1;
    z.hitTest(x, y, zonePort);
    if (z.hitKnut(x, y, junction)) {
        EditKnut->ZoneIndex = zi;
        EditKnut->JunctionIndex = junction;
        edit(EditKnut, [&p, zi, junction] { DeleteJunction(p, zi, junction); });
    } else if (z.hitSenhet(x, y, cable, point)) {
        bool onUnit = false;
        for (const kenhet& k : z.Cables[size_t(cable)].CouplingUnits)
            onUnit = onUnit || k.hitTest(x, y);
        // Shift on a route point edits that point; without Shift the press means the coupling unit
        // or the cable.
        if (shift && point > 0) {
            EditRoutePoint(zi, cable, point);
        } else if (onUnit) {
            const auto& units = z.Cables[size_t(cable)].CouplingUnits;
            int k = 0;
            // onUnit guarantees a hit, so the search ends inside the list. Here the first unit hit
            // is taken.
            while (size_t(k) < units.size() && !units[size_t(k)].hitTest(x, y))
                ++k;
            if (!CouplingUnitEditor)
                return NotAvailable();
            edit(CouplingUnitEditor(zi, cable, k),
                 [&p, zi, cable, k] { DeleteCouplingUnit(p, zi, cable, k); });
        } else if (!z.Locked) {
            // Reached only in an unlocked zone; in a locked one a right press on the bare cable
            // opens no editor.
            EditSe->ZoneIndex = zi;
            EditSe->CableIndex = cable;
            edit(EditSe, [&p, zi, cable] { DeleteCable(p, zi, cable); });
        }
    } else {
        z.hitFenhet(x, y, unit, unitPort);
        if (unit < 0 && zonePort <= 0) {
            if (!z.Locked) {
                EditZon->ZoneIndex = zi;
                edit(EditZon, [&p, zi] { DeleteZone(p, zi); });
            }
        } else if (unit < 0) {
            if (!EditZPort)
                return NotAvailable();
            EditZPort->ZoneIndex = zi;
            // The editor gets the index from 0, while DeleteZonePort takes the number from 1.
            EditZPort->PortIndex = zonePort - 1;
            edit(EditZPort, [&p, zi, zonePort] { DeleteZonePort(p, zi, zonePort); });
        } else if (unitPort <= 0) {
            EditFE->ZoneIndex = zi;
            EditFE->FunitIndex = unit;
            edit(EditFE, [&p, zi, unit] { DeleteFunctionUnit(p, zi, unit); });
        } else if (shift) {
            // Shift on a unit's port switches its test generator instead of opening the editor.
            ToggleTestGenerator(zi, unit, unitPort - 1);
        } else {
            EditPort->ZoneIndex = zi;
            EditPort->FunitIndex = unit;
            EditPort->PortIndex = unitPort - 1;
            edit(EditPort, [&p, zi, unit, unitPort] { DeleteFunitPort(p, zi, unit, unitPort); });
        }
    }
    // The release after the dialog belongs to it; Qt may also drop it, so this
    // must never turn the next plain press into a double click.
    SwallowNextEvent = true;
    form_.RedrawCanvas();
}

bool TCanvas::EditObjectPositionAt(int x, int y) {
    Project& p = form_.EditedProject();
    const int zi = ZoneAtPointer(x, y);
    if (zi >= 0) {
        const zon& z = p.ZoneList[size_t(zi)];
        int zonePort = -1, unit = -1, unitPort = -1;
        z.hitTest(x, y, zonePort);
        z.hitFenhet(x, y, unit, unitPort);
        // False lets the press go on as a plain one, so a port can still be dragged with Ctrl
        // held.
        if (zonePort > 0 || unitPort > 0)
            return false;
        // A unit of -1 means that the zone itself is to be positioned.
        if (EditObjectPosition(p, zi, unit))
            form_.SetModified(true, false);
        // The release after the dialog belongs to it.
        SwallowNextEvent = true;
    }
    form_.RedrawCanvas();
    // True also outside every zone: a Ctrl press there is used up and does not start a pan.
    return true;
}

void TCanvas::EditRoutePoint(int zone, int cable, int point) {
    if (!EditNode)
        return NotAvailable();
    // The reference is held while the dialog is open, so nothing may add or remove zones or cables
    // meanwhile.
    senhet& c = form_.EditedProject().ZoneList[size_t(zone)].Cables[size_t(cable)];
    EditNode->seno->setText(QString::fromStdString(c.Name));
    EditNode->Nodno->setText(QString::number(point));
    if (EditNode->ShowModal() != forms::mrOk)
        return;
    // The first choice deletes the point; any other inserts one at its index.
    if (EditNode->RadioButton1->isChecked())
        c.deleteRoutePoint(point);
    else
        c.insertRoutePoint(point);
    form_.SetModified(true, true);
}

void TCanvas::ToggleTestGenerator(int zone, int unit, int port) {
    Project& p = form_.EditedProject();
    eport& e = p.ZoneList[size_t(zone)].FunctionUnits[size_t(unit)].Ports[size_t(port)];
    // A second Shift press on the marked port removes the mark and leaves the generator mode.
    if (e.HasTestGenerator) {
        e.HasTestGenerator = false;
        form_.TestGeneratorMode = false;
        return;
    }
    // One mark in the whole model; not stored, so the project stays unmarked.
    for (zon& z : p.ZoneList) {
        for (eport& q : z.Ports)
            q.HasTestGenerator = false;
        for (fenhet& f : z.FunctionUnits)
            for (eport& q : f.Ports)
                q.HasTestGenerator = false;
    }
    // A port without a circuit cannot carry the generator. Choosing one still clears the earlier
    // mark above, and the mode is then switched off.
    e.HasTestGenerator = !e.Circuit.empty();
    form_.TestGeneratorMode = e.HasTestGenerator;
}
