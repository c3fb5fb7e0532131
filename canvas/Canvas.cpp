#include "canvas/Canvas.h"

#include "canvas/Mini.h"
#include "canvas/ShowAlt.h"
#include "canvas/ToolBox.h"
#include "canvas/setgrid.h"
#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditObject.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZon.h"
#include "model/Deletion.h"
#include "model/Placement.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/pictures/Pictures.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using base::LoadStr;

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

} // namespace

void AddCanvasForms() {
    AttachCanvas = [](TMainForm& form) { new TCanvas(form); };
}

void ListCanvasForms() {
    const auto canvas = []() -> TCanvas* {
        return MainForm ? qobject_cast<TCanvas*>(MainForm->Canvas) : nullptr;
    };
    forms::ListForms({
        {"Tsetgrid", [] { return forms::Create<Tsetgrid>(); }},
        {"TShowAlt",
         [canvas]() -> QWidget* { return canvas() ? new TShowAlt(*canvas()) : nullptr; }},
        {"TToolBox",
         [canvas]() -> QWidget* { return canvas() ? new TToolBox(*canvas()) : nullptr; }},
        {"TMini", [canvas]() -> QWidget* { return canvas() ? new TMini(*canvas()) : nullptr; }},
    });
}

TCanvas::TCanvas(TMainForm& form) : QObject(&form), form_(form) {
    setObjectName("Canvas");
    form.Canvas = this;
    box_ = form.PBox;
    form.CanvasRedraw = [this] { RedrawCanvas(); };
    form.Model.Hooks.FitView = [this] { resetClick(); };
    if (form.PBox) {
        form.PBox->installEventFilter(this);
        form.PBox->setMouseTracking(true);
        // Right presses are the editor's; the shell's pop-up stays on its menu.
        form.PBox->setContextMenuPolicy(Qt::NoContextMenu);
    }
    ShowAlt = new TShowAlt(*this, &form);
    form.RegisterToolWindow(ShowAlt);
    ToolBox = new TToolBox(*this, &form);
    form.RegisterToolWindow(ToolBox);
    Mini = new TMini(*this, &form);
    form.RegisterToolWindow(Mini);
    form.installEventFilter(this);
    const std::pair<const char*, void (TCanvas::*)()> commands[] = {
        {"Tabortallaobjekt1", &TCanvas::Tabortallaobjekt1Click},
        {"Kopieraritytatillklippbord1", &TCanvas::Kopieraritytatillklippbord1Click},
        {"Spararitytasombildifil1", &TCanvas::Spararitytasombildifil1Click},
        {"Skrivut1", &TCanvas::Skrivut1Click},
        {"ndrateckensnittfrrityta1", &TCanvas::ndrateckensnittfrrityta1Click},
        {"ndrafrgprityta1", &TCanvas::ndrafrgprityta1Click},
        {"Sttgridstorlek1", &TCanvas::Sttgridstorlek1Click},
    };
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.Action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    // The object list, from the Edit menu and the pop-up's kinds.
    const std::pair<const char*, int> lists[] = {
        {"Redigeraobjekt1", 0},       {"Zon1", 0}, {"Funktionsenhet1", 1},
        {"Sammanbindningsenhet1", 2}, {"E1", 3},   {"Knutpunkt1", 4},
        {"Kopplingsenhet1", 5}};
    for (const auto& [name, kind] : lists)
        if (QAction* a = form.Action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [this, kind = kind] { ShowObjectList(kind); });
        }
}

// ---------------------------------------------------------------- redraw

void TCanvas::RedrawCanvas() {
    QWidget* box = form_.PBox;
    if (form_.Closing || !box)
        return;
    Project& p = form_.Model;
    p.View.PaintBoxHeight = box->height();
    if (p.CurrentGrid <= 0 || !(p.View.Zoom > 0))
        return;
    Bitmap.Resize(box->width(), box->height());
    Bitmap.Font.Name = p.Header.Font.Name;
    Bitmap.Font.Size = p.Header.Font.Size;
    RenderCanvas(p, Bitmap, Show, box->width(), box->height(), p.CurrentGrid, p.Header.DrawingColor,
                 form_.TestGeneratorMode);
    Overlay = QRect();
    box->update();
    if (Mini && Mini->isVisible())
        Mini->DrawMiniature();
}

Project& TCanvas::Model() const {
    return form_.Model;
}
QWidget* TCanvas::PaintBox() const {
    return form_.PBox;
}

bool TCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    if (watched == &form_ && event->type() == QEvent::KeyRelease) {
        form_.KeyHeld = false;
        return false;
    }
    if (watched == &form_ && event->type() == QEvent::Resize) {
        FormResize();
        return false;
    }
    // The box as it was attached: the main window's fields are gone while its
    // children still get events during its destruction.
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(form_.PBox);
        p.drawImage(0, 0, Bitmap.Image);
        if (CableRubberBand && Route.CableStarted) {
            p.setPen(Qt::black);
            QPolygon line;
            for (const SePoint& pt : Route.DrawnRoute) {
                int sx = 0, sy = 0;
                form_.Model.View.WorldToScreen(pt.X, pt.Y, sx, sy);
                line << QPoint(sx, sy);
            }
            p.drawPolyline(line);
        }
        if (!Overlay.isNull()) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(Overlay);
        }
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
    const auto& zones = form_.Model.ZoneList;
    int found = -1, port = 0;
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].hitTest(x, y, port) && (found < 0 || zones[i].X >= zones[size_t(found)].X))
            found = int(i);
    return found;
}

int TCanvas::ZoneAtTool(int x, int y) const {
    return DeepestZoneAt(form_.Model, x, y);
}

// ---------------------------------------------------------------- mouse

void TCanvas::Status(const std::string& text) {
    if (form_.StatusPanel[2])
        form_.StatusPanel[2]->setText(QString::fromStdString(text));
}

void TCanvas::NotAvailable() {
    Status(forms::NotAvailableText());
}

void TCanvas::ClearDragFlags() {
    for (bool* f : {&DragPan,
                    &DragZone,
                    &DragFunit,
                    &DragJunction,
                    &DragZoneLeft,
                    &DragZoneRight,
                    &DragZoneTop,
                    &DragZoneBottom,
                    &DragZoneBottomLeft,
                    &DragZoneBottomRight,
                    &DragZoneTopLeft,
                    &DragZoneTopRight,
                    &DragFunitLeft,
                    &DragFunitRight,
                    &DragFunitTop,
                    &DragFunitBottom,
                    &DragFunitBottomLeft,
                    &DragFunitBottomRight,
                    &DragFunitTopLeft,
                    &DragFunitTopRight,
                    &DragZonePort,
                    &DragFunitPort,
                    &ZoneToolDrag,
                    &FunitToolDrag,
                    &CouplingToolClick,
                    &DragCouplingUnit,
                    &DragRoutePoint})
        *f = false;
    funit_ = junction_ = port_ = cable_ = point_ = kunit_ = -1;
}

void TCanvas::PBoxDblClick() {
    DblClickPending = true;
}

void TCanvas::PBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y) {
    form_.DockedToolFocused = false;
    SwallowNextEvent = false;
    const CanvasView& v = form_.Model.View;
    int x = 0, y = 0;
    v.ScreenToWorld(X, Y, x, y);
    DragMoved = false;
    const bool withShift = shift & Qt::ShiftModifier, alt = shift & Qt::AltModifier,
               ctrl = shift & Qt::ControlModifier;
    // Whatever this press does, the double click ends with it: a right or Alt
    // double click must not make the next plain press a computation.
    const bool doubleClick = DblClickPending;
    DblClickPending = false;
    if (button == Qt::RightButton) {
        if (CurrentTool == norit)
            EditSelectedObject(x, y, withShift);
        else
            CurrentTool = norit;
        return;
    }
    if (alt && !withShift && CurrentTool == norit) {
        DeleteObjectAt(x, y);
        return;
    }
    // A Ctrl double click is the equivalent computation below.
    if (ctrl && !withShift && !doubleClick) {
        NotAvailable();
        return;
    }
    ClearDragFlags();
    if (doubleClick) {
        if (CurrentTool == norit && !(form_.KeyHeld && LastKey == Qt::Key_Space)) {
            bool ran = true;
            if (!ctrl && !alt) {
                if (withShift)
                    form_.KeyHeld = false;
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
    pressX_ = lastX_ = X;
    pressY_ = lastY_ = Y;
    lastWX_ = x, lastWY_ = y;
    switch (CurrentTool) {
    case norit:
        PointerPress(x, y);
        return;
    case rvzon:
    case rvfenhet:
        enclosing_ = ZoneAtTool(x, y);
        ZoneToolDrag = CurrentTool == rvzon;
        FunitToolDrag = CurrentTool == rvfenhet && enclosing_ >= 0;
        pressX_ = lastX_ = v.SnapToGrid(X, form_.Model.CurrentGrid);
        pressY_ = lastY_ = v.SnapToGrid(Y, form_.Model.CurrentGrid);
        return;
    case rvknut:
        Placed(PlaceJunction(form_.Model, x, y));
        return;
    case rvep:
        Placed(PlacePort(form_.Model, x, y));
        return;
    case rvkenhet:
        CouplingToolClick = true;
        return;
    case rvsenhet:
        CableRubberBand = false;
        RouteClick(!Route.CableStarted, x, y);
        return;
    default:
        NotAvailable();
        return;
    }
}

void TCanvas::Placed(const SmallPlacement& placed) {
    if (placed.Message)
        forms::ErrorBox(LoadStr(placed.Message));
    if (placed.MarkModified)
        form_.SetModified(true, true);
    form_.RedrawCanvas();
}

void TCanvas::RouteClick(bool starting, int x, int y) {
    RouteOutcome outcome;
    CableRubberBand = AddRoutePoint(form_.Model, Route, starting, x, y, outcome);
    if (outcome.Message)
        forms::ErrorBox(LoadStr(outcome.Message));
    if (outcome.Cable >= 0)
        form_.SetModified(true, true);
    if (!CableRubberBand)
        form_.RedrawCanvas();
    else if (form_.PBox)
        form_.PBox->update();
}

void TCanvas::PointerPress(int x, int y) {
    auto& zones = form_.Model.ZoneList;
    zone_ = ZoneAtPointer(x, y);
    if (zone_ < 0) {
        DragPan = true;
        Status(LoadStr(630));
        return;
    }
    const zon& z = zones[size_t(zone_)];
    int port = -1;
    if (z.hitFenhet(x, y, funit_, port))
        DragFunit = true;
    else
        DragZone = true;
    if (z.hitKnut(x, y, junction_))
        DragJunction = true, DragZone = DragFunit = false;
    int cable = -1, point = -1;
    if (z.hitSenhet(x, y, cable, point)) {
        DragZone = DragFunit = DragJunction = false;
        cable_ = cable;
        if (point > 0) {
            DragRoutePoint = true, point_ = point;
        } else {
            const auto& units = z.Cables[size_t(cable)].CouplingUnits;
            for (size_t k = 0; k < units.size(); ++k)
                if (units[k].hitTest(x, y))
                    kunit_ = int(k);
            DragCouplingUnit = kunit_ >= 0;
        }
    }
    Status(LoadStr(DragRoutePoint     ? 627
                   : DragCouplingUnit ? 626
                   : DragJunction     ? 625
                   : DragFunit        ? 624
                                      : 623));
    if (cable < 0 && !DragJunction) {
        const bool r = z.onRightEdge(x, y), l = z.onLeftEdge(x, y), t = z.onTopEdge(x, y),
                   b = z.onBottomEdge(x, y);
        DragZoneRight = r, DragZoneLeft = l && !r;
        if (t || b)
            DragZoneLeft = DragZoneRight = false;
        DragZoneTop = t, DragZoneBottom = b && !t;
        const bool bl = z.onBottomLeftCorner(x, y), br = z.onBottomRightCorner(x, y),
                   tl = z.onTopLeftCorner(x, y), tr = z.onTopRightCorner(x, y);
        if (bl || br || tl || tr)
            DragZoneLeft = DragZoneRight = DragZoneBottom = false;
        if (tl || tr)
            DragZoneTop = false;
        DragZoneBottomLeft = bl, DragZoneBottomRight = br && !bl, DragZoneTopLeft = tl,
        DragZoneTopRight = tr && !tl;
        if (r || l || t || b || bl || br || tl || tr)
            DragZone = false, Status(LoadStr(628));
        int zport = -1;
        if (z.hitTest(x, y, zport) && zport > 0) {
            DragZone = DragZoneLeft = DragZoneRight = DragZoneTop = DragZoneBottom =
                DragZoneBottomLeft = DragZoneBottomRight = DragZoneTopLeft = DragZoneTopRight =
                    false;
            DragZonePort = true, port_ = zport;
            Status(LoadStr(629));
        }
        if (DragFunit) {
            const fenhet& f = z.FunctionUnits[size_t(funit_)];
            DragFunitRight = f.onRightEdge(x, y);
            DragFunitLeft = f.onLeftEdge(x, y) && !DragFunitRight;
            DragFunitTop = f.onTopEdge(x, y);
            DragFunitBottom = f.onBottomEdge(x, y) && !DragFunitTop;
            if (DragFunitTop || DragFunitBottom)
                DragFunitLeft = DragFunitRight = false;
            DragFunitBottomLeft = f.onBottomLeftCorner(x, y);
            DragFunitBottomRight = f.onBottomRightCorner(x, y) && !DragFunitBottomLeft;
            DragFunitTopLeft = f.onTopLeftCorner(x, y);
            DragFunitTopRight = f.onTopRightCorner(x, y) && !DragFunitTopLeft;
            if (DragFunitBottomLeft || DragFunitBottomRight || DragFunitTopLeft ||
                DragFunitTopRight) {
                DragFunitLeft = DragFunitRight = DragFunitBottom = false;
                if (DragFunitTopLeft || DragFunitTopRight)
                    DragFunitTop = false;
            }
            if (DragFunitLeft || DragFunitRight || DragFunitTop || DragFunitBottom ||
                DragFunitBottomLeft || DragFunitBottomRight || DragFunitTopLeft ||
                DragFunitTopRight)
                DragFunit = false, Status(LoadStr(628));
            if (port > 0) {
                DragFunit = DragFunitLeft = DragFunitRight = DragFunitTop = DragFunitBottom =
                    DragFunitBottomLeft = DragFunitBottomRight = DragFunitTopLeft =
                        DragFunitTopRight = false;
                DragFunitPort = true, port_ = port;
                Status(LoadStr(629));
            }
        }
    }
    if (!DragZone && !DragFunit && !DragJunction && !DragZonePort && !DragFunitPort &&
        !DragRoutePoint && !DragCouplingUnit && !DragZoneLeft && !DragZoneRight && !DragZoneTop &&
        !DragZoneBottom && !DragZoneBottomLeft && !DragZoneBottomRight && !DragZoneTopLeft &&
        !DragZoneTopRight && !DragFunitLeft && !DragFunitRight && !DragFunitTop &&
        !DragFunitBottom && !DragFunitBottomLeft && !DragFunitBottomRight && !DragFunitTopLeft &&
        !DragFunitTopRight) {
        DragPan = true;
        Status(LoadStr(630));
    }
}

void TCanvas::PBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (SwallowNextEvent || DblClickPending) {
        SwallowNextEvent = false;
        return;
    }
    Project& p = form_.Model;
    int x = 0, y = 0;
    p.View.ScreenToWorld(X, Y, x, y);
    if (DragPan) {
        p.View.OffsetX += X - pressX_;
        p.View.OffsetY += Y - pressY_;
        pressX_ = X, pressY_ = Y;
        form_.RedrawCanvas();
        return;
    }
    const bool validZone = zone_ >= 0 && size_t(zone_) < p.ZoneList.size();
    int dx = x - lastWX_, dy = y - lastWY_;
    if (DragZone && validZone) {
        p.ZoneList[size_t(zone_)].moveBy(p, dx, dy, zone_, true);
        DragMoved |= dx != 0 || dy != 0;
        lastWX_ = x, lastWY_ = y; // a zone stopped at its parent's edge does not catch up
        form_.RedrawCanvas();
        return;
    }
    // Edges and corners: each axis once, whichever flags ask for it.
    auto resize = [&](bool left, bool right, bool top, bool bottom, auto&& box) {
        if (left || right) {
            int d = x - lastWX_;
            if (right)
                box.resizeRight(d);
            else
                box.resizeLeft(d);
            DragMoved |= d != 0;
            lastWX_ = x;
        }
        if (top || bottom) {
            int d = y - lastWY_;
            if (top)
                box.resizeTop(d);
            else
                box.resizeBottom(d);
            DragMoved |= d != 0;
            lastWY_ = y;
        }
    };
    bool acted = false;
    if (validZone &&
        (DragZoneLeft || DragZoneRight || DragZoneTop || DragZoneBottom || DragZoneBottomLeft ||
         DragZoneBottomRight || DragZoneTopLeft || DragZoneTopRight)) {
        zon& z = p.ZoneList[size_t(zone_)];
        struct Box {
            Project& p;
            zon& z;
            int i;
            void resizeLeft(int& d) { z.resizeLeft(p, d, i); }
            void resizeRight(int& d) { z.resizeRight(p, d, i); }
            void resizeTop(int& d) { z.resizeTop(p, d, i); }
            void resizeBottom(int& d) { z.resizeBottom(p, d, i); }
        } box{p, z, zone_};
        resize(DragZoneLeft || DragZoneBottomLeft || DragZoneTopLeft,
               DragZoneRight || DragZoneBottomRight || DragZoneTopRight,
               DragZoneTop || DragZoneTopLeft || DragZoneTopRight,
               DragZoneBottom || DragZoneBottomLeft || DragZoneBottomRight, box);
        acted = true;
    }
    const bool validUnit =
        validZone && funit_ >= 0 && size_t(funit_) < p.ZoneList[size_t(zone_)].FunctionUnits.size();
    if (validUnit &&
        (DragFunitLeft || DragFunitRight || DragFunitTop || DragFunitBottom ||
         DragFunitBottomLeft || DragFunitBottomRight || DragFunitTopLeft || DragFunitTopRight)) {
        fenhet& f = p.ZoneList[size_t(zone_)].FunctionUnits[size_t(funit_)];
        struct Box {
            Project& p;
            fenhet& f;
            int zi, ui;
            void resizeLeft(int& d) { f.resizeLeft(p, d, zi, ui); }
            void resizeRight(int& d) { f.resizeRight(p, d, zi, ui); }
            void resizeTop(int& d) { f.resizeTop(p, d, zi, ui); }
            void resizeBottom(int& d) { f.resizeBottom(p, d, zi, ui); }
        } box{p, f, zone_, funit_};
        resize(DragFunitLeft || DragFunitBottomLeft || DragFunitTopLeft,
               DragFunitRight || DragFunitBottomRight || DragFunitTopRight,
               DragFunitTop || DragFunitTopLeft || DragFunitTopRight,
               DragFunitBottom || DragFunitBottomLeft || DragFunitBottomRight, box);
        acted = true;
    }
    if (DragFunit && validUnit) {
        p.ZoneList[size_t(zone_)].FunctionUnits[size_t(funit_)].moveBy(p, dx, dy, zone_, funit_,
                                                                       true);
        DragMoved |= dx != 0 || dy != 0;
        lastWX_ = x, lastWY_ = y;
        acted = true;
    } else if (ZoneToolDrag || FunitToolDrag) {
        lastX_ = p.View.SnapToGrid(X, p.CurrentGrid);
        lastY_ = p.View.SnapToGrid(Y, p.CurrentGrid);
        Overlay = QRect(QPoint(pressX_, pressY_), QPoint(lastX_, lastY_)).normalized();
        if (form_.PBox)
            form_.PBox->update();
        return;
    } else if (DragZonePort && validZone && !p.ZoneList[size_t(zone_)].Locked) {
        zon& z = p.ZoneList[size_t(zone_)];
        if (port_ >= 1 && size_t(port_) <= z.Ports.size()) {
            z.Ports[size_t(port_ - 1)].moveAlongEdge(p, dx, dy, zone_, -1, port_);
            z.updatePortRealPositions(p, port_ - 1);
            z.updateCableRealPositions(p, true, false);
            if (z.ParentZone >= 0 && size_t(z.ParentZone) < p.ZoneList.size())
                p.ZoneList[size_t(z.ParentZone)].updateCableRealPositions(p, true, false);
            DragMoved |= dx != 0 || dy != 0;
        }
        lastWX_ = x, lastWY_ = y;
        acted = true;
    } else if (DragFunitPort && validUnit) {
        fenhet& f = p.ZoneList[size_t(zone_)].FunctionUnits[size_t(funit_)];
        if (port_ >= 1 && size_t(port_) <= f.Ports.size()) {
            f.Ports[size_t(port_ - 1)].moveAlongEdge(p, dx, dy, zone_, funit_, port_);
            f.copyRealPositionToPorts();
            DragMoved |= dx != 0 || dy != 0;
        }
        lastWX_ = x, lastWY_ = y;
        acted = true;
    } else if (DragJunction && validZone && junction_ >= 0 &&
               size_t(junction_) < p.ZoneList[size_t(zone_)].Junctions.size()) {
        p.ZoneList[size_t(zone_)].Junctions[size_t(junction_)].moveBy(p, dx, dy, zone_, junction_,
                                                                      true);
        DragMoved |= dx != 0 || dy != 0;
        lastWX_ = x, lastWY_ = y;
        acted = true;
    }
    const bool validCable =
        validZone && cable_ >= 0 && size_t(cable_) < p.ZoneList[size_t(zone_)].Cables.size();
    if (!acted && DragCouplingUnit && validCable) {
        DragMoved |=
            SlideCouplingUnit(p.ZoneList[size_t(zone_)].Cables[size_t(cable_)], kunit_, dx, dy);
        lastWX_ = x, lastWY_ = y;
        acted = true;
    } else if (!acted && DragRoutePoint && validCable && !p.ZoneList[size_t(zone_)].Locked) {
        p.ZoneList[size_t(zone_)].Cables[size_t(cable_)].moveRoutePoint(p, dx, dy, zone_, point_);
        DragMoved |= dx != 0 || dy != 0;
        lastWX_ = x, lastWY_ = y;
        acted = true;
    }
    if (acted)
        form_.RedrawCanvas();
}

void TCanvas::EndDrag(bool& flag) {
    flag = false;
    Status("");
    if (DragMoved)
        form_.SetModified(true, false);
}

void TCanvas::PBoxMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (SwallowNextEvent) {
        SwallowNextEvent = false;
        return;
    }
    if (DblClickPending) {
        DblClickPending = false;
        return;
    }
    Project& p = form_.Model;
    if (DragPan) {
        DragPan = false;
        Status("");
    }
    bool resized = false;
    for (bool* f :
         {&DragZone,         &DragZoneLeft,       &DragZoneRight,       &DragZoneTop,
          &DragZoneBottom,   &DragZoneBottomLeft, &DragZoneBottomRight, &DragZoneTopLeft,
          &DragZoneTopRight, &DragFunit,          &DragFunitLeft,       &DragFunitRight,
          &DragFunitTop,     &DragFunitBottom,    &DragFunitBottomLeft, &DragFunitBottomRight,
          &DragFunitTopLeft, &DragFunitTopRight,  &DragZonePort,        &DragFunitPort,
          &DragJunction,     &DragCouplingUnit,   &DragRoutePoint})
        if (*f)
            resized = true, *f = false;
    if (resized) {
        Status("");
        if (DragMoved)
            form_.SetModified(true, false);
    }
    if (ZoneToolDrag || FunitToolDrag) {
        lastX_ = p.View.SnapToGrid(X, p.CurrentGrid);
        lastY_ = p.View.SnapToGrid(Y, p.CurrentGrid);
        DrawRect r;
        Placement placed;
        if (ZoneToolDrag && enclosing_ < 0 && !p.ZoneList.empty())
            placed.Message = 160;
        else if (DragRectangle(p.View, pressX_, pressY_, lastX_, lastY_, r))
            placed =
                ZoneToolDrag ? PlaceZone(p, enclosing_, r) : PlaceFunctionUnit(p, enclosing_, r);
        ZoneToolDrag = FunitToolDrag = false;
        if (placed.Message)
            forms::ErrorBox(LoadStr(placed.Message));
        if (placed.Index >= 0)
            form_.SetModified(true, true);
    }
    if (CouplingToolClick) {
        CouplingToolClick = false;
        int x = 0, y = 0;
        p.View.ScreenToWorld(X, Y, x, y);
        Placed(PlaceCouplingUnit(p, x, y));
        return;
    }
    if (CableRubberBand) {
        int x = 0, y = 0;
        p.View.ScreenToWorld(X, Y, x, y);
        if (Route.CableStarted)
            RouteClick(false, x, y);
    } else if (CurrentTool != rvsenhet) {
        form_.RedrawCanvas();
    }
}

void TCanvas::WheelStep(int step) {
    CurrentTool = Tool(((int(CurrentTool) + step) % 7 + 7) % 7);
    if (CurrentTool == rvsenhet)
        Route.CableStarted = false;
    if (ToolBox)
        ToolBox->SyncTool();
}

// ---------------------------------------------------------------- zoom

void TCanvas::ZoomAboutCentre(double factor) {
    CanvasView& v = form_.Model.View;
    const int w = form_.PBox ? form_.PBox->width() : 0, h = v.PaintBoxHeight;
    int x = 0, y = 0;
    v.ScreenToWorld(w / 2, h / 2, x, y);
    v.Zoom *= factor;
    if (v.Zoom > 100)
        v.Zoom = 100;
    if (v.Zoom < 0.01)
        v.Zoom = 0.01;
    v.OffsetX = TruncateToInt(w / 2 - x * v.Zoom);
    v.OffsetY = TruncateToInt(h / 2 - (double(h) - y) * v.Zoom);
    form_.RedrawCanvas();
}

void TCanvas::FormKeyDown(int key) {
    if (form_.DockedToolFocused)
        return;
    form_.KeyHeld = true;
    LastKey = key;
    CanvasView& v = form_.Model.View;
    switch (key) {
    case Qt::Key_Left:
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
        return;
    case Qt::Key_Minus:
        zoomoutClick();
        return;
    default:
        return;
    }
    form_.RedrawCanvas();
}

void TCanvas::MiniPan(int dx, int dy, double panRatio) {
    CanvasView& v = form_.Model.View;
    v.OffsetX -= TruncateToInt(std::floor(dx * panRatio * v.Zoom));
    v.OffsetY -= TruncateToInt(std::floor(dy * panRatio * v.Zoom));
    form_.RedrawCanvas();
}

void TCanvas::zoominClick() {
    ZoomAboutCentre(1.2);
}
void TCanvas::zoomoutClick() {
    ZoomAboutCentre(0.8333333333333334);
}

void TCanvas::FormResize() {
    // Not while the program starts or closes: the first activation fits the view.
    if (StartingUp || FirstActivationPending || form_.Closing)
        return;
    resetClick();
}

void TCanvas::resetClick() {
    Project& p = form_.Model;
    CanvasView& v = p.View;
    const int w = form_.PBox ? form_.PBox->width() : 0, h = form_.PBox ? form_.PBox->height() : 0;
    v.PaintBoxHeight = h;
    const bool fit = !ResetWithShift && !p.ZoneList.empty() && p.ZoneList[0].Width > 0 &&
                     p.ZoneList[0].Height > 0;
    v.Zoom =
        fit ? 0.985 * std::min(double(w) / p.ZoneList[0].Width, double(h) / p.ZoneList[0].Height)
            : 1.0;
    if (!(v.Zoom > 0))
        v.Zoom = 1.0;
    v.OffsetX = v.OffsetY = 0;
    if (!p.ZoneList.empty()) {
        const zon& z = p.ZoneList[0];
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        v.WorldToScreen(z.X, z.Y, x1, y1);
        v.WorldToScreen(z.X + z.Width, z.Y - z.Height, x2, y2);
        v.OffsetX = w / 2 - (x1 + (x2 - x1) / 2);
        v.OffsetY = h / 2 - (y1 + (y2 - y1) / 2);
    }
    form_.RedrawCanvas();
}

// ---------------------------------------------------------------- commands

void TCanvas::DeleteObjectAt(int x, int y) {
    Project& p = form_.Model;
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
        z.hitFenhet(x, y, unit, unitPort);
        const std::string tail = LoadStr(476);
        if (unit < 0 && zonePort <= 0) {
            question = LoadStr(103) + Quoted(z.Name) + tail;
            remove = [&p, zi] { DeleteZone(p, zi); };
        } else if (unit < 0) {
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
        remove();
        form_.SetModified(true, true);
    }
    form_.RedrawCanvas();
}

void TCanvas::Tabortallaobjekt1Click() {
    if (forms::MessageBox(LoadStr(106), LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) !=
        forms::mrYes)
        return;
    form_.Model.ZoneList.clear();
    form_.RedrawCanvas();
    form_.SetModified(true, true);
}

void TCanvas::Kopieraritytatillklippbord1Click() {
    QApplication::clipboard()->setImage(Bitmap.Image);
}

void TCanvas::Spararitytasombildifil1Click() {
    static const char* const kExtensions[] = {".gif", ".jpg", ".bmp", ".svg"};
    for (;;) {
        const auto choice = forms::SaveFile(
            {.caption = QString::fromStdString(LoadStr(522)),
             .filter =
                 "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg",
             .folder = QString::fromStdString(form_.UserFilesFolder().string())});
        if (!choice)
            return;
        std::string name = choice->path().toStdString();
        const bool completed = std::filesystem::path(name).extension().empty();
        if (completed)
            name += kExtensions[std::clamp(choice->filterIndex, 1, 4) - 1];
        const int type = PictureType(name);
        if (type == 0) {
            forms::MessageBox(LoadStr(50), LoadStr(0), forms::Icon::Warning);
            return;
        }
        // The dialog asks about a name as typed; one the program completed is asked here.
        if (completed && std::filesystem::exists(name)) {
            const int answer =
                forms::MessageBox(LoadStr(664) + name + LoadStr(665), LoadStr(4),
                                  forms::Icon::Question, forms::buttons::YesNoCancel);
            if (answer == forms::mrCancel)
                return;
            if (answer == forms::mrNo)
                continue;
        }
        forms::BusyCursor busy;
        // A failed write says why; the file that was there stays as it was.
        if (std::string reason; !SaveBitmapToFile(Bitmap.Image, name, type, &reason))
            forms::ErrorBox(reason);
        return;
    }
}

void TCanvas::Skrivut1Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    // No printer set up: the page goes to a PDF file.
    pictures::UsePdfWithoutPrinter(printer, form_.PrintFile());
    if (!forms::PrintSetup(printer, {}, true))
        return;
    forms::BusyCursor busy;
    pictures::PrintPicture(printer, Bitmap.Image);
}

void TCanvas::ndrateckensnittfrrityta1Click() {
    const CanvasFont& current = form_.Model.Header.Font;
    QFont font(QString::fromStdString(current.Name), std::max(1, current.Size));
    font.setBold(current.Bold);
    font.setItalic(current.Italic);
    font.setUnderline(current.Underline);
    if (!forms::FontBox(font))
        return;
    CanvasFont chosen;
    chosen.Name = font.family().toStdString();
    chosen.Size = font.pointSize();
    chosen.Color = current.Color;
    chosen.Bold = font.bold(), chosen.Italic = font.italic(), chosen.Underline = font.underline();
    {
        forms::BusyCursor busy;
        ApplyFontToAll(form_.Model, chosen);
    }
    form_.RedrawCanvas();
    form_.SetModified(true, false);
}

void TCanvas::ndrafrgprityta1Click() {
    QColor colour = PlatformColor(form_.Model.Header.DrawingColor);
    if (!forms::ColourBox(colour))
        return;
    const int chosen = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    form_.Model.Header.DrawingColor = chosen;
    if (chosen == 0x00FFFF || chosen == 0x80FFFF)
        forms::WarningBox(LoadStr(166));
    form_.RedrawCanvas();
    form_.SetModified(true, false);
}

void TCanvas::Sttgridstorlek1Click() {
    if (!setgrid_)
        setgrid_ = forms::Create<Tsetgrid>(&form_);
    Tsetgrid* dialog = setgrid_;
    dialog->grided->setText(QString::number(form_.Model.CurrentGrid));
    if (dialog->ShowModal() == forms::mrOk)
        form_.Model.CurrentGrid = dialog->Value;
    form_.RedrawCanvas();
}

// ---------------------------------------------------------------- object editors

void TCanvas::ShowObjectList(int kind) {
    if (!EditObject)
        return;
    EditObject->Combo->setCurrentIndex(kind);
    EditObject->ShowModal();
}

void TCanvas::EditSelectedObject(int x, int y, bool shift) {
    Project& p = form_.Model;
    // A test-generator symbol: its dialog is not in the program yet.
    if (CurrentTool == norit && Show.ShowFunctionUnits)
        for (const zon& z : p.ZoneList)
            for (const fenhet& f : z.FunctionUnits)
                for (const eport& e : f.Ports)
                    if (e.hitSymbol(p, x, y)) {
                        NotAvailable();
                        SwallowNextEvent = true;
                        return;
                    }
    if (CurrentTool != norit || !Show.ShowZones)
        return;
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
        if (editor->DeleteRequested)
            remove();
        form_.SetModified(true, true);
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
        if ((shift && point > 0) || onUnit) {
            NotAvailable(); // the route-point and coupling-unit dialogs come later
        } else if (!z.Locked) {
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
            NotAvailable(); // the zone-port editor comes later
        } else if (unitPort <= 0) {
            EditFE->ZoneIndex = zi;
            EditFE->FunitIndex = unit;
            edit(EditFE, [&p, zi, unit] { DeleteFunctionUnit(p, zi, unit); });
        } else if (shift) {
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

void TCanvas::ToggleTestGenerator(int zone, int unit, int port) {
    Project& p = form_.Model;
    eport& e = p.ZoneList[size_t(zone)].FunctionUnits[size_t(unit)].Ports[size_t(port)];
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
    e.HasTestGenerator = !e.Circuit.empty();
    form_.TestGeneratorMode = e.HasTestGenerator;
}
