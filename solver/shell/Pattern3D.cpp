/*
 * Shows a radius-coloured surface and lets the user turn, zoom and shift it. ShowPattern takes
 * over the mesh, FitColorRange derives the colour limits from its radii, and Scene combines both
 * with the state of the buttons at each paint, so a changed setting needs no more than a repaint.
 * Panel buttons and keys share one timer per action, and each tick goes through Tick, which alters
 * the view options held by Draw3D1. Closing the window drops the mesh, so a pattern has to be
 * handed over again before the next show.
 */
#include "solver/shell/Pattern3D.h"

#include "canvas/tools3d/PanelButtons.h"
#include "canvas/tools3d/PanelPictures.h"
#include "canvas/tools3d/View3DTools.h"
#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/StructureView.h"
#include "solver/view3d/ColorMap.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace quill {

namespace {
// A panel button as the structure view's; toggles stay down while on.
QToolButton* Button(QWidget* parent, const char* name, const QString& hint, const QString& text,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase, bool toggle = false,
                    bool down = false) {
    QToolButton* b = view3dtools::PanelButton(parent, name, forms::Text(hint), text, icon);
    // Checkable has to be set first, because Qt ignores setChecked(true) on a button that cannot
    // be checked.
    b->setCheckable(toggle);
    b->setChecked(down);
    return b;
}
} // namespace

TPattern3D::TPattern3D(QWidget* parent) : Form(parent) {
    setObjectName("Pattern3D");
    SetCaption("3D pattern");
    Draw3D1 = view3dtools::ViewWindow(*this, 0);
    Draw3D1->OnPaint = [this](TCanvas3D& c) { c.Draw(Scene(c.CentreX(), c.CentreY())); };
    Draw3D1->OnViewChanged = [this] { Draw3D1->Repaint(); };

    Panel1 = forms::Named(new QWidget(Draw3D1), "Panel1");
    Panel1->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(3, 3, 3, 3);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    QWidget* p = Panel1;
    SpeedButton1 = Button(p, "SpeedButton1", "Reset", {}, QStyle::SP_BrowserReload);
    ZoomInBtn = Button(p, "ZoomIn", "Zoom in (+)", "+");
    ZoomOutBtn = Button(p, "ZoomOut", "Zoom out (-)", "-");
    ElevNegBtn = Button(p, "ElevNeg", "Elevation, negative (n)", "E-");
    ElevPosBtn = Button(p, "ElevPos", "Elevation, positive (m)", "E+");
    RotNegBtn = Button(p, "RotNeg", "Rotation, negative (z)", "R-");
    RotPosBtn = Button(p, "RotPos", "Rotation, positive (x)", "R+");
    MoveLeft = Button(p, "MoveLeft", "Move left", {}, QStyle::SP_ArrowLeft);
    MoveRight = Button(p, "MoveRight", "Move right", {}, QStyle::SP_ArrowRight);
    MoveUp = Button(p, "MoveUp", "Move up", {}, QStyle::SP_ArrowUp);
    MoveDown = Button(p, "MoveDown", "Move down", {}, QStyle::SP_ArrowDown);
    savebtn = Button(p, "savebtn", "Save in file...", {}, QStyle::SP_DialogSaveButton);
    printbtn = Button(p, "printbtn", "Print...", {}, QStyle::SP_FileDialogContentsView);
    Copy = Button(p, "Copy", "Copy to clipboard", {}, QStyle::SP_FileDialogDetailedView);
    showaxis = Button(p, "showaxis", "Coord. system", "Axis", QStyle::SP_CustomBase, true, true);
    DirVector = Button(p, "DirVector", "Direction vector", "Dir", QStyle::SP_CustomBase, true);
    useopengl = Button(p, "useopengl", "Use OpenGL", "GL", QStyle::SP_CustomBase, true);
    Colors = Button(p, "Colors", "Change color mapping", "Col");
    StayOnTopBtn =
        Button(p, "StayOnTopBtn", "Stay on top", "Top", QStyle::SP_CustomBase, true, true);
    // The button panel as it appears on screen, row by row; a null entry leaves its cell empty.
    QToolButton* rows[4][5] = {{SpeedButton1, ZoomInBtn, ZoomOutBtn, showaxis, DirVector},
                               {MoveLeft, MoveRight, MoveUp, MoveDown, Colors},
                               {RotNegBtn, RotPosBtn, ElevNegBtn, ElevPosBtn, useopengl},
                               {savebtn, printbtn, Copy, StayOnTopBtn, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c])
                grid->addWidget(rows[r][c], r, c);
    column->addLayout(grid);
    PanelAngle = forms::Named(new QWidget(p), "PanelAngle");
    auto* angles = new QGridLayout(PanelAngle);
    angles->setContentsMargins(0, 0, 0, 0);
    Theta = forms::Named(new QSpinBox(PanelAngle), "Theta");
    Theta->setRange(-180, 180);
    Phi = forms::Named(new QSpinBox(PanelAngle), "Phi");
    Phi->setRange(-360, 360);
    angles->addWidget(new QLabel("Theta [deg]", PanelAngle), 0, 0);
    angles->addWidget(Theta, 0, 1);
    angles->addWidget(new QLabel("Phi [deg]", PanelAngle), 1, 0);
    angles->addWidget(Phi, 1, 1);
    PanelAngle->hide();
    column->addWidget(PanelAngle);
    Panel1->adjustSize();
    Panel1->move(2, 2);
    resize(683, 512);

    // The actions that repeat while their button is held. Each gets its own timer, stored under
    // the action's number, so this list must cover the whole Action enum or Timer() would
    // dereference a null pointer.
    const std::pair<QToolButton*, Action> repeats[] = {
        {ZoomInBtn, ZoomIn}, {ZoomOutBtn, ZoomOut}, {MoveLeft, Left},      {MoveRight, Right},
        {MoveUp, Up},        {MoveDown, Down},      {ElevNegBtn, ElevNeg}, {ElevPosBtn, ElevPos},
        {RotNegBtn, RotNeg}, {RotPosBtn, RotPos}};
    for (const auto& [button, action] : repeats) {
        auto* timer = new QTimer(this);
        timer->setInterval(50);
        timers_[std::size_t(action)] = timer;
        connect(timer, &QTimer::timeout, this, [this, a = action] { Tick(a); });
        connect(button, &QToolButton::pressed, this, [timer] {
            // Holding Shift speeds the steps up from one in 50 ms to a nominal one per
            // millisecond. The interval is set at each press, as the timer keeps the one from the
            // press before.
            timer->setInterval(QApplication::keyboardModifiers() & Qt::ShiftModifier ? 1 : 50);
            timer->start();
        });
        connect(button, &QToolButton::released, timer, &QTimer::stop);
    }
    connect(SpeedButton1, &QToolButton::clicked, this, &TPattern3D::SpeedButton1Click);
    connect(showaxis, &QToolButton::clicked, Draw3D1, &TDraw3D::Repaint);
    connect(DirVector, &QToolButton::clicked, this, &TPattern3D::DirVectorClick);
    connect(Theta, &QSpinBox::valueChanged, Draw3D1, &TDraw3D::Repaint);
    connect(Phi, &QSpinBox::valueChanged, Draw3D1, &TDraw3D::Repaint);
    connect(useopengl, &QToolButton::clicked, this, &TPattern3D::useopenglClick);
    connect(Colors, &QToolButton::clicked, this, &TPattern3D::ColorsClick);
    connect(Copy, &QToolButton::clicked, this, &TPattern3D::CopyClick);
    connect(printbtn, &QToolButton::clicked, this, &TPattern3D::printbtnClick);
    connect(savebtn, &QToolButton::clicked, this, &TPattern3D::savebtnClick);
    connect(StayOnTopBtn, &QToolButton::clicked, this, &TPattern3D::StayOnTopBtnClick);

    // The built-in colours come first and stay in force when the store has no section for this
    // view.
    PatternColors = DefaultColorMap();
    sys::Registry store(sys::kSolverKey);
    if (store.SectionExists("PatternColor")) {
        Draw3D1->Color = RgbColor(store.ReadInteger("PatternColor", "Background", 0xFFFFFF));
        PatternColors = StoredColorMap([&store](const std::string& name) -> std::optional<int> {
            // An absent entry is reported as no value, since the fallback 0 could not be told from
            // a stored 0, which is black.
            if (!store.ValueExists("PatternColor", name))
                return std::nullopt;
            return store.ReadInteger("PatternColor", name, 0);
        });
    }
    // Keys must work whichever child has the focus, so each one is watched. This has to follow the
    // creation of the controls: a widget added later is not covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TPattern3D::LogScale() const {
    // The scale is linear until a colour-map editor exists, because that dialog holds the setting.
    return ColorMapEditor && ColorMapEditor->LogScale();
}

// Creates the editor at first use with this window as parent; one already assigned to
// ColorMapEditor is used instead.
TPatternColorMap& TPattern3D::Editor() {
    if (!ColorMapEditor)
        ColorMapEditor = forms::Create<TPatternColorMap>(this);
    return *ColorMapEditor;
}

void TPattern3D::SetStayOnTop(bool onTop) {
    StayOnTopBtn->setChecked(onTop);
    // setChecked does not emit clicked, so the handler is called by hand to bring the window flag
    // in line.
    StayOnTopBtnClick();
}

void TPattern3D::FitColorRange() {
    PatternColorLow = Pattern.MinRadius;
    PatternColorHigh = Pattern.MaxRadius;
    // A logarithm needs a lower limit above zero. A minimum of 0 with a maximum of 50 gives 0.05,
    // three decades below the top; the negated test also catches a NaN.
    if (LogScale() && !(PatternColorLow > 0))
        PatternColorLow = 0.001 * PatternColorHigh;
}

void TPattern3D::ShowPattern(PatternMesh mesh) {
    // The mesh must be in place before show(), as FormShow fits the colour range to its radii.
    Pattern = std::move(mesh);
    // A window left open would colour a new pattern by the old one's range.
    if (isVisible())
        FitColorRange();
    show();
    raise();
    Draw3D1->Repaint();
}

view3d::Scene TPattern3D::Scene(int cx, int cy) const {
    // At least two rows and two columns are needed to span a face; anything smaller gives an empty
    // scene.
    if (Pattern.rows < 2 || Pattern.cols < 2)
        return {};
    PatternStyle s;
    s.colors = PatternColors;
    s.low = PatternColorLow;
    s.high = PatternColorHigh;
    s.logarithmic = LogScale();
    s.showaxis = showaxis->isChecked();
    s.dirvector = DirVector->isChecked();
    s.theta = Theta->value();
    s.phi = Phi->value();
    return PatternScene(Pattern, s, cx, cy);
}

void TPattern3D::Tick(Action action) {
    view3d::ViewOptions& o = Draw3D1->Options;
    const bool full = useopengl->isChecked();
    switch (action) {
    case ZoomIn:
        o.Zoom += 10;
        break;
    case ZoomOut:
        // Zooming out goes from 30 to 20 and stops there, while zooming in has no upper limit
        // here.
        if (o.Zoom > 20)
            o.Zoom -= 10;
        break;
    default: {
        using view3d::ViewStep;
        // Lists the view steps in the order of Action from Left onwards. ElevNeg is 6 and Left is
        // 2, so it picks entry 4; a change to the enum's order has to be made here too.
        static constexpr ViewStep steps[] = {ViewStep::Left,   ViewStep::Right,   ViewStep::Up,
                                             ViewStep::Down,   ViewStep::ElevNeg, ViewStep::ElevPos,
                                             ViewStep::RotNeg, ViewStep::RotPos};
        view3d::StepView(o, steps[action - Left], full);
        break;
    }
    }
    Draw3D1->Repaint();
}

void TPattern3D::SpeedButton1Click() {
    // Puts back the starting view only: the toggles, the colours and the direction angles keep
    // their state.
    Draw3D1->Options = {320, 340, 0, 100, 0, 0};
    Draw3D1->Repaint();
}

void TPattern3D::DirVectorClick() {
    PanelAngle->setVisible(DirVector->isChecked());
    // The angle fields have just appeared or gone, so the panel is fitted again to what it now
    // holds.
    Panel1->adjustSize();
    Draw3D1->Repaint();
}

void TPattern3D::useopenglClick() {
    Draw3D1->FullCircle = useopengl->isChecked();
    // Save, copy and print are unavailable while the OpenGL button is down.
    for (QToolButton* b : {savebtn, Copy, printbtn})
        b->setEnabled(!useopengl->isChecked());
    // Switching in either direction returns to the starting view, and that call also does the
    // repaint.
    SpeedButton1Click();
}

void TPattern3D::FormShow() {
    FitColorRange();
    Draw3D1->Repaint();
}

void TPattern3D::FormClose() {
    Pattern = PatternMesh{};
    // A key or button still held at the close would otherwise leave its timer ticking behind a
    // hidden window.
    FormKeyUp();
}

void TPattern3D::ColorsClick() {
    const QColor bg = Draw3D1->Color;
    // Packs red into the low byte, then green, then blue: red 255, green 128 and blue 0 give 255 +
    // 128 * 256 = 33023.
    int background = bg.red() | (bg.green() << 8) | (bg.blue() << 16);
    if (Editor().Edit(kPatternCaller, Pattern.MinRadius, Pattern.MaxRadius, PatternColors,
                      &background, PatternColorLow, PatternColorHigh))
        Draw3D1->Color = RgbColor(background);
    // Repainted after a cancel as well, because Edit writes the colour limits back whatever button
    // closed it.
    Draw3D1->Repaint();
}

void TPattern3D::CopyClick() {
    // The 3D views' one copy: white, without the bevel.
    struct Served final : ServedView3D {
        // A short-lived adapter that presents this window to the shared 3D tools. Its span is
        // fixed at 1 and attempts to change it are ignored.
        TPattern3D* w = nullptr;
        double ViewSpan() const override { return 1; }
        void SetViewSpan(double) override {}
        TDraw3D& Panel() override { return *w->Draw3D1; }
        bool OpenGL() const override { return w->useopengl->isChecked(); }
        void RepaintView() override { w->Draw3D1->Repaint(); }
    } served;
    served.w = this;
    if (!View3DTools)
        View3DTools = forms::Create<TView3DTools>();
    ServedView3D* before = View3DTools->Served();
    View3DTools->Serve(&served);
    View3DTools->CopyClick();
    // The former view is put back before returning: served lives on this stack frame, and the
    // tools would otherwise keep a pointer to a dead object.
    View3DTools->Serve(before);
}

void TPattern3D::printbtnClick() {
    panelpictures::PreviewPanel(*Draw3D1, UserFolder ? UserFolder() / "pattern3d.pdf"
                                                     : std::filesystem::path());
}

void TPattern3D::savebtnClick() {
    panelpictures::SavePanel(*Draw3D1, "Save 3D-pattern in file...",
                             UserFolder ? UserFolder() : std::filesystem::path());
}

void TPattern3D::StayOnTopBtnClick() {
    // Changing a window flag makes Qt hide the window, so its visibility is noted first and
    // restored afterwards. A window that was hidden stays hidden.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTopBtn->isChecked());
    if (visible)
        show();
}

// Starts the timer of the action that belongs to a key; keys without one are ignored. Two keys
// held together run two timers, so the view can turn and zoom at once.
void TPattern3D::FormKeyDown(int key) {
    Action action;
    switch (key) {
    case Qt::Key_Left:
        action = Left;
        break;
    case Qt::Key_Right:
        action = Right;
        break;
    case Qt::Key_Up:
        action = Up;
        break;
    case Qt::Key_Down:
        action = Down;
        break;
    case Qt::Key_M:
        action = ElevPos;
        break;
    case Qt::Key_N:
        action = ElevNeg;
        break;
    case Qt::Key_X:
        action = RotPos;
        break;
    case Qt::Key_Z:
        action = RotNeg;
        break;
    case Qt::Key_Plus:
        action = ZoomIn;
        break;
    case Qt::Key_Minus:
        action = ZoomOut;
        break;
    default:
        return;
    }
    // Sets the normal pace again, since a Shift press on the matching button may have left the
    // timer at 1 ms.
    Timer(action).setInterval(50);
    Timer(action).start();
}

// Stops the whole set without asking which key was released, so letting go of one of two held keys
// ends both movements.
void TPattern3D::FormKeyUp() {
    for (QTimer* t : timers_)
        t->stop();
}

bool TPattern3D::eventFilter(QObject* watched, QEvent* event) {
    // Spin boxes are left out, so that arrow keys in the angle fields change the number and not
    // the view.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !qobject_cast<QSpinBox*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The timers do the repeating. Auto-repeat also sends release events on some platforms,
        // and acting on those would stop the movement while the key is still down.
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                FormKeyDown(key->key());
            else
                FormKeyUp();
        }
    }
    // The event is passed on, not consumed, so the focused widget handles the same key too.
    return Form::eventFilter(watched, event);
}

} // namespace quill
