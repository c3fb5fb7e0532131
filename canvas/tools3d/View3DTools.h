#pragma once
// The navigation of a 3D view: ten repeat timers that zoom, move, turn and
// tilt the view while a button or key is held, the reset of the view and the
// copy of its picture to the clipboard. Its own window is never shown; the
// view forwards its buttons and keys here.
#include "platform/forms/Form.h"
#include "platform/view3d/Projection.h"

#include <array>

class QTimer;
class TDraw3D;

// What the navigation needs of the view it serves.
class ServedView3D {
public:
    // The real length drawn as 200 canvas units.
    virtual double ViewSpan() const = 0;
    virtual void SetViewSpan(double span) = 0;
    // The drawing panel: its view options, colour, bevel and picture.
    virtual TDraw3D& Panel() = 0;
    // The view's OpenGL toggle: angles go round the whole circle.
    virtual bool OpenGL() const = 0;
    virtual void RepaintView() = 0;

protected:
    ~ServedView3D() = default;
};

class TView3DTools : public forms::Form {
    Q_OBJECT
public:
    enum Action {
        ZoomIn,
        ZoomOut,
        MoveLeft,
        MoveRight,
        MoveUp,
        MoveDown,
        RotNeg,
        RotPos,
        ElevNeg,
        ElevPos
    };
    static constexpr int kActions = 10;
    static_assert(int(view3d::ViewStep::ElevPos) == ElevPos - MoveLeft);

    explicit TView3DTools(QWidget* parent = nullptr);

    // The view the operations act on (none: they do nothing).
    void Serve(ServedView3D* view) { view_ = view; }
    ServedView3D* Served() const { return view_; }

    QTimer& Timer(Action action) const { return *timers_[size_t(action)]; }

    // A button pressed: its timer repeats every 50 ms, every 1 ms with Shift.
    void Start(Action action, bool shift);
    // Its release stops it.
    void Stop(Action action);
    // One step of an action, then a repaint of the served view.
    void Tick(Action action);

    // Keys start one timer at 50 ms: arrows move, M/N tilt, X/Z turn, plus
    // and minus (main keyboard or numeric pad) zoom; others do nothing.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Any key released stops every timer.
    void FormKeyUp();

    // Zoom 100, elevation 340, rotation 320, no offsets; the caller repaints.
    void SpeedButton1Click();
    // The served view's picture on white, without bevel, to the clipboard as
    // an image and as SVG; the panel's look is restored afterwards.
    void CopyClick();

private:
    ServedView3D* view_ = nullptr;
    std::array<QTimer*, kActions> timers_{};
};

extern TView3DTools* View3DTools;
