/*
 * Shows the project's structure in a 3D window and ties that window to the main one.
 * AttachStructureView supplies hooks for the project, the currents file and the user's folder, and
 * the view asks them anew whenever it needs them. Button handlers change the style, the connection
 * marks or the currents and then ask for a repaint; the paint reads the toggles and builds a new
 * scene from all of these. The extent is fitted apart from painting, so an ordinary edit leaves
 * the scale as it is.
 */
#include "solver/shell/StructureView.h"

#include "canvas/tools3d/PanelButtons.h"
#include "canvas/tools3d/PanelPictures.h"
#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/SelectFreq.h"
#include "solver/shell/SetGPSize.h"
#include "solver/shell/ShowTagOptions.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/View3DColor.h"
#include "solver/view3d/ColorMap.h"
#include "solver/view3d/Projection.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace quill {

// The red part is in the lowest byte, unlike in QRgb: 0x0000FF gives red and 0xFF0000 gives blue.
QColor RgbColor(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// Two toggles of one group: pressing one releases the other, without the
// released one's handler.
void OneGroup(QToolButton* a, QToolButton* b) {
    // Listens to clicked, which setChecked does not emit, so releasing the partner sets off
    // neither this pair of connections nor any other clicked handler.
    QObject::connect(a, &QToolButton::clicked, b, [a, b] {
        if (a->isChecked())
            b->setChecked(false);
    });
    QObject::connect(b, &QToolButton::clicked, a, [a, b] {
        if (b->isChecked())
            a->setChecked(false);
    });
}

} // namespace

// The buttons must exist before they are connected, and the canvas before the stored background is
// put on it.
TView3D::TView3D(QWidget* parent) : Form(parent) {
    setObjectName("View3D");
    SetCaption("3D view");
    Draw3D1 = view3dtools::ViewWindow(*this, 0);
    Draw3D1->OnPaint = [this](TCanvas3D& c) { Draw3D1Paint(c); };
    Draw3D1->OnViewChanged = [this] { RepaintView(); };

    BuildButtonPanel();
    resize(683, 512);

    ConnectNavigation();
    ConnectButtons();
    ReadStoredLook();

    // Comes last because it reaches only the child widgets that exist by now; windows created
    // later on demand are not watched by this loop.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The floating panel over the drawing: the tool buttons, the option toggles
// and the two hidden boxes, top to bottom.
void TView3D::BuildButtonPanel() {
    // A child of the canvas outside any layout, so nothing resizes it by itself. Every handler
    // that shows or hides a part of it has to call adjustSize afterwards.
    ButtonPanel = forms::Named(new QWidget(Draw3D1), "Panel1");
    ButtonPanel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(ButtonPanel);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(1);
    BuildToolButtons(column);
    BuildOptionButtons(column);
    BuildIdentifyPanel(column);
    BuildLineWidthPanel(column);
    ButtonPanel->adjustSize();
    ButtonPanel->move(2, 2);
}

// The navigation and output buttons, in a grid of four rows.
void TView3D::BuildToolButtons(QVBoxLayout* column) {
    QWidget* p = ButtonPanel;
    SpeedButton1 =
        view3dtools::PanelButton(p, "SpeedButton1", "Reset", {}, QStyle::SP_BrowserReload);
    ZoomIn = view3dtools::PanelButton(p, "ZoomIn", "Zoom in (+)", "+");
    ZoomOut = view3dtools::PanelButton(p, "ZoomOut", "Zoom out (-)", "-");
    MoveLeft = view3dtools::PanelButton(p, "MoveLeft", "Move left", {}, QStyle::SP_ArrowLeft);
    MoveRight = view3dtools::PanelButton(p, "MoveRight", "Move right", {}, QStyle::SP_ArrowRight);
    MoveUp = view3dtools::PanelButton(p, "MoveUp", "Move up", {}, QStyle::SP_ArrowUp);
    MoveDown = view3dtools::PanelButton(p, "MoveDown", "Move down", {}, QStyle::SP_ArrowDown);
    RotNeg = view3dtools::PanelButton(p, "RotNeg", "Rotation, negative (z)", "R-");
    RotPos = view3dtools::PanelButton(p, "RotPos", "Rotation, positive (x)", "R+");
    ElevNeg = view3dtools::PanelButton(p, "ElevNeg", "Elevation, negative (n)", "E-");
    ElevPos = view3dtools::PanelButton(p, "ElevPos", "Elevation, positive (m)", "E+");
    Identify = view3dtools::PanelButton(p, "Identify", "Identify wire...", "Id");
    Identify->setCheckable(true);
    SetLine = view3dtools::PanelButton(p, "SetLine", "Set line width...", "Lw");
    SetLine->setCheckable(true);
    Options = view3dtools::PanelButton(p, "Options", "Options...", "Op");
    Options->setCheckable(true);
    // Starts pressed because the option column starts visible; OptionsClick then keeps the two in
    // step.
    Options->setChecked(true);
    Copy = view3dtools::PanelButton(p, "Copy", "Copy to clipboard", {},
                                    QStyle::SP_FileDialogDetailedView);
    printbtn =
        view3dtools::PanelButton(p, "printbtn", "Print...", {}, QStyle::SP_FileDialogContentsView);
    savebtn =
        view3dtools::PanelButton(p, "savebtn", "Save in file...", {}, QStyle::SP_DialogSaveButton);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // A null entry leaves its grid cell empty, so a button's place in this table is its place on
    // the panel.
    QToolButton* rows[4][5] = {{SpeedButton1, ZoomIn, ZoomOut, Identify, SetLine},
                               {MoveLeft, MoveRight, MoveUp, MoveDown, Options},
                               {RotNeg, RotPos, ElevNeg, ElevPos, nullptr},
                               {Copy, printbtn, savebtn, nullptr, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c])
                grid->addWidget(rows[r][c], r, c);
    column->addLayout(grid);
}

// The display toggles and option buttons, one column.
void TView3D::BuildOptionButtons(QVBoxLayout* column) {
    auto* options = forms::Named(new QWidget(ButtonPanel), "OptionButtons");
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(1);
    QWidget* o = options;
    showaxis = view3dtools::PanelToggle(o, "showaxis", "Axis", "Show coordinate system", true);
    showsources = view3dtools::PanelToggle(o, "showsources", "Sources",
                                           "Show voltage & current sources", false);
    showloads = view3dtools::PanelToggle(o, "showloads", "Loads", "Show impedance elements", false);
    showidtagopt =
        view3dtools::PanelButton(o, "showidtagopt", "Id no. / tags...", "Id no. / tags...");
    showconnections =
        view3dtools::PanelToggle(o, "showconnections", "Connections", "Connections", false);
    showbasis = view3dtools::PanelToggle(o, "showbasis", "Basis fcns.", "Basis fcns.", false);
    shownearfields = view3dtools::PanelToggle(o, "shownearfields", "Near-field pnts.",
                                              "Near-field pnts.", false);
    showplanewave =
        view3dtools::PanelToggle(o, "showplanewave", "Inc. plane wave", "Inc. plane wave", false);
    plotcurrent = view3dtools::PanelToggle(o, "plotcurrent", "Show current", "Show current", false);
    hideground =
        view3dtools::PanelToggle(o, "hideground", "Hide groundplane", "Hide groundplane", false);
    SpeedButton2 =
        view3dtools::PanelButton(o, "SpeedButton2", "Groundplane size", "Groundplane size");
    Colors = view3dtools::PanelButton(o, "Colors", "Colors", "Colors");
    colormap = view3dtools::PanelButton(o, "colormap", "Colormap", "Colormap");
    useopengl = view3dtools::PanelToggle(o, "useopengl", "Use OpenGL", "Use OpenGL", false);
    StayOnTopBtn = view3dtools::PanelToggle(o, "StayOnTopBtn", "Stay on top", "Stay on top", true);
    for (QToolButton* b : {showaxis, showsources, showloads, showidtagopt, showconnections,
                           showbasis, shownearfields, showplanewave, plotcurrent, hideground,
                           SpeedButton2, Colors, colormap, useopengl, StayOnTopBtn}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        optionColumn->addWidget(b);
    }
    column->addWidget(options);
}

// The number counts only while this box is visible, see ReadStyle. The range starts at 1, which
// keeps 0 free to mean that no wire is identified.
void TView3D::BuildIdentifyPanel(QVBoxLayout* column) {
    PanelIdentify = forms::Named(new QWidget(ButtonPanel), "PanelIdentify");
    auto* idRow = new QHBoxLayout(PanelIdentify);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->addWidget(new QLabel("Wire no. to identify", PanelIdentify));
    wireno = forms::Named(new QSpinBox(PanelIdentify), "wireno");
    wireno->setRange(1, 32767);
    idRow->addWidget(wireno);
    PanelIdentify->hide();
    column->addWidget(PanelIdentify);
}

void TView3D::BuildLineWidthPanel(QVBoxLayout* column) {
    PanelLineWidth = forms::Named(new QWidget(ButtonPanel), "PanelLineWidth");
    auto* lwRow = new QHBoxLayout(PanelLineWidth);
    lwRow->setContentsMargins(0, 0, 0, 0);
    lwRow->addWidget(new QLabel("Line width", PanelLineWidth));
    lw = forms::Named(new QSpinBox(PanelLineWidth), "lw");
    lw->setRange(1, 100);
    lwRow->addWidget(lw);
    PanelLineWidth->hide();
    column->addWidget(PanelLineWidth);
}

// Held buttons move the view while pressed.
void TView3D::ConnectNavigation() {
    // Start runs at the press and Stop at the release with the same action. Shift is sampled once,
    // at the press, so changing it while the button is held does not reach this call. Tools is
    // called inside the handlers, not here, so each press first makes this view the one being
    // served.
    auto navigation = [this](QToolButton* b, TView3DTools::Action action) {
        connect(b, &QToolButton::pressed, this, [this, action] {
            Tools().Start(action, QApplication::keyboardModifiers() & Qt::ShiftModifier);
        });
        connect(b, &QToolButton::released, this, [this, action] { Tools().Stop(action); });
    };
    navigation(ZoomIn, TView3DTools::ZoomIn);
    navigation(ZoomOut, TView3DTools::ZoomOut);
    navigation(MoveLeft, TView3DTools::MoveLeft);
    navigation(MoveRight, TView3DTools::MoveRight);
    navigation(MoveUp, TView3DTools::MoveUp);
    navigation(MoveDown, TView3DTools::MoveDown);
    navigation(RotNeg, TView3DTools::RotNeg);
    navigation(RotPos, TView3DTools::RotPos);
    navigation(ElevNeg, TView3DTools::ElevNeg);
    navigation(ElevPos, TView3DTools::ElevPos);
}

// The groups first: a pressed toggle releases its partner before its own handlers run.
void TView3D::ConnectButtons() {
    OneGroup(Identify, plotcurrent);
    OneGroup(SetLine, showplanewave);
    connect(SpeedButton1, &QToolButton::clicked, this, &TView3D::SpeedButton1Click);
    connect(showconnections, &QToolButton::clicked, this, &TView3D::showconnectionsClick);
    connect(plotcurrent, &QToolButton::clicked, this, &TView3D::plotcurrentClick);
    connect(colormap, &QToolButton::clicked, this, &TView3D::colormapClick);
    connect(showidtagopt, &QToolButton::clicked, this, &TView3D::showidtagoptClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TView3D::SpeedButton2Click);
    connect(Colors, &QToolButton::clicked, this, &TView3D::ColorsClick);
    connect(useopengl, &QToolButton::clicked, this, &TView3D::useopenglClick);
    connect(Options, &QToolButton::clicked, this, &TView3D::OptionsClick);
    connect(StayOnTopBtn, &QToolButton::clicked, this, &TView3D::StayOnTopBtnClick);
    connect(Copy, &QToolButton::clicked, this, &TView3D::CopyClick);
    connect(printbtn, &QToolButton::clicked, this, &TView3D::printbtnClick);
    connect(savebtn, &QToolButton::clicked, this, &TView3D::savebtnClick);
    connect(Identify, &QToolButton::clicked, this, [this] {
        // The box must be shown or hidden before the repaint, as ReadStyle takes the wire number
        // from its visibility.
        PanelIdentify->setVisible(Identify->isChecked());
        ButtonPanel->adjustSize();
        RepaintView();
    });
    connect(SetLine, &QToolButton::clicked, this, [this] {
        // Style holds the width in force; the box is brought into line with it before it can be
        // seen.
        lw->setValue(Style.LineWidth);
        PanelLineWidth->setVisible(!PanelLineWidth->isVisible());
        ButtonPanel->adjustSize();
    });
    // The released partner of a group hides its panel too.
    connect(plotcurrent, &QToolButton::clicked, this, [this] {
        PanelIdentify->setVisible(Identify->isChecked());
        ButtonPanel->adjustSize();
    });
    connect(lw, &QSpinBox::valueChanged, this, [this](int v) {
        Style.LineWidth = v;
        RepaintView();
    });
    connect(wireno, &QSpinBox::valueChanged, this, &TView3D::RepaintView);
    // These toggles need nothing but a repaint, since ReadStyle fetches their state when the scene
    // is built.
    for (QToolButton* b :
         {showaxis, showsources, showloads, shownearfields, showbasis, hideground, showplanewave})
        connect(b, &QToolButton::clicked, this, &TView3D::RepaintView);
}

// The colours and the current map: their stored defaults, if any.
void TView3D::ReadStoredLook() {
    sys::Registry store(sys::kSolverKey);
    // The entries point into Style.colors, so the loop writes straight into the style. Names and
    // fields are paired by index and must stay in the same order. The colour already in the field
    // is the fallback for a value the store lacks.
    const auto fields = TView3DColor::Fields(Style.colors);
    for (std::size_t k = 0; k < fields.size(); ++k)
        *fields[k] = store.ReadInteger("View3DColor", TView3DColor::Names()[k], *fields[k]);
    // The canvas keeps a background of its own, so it must be set wherever the style's background
    // changes; ColorsClick does the same.
    Draw3D1->Color = RgbColor(Style.colors.Background);
    // An absent value is reported as nullopt rather than 0, because 0 is itself a colour, black.
    Currents.colors = StoredColorMap([&store](const std::string& name) -> std::optional<int> {
        if (!store.ValueExists("View3DPatternColor", name))
            return std::nullopt;
        return store.ReadInteger("View3DPatternColor", name, 0);
    });
}

// The tools hold a pointer to the view they serve. It is cleared only if it is this view, so that
// another view served in the meantime keeps its tools.
TView3D::~TView3D() {
    if (View3DTools && View3DTools->Served() == this)
        View3DTools->Serve(nullptr);
}

// Creates the tools at first use and makes this view the served one at every call. Go through here
// rather than through the pointer, or a command may act on another view.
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

// Copies the toggles into Style, so their checked state is the one source for what is drawn. With
// the identify box hidden the row is 0, even if the box still holds 7. Until the tag window has
// been created the labels keep the values Style already has.
void TView3D::ReadStyle() {
    Style.showaxis = showaxis->isChecked();
    Style.showsources = showsources->isChecked();
    Style.showloads = showloads->isChecked();
    Style.showconnections = showconnections->isChecked();
    Style.showbasis = showbasis->isChecked();
    Style.shownearfields = shownearfields->isChecked();
    Style.showplanewave = showplanewave->isChecked();
    Style.plotcurrent = plotcurrent->isChecked();
    Style.hideground = hideground->isChecked();
    Style.identifiedRow = PanelIdentify->isVisible() ? wireno->value() : 0;
    if (TagOptions)
        TagOptions->Read(Style.labels);
}

// Builds what one paint draws, with the canvas centre given in xc and yc. The style is read first
// because the test for the logarithmic range depends on the plotcurrent toggle. Without a project
// the scene is empty.
view3d::Scene TView3D::Scene(int xc, int yc) {
    ReadStyle();
    const SolverProject* p = Project ? Project() : nullptr;
    if (!p)
        return {};
    // The shared editor's "Log scale" holds at every paint.
    if (ColorMapEditor)
        Currents.logarithmic = ColorMapEditor->LogScale();
    // Only a drawing that shows currents needs its limits prepared for the logarithmic scale.
    if (Currents.logarithmic && Style.plotcurrent)
        LogScaleRange(Currents.min, Currents.max);
    return StructureScene(*p, Style, ViewExtent, xc, yc, Marks, Currents, '.');
}

void TView3D::Draw3D1Paint(TCanvas3D& canvas) {
    canvas.Draw(Scene(canvas.CentreX(), canvas.CentreY()));
}

// Without a project the extent is 0. Called on a reset, when the view is shown and from
// FitToStructure, but not from StructureChanged, so that editing a cell does not rescale the
// drawing.
void TView3D::FitExtent() {
    const SolverProject* p = Project ? Project() : nullptr;
    ViewExtent = p ? FitViewExtent(*p, '.') : 0;
}

// The tools reset their part of the view first; the extent is then fitted to the present
// structure, and one repaint shows both.
void TView3D::SpeedButton1Click() {
    Tools().SpeedButton1Click();
    FitExtent();
    RepaintView();
}

// The marks are a snapshot of the project at this moment. They are dropped first, so releasing the
// toggle or having no project leaves none, and StructureChanged calls this again to renew them
// after an edit.
void TView3D::showconnectionsClick() {
    Marks.clear();
    const SolverProject* p = Project ? Project() : nullptr;
    if (showconnections->isChecked() && p) {
        forms::BusyCursor busy;
        Marks = BuildConnectionMarks(*p, '.');
    }
    RepaintView();
}

// Keeps the current display in step with the currents file. The file counts as available if it is
// named, exists and fits the structure; without a CurrentsMatch hook the last condition is taken
// as met. Values already loaded are kept while it stays available, since nothing is read again
// here.
void TView3D::FollowCurrents() {
    const std::string current = CurrentFileName ? CurrentFileName() : std::string();
    const bool available =
        !current.empty() && std::filesystem::exists(current) && (!CurrentsMatch || CurrentsMatch());
    // The second half of the test avoids a repaint when there is nothing to take away. As
    // setChecked does not run plotcurrentClick, the values have to be cleared here.
    if (!available && (plotcurrent->isChecked() || !Currents.values.empty())) {
        plotcurrent->setChecked(false);
        Currents.values.clear();
        RepaintView();
    }
    plotcurrent->setEnabled(available);
}

// A hidden view can ignore edits because FormShow clears the marks, checks the currents and fits
// the extent again. With the connections shown, showconnectionsClick rebuilds the marks and
// repaints, so no second repaint is needed.
void TView3D::StructureChanged() {
    if (!isVisible())
        return;
    FollowCurrents();
    if (showconnections->isChecked())
        showconnectionsClick();
    else
        RepaintView();
}

void TView3D::FitToStructure() {
    if (!isVisible())
        return;
    FitExtent();
    RepaintView();
}

// Reads the currents file, checks it against the structure and takes one block of it. Returns
// false without a project, after a reported error, or if the file has no entries. On false the
// values are left to the caller, and plotcurrentClick clears them. On success it does not repaint;
// that too is the caller's part.
bool TView3D::LoadCurrents() {
    const SolverProject* p = Project ? Project() : nullptr;
    if (!p)
        return false;
    CurrentFile file;
    std::string message;
    const StructureCount structure = CountStructure(*p, '.');
    {
        forms::BusyCursor busy;
        // The match is checked only after a successful scan, so a message from a failed scan is
        // not overwritten. The inner block ends the busy cursor before the message box opens.
        if (ScanCurrentFile(CurrentFileName ? CurrentFileName() : std::string(), file, message))
            message = CheckCurrentsMatch(file, structure);
    }
    if (!message.empty()) {
        forms::MessageBox(message, "Error", forms::Icon::Warning);
        return false;
    }
    if (file.entries.empty())
        return false;
    std::size_t block = 0;
    // A single entry needs no question and is block 0. With several, the list is filled in the
    // order of the entries, so that the list index is the block number: the third entry gives
    // block 2.
    if (file.entries.size() > 1) {
        if (!SelectFreq)
            SelectFreq = forms::Create<TSelectFreq>(this);
        SelectFreq->combocurrfreq->clear();
        for (const std::string& e : file.entries)
            SelectFreq->combocurrfreq->addItem(QString::fromStdString(e));
        SelectFreq->combocurrfreq->setCurrentIndex(0);
        SelectFreq->ShowModal();
        // The block of the chosen entry, whatever its value.
        block = std::size_t(std::max(0, SelectFreq->combocurrfreq->currentIndex()));
    }
    double low, high;
    {
        forms::BusyCursor busy;
        TakeCurrentBlock(file, block, structure, Currents.values, low, high);
    }
    // Kept apart from the limits in Currents, because colormapClick hands the editor both the
    // range of the data and the range in use.
    CurrentDataMin = low;
    CurrentDataMax = high;
    // The editor must know the new data range before its limits are read back; in the other order
    // the drawing could use limits belonging to the previous block.
    Editor().SetDataRange(low, high);
    Editor().ReadRange(Currents.min, Currents.max);
    Currents.logarithmic = Editor().LogScale();
    // Currents are shown without connections and basis functions. The toggles are released without
    // their handlers, and the caller's repaint picks up the change.
    showconnections->setChecked(false);
    showbasis->setChecked(false);
    return true;
}

// Each press reads the file again, so a file rewritten since the last press is shown with its new
// values. If loading fails the toggle springs back, which keeps it from standing pressed with
// nothing to show.
void TView3D::plotcurrentClick() {
    if (plotcurrent->isChecked() && !LoadCurrents()) {
        plotcurrent->setChecked(false);
        Currents.values.clear();
    }
    RepaintView();
}

// AttachStructureView puts the main window's shared editor in place beforehand; only a view
// without one creates its own here, as its child.
TPatternColorMap& TView3D::Editor() {
    if (!ColorMapEditor)
        ColorMapEditor = forms::Create<TPatternColorMap>(this);
    return *ColorMapEditor;
}

void TView3D::colormapClick() {
    Editor().Edit(kStructureCaller, CurrentDataMin, CurrentDataMax, Currents.colors, nullptr,
                  Currents.min, Currents.max);
    // The scale is not among the arguments of Edit, so it is fetched separately before the
    // repaint.
    Currents.logarithmic = Editor().LogScale();
    RepaintView();
}

// The window is not modal: the view stays usable, and each change repaints through OnChange. Once
// the window exists, ReadStyle takes the labels from it, hence the repaint even before anything is
// changed.
void TView3D::showidtagoptClick() {
    if (!TagOptions) {
        TagOptions = forms::Create<TShowTagOptions>(this);
        TagOptions->OnChange = [this] { RepaintView(); };
    }
    TagOptions->show();
    RepaintView();
}

void TView3D::SpeedButton2Click() {
    if (!GPSize)
        GPSize = forms::Create<TSetGPSize>(this);
    // The window works on copies, which return to the style only on OK, so a cancelled edit leaves
    // the ground plane as it was.
    GPSize->GPSizeX = Style.GroundPlaneSizeX;
    GPSize->GPSizeY = Style.GroundPlaneSizeY;
    if (GPSize->ShowModal() == forms::mrOk) {
        Style.GroundPlaneSizeX = GPSize->GPSizeX;
        Style.GroundPlaneSizeY = GPSize->GPSizeY;
    }
    RepaintView();
}

void TView3D::ColorsClick() {
    if (!ColorDialog)
        ColorDialog = forms::Create<TView3DColor>(this);
    ColorDialog->SetColors(Style.colors);
    if (ColorDialog->ShowModal() == forms::mrOk) {
        ColorDialog->GetColors(Style.colors);
        Draw3D1->Color = RgbColor(Style.colors.Background);
    }
    RepaintView();
}

// Saving, copying and printing are disabled while OpenGL is on. The view is reset at each switch,
// in both directions, which also repaints it.
void TView3D::useopenglClick() {
    Draw3D1->FullCircle = OpenGL();
    for (QToolButton* b : {savebtn, Copy, printbtn})
        b->setEnabled(!OpenGL());
    SpeedButton1Click();
}

void TView3D::OptionsClick() {
    // Finds the column by the name given in BuildOptionButtons; the two names must stay equal.
    findChild<QWidget*>("OptionButtons")->setVisible(Options->isChecked());
    ButtonPanel->adjustSize();
}

// Setting the toggle from code does not emit clicked, so the handler is called directly to put the
// window flag in place.
void TView3D::SetStayOnTop(bool onTop) {
    StayOnTopBtn->setChecked(onTop);
    StayOnTopBtnClick();
}

// Changing a window flag makes Qt hide the window. The visibility is therefore read beforehand and
// the window shown again, while one that was hidden stays hidden.
void TView3D::StayOnTopBtnClick() {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTopBtn->isChecked());
    if (visible)
        show();
}

void TView3D::CopyClick() {
    Tools().CopyClick();
}

void TView3D::printbtnClick() {
    // Without a UserFolder hook an empty path is passed instead of a proposed file.
    panelpictures::PreviewPanel(*Draw3D1,
                                UserFolder ? UserFolder() / "view3d.pdf" : std::filesystem::path());
}

void TView3D::savebtnClick() {
    panelpictures::SavePanel(*Draw3D1, "Save 3D-view in file...",
                             UserFolder ? UserFolder() : std::filesystem::path());
}

// Starts each showing from a known state: no marks, no currents, ground plane visible. plotcurrent
// is released before FollowCurrents, which then decides whether the button can be pressed. The
// extent is fitted here because changes made while the view was hidden did not reach it.
void TView3D::FormShow() {
    Marks.clear();
    showconnections->setChecked(false);
    Tools().SpeedButton1Click();
    plotcurrent->setChecked(false);
    FollowCurrents();
    hideground->setChecked(false);
    FitExtent();
    RepaintView();
}

void TView3D::FormClose() {
    if (TagOptions)
        TagOptions->hide();
}

// Gives up the marks and current values, which FormShow would not reuse. The key release is
// reported by hand, since a key held while the window hides may be released where this view cannot
// see it.
void TView3D::FormHide() {
    Marks.clear();
    Currents.values.clear();
    Tools().FormKeyUp();
}

void TView3D::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    Tools().FormKeyDown(key, modifiers);
}

void TView3D::FormKeyUp() {
    Tools().FormKeyUp();
}

bool TView3D::eventFilter(QObject* watched, QEvent* event) {
    // Key preview, as the spin boxes would take the arrows otherwise only
    // when they are not focused.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !qobject_cast<QSpinBox*>(watched) && !qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated presses and releases. Passing them on would stop and restart
        // the movement, so only the first press and the real release count.
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                FormKeyDown(key->key(), key->modifiers());
            else
                FormKeyUp();
        }
    }
    // The event is only observed: after the view has reacted, it still goes the usual way.
    return Form::eventFilter(watched, event);
}

// Returns the main window's view and creates it on the first call. The view is found by the object
// name its constructor sets, so the hooks and connections below are made just once. The view is a
// child of the main window, which is why the hooks can hold plain references to that window.
TView3D* AttachStructureView(TMain& main) {
    if (auto* view = main.findChild<TView3D*>("View3D"))
        return view;
    auto* view = forms::Create<TView3D>(&main);
    // Must be set before the first call of Editor, which would otherwise create a separate editor
    // for this view.
    view->ColorMapEditor = &SharedColorMap(main);
    view->SetStayOnTop(main.StayOnTopAtStart[0]);
    view->UserFolder = [&main] { return std::filesystem::path(main.ProjectFolder()); };
    // Hands out the live project, not a copy, so a paint shows edits as soon as they are made.
    view->Project = [&main] { return &main.Session.project; };
    // A missing edit box gives an empty name, which FollowCurrents treats as no currents
    // available.
    view->CurrentFileName = [&main] {
        return main.rescurrentfile ? forms::S(main.rescurrentfile->text().trimmed())
                                   : std::string();
    };
    view->CurrentsMatch = [&main] { return main.CurrentsOfShownStructure(); };
    main.StructureGrown = [view] { view->FitToStructure(); };
    // A hidden view needs no notice, as FormShow calls FollowCurrents itself.
    main.CurrentsChanged = [view] {
        if (view->isVisible())
            view->FollowCurrents();
    };
    // Every change of the grids or of the ground plane refreshes the view.
    for (QTableView* grid : {main.WireGrid, main.VoltGrid, main.CurrSourceGrid, main.ImpGrid}) {
        // The signals come from the model, not the grid, so the models must be in place before the
        // view is attached; a grid without one is passed over.
        if (!grid || !grid->model())
            continue;
        QAbstractItemModel* model = grid->model();
        QObject::connect(model, &QAbstractItemModel::dataChanged, view, &TView3D::StructureChanged);
        QObject::connect(model, &QAbstractItemModel::modelReset, view, &TView3D::StructureChanged);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, view, &TView3D::StructureChanged);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, view,
                         &TView3D::StructureChanged);
    }
    // A project read (the same file again too) is fitted as by "Reset".
    main.ProjectRead = [view] {
        if (view->isVisible())
            view->SpeedButton1Click();
    };
    for (QCheckBox* plane : {main.groundplane, main.pmcplane})
        if (plane)
            QObject::connect(plane, &QCheckBox::toggled, view, &TView3D::StructureChanged);
    for (QRadioButton* unit : {main.Meters, main.Centimeters, main.Millimeters})
        if (unit)
            QObject::connect(unit, &QRadioButton::toggled, view, &TView3D::StructureChanged);
    if (TSweepParam* sweep = main.SweepParam) {
        sweep->ViewShown = [view] { return view->isVisible(); };
        // The sweep's steps drawn one after the other, nothing computed.
        sweep->Preview = [&main, view, sweep](const SweepSpec& spec, const SweepHooks& hooks) {
            SweepHooks steps = hooks;
            // The project argument can be ignored because RunSweep gets the same session project
            // that the view reads. Each step hence shows the values the sweep has just set, and an
            // empty result stands in for the computation.
            steps.run = [view, sweep](const SolverProject&, bool, double) {
                view->StructureChanged();
                if (sweep->SlowSweepCheck->isChecked()) {
                    // A nested event loop instead of a sleep lets the window paint the step and
                    // take input during the 250 ms; ten steps add 2.5 s.
                    QEventLoop wait;
                    QTimer::singleShot(250, &wait, &QEventLoop::quit);
                    wait.exec();
                }
                return engine::RunResult{};
            };
            const SweepOutcome outcome =
                RunSweep(main.Session.project, spec, steps, CheckContext{});
            // Draws once more after the sweep, so the view shows the project as RunSweep leaves it
            // and not the last step drawn.
            view->StructureChanged();
            return outcome;
        };
    }
    return view;
}

} // namespace quill
