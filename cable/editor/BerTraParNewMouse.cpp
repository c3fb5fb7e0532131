// The cross-section editor's tools, its press–drag–release machine, the
// property dialogs of the marked conductor, the keys and the wheel.
#include "cable/BerTraParSkrmEd.h"
#include "cable/editor/BerTraParCirkLedEd.h"
#include "cable/editor/BerTraParHorVerEd.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/section/Arrange.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

using Tool = TBerTraParNew::Tool;

namespace {

// Numbers the editor writes into its own fields while drawing: 4 digits.
QString N4(double v) {
    // EndDrawing reads these fields back, so a drawn conductor is stored with the rounded numbers
    // and not with the exact mouse position.
    return forms::Q(base::FormatG(v, 4));
}

// Numbers a property dialog is filled with.
QString N15(double v) {
    // EditMarked reads the fields back on OK, so rounding as coarsely as N4 would change values
    // the user never touched.
    return forms::Q(base::FloatToStr(v));
}

// A magnifier: the zoom mode's cursor.
const QCursor& ZoomCursor() {
    // Built on the first call and then reused, since each mouse move in zoom mode asks for it. A
    // pixmap also needs the running application, which a global object could not count on.
    static const QCursor cursor = [] {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(18, 18, 28, 28);
        // The hot spot (12, 12) is the centre of the lens, so the press counts where the glass is
        // and not at the corner of the picture.
        return QCursor(pm, 12, 12);
    }();
    return cursor;
}

// Copies a shield into the form its dialog works with. The section marks a missing ztfil with
// kNotDefined, the dialog with an empty string; FromValues turns it back, so a new field has to be
// added to both functions.
cable::ShieldValues ToValues(const section::skarmledare& s) {
    cable::ShieldValues v;
    v.x = s.x, v.y = s.y, v.ri = s.ri, v.t = s.t, v.ti = s.ti;
    v.epsfyllre = s.epsfyllre, v.epsfyllim = s.epsfyllim, v.sigma = s.sigma, v.my = s.my;
    v.epsisol = s.epsisol, v.typ = s.typ;
    v.ztfil = s.ztfil == section::kNotDefined ? std::string() : s.ztfil;
    v.diam = s.diam, v.vinkel = s.vinkel, v.antcar = s.antcar, v.anttrad = s.anttrad;
    v.namn = s.namn;
    return v;
}

// Writes the dialog's values over an existing shield. The marked flag is not among them, so the
// shield stays marked after an edit.
void FromValues(section::skarmledare& s, const cable::ShieldValues& v) {
    s.x = v.x, s.y = v.y, s.ri = v.ri, s.t = v.t, s.ti = v.ti;
    s.epsfyllre = v.epsfyllre, s.epsfyllim = v.epsfyllim, s.sigma = v.sigma, s.my = v.my;
    s.epsisol = v.epsisol, s.typ = v.typ;
    s.ztfil = v.ztfil.empty() ? section::kNotDefined : v.ztfil;
    s.diam = v.diam, s.vinkel = v.vinkel, s.antcar = v.antcar, s.anttrad = v.anttrad;
    s.namn = v.namn;
}

} // namespace

// ---- Tools ------------------------------------------------------------------------

Tool TBerTraParNew::ActiveTool() const {
    // The checked button is the only record of the active tool; the pointer is what remains when
    // none of the four drawing buttons is checked.
    return cirkledare->isChecked() ? Tool::Circle
           : skarm->isChecked()    ? Tool::Shield
           : horplan->isChecked()  ? Tool::Hor
           : vertplan->isChecked() ? Tool::Vert
                                   : Tool::Pointer;
}

// Checks the tool's button and then runs its click handler by hand, because setChecked() on a Qt
// button does not emit clicked(). Without the call the panel text, the marks and the dialog
// defaults would stay those of the previous tool.
void TBerTraParNew::SelectTool(Tool t) {
    switch (t) {
    case Tool::Pointer:
        norit->setChecked(true);
        return noritClick();
    case Tool::Circle:
        cirkledare->setChecked(true);
        return cirkledareClick();
    case Tool::Shield:
        skarm->setChecked(true);
        return skarmClick();
    case Tool::Hor:
        horplan->setChecked(true);
        return horplanClick();
    case Tool::Vert:
        vertplan->setChecked(true);
        return vertplanClick();
    }
}

// Leaves drawing: the zoom button becomes available again, unchecked, and all marks go. The focus
// moves to shit because FormKeyDown accepts Delete and Backspace only while that field has it.
void TBerTraParNew::noritClick() {
    SetPanel(0, base::LoadStr(670));
    ZoomIn->setChecked(false);
    ZoomIn->setEnabled(true);
    X.MarkAll(false);
    PaintBox1Paint();
    shit->setFocus();
}

// Resets the circle dialog as well as the tool. Its fields are the working store of a drawing: the
// press fills them, DrawStep updates them and EndDrawing reads the conductor from them, all
// without showing the dialog.
void TBerTraParNew::cirkledareClick() {
    SetPanel(0, base::LoadStr(135));
    ZoomIn->setChecked(false);
    ZoomIn->setEnabled(false);
    X.MarkAll(false);
    TBerTraParCirkLedEd& d = CircDialog();
    d.cirkxc->SetText("0");
    d.cirkyc->SetText("0");
    d.cirkr->SetText("0");
    d.cirkt->SetText("0");
    d.cirkeps->SetText("3");
    d.cirkmy->SetText("1");
    d.cirksigma->SetText("1e8");
    d.cirknamn->clear();
    PaintBox1Paint();
}

void TBerTraParNew::skarmClick() {
    SetPanel(0, base::LoadStr(136));
    ZoomIn->setChecked(false);
    ZoomIn->setEnabled(false);
    X.MarkAll(false);
    TBerTraParSkrmEd& d = ShieldDialog();
    // A newly constructed shield supplies the defaults for the dialog; only epsisol gets a value
    // of its own here.
    section::skarmledare fresh;
    fresh.epsisol = 3;
    d.Fill(ToValues(fresh));
    d.namn->clear();
    PaintBox1Paint();
}

void TBerTraParNew::horplanClick() {
    SetPanel(0, base::LoadStr(137));
    ZoomIn->setChecked(false);
    ZoomIn->setEnabled(false);
    X.MarkAll(false);
    TBerTraParHorVerEd& d = FlatDialog();
    for (TNumEdit* e : {d.xc, d.yc, d.wh, d.t})
        e->SetText("0");
    d.my->SetText("1");
    d.sigma->SetText("1e8");
    d.namn->clear();
    PaintBox1Paint();
}

void TBerTraParNew::vertplanClick() {
    // Both flat tools share one dialog and its defaults. The panel text must be set after this
    // call, which writes the text of the horizontal tool.
    horplanClick();
    SetPanel(0, base::LoadStr(138));
}

// Steps one tool back, in the order pointer, circle, shield, horizontal, vertical. There is no
// wrap-around: at the pointer it returns false, and eventFilter then lets the wheel event go on.
bool TBerTraParNew::FormMouseWheelUp() {
    const Tool t = ActiveTool();
    if (t == Tool::Pointer)
        return false;
    SelectTool(t == Tool::Vert     ? Tool::Hor
               : t == Tool::Hor    ? Tool::Shield
               : t == Tool::Shield ? Tool::Circle
                                   : Tool::Pointer);
    return true;
}

// The same walk in the other direction, ending at the vertical tool.
bool TBerTraParNew::FormMouseWheelDown() {
    const Tool t = ActiveTool();
    if (t == Tool::Vert)
        return false;
    SelectTool(t == Tool::Pointer  ? Tool::Circle
               : t == Tool::Circle ? Tool::Shield
               : t == Tool::Shield ? Tool::Hor
                                   : Tool::Vert);
    return true;
}

// ---- Status bar ------------------------------------------------------------------

void TBerTraParNew::SetPanel(int i, const std::string& text) {
    Panel[i]->setText(forms::Q(text));
}

QString TBerTraParNew::PanelText(int i) const {
    return Panel[i]->text();
}

// Refreshes panel 2 for a single marked conductor. With none or several marked it leaves the text
// alone, so callers that want an empty panel clear it first.
void TBerTraParNew::ShowDataText() {
    if (X.MarkedCount != 1)
        return;
    if (int i = X.SingleMarkedCirc(); i >= 0)
        SetPanel(2, section::DataText(X, section::kCircular, i));
    else if (int i = X.SingleMarkedShield(); i >= 0)
        SetPanel(2, section::DataText(X, section::kShield, i));
    else if (int i = X.SingleMarkedHor(); i >= 0)
        SetPanel(2, section::DataText(X, section::kHorizontal, i));
    else if (int i = X.SingleMarkedVert(); i >= 0)
        SetPanel(2, section::DataText(X, section::kVertical, i));
}

void TBerTraParNew::Panel6MouseMove() {
    SetPanel(1, "");
}

void TBerTraParNew::Verktyg1Click() {
    Berknacentrumavmarkeradeledare1->setEnabled(X.CountMarked() > 0);
}

// ---- Press ---------------------------------------------------------------------------

void TBerTraParNew::MarkHits(int x, int y, bool onlyFirst) {
    const section::View& v = X.view;
    // Every conductor hit, or in each list the first one hit (an unmarked
    // one takes the marks from all others).
    const auto visit = [&](auto& list, bool flat) {
        for (auto& c : list) {
            if (!c.HitBody(v, x, y))
                continue;
            if (onlyFirst && !c.marked)
                X.MarkAll(false);
            c.marked = true;
            // Compiled only for types that have a grupp member; hitting one flat conductor marks
            // its whole group.
            if constexpr (requires { c.grupp; })
                if (flat)
                    X.MarkGroup(c.grupp);
            if (onlyFirst)
                return;
        }
    };
    visit(X.CircList, false);
    visit(X.ShieldList, false);
    visit(X.HorList, true);
    visit(X.VertList, true);
}

namespace {

// Tests for a hit without changing any mark, so the press handler can decide first whether the old
// marks should go.
bool AnyHit(const section::CrossSection& s, int x, int y) {
    const auto hit = [&](const auto& list) {
        for (const auto& c : list)
            if (c.HitBody(s.view, x, y))
                return true;
        return false;
    };
    return hit(s.CircList) || hit(s.ShieldList) || hit(s.HorList) || hit(s.VertList);
}

} // namespace

// Tries the meanings of a press in a fixed order: a resize handle, a property dialog, a new
// conductor with a drawing tool, and last a change of marks with the pointer. The first three
// return early, so the marking code at the end sees only pointer presses.
void TBerTraParNew::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                       int y) {
    SetPanel(2, "");
    Resizing = false;
    // OverHandle comes from the latest mouse move and needs a single marked conductor. SizeAtPress
    // keeps its radius or width as the base for ResizeStep.
    if (OverHandle) {
        if (int i = X.SingleMarkedCirc(); i >= 0)
            SizeAtPress = X.CircList[i].r;
        else if (int i = X.SingleMarkedShield(); i >= 0)
            SizeAtPress = X.ShieldList[i].ri;
        else if (int i = X.SingleMarkedHor(); i >= 0) {
            section::horledare& h = X.HorList[i];
            // Turns a negative width around without moving the conductor, as ResizeStep works from
            // a positive size: x = 10, wh = -4 becomes x = 6, wh = 4.
            if (h.wh < 0)
                h.x += h.wh, h.wh = -h.wh;
            SizeAtPress = h.wh;
        } else if (int i = X.SingleMarkedVert(); i >= 0) {
            section::vertledare& h = X.VertList[i];
            if (h.wh < 0)
                h.y += h.wh, h.wh = -h.wh;
            SizeAtPress = h.wh;
        }
        Resizing = ButtonHeld = true;
        PressX = LastX = x;
        PressY = LastY = y;
        return;
    }
    if (button == Qt::RightButton && ActiveTool() == Tool::Pointer) {
        // With nothing marked, a right press marks everything under the pointer, but the dialog
        // opens only if that gives exactly one conductor.
        if (X.CountMarked() == 0) {
            MarkHits(x, y, false);
            EditOnPress = X.CountMarked() == 1;
        }
        if (X.CountMarked() == 1) {
            // A single mark moves to whatever is hit now. A right press on empty ground keeps the
            // mark, and so edits the conductor marked before.
            if (AnyHit(X, x, y)) {
                X.MarkAll(false);
                MarkHits(x, y, false);
            }
            EditOnPress = X.CountMarked() == 1;
        }
    }
    // Set by the right-button branch above or by an earlier double-click. This path returns before
    // ButtonHeld is set, and the next mouse move clears the flag.
    if (EditOnPress) {
        PaintBox1Paint();
        if (X.CountMarked() > 1)
            return;
        EditMarked();
        PaintBox1Paint();
        // The dialog may have been reached with marks changed by MarkHits, so the stored count is
        // brought up to date before leaving.
        X.MarkedCount = X.CountMarked();
        return;
    }
    RightDrag = button == Qt::RightButton;
    // Going back to the pointer also drops the marks. The code below marks again what is hit, so a
    // right drag from a conductor moves it, while one from empty ground pans the view.
    if (RightDrag)
        SelectTool(Tool::Pointer);
    ButtonHeld = true;
    PressX = LastX = x;
    PressY = LastY = y;
    const auto [wx, wy] = X.ScreenToWorld(x, y);
    // A drawing tool appends its conductor already on the press, as the only marked one.
    // EndDrawing finds it again as the last element of its list, so nothing else may be appended
    // before the release.
    switch (ActiveTool()) {
    case Tool::Circle: {
        TBerTraParCirkLedEd& d = CircDialog();
        d.cirkxc->SetText(N4(wx));
        d.cirkyc->SetText(N4(wy));
        // The size starts at 0 and only DrawStep changes it, so a click without a drag reaches
        // EndDrawing with 0 and the conductor is removed again.
        d.cirkr->SetText("0");
        d.cirkt->SetText("0");
        d.cirkeps->SetText("3");
        d.cirkmy->SetText("1");
        d.cirksigma->SetText("1e8");
        d.cirknamn->setText(forms::Q(X.NewCircName()));
        X.MarkAll(false);
        section::cledare c;
        c.x = wx, c.y = wy, c.eps = 3, c.marked = true;
        c.namn = d.cirknamn->text().toStdString();
        X.CircList.push_back(c);
        X.MarkedCount = 1;
        ShowCounts();
        return;
    }
    case Tool::Shield: {
        TBerTraParSkrmEd& d = ShieldDialog();
        section::skarmledare c;
        c.x = wx, c.y = wy, c.epsisol = 3, c.marked = true;
        c.namn = X.NewShieldName();
        cable::ShieldValues shown = ToValues(c);
        d.Fill(shown);
        // Must follow Fill(), which has just written the centre unrounded; these calls replace it
        // with the 4-digit form used while drawing.
        d.xc->SetText(N4(wx));
        d.yc->SetText(N4(wy));
        X.MarkAll(false);
        X.ShieldList.push_back(c);
        X.MarkedCount = 1;
        ShowCounts();
        return;
    }
    case Tool::Hor:
    case Tool::Vert: {
        const bool hor = ActiveTool() == Tool::Hor;
        TBerTraParHorVerEd& d = FlatDialog();
        d.xc->SetText(N4(wx));
        d.yc->SetText(N4(wy));
        d.wh->SetText("0");
        d.my->SetText("1");
        d.sigma->SetText("1e8");
        d.namn->setText(forms::Q(hor ? X.NewHorName() : X.NewVertName()));
        X.MarkAll(false);
        // Built as the common base and wrapped in the right type below. For now x and y hold the
        // press point; EndDrawing replaces them with the starting edge.
        section::flatledare c;
        c.x = wx, c.y = wy, c.marked = true;
        c.namn = d.namn->text().toStdString();
        if (hor)
            X.HorList.push_back(section::horledare{c});
        else
            X.VertList.push_back(section::vertledare{c});
        X.MarkedCount = 1;
        ShowCounts();
        return;
    }
    case Tool::Pointer:
        break;
    }
    // Shift turns each hit conductor on or off and leaves the rest alone. Turning on a flat
    // conductor marks its whole group, while turning one off clears only its own mark.
    if (shift & Qt::ShiftModifier) {
        const auto toggle = [&](auto& list) {
            for (auto& c : list)
                if (c.HitBody(X.view, x, y)) {
                    c.marked = !c.marked;
                    if constexpr (requires { c.grupp; })
                        if (c.marked)
                            X.MarkGroup(c.grupp);
                }
        };
        toggle(X.CircList);
        toggle(X.ShieldList);
        toggle(X.HorList);
        toggle(X.VertList);
    } else if (AnyHit(X, x, y)) {
        MarkHits(x, y, true);
    } else {
        // With no marks left, a left drag from here stretches a selection band instead of moving
        // conductors.
        X.MarkAll(false);
    }
    // The move and release handlers choose between moving, panning and the band by this stored
    // count, so it must match the marks before the first mouse move.
    X.MarkedCount = X.CountMarked();
    SetPanel(2, "");
    ShowDataText();
    PaintBox1Paint();
}

// ---- Move ------------------------------------------------------------------------------

void TBerTraParNew::PaintBox1MouseMove(int x, int y) {
    // Each move decides this afresh; HandleHover below sets it again if the pointer is on a
    // handle.
    OverHandle = false;
    // The first move after a property dialog only clears the flag, so it neither drags nor updates
    // the coordinates.
    if (EditOnPress) {
        EditOnPress = false;
        return;
    }
    const Tool tool = ActiveTool();
    // Stored and not just tested, because the release handler uses it to tell a zoom drag from a
    // selection.
    ZoomMode = tool == Tool::Pointer && ZoomIn->isChecked();
    PaintBox1->setCursor(ZoomMode                ? ZoomCursor()
                         : tool == Tool::Pointer ? QCursor(Qt::PointingHandCursor)
                                                 : QCursor(Qt::CrossCursor));
    if (ButtonHeld && RightDrag && tool == Tool::Pointer && X.MarkedCount == 0) {
        // Adds only the movement since the previous event: from x = 100 to 110, PanX falls by 10.
        // LastX and LastY must then follow, or the same distance would be counted again.
        X.view.PanX += LastX - x;
        X.view.PanY += y - LastY;
        LastX = x, LastY = y;
        FormResize();
    }
    // Comes after the general cursor is set, because a handle's resize cursor has to replace it.
    if (tool == Tool::Pointer && !ZoomMode && X.MarkedCount == 1)
        HandleHover(x, y);
    if (ButtonHeld && tool == Tool::Pointer && Resizing)
        ResizeStep(x, y);
    // The band is kept in screen pixels. LastX and LastY follow the pointer because the release
    // takes them as the opposite corner, for marking as well as for zooming.
    if (ButtonHeld && !RightDrag && tool == Tool::Pointer && X.MarkedCount == 0) {
        LastX = x, LastY = y;
        PaintBox1->rubber = TSectionBox::Rubber::Band;
        PaintBox1->rubberFrom = QPoint(PressX, PressY);
        PaintBox1->rubberTo = QPoint(x, y);
        PaintBox1->update();
    }
    if (ButtonHeld && tool == Tool::Pointer && X.MarkedCount > 0 && !Resizing)
        MoveStep(x, y);
    if (ButtonHeld && tool != Tool::Pointer)
        DrawStep(x, y);
    const auto [wx, wy] = X.ScreenToWorld(x, y);
    SetPanel(1, "x=" + base::FormatG(wx, 4) + ", y=" + base::FormatG(wy, 4));
}

// Asks every conductor for a handle under the pointer; if several answer, the last one wins. The
// code is also the index into shapes, so HitHandle must return 0 to 4, with 0 for no handle.
void TBerTraParNew::HandleHover(int x, int y) {
    int code = 0;
    const auto ask = [&](const auto& list) {
        for (const auto& c : list)
            if (int h = c.HitHandle(X.view, x, y); h != 0)
                code = h;
    };
    ask(X.CircList);
    ask(X.ShieldList);
    ask(X.HorList);
    ask(X.VertList);
    static const Qt::CursorShape shapes[] = {Qt::PointingHandCursor, Qt::SizeHorCursor,
                                             Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor};
    PaintBox1->setCursor(shapes[code]);
    OverHandle = code != 0;
}

// Works out the new size from SizeAtPress and the whole distance since the press, not from the
// previous step. Rounding therefore does not add up, and PressX and PressY must stay unchanged
// during the drag.
void TBerTraParNew::ResizeStep(int x, int y) {
    const auto [xp, yp] = X.ScreenToWorld(PressX, PressY);
    const auto [xn, yn] = X.ScreenToWorld(x, y);
    const auto round = [&, xp = xp, yp = yp, xn = xn, yn = yn](double cx, double cy, double& size) {
        // The radius grows by as much as the pointer has moved away from the centre: pressed at
        // distance 5 and now at 7, a radius of 5 becomes 7. A result of 0 or less is ignored and
        // the last valid radius stays.
        const double d0 = std::hypot(xp - cx, yp - cy), d1 = std::hypot(xn - cx, yn - cy);
        if (SizeAtPress + d1 - d0 > 0)
            size = SizeAtPress + d1 - d0;
    };
    if (int i = X.SingleMarkedCirc(); i >= 0) {
        section::cledare& c = X.CircList[i];
        round(c.x, c.y, c.r);
    } else if (int i = X.SingleMarkedShield(); i >= 0) {
        section::skarmledare& c = X.ShieldList[i];
        round(c.x, c.y, c.ri);
    } else if (int i = X.SingleMarkedHor(); i >= 0) {
        section::horledare& h = X.HorList[i];
        if (xp >= h.x + h.wh / 2) {
            if (const double n = SizeAtPress + (xn - xp); n > 0)
                h.wh = n;
        } else if (const double n = SizeAtPress - (xn - xp); n > 0) {
            // Here the right edge e stays put and the left one follows: x = 0, wh = 10 dragged to
            // n = 12 gives x = -2. e has to be taken before wh is overwritten.
            const double e = h.x + h.wh;
            h.wh = n, h.x = e - n;
        }
    } else if (int i = X.SingleMarkedVert(); i >= 0) {
        section::vertledare& h = X.VertList[i];
        if (yp >= h.y + h.wh / 2) {
            if (const double n = SizeAtPress + (yn - yp); n > 0)
                h.wh = n;
        } else if (const double n = SizeAtPress - (yn - yp); n > 0) {
            // As for the horizontal one, with y + wh as the edge that stays.
            const double e = h.y + h.wh;
            h.wh = n, h.y = e - n;
        }
    }
    ShowDataText();
    PaintBox1Paint();
    LastX = x, LastY = y;
}

// Moves by the step since the last event, unlike ResizeStep. Taking the difference of two
// converted points cancels the view's offset and leaves a pure distance in section units.
void TBerTraParNew::MoveStep(int x, int y) {
    const auto [x0, y0] = X.ScreenToWorld(LastX, LastY);
    const auto [x1, y1] = X.ScreenToWorld(x, y);
    X.MoveMarkedCarrying(x1 - x0, y1 - y0);
    ShowDataText();
    PaintBox1Paint();
    LastX = x, LastY = y;
}

// Updates the rubber shape on screen and, in section units, the hidden dialog's fields. The
// conductor in the list is not touched until EndDrawing.
void TBerTraParNew::DrawStep(int x, int y) {
    LastX = x, LastY = y;
    const auto [x1, y1] = X.ScreenToWorld(PressX, PressY);
    TSectionBox& box = *PaintBox1;
    box.rubberFrom = QPoint(PressX, PressY);
    box.rubberTo = QPoint(x, y);
    switch (ActiveTool()) {
    case Tool::Circle:
    case Tool::Shield: {
        const int dx = LastX - PressX, dy = LastY - PressY;
        // The distance from the press point in whole pixels, cut down: dx = 3, dy = 4 gives 5, and
        // dx = dy = 1 gives 1.
        const int R =
            dx == 0 && dy == 0 ? 0 : int(std::trunc(std::sqrt(double(dx * dx + dy * dy))));
        box.rubber = TSectionBox::Rubber::Circle;
        box.rubberRadius = R;
        // Converts the radius by looking up the point R pixels to the right of the centre; twice
        // that distance is the diameter.
        const double D = 2 * (X.ScreenToWorld(PressX + R, PressY).first - x1);
        if (ActiveTool() == Tool::Circle) {
            TBerTraParCirkLedEd& d = CircDialog();
            d.cirkxc->SetText(N4(x1));
            d.cirkyc->SetText(N4(y1));
            // The field holds the diameter; EndDrawing halves it.
            d.cirkr->SetText(N4(D));
        } else {
            TBerTraParSkrmEd& d = ShieldDialog();
            d.xc->SetText(N4(x1));
            d.yc->SetText(N4(y1));
            d.id->SetText(N4(D));
        }
        SetPanel(2, sectionview::DataText(x1, y1, 'd', D));
        break;
    }
    case Tool::Hor: {
        box.rubber = TSectionBox::Rubber::HorLine;
        const double x2 = X.ScreenToWorld(x, y).first;
        TBerTraParHorVerEd& d = FlatDialog();
        d.xc->SetText(N4((x1 + x2) / 2));
        d.yc->SetText(N4(y1));
        // The width keeps its sign, so a drag from 10 to the left to 4 gives centre 7 and width
        // -6. EndDrawing sorts the ends out, while the panel shows the absolute value.
        d.wh->SetText(N4(x2 - x1));
        SetPanel(2, sectionview::DataText((x1 + x2) / 2, y1, 'b', std::fabs(x2 - x1)));
        break;
    }
    case Tool::Vert: {
        box.rubber = TSectionBox::Rubber::VertLine;
        const double y2 = X.ScreenToWorld(x, y).second;
        TBerTraParHorVerEd& d = FlatDialog();
        d.xc->SetText(N4(x1));
        d.yc->SetText(N4((y1 + y2) / 2));
        d.wh->SetText(N4(y2 - y1));
        SetPanel(2, sectionview::DataText(x1, (y1 + y2) / 2, 'h', std::fabs(y2 - y1)));
        break;
    }
    case Tool::Pointer:
        break;
    }
    box.update();
}

// ---- Release ------------------------------------------------------------------------

void TBerTraParNew::PaintBox1MouseUp() {
    const bool held = ButtonHeld;
    ButtonHeld = false;
    Resizing = false;
    // A press that opened a property dialog started no drag: its release does nothing.
    if (!held)
        return;
    // Read before the rubber is reset, since a refused zoom needs to know whether there is a band
    // to wipe off.
    const bool band = PaintBox1->rubber == TSectionBox::Rubber::Band;
    PaintBox1->rubber = TSectionBox::Rubber::None;
    const Tool tool = ActiveTool();
    if (!RightDrag && tool == Tool::Pointer && ZoomMode) {
        if (View.ZoomToDrag(PressX, PressY, LastX, LastY)) {
            ShowLength(View.L, 4);
            FormResize();
        } else if (band) {
            // The drag gave no new zoom, so nothing else repaints the box and the band would stay
            // on screen.
            PaintBox1->update();
        }
        return;
    }
    if (!RightDrag && tool == Tool::Pointer && X.MarkedCount == 0) {
        const auto [xa, ya] = X.ScreenToWorld(PressX, PressY);
        const auto [xb, yb] = X.ScreenToWorld(LastX, LastY);
        // The corners are sorted because the drag may have gone in any direction, and MarkInside
        // gets the lower bounds first.
        X.MarkInside(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
        if (X.MarkedCount == 1 && X.SingleMarkedCirc() >= 0)
            ShowDataText();
        PaintBox1Paint();
    }
    if (tool != Tool::Pointer)
        EndDrawing();
}

// Turns the dialog's fields into the final data of the conductor appended on the press, or removes
// that conductor if it got no size.
void TBerTraParNew::EndDrawing() {
    switch (ActiveTool()) {
    case Tool::Circle: {
        TBerTraParCirkLedEd& d = CircDialog();
        const double r = d.cirkr->GetFloatValue() / 2;
        // A click without a drag leaves the diameter at 0, so the conductor added on the press is
        // taken away and the counts are shown anew.
        if (r <= 0 && !X.CircList.empty()) {
            X.CircList.pop_back();
            ShowCounts();
            X.MarkAll(false);
        } else if (!X.CircList.empty() && X.MarkedCount == 1) {
            section::cledare& c = X.CircList.back();
            c.x = d.cirkxc->GetFloatValue();
            c.y = d.cirkyc->GetFloatValue();
            c.r = r;
            c.t = std::max(0.0, d.cirkt->GetFloatValue());
            c.eps = d.cirkeps->GetFloatValue();
            c.my = d.cirkmy->GetFloatValue();
            c.sigma = d.cirksigma->GetFloatValue();
            c.namn = d.cirknamn->text().toStdString();
        }
        break;
    }
    case Tool::Shield: {
        TBerTraParSkrmEd& d = ShieldDialog();
        const double ri = d.id->GetFloatValue() / 2;
        if (ri <= 0 && !X.ShieldList.empty()) {
            X.ShieldList.pop_back();
            ShowCounts();
            X.MarkAll(false);
        } else if (!X.ShieldList.empty() && X.MarkedCount == 1) {
            section::skarmledare& c = X.ShieldList.back();
            c.x = d.xc->GetFloatValue();
            c.y = d.yc->GetFloatValue();
            c.ri = ri;
            c.t = 0.002 * ri; // a drawn shield's wall is 0.2 % of its radius
            c.ti = 0;
            // The remaining values come from the dialog's fields as the press filled them, so they
            // are the defaults of a new shield.
            c.epsfyllre = d.epsfyllre->GetFloatValue();
            c.epsfyllim = d.epsfyllim->GetFloatValue();
            c.epsisol = d.epsisol->GetFloatValue();
            c.my = d.my->GetFloatValue();
            c.sigma = d.sigma->GetFloatValue();
            c.namn = d.namn->text().toStdString();
        }
        break;
    }
    case Tool::Hor:
    case Tool::Vert: {
        const bool hor = ActiveTool() == Tool::Hor;
        TBerTraParHorVerEd& d = FlatDialog();
        const double wh = d.wh->GetFloatValue();
        const double xc = d.xc->GetFloatValue(), yc = d.yc->GetFloatValue();
        // Shared by both flat tools; the caller passes the starting edge, which is the centre
        // minus half the signed width.
        const auto finish = [&](auto& list, double x, double y) {
            if (list.empty())
                return;
            if (wh == 0) {
                list.pop_back();
                ShowCounts();
                X.MarkAll(false);
                return;
            }
            if (X.MarkedCount != 1)
                return;
            auto& c = list.back();
            c.x = x, c.y = y, c.wh = wh;
            // For the drag from 10 to 4 the caller passes x = 7 + 3 = 10 with wh = -6; this gives
            // wh = 6 and x = 4, the true left edge.
            if (c.wh < 0) {
                c.wh = -c.wh;
                (hor ? c.x : c.y) -= c.wh;
            }
            c.my = d.my->GetFloatValue();
            c.sigma = d.sigma->GetFloatValue();
            c.namn = d.namn->text().toStdString();
            const int last = int(list.size()) - 1;
            // Merging needs the final position and width, so it comes after they are stored.
            // ShowCounts follows it in order to count the list as the merge left it.
            if (hor ? X.MergeHor(last) : X.MergeVert(last))
                SetPanel(2, X.StatusText);
            ShowCounts();
        };
        if (hor)
            finish(X.HorList, xc - wh / 2, yc);
        else
            finish(X.VertList, xc, yc - wh / 2);
        break;
    }
    case Tool::Pointer:
        break;
    }
    PaintBox1Paint();
}

// ---- Double-click, click and the property dialogs ------------------------------------

void TBerTraParNew::PaintBox1DblClick() {
    if (ActiveTool() == Tool::Pointer && X.CountMarked() == 1)
        EditOnPress = true;
}

// Gives the focus back to the field that Delete and Backspace depend on, with nothing selected and
// the cursor at the end of its text.
void TBerTraParNew::PaintBox1Click() {
    shit->setFocus();
    shit->deselect();
    shit->setCursorPosition(int(shit->text().size()));
}

// Fills the dialog for the single marked conductor, runs it and copies the fields back only on OK,
// so Cancel leaves the data as it was.
void TBerTraParNew::EditMarked() {
    if (int i = X.SingleMarkedCirc(); i >= 0) {
        section::cledare& c = X.CircList[i];
        c.t = std::max(0.0, c.t);
        TBerTraParCirkLedEd& d = CircDialog();
        d.cirkxc->SetText(N15(c.x));
        d.cirkyc->SetText(N15(c.y));
        d.cirkr->SetText(N15(2 * c.r));
        // The dialog shows diameters where the data has a radius and a thickness: r = 5 and t = 1
        // appear as 10 and 12.
        d.cirkt->SetText(N15(2 * (c.r + c.t)));
        d.cirkeps->SetText(N15(c.eps));
        d.cirkmy->SetText(N15(c.my));
        d.cirksigma->SetText(N15(c.sigma));
        d.cirknamn->setText(forms::Q(c.namn));
        if (d.ShowModal() == forms::mrOk) {
            c.x = d.cirkxc->GetFloatValue();
            c.y = d.cirkyc->GetFloatValue();
            c.r = d.cirkr->GetFloatValue() / 2;
            // Uses the new c.r, so the radius must be stored first: 12 / 2 - 5 = 1. An outer
            // diameter below the inner one gives thickness 0.
            c.t = std::max(0.0, d.cirkt->GetFloatValue() / 2 - c.r);
            c.eps = d.cirkeps->GetFloatValue();
            c.my = d.cirkmy->GetFloatValue();
            c.sigma = d.cirksigma->GetFloatValue();
            c.namn = d.cirknamn->text().toStdString();
        }
        SetPanel(2, section::DataText(X, section::kCircular, i));
    } else if (int i = X.SingleMarkedShield(); i >= 0) {
        section::skarmledare& c = X.ShieldList[i];
        TBerTraParSkrmEd& d = ShieldDialog();
        if (!PathCableShield.empty())
            d.PathCableShield = PathCableShield;
        d.Fill(ToValues(c));
        if (d.ShowModal() == forms::mrOk)
            FromValues(c, d.Values());
        SetPanel(2, section::DataText(X, section::kShield, i));
    } else {
        const bool hor = X.SingleMarkedHor() >= 0;
        const int k = hor ? X.SingleMarkedHor() : X.SingleMarkedVert();
        // No single conductor of any kind is marked, so there is nothing to edit.
        if (k < 0)
            return;
        // Both flat types share this base, so one dialog and one piece of code serve them; only
        // the axis along which wh runs differs.
        section::flatledare& c = hor ? static_cast<section::flatledare&>(X.HorList[k])
                                     : static_cast<section::flatledare&>(X.VertList[k]);
        TBerTraParHorVerEd& d = FlatDialog();
        d.wh->SetText(N15(std::fabs(c.wh)));
        // The data holds the starting edge but the dialog shows the centre: x = 2 with wh = 6
        // appears as 5, and OK turns it back into 5 - 3 = 2.
        d.xc->SetText(N15(hor ? c.x + c.wh / 2 : c.x));
        d.yc->SetText(N15(hor ? c.y : c.y + c.wh / 2));
        d.t->SetText(N15(c.t));
        d.sigma->SetText(N15(c.sigma));
        d.my->SetText(N15(c.my));
        d.namn->setText(forms::Q(c.namn));
        if (d.ShowModal() == forms::mrOk) {
            // The width goes first, because the starting edge below is worked out from the new
            // value.
            c.wh = d.wh->GetFloatValue();
            c.x = hor ? d.xc->GetFloatValue() - c.wh / 2 : d.xc->GetFloatValue();
            c.y = hor ? d.yc->GetFloatValue() : d.yc->GetFloatValue() - c.wh / 2;
            c.t = d.t->GetFloatValue();
            c.sigma = d.sigma->GetFloatValue();
            c.my = d.my->GetFloatValue();
            c.namn = d.namn->text().toStdString();
        }
        SetPanel(2, section::DataText(X, hor ? section::kHorizontal : section::kVertical, k));
    }
}

// ---- Keys and the wheel ---------------------------------------------------------------

void TBerTraParNew::MoveByPixels(int a, int d) {
    // Converts a pixel step by comparing two points, so only the view's scale and directions count
    // and not its offset.
    const auto [x0, y0] = X.ScreenToWorld(0, 0);
    const auto [x1, y1] = X.ScreenToWorld(a, d);
    X.MoveMarkedCarrying(x1 - x0, y1 - y0);
    ShowDataText();
    PaintBox1Paint();
}

// Returns true when the key was used. Arrow keys move by 5 pixels, or by 1 with Ctrl held,
// whatever the zoom.
bool TBerTraParNew::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    const int step = shift & Qt::ControlModifier ? 1 : 5;
    int a = 0, d = 0;
    switch (key) {
    case Qt::Key_Left:
        a = -step;
        break;
    case Qt::Key_Right:
        a = step;
        break;
    case Qt::Key_Up:
        d = -step;
        break;
    case Qt::Key_Down:
        d = step;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Keys typed in other fields come here too, so without this test erasing a digit there
        // would delete the marked conductors.
        if (!shit->hasFocus())
            return false;
        X.DeleteMarked();
        PaintBox1Paint();
        ShowCounts();
        return true;
    default:
        return false;
    }
    if (X.MarkedCount > 0) {
        MoveByPixels(a, d);
    } else if (ActiveTool() == Tool::Pointer) {
        // The signs match a right-button drag by the same distance: the Left key gives a = -5 and
        // raises PanX by 5, just as moving the mouse 5 pixels left does.
        X.view.PanX -= a;
        X.view.PanY += d;
        FormResize();
    }
    return true;
}

bool TBerTraParNew::eventFilter(QObject* watched, QEvent* event) {
    // The filter may see one key press at several objects on its way; comparing with the focus
    // widget makes it count once.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The form sees the key first; the focused control gets it as well.
        FormKeyDown(k->key(), k->modifiers());
    } else if (event->type() == QEvent::MouseMove && watched == sidePanel_) {
        Panel6MouseMove();
    } else if (event->type() == QEvent::Wheel) {
        const auto* w = static_cast<QWheelEvent*>(event);
        const int dy = w->angleDelta().y();
        // The event is swallowed only if the tool changed. At either end of the tool row, or for a
        // purely sideways scroll, it goes on to its usual receiver.
        if (dy != 0 && (dy > 0 ? FormMouseWheelUp() : FormMouseWheelDown()))
            return true;
    }
    return Form::eventFilter(watched, event);
}
