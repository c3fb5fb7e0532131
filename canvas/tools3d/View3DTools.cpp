/*
 * Changes the served view step by step while a button or key is held. Start and Stop control one
 * timer per action, and each timeout calls Tick, which changes the view's span or options and asks
 * for a repaint. The reset and the clipboard copy work on the served view directly, without
 * timers.
 */
#include "canvas/tools3d/View3DTools.h"

#include "platform/chart/Draw3D.h"
#include "platform/forms/Kit.h"
#include "platform/pictures/Pictures.h"
#include "platform/view3d/Projection.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

TView3DTools* View3DTools = nullptr;

namespace {
// Indexed by Action, so the names must stay in the order of that enum.
constexpr const char* kTimerNames[TView3DTools::kActions] = {
    "TimerZoomIn", "TimerZoomOut", "TimerLeft",   "TimerRight",   "TimerUp",
    "TimerDown",   "TimerRotNeg",  "TimerRotPos", "TimerElevNeg", "TimerElevPos"};
} // namespace

TView3DTools::TView3DTools(QWidget* parent) : Form(parent) {
    setObjectName("View3DTools");
    SetCaption(forms::Tr("3D tools", "3D-verktyg"));
    for (int i = 0; i < kActions; ++i) {
        QTimer* t = new QTimer(this);
        t->setObjectName(kTimerNames[i]);
        t->setInterval(50);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, [this, i] { Tick(Action(i)); });
        timers_[size_t(i)] = t;
    }
}

void TView3DTools::Start(Action action, bool shift) {
    // The interval is set at every start, so the fast rate of a Shift press does not linger into
    // the next one.
    Timer(action).setInterval(shift ? 1 : 50);
    Timer(action).start();
}

void TView3DTools::Stop(Action action) {
    Timer(action).stop();
}

void TView3DTools::Tick(Action action) {
    if (!view_)
        return;
    view3d::ViewOptions& o = view_->Panel().Options;
    const bool full = view_->OpenGL();
    switch (action) {
    case ZoomIn:
        // A smaller span enlarges the drawing: 110 becomes 100. Zooming out multiplies by the same
        // 1.1, so one step each way cancels out.
        view_->SetViewSpan(view_->ViewSpan() * (1 / 1.1));
        break;
    case ZoomOut:
        view_->SetViewSpan(view_->ViewSpan() * 1.1);
        break;
    default:
        // The moves and turns stand in the order of the view's steps.
        view3d::StepView(o, view3d::ViewStep(action - MoveLeft), full);
        break;
    }
    view_->RepaintView();
}

void TView3DTools::FormKeyDown(int key, Qt::KeyboardModifiers) {
    static const std::pair<int, Action> keys[] = {
        {Qt::Key_Left, MoveLeft}, {Qt::Key_Up, MoveUp},     {Qt::Key_Right, MoveRight},
        {Qt::Key_Down, MoveDown}, {Qt::Key_M, ElevPos},     {Qt::Key_N, ElevNeg},
        {Qt::Key_X, RotPos},      {Qt::Key_Z, RotNeg},      {Qt::Key_Plus, ZoomIn},
        {Qt::Key_Equal, ZoomIn},  {Qt::Key_Minus, ZoomOut}, {Qt::Key_Underscore, ZoomOut},
    };
    for (const auto& [k, action] : keys)
        if (k == key) {
            Start(action, false);
            return;
        }
}

void TView3DTools::FormKeyUp() {
    // The released key is not known here, so all the timers are stopped, including one started by
    // a button.
    for (QTimer* t : timers_)
        t->stop();
}

void TView3DTools::SpeedButton1Click() {
    if (!view_)
        return;
    view3d::ViewOptions& o = view_->Panel().Options;
    o.Zoom = 100;
    o.Elevation = 340;
    o.Rotation = 320;
    o.HorizOffset = 0;
    o.VertOffset = 0;
}

void TView3DTools::CopyClick() {
    if (!view_)
        return;
    TDraw3D& panel = view_->Panel();
    const QColor colour = panel.Color;
    panel.Color = Qt::white;
    panel.Bevel = false;
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setImageData(panel.Picture());
    QByteArray svg;
    const QRect whole(QPoint(0, 0), panel.size());
    // The SVG is added only if it was drawn without an error; the plain image is on the clipboard
    // either way.
    if (pictures::DrawSvg(
            panel.size(), whole, [&](QPainter& p) { panel.Render(p, panel.size()); }, svg)
            .empty())
        data->setData("image/svg+xml", svg);
    panel.Color = colour;
    panel.Bevel = true;
    QApplication::clipboard()->setMimeData(data);
}
