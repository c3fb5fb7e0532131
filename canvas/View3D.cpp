/*
 * A window with a 3D drawing and a tool panel in its corner. Buttons, keys and toggles change the
 * drawing's options, Span or a check mark and then ask for a repaint, where Draw3D1Paint builds
 * the scene anew from the edited project and the toggles. Navigation goes through the shared
 * View3DTools, which Tools() points at this view before use. AttachView3D makes the window once
 * and chains it into the canvas's redraw and fit hooks; the last two functions enter the forms in
 * the start-up table and the test's list.
 */
#include "canvas/View3D.h"

#include "canvas/SetZon3DPos.h"
#include "canvas/tools3d/PanelButtons.h"
#include "canvas/tools3d/PanelPictures.h"
#include "canvas/tools3d/SetRotation.h"
#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

TView3D* View3D = nullptr;

using forms::Tr;

namespace {

// Asked for at each use instead of being kept, so the view follows whatever project is being
// edited. Null without a running program, which the callers check.
Project* Model() {
    return forms::Program() ? &forms::Program()->EditedProject() : nullptr;
}

} // namespace

// Builds the panel from top to bottom, connects it and then installs the key filter. The slider
// gets its value before its signal is connected, so building sets off no repaint. The filter
// reaches just the widgets that exist when the last loop runs; one added later needs its own
// installEventFilter call.
TView3D::TView3D(QWidget* parent) : Form(parent) {
    setObjectName("View3D");
    SetCaption(Tr("3D-overview", "3D-översikt"));
    Draw3D1 = view3dtools::ViewWindow(*this, 10);
    Draw3D1->OnPaint = [this](TCanvas3D& c) { Draw3D1Paint(c); };
    Draw3D1->OnViewChanged = [this] { RepaintView(); };

    // The tool panel sits at the top left inside the drawing.
    ToolPanel = forms::Named(new QWidget(Draw3D1), "Panel1");
    ToolPanel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(ToolPanel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    QWidget* p = ToolPanel;
    SpeedButton1 = view3dtools::PanelButton(p, "SpeedButton1", Tr("Reset", "Återställ"), {},
                                            QStyle::SP_BrowserReload);
    ZoomIn = view3dtools::PanelButton(p, "ZoomIn", Tr("Zoom in (+)", "Zoom in (+)"), "+");
    ZoomOut = view3dtools::PanelButton(p, "ZoomOut", Tr("Zoom out (-)", "Zoom ut (-)"), "-");
    MoveUp = view3dtools::PanelButton(p, "MoveUp", Tr("Move up", "Flytta uppåt"), {},
                                      QStyle::SP_ArrowUp);
    MoveDown = view3dtools::PanelButton(p, "MoveDown", Tr("Move down", "Flytta nedåt"), {},
                                        QStyle::SP_ArrowDown);
    MoveLeft = view3dtools::PanelButton(p, "MoveLeft", Tr("Move left", "Flytta vänster"), {},
                                        QStyle::SP_ArrowLeft);
    MoveRight = view3dtools::PanelButton(p, "MoveRight", Tr("Move right", "Flytta höger"), {},
                                         QStyle::SP_ArrowRight);
    RotNeg = view3dtools::PanelButton(p, "RotNeg",
                                      Tr("Rotation, negative (z)", "Rotation, negativ (z)"), "R-");
    RotPos = view3dtools::PanelButton(p, "RotPos",
                                      Tr("Rotation, positive (x)", "Rotation, positiv (x)"), "R+");
    ElevNeg = view3dtools::PanelButton(
        p, "ElevNeg", Tr("Elevation, negative (n)", "Elevation, negativ (n)"), "E-");
    ElevPos = view3dtools::PanelButton(
        p, "ElevPos", Tr("Elevation, positive (m)", "Elevation, positiv (m)"), "E+");
    Print = view3dtools::PanelButton(p, "Print", Tr("Print...", "Skriv ut..."), {},
                                     QStyle::SP_FileDialogContentsView);
    Copy = view3dtools::PanelButton(p, "Copy",
                                    Tr("Copy picture to clipboard", "Kopiera bild till klippbord"),
                                    {}, QStyle::SP_FileDialogDetailedView);
    SaveinFile = view3dtools::PanelButton(p, "SaveinFile",
                                          Tr("Save picture in file...", "Spara bild i fil..."), {},
                                          QStyle::SP_DialogSaveButton);
    QToolButton* rows[3][5] = {{SpeedButton1, ZoomIn, ZoomOut, Print, Copy},
                               {MoveLeft, MoveRight, MoveUp, MoveDown, SaveinFile},
                               {RotNeg, RotPos, ElevNeg, ElevPos, nullptr}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c])
                grid->addWidget(rows[r][c], r, c);
    column->addLayout(grid);
    VisaAxlar =
        view3dtools::PanelToggle(p, "VisaAxlar", Tr("Show xyz-axes", "Visa xyz-axlar"),
                                 Tr("Show coordinate system", "Visa koordinatsystem"), false);
    useopengl = view3dtools::PanelToggle(p, "useopengl", Tr("OpenGL", "OpenGL"),
                                         Tr("Use OpenGL", "Använd OpenGL för 3D visning"), false);
    SpeedButton2 = view3dtools::PanelButton(
        p, "SpeedButton2", Tr("Set rotation angles...", "Sätt vridningsvinklar..."),
        Tr("Specify...", "Specificera..."));
    SpeedButton2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    VisaOrigo = view3dtools::PanelToggle(
        p, "VisaOrigo", Tr("Show origin in zone", "Visa origo i zon"),
        Tr("Show placement of origin in zone", "Visa placering av origo i zon"), false);
    VisaZon = view3dtools::PanelToggle(p, "VisaZon", Tr("Show zones", "Visa zoner"),
                                       Tr("Show zones", "Visa zoner"), true);
    VisaFE = view3dtools::PanelToggle(p, "VisaFE", Tr("Show F-units", "Visa F-enheter"),
                                      Tr("Show functional units", "Visa funktionsenheter"), true);
    VisaPort = view3dtools::PanelToggle(p, "VisaPort", Tr("Show ports", "Visa portar"),
                                        Tr("Show ports", "Visa portar"), true);
    VisaKabel = view3dtools::PanelToggle(p, "VisaKabel", Tr("Show cables", "Visa kablar"),
                                         Tr("Show cables", "Visa kablar"), true);
    VisaKabelNod =
        view3dtools::PanelToggle(p, "VisaKabelNod", Tr("Show cable nodes", "Visa kabelnod"),
                                 Tr("Show cable nodes", "Visa kabelnoder"), true);
    VisaNamn = view3dtools::PanelToggle(p, "VisaNamn", Tr("Show names", "Visa namn"),
                                        Tr("Show object names", "Visa objektnamn"), false);
    SetZonPos = view3dtools::PanelButton(
        p, "SetZonPos", Tr("Show position for zone...", "Sätt position för zon..."),
        Tr("Object position...", "Objektposition..."));
    GenCompFile = view3dtools::PanelButton(p, "GenCompFile",
                                           Tr("Run MoM computation...", "Kör MoM beräkning..."),
                                           Tr("Compute...", "Beräkna..."));
    for (QToolButton* b : {VisaAxlar, useopengl, SpeedButton2, VisaOrigo, VisaZon, VisaFE, VisaPort,
                           VisaKabel, VisaKabelNod, VisaNamn, SetZonPos, GenCompFile}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(b);
    }
    column->addWidget(forms::Make<QLabel>(p, "Label1", Tr("Perspective", "Perspektiv")));
    SetPerspektiv = forms::Named(new QSlider(Qt::Horizontal, p), "SetPerspektiv");
    SetPerspektiv->setRange(0, 100);
    SetPerspektiv->setTickInterval(10);
    SetPerspektiv->setTickPosition(QSlider::TicksBelow);
    SetPerspektiv->setValue(10);
    column->addWidget(SetPerspektiv);
    auto* angles = new QGridLayout;
    angles->addWidget(forms::Make<QLabel>(p, "Label2", "Rot."), 0, 0);
    rotation = forms::Make<QLabel>(p, "rotation", "320");
    angles->addWidget(rotation, 0, 1);
    angles->addWidget(forms::Make<QLabel>(p, "Label3", "Elev."), 1, 0);
    elevation = forms::Make<QLabel>(p, "elevation", "340");
    angles->addWidget(elevation, 1, 1);
    angles->setColumnStretch(1, 1);
    column->addLayout(angles);
    ToolPanel->adjustSize();
    ToolPanel->move(2, 2);
    // Keeps room for the whole panel and about 200 pixels of drawing beside it, however small the
    // window is made.
    Draw3D1->setMinimumSize(ToolPanel->sizeHint() + QSize(200, 8));
    resize(817, 622);

    Navigation(ZoomIn, TView3DTools::ZoomIn);
    Navigation(ZoomOut, TView3DTools::ZoomOut);
    Navigation(MoveUp, TView3DTools::MoveUp);
    Navigation(MoveDown, TView3DTools::MoveDown);
    Navigation(MoveLeft, TView3DTools::MoveLeft);
    Navigation(MoveRight, TView3DTools::MoveRight);
    Navigation(RotNeg, TView3DTools::RotNeg);
    Navigation(RotPos, TView3DTools::RotPos);
    Navigation(ElevNeg, TView3DTools::ElevNeg);
    Navigation(ElevPos, TView3DTools::ElevPos);
    connect(SpeedButton1, &QToolButton::clicked, this, &TView3D::SpeedButton1Click);
    connect(useopengl, &QToolButton::clicked, this, &TView3D::useopenglClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TView3D::SpeedButton2Click);
    // Zones and cables have slots of their own because they also enable a dependent toggle. For
    // the toggles in the loop a repaint is enough, as Shown() reads them at paint time.
    connect(VisaZon, &QToolButton::clicked, this, &TView3D::VisaZonClick);
    connect(VisaKabel, &QToolButton::clicked, this, &TView3D::VisaKabelClick);
    for (QToolButton* b : {VisaAxlar, VisaOrigo, VisaFE, VisaPort, VisaKabelNod, VisaNamn})
        connect(b, &QToolButton::clicked, this, &TView3D::RepaintView);
    connect(SetPerspektiv, &QSlider::valueChanged, this, &TView3D::SetPerspektivChange);
    connect(SetZonPos, &QToolButton::clicked, this, &TView3D::SetZonPosClick);
    connect(GenCompFile, &QToolButton::clicked, this, &TView3D::GenCompFileClick);
    connect(Print, &QToolButton::clicked, this, &TView3D::PrintClick);
    connect(Copy, &QToolButton::clicked, this, &TView3D::CopyClick);
    connect(SaveinFile, &QToolButton::clicked, this, &TView3D::SaveinFileClick);
    // The wire-solver dialog comes with its own library, which opens the road.
    forms::MarkNotAvailable(GenCompFile);
    // Key preview: the window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// A second TView3D, such as the one made in ListView3DForms, must not clear the pointer to the
// first, hence the test. The shared tools let go of this view so that they don't keep a pointer to
// a deleted one.
TView3D::~TView3D() {
    if (View3D == this)
        View3D = nullptr;
    if (View3DTools && View3DTools->Served() == this)
        View3DTools->Serve(nullptr);
}

// Uses pressed and released instead of clicked, so the action lasts as long as the button is held.
// Shift is read once, at the press.
void TView3D::Navigation(QToolButton* button, TView3DTools::Action action) {
    connect(button, &QToolButton::pressed, this, [this, action] {
        Tools().Start(action, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(button, &QToolButton::released, this, [this, action] { Tools().Stop(action); });
}

// The tools are one shared object, so Serve(this) runs on each call and not just at creation.
// Using View3DTools directly could steer another view.
TView3DTools& TView3D::Tools() {
    if (!View3DTools)
        View3DTools = forms::Create<TView3DTools>();
    View3DTools->Serve(this);
    return *View3DTools;
}

bool TView3D::OpenGL() const {
    return useopengl->isChecked();
}

void TView3D::RepaintView() {
    Draw3D1->Repaint();
}

OverviewShow TView3D::Shown() const {
    return {.Zones = VisaZon->isChecked(),
            .Origins = VisaOrigo->isChecked(),
            .FunctionUnits = VisaFE->isChecked(),
            .Ports = VisaPort->isChecked(),
            .Cables = VisaKabel->isChecked(),
            .CableNodes = VisaKabelNod->isChecked(),
            .Names = VisaNamn->isChecked(),
            .Axes = VisaAxlar->isChecked(),
            .OpenGL = OpenGL()};
}

// Without a project no scene is drawn, but the labels are still set. The angles are read back from
// the drawing's options, so the labels are right whether a button, a key, the mouse or the angle
// dialog changed them.
void TView3D::Draw3D1Paint(TCanvas3D& canvas) {
    if (const Project* p = Model())
        canvas.Draw(BuildOverviewScene(*p, Shown(), Span, canvas.CentreX(), canvas.CentreY()));
    if (positions_ && positions_->isVisible())
        positions_->ShowObjectPosition();
    rotation->setText(QString::number(Draw3D1->Options.Rotation));
    elevation->setText(QString::number(Draw3D1->Options.Elevation));
}

// Span is set after the tools' reset, so the model's largest zone dimension replaces any span left
// by the tools. It is the length drawn as 200 units: with a Span of 10, a length of 5 takes 100
// units. Without a project Span keeps its value.
void TView3D::Reset() {
    Tools().SpeedButton1Click();
    if (const Project* p = Model())
        Span = LargestZoneDimension(*p);
}

// Centres the window at its first showing and later leaves it where the user put it, while the
// view is refitted each time. On a free area of 1920 by 1080, the first size of 817 by 622 lands
// at (551, 229).
void TView3D::FormShow() {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    Refit();
}

// The reset comes before the repaint because the paint uses the new Span. An exception from
// RefreshRealPositions is swallowed, so the repaint is reached either way.
void TView3D::Refit() {
    Reset();
    if (Project* p = Model()) {
        // A model the drawing cannot place still shows.
        try {
            RefreshRealPositions(*p);
        } catch (const std::exception&) {
        }
    }
    RepaintView();
}

void TView3D::FormClose() {
    if (positions_)
        positions_->close();
}

// A key held while the window disappears may never send its release here, so the movement it
// started is ended by hand. The position and solver dialogs don't stay open without the view.
void TView3D::FormHide() {
    if (positions_)
        positions_->close();
    Tools().FormKeyUp();
    if (road_)
        road_->CloseSolverDialog();
}

void TView3D::SpeedButton1Click() {
    Reset();
    RepaintView();
}

// FullCircle follows the OpenGL toggle, and saving, copying and printing are disabled while it is
// on. The closing reset means that the user's view isn't carried over from one way of drawing to
// the other.
void TView3D::useopenglClick() {
    Draw3D1->FullCircle = OpenGL();
    for (QToolButton* b : {SaveinFile, Copy, Print})
        b->setEnabled(!OpenGL());
    SpeedButton1Click();
}

// The dialog is made at first use and kept in the global. It gets the current angles before each
// showing, and any result but mrOk leaves the drawing untouched.
void TView3D::SpeedButton2Click() {
    if (!SetRotation)
        SetRotation = forms::Create<TSetRotation>();
    SetRotation->OpenGL = OpenGL();
    SetRotation->SetAngles(Draw3D1->Options.Rotation, Draw3D1->Options.Elevation);
    if (SetRotation->ShowModal() != forms::mrOk)
        return;
    Draw3D1->Options.Rotation = SetRotation->Rotation;
    Draw3D1->Options.Elevation = SetRotation->Elevation;
    RepaintView();
}

// The origin toggle is greyed while zones are off but keeps its check mark, which is there again
// when zones come back. VisaKabelClick pairs cables and their nodes the same way.
void TView3D::VisaZonClick() {
    VisaOrigo->setEnabled(VisaZon->isChecked());
    RepaintView();
}

void TView3D::VisaKabelClick() {
    VisaKabelNod->setEnabled(VisaKabel->isChecked());
    RepaintView();
}

void TView3D::SetPerspektivChange() {
    Draw3D1->Options.Perspective = SetPerspektiv->value();
    RepaintView();
}

// Takes over a dialog already stored in the global, otherwise makes one with this view as parent.
// OnChange is set once, when positions_ is first filled, so that a change in the dialog repaints
// the view. Other methods read positions_ directly and take null to mean that there is no dialog
// yet.
TSetZon3DPos& TView3D::PositionDialog() {
    if (!positions_) {
        if (!SetZon3DPos)
            SetZon3DPos = forms::Create<TSetZon3DPos>(this);
        positions_ = SetZon3DPos;
        positions_->OnChange = [this] { RepaintView(); };
    }
    return *positions_;
}

void TView3D::SetZonPosClick() {
    const Project* p = Model();
    if (!p || p->ZoneList.empty())
        return;
    TSetZon3DPos& dialog = PositionDialog();
    // Placed at the first opening only; later ones find the dialog where the user left it. Its
    // size is settled first, since keeping it whole on the screen depends on that.
    if (!positionsPlaced_) {
        // Beside the view's right edge, kept whole on the screen.
        positionsPlaced_ = true;
        dialog.adjustSize();
        forms::PlaceWindow(dialog, this, QPoint(frameGeometry().width(), 0));
    }
    dialog.show();
    dialog.raise();
}

// Passing null takes the road away again and disables the command.
void TView3D::SetWireSolverRoad(std::shared_ptr<WireSolverRoad> road) {
    road_ = std::move(road);
    GenCompFile->setEnabled(road_ != nullptr);
    GenCompFile->setToolTip(Tr("Run MoM computation...", "Kör MoM beräkning..."));
}

// Each step depends on the one before: imported currents, chosen points, then the analysis. A
// cancelled solver dialog leaves the overview open, but the choice of points comes after close(),
// so cancelling there leaves it closed.
void TView3D::GenCompFileClick() {
    if (!road_ || !road_->ShowSolverDialog())
        return;
    close();
    if (!road_->ChooseEveryPoint())
        return;
    road_->RunWireSolverAnalysis();
}

bool TView3D::PrintTo(QPrinter& printer) {
    return panelpictures::PrintPanel(*Draw3D1, printer);
}

void TView3D::PrintClick() {
    // No printer set up: the page goes to a PDF file.
    panelpictures::PreviewPanel(*Draw3D1, forms::Program()
                                              ? forms::Program()->UserFilesFolder() / "view3d.pdf"
                                              : std::filesystem::path());
}

void TView3D::CopyClick() {
    Tools().CopyClick();
}

std::string TView3D::WritePictureFile(const std::string& name, int type) {
    return panelpictures::WritePanel(*Draw3D1, name, type);
}

// Without a running program there is no user folder to start in, and an empty path is passed, as
// in PrintClick.
void TView3D::SaveinFileClick() {
    panelpictures::SavePanel(*Draw3D1, Tr("Save picture i file...", "Spara bild i fil..."),
                             forms::Program() ? forms::Program()->UserFilesFolder()
                                              : std::filesystem::path());
}

// Runs from eventFilter before the focused control gets the key. The filter lets the key travel
// on, so a focused slider would move as well; disabled, it ignores the key. FormKeyUp enables it
// again, whichever key is released.
void TView3D::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The arrows steer the view, not the perspective slider.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        SetPerspektiv->setEnabled(false);
    Tools().FormKeyDown(key, modifiers);
}

void TView3D::FormKeyUp(int) {
    SetPerspektiv->setEnabled(true);
    Tools().FormKeyUp();
}

// Sees the keys of the window's controls, so navigation works wherever the focus is. Repeats don't
// reach the navigation but still go on to the control, as the base class alone decides whether an
// event stops here.
bool TView3D::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats as press and release pairs: only the first
        // press and the last release count.
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                FormKeyDown(key->key(), key->modifiers());
            else
                FormKeyUp(key->key());
        }
    }
    return Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------- start-up

TView3D* AttachView3D(forms::ProgramServices& form) {
    if (View3D)
        return View3D;
    View3D = forms::Create<TView3D>(&form.Window());
    form.RegisterAuxWindow("TView3D", View3D);
    if (QAction* a = form.Action("Berknafltinduceradstrmikablar1")) {
        forms::MarkAvailable(a);
        QObject::connect(a, &QAction::triggered, View3D, [] {
            if (View3D) {
                View3D->show();
                View3D->raise();
            }
        });
    }
    // Every canvas redraw repaints the overview while it is shown.
    form.CanvasRedraw = [previous = form.CanvasRedraw] {
        // The earlier hook was copied into this one and runs first, so whoever hooked in before
        // still gets the call.
        if (previous)
            previous();
        if (View3D && View3D->isVisible())
            View3D->RepaintView();
    };
    // A new, opened or undone project is fitted here as on the canvas.
    ShellHooks& hooks = form.EditedProject().Hooks;
    hooks.FitView = [previous = hooks.FitView] {
        if (previous)
            previous();
        // A hidden overview can be skipped, since FormShow refits it when it opens.
        if (View3D && View3D->isVisible())
            View3D->Refit();
    };
    return View3D;
}

// The factories store the forms in the globals, where Tools() and SpeedButton2Click find them and
// make no second one. The overview needs a running program and is null without it. If the overview
// exists, the position dialog is made through PositionDialog(), which hooks it up; otherwise it
// stands alone until PositionDialog() takes it over.
void AddView3DForms() {
    AddStartUpForms({
        {106, "TView3D",
         []() -> QWidget* { return forms::Program() ? AttachView3D(*forms::Program()) : nullptr; }},
        {107, "TSetRotation", [] { return SetRotation = forms::Create<TSetRotation>(); }},
        {108, "TView3DTools", [] { return View3DTools = forms::Create<TView3DTools>(); }},
        {111, "TSetZon3DPos",
         []() -> QWidget* {
             return View3D ? &View3D->PositionDialog()
                           : (SetZon3DPos = forms::Create<TSetZon3DPos>());
         }},
    });
}

// These factories make loose instances: they don't store them in the globals or hook them to the
// main window. The position dialog has its object list filled at once.
void ListView3DForms() {
    forms::ListForms({
        {"TView3D", [] { return forms::Create<TView3D>(); }},
        {"TSetRotation", [] { return forms::Create<TSetRotation>(); }},
        {"TView3DTools", [] { return forms::Create<TView3DTools>(); }},
        {"TSetZon3DPos",
         [] {
             auto* f = forms::Create<TSetZon3DPos>();
             f->FillObjectList();
             return f;
         }},
    });
}
