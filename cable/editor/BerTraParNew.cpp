/*
 * Runs the window in which a cable cross-section is drawn and edited. The drawing area passes its
 * mouse and resize events to the editor, which keeps the conductors and reference plane in X and
 * the scale and origin in View. View changes end in FormResize, which recomputes the view for the
 * present size, writes the axis labels and calls PaintBox1Paint. That draws the section into
 * DrawBitmap, which the drawing area copies to the screen and which printing, saving and copying
 * also use. FormCreate has to run after construction, and FormShow starts from empty lists.
 */
#include "cable/editor/BerTraParNew.h"

#include "cable/BerTraParSkrmEd.h"
#include "cable/ShowCablePar.h"
#include "cable/editor/BerTraParCirkLedEd.h"
#include "cable/editor/BerTraParHorVerEd.h"
#include "cable/editor/BerTraParSetScale.h"
#include "cable/editor/EnkelTrad.h"
#include "cable/editor/FlatKabel.h"
#include "cable/editor/KoaxKabel.h"
#include "cable/editor/RefPlane.h"
#include "cable/editor/SetCentrum.h"
#include "cable/editor/SetRadius.h"
#include "cable/editor/ShowCentrum.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/paint/PainterSurface.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"
#include "platform/system/WorkingFolders.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>

using forms::Make;
using forms::Tr;

namespace {

// SetLangdmatt and ShowLength use this form when asked for 15 digits; other digit counts go
// through FormatG.
std::string G15(double v) {
    return base::FloatToStr(v);
}

} // namespace

// ---- The drawing area ---------------------------------------------------------

TSectionBox::TSectionBox(TBerTraParNew& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    // Without tracking, Qt sends moves only while a button is held, and PaintBox1MouseMove would
    // miss the pointer passing over the drawing.
    setMouseTracking(true);
    // Tells Qt not to clear the background first. This holds as long as DrawBitmap covers the
    // whole widget, which PaintBox1Paint sees to by giving it the view's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSectionBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, editor_.DrawBitmap);
    // The shape being dragged lies over the picture; the picture itself is
    // never drawn into, so nothing has to be erased.
    switch (rubber) {
    case Rubber::None:
        return;
    case Rubber::Band:
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A drag up or to the left gives a rectangle with negative width or height; normalized()
        // swaps the corners so that it is drawn the same way.
        p.drawRect(QRect(rubberFrom, rubberTo).normalized());
        return;
    case Rubber::Circle:
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(rubberFrom, rubberRadius, rubberRadius);
        p.drawPoint(rubberFrom - QPoint(1, 1));
        return;
    case Rubber::HorLine:
        p.setPen(QPen(Qt::black, 3));
        // Only x follows the pointer, y stays where the drag began, so the line is horizontal
        // however the mouse wanders. The vertical case below does the same with the axes swapped.
        p.drawLine(rubberFrom, QPoint(rubberTo.x(), rubberFrom.y()));
        return;
    case Rubber::VertLine:
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(rubberFrom, QPoint(rubberFrom.x(), rubberTo.y()));
        return;
    }
}

void TSectionBox::resizeEvent(QResizeEvent*) {
    // The layout can change this widget's size without the window itself being resized, for
    // instance when the notes are hidden, so the view is tied to this event.
    editor_.FormResize();
}

void TSectionBox::mousePressEvent(QMouseEvent* e) {
    editor_.PaintBox1MouseDown(e->button(), e->modifiers(), int(e->position().x()),
                               int(e->position().y()));
}

void TSectionBox::mouseMoveEvent(QMouseEvent* e) {
    editor_.PaintBox1MouseMove(int(e->position().x()), int(e->position().y()));
}

void TSectionBox::mouseReleaseEvent(QMouseEvent* e) {
    // The release is handled for whichever button went up, and before the click, so PaintBox1Click
    // sees the state PaintBox1MouseUp leaves behind. The click itself follows for the left button
    // alone.
    editor_.PaintBox1MouseUp();
    if (e->button() == Qt::LeftButton)
        editor_.PaintBox1Click();
}

void TSectionBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double-click: first the double-click, then the press.
    editor_.PaintBox1DblClick();
    // Qt sends the double-click event in place of the second press. Without this call
    // PaintBox1MouseDown would not hear of that press, though its release still arrives.
    mousePressEvent(e);
}

// ---- Construction ---------------------------------------------------------------

namespace {

// The glyph is UTF-8 text used as the button's face. Pass checkable for a button that stands for a
// lasting mode, and false for one that acts once per click.
QToolButton* ToolButton(QWidget* parent, const char* name, const char* glyph, const Tr& hint,
                        bool checkable) {
    auto* b = Make<QToolButton>(parent, name);
    b->setText(QString::fromUtf8(glyph));
    b->setToolTip(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(false);
    return b;
}

} // namespace

TBerTraParNew::TBerTraParNew(QWidget* parent) : Form(parent) {
    setObjectName("BerTraParNew");
    SetCaption(Tr("Cable cross section - Calculation of transmission line parameters",
                  "Beräkning av transmissionsledningsparametrar"));
    SetHelpContext(60);
    // These flags replace the whole set, so a button not listed here, such as minimise, is not
    // asked for.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    PathCablePara = sys::WorkingFolders::DataRoot().string();

    QWidget* toolPanel = BuildToolPanel();
    QGridLayout* drawing = BuildDrawing();
    QHBoxLayout* bottom = BuildBottomRow();
    BuildStatusBar();
    // The focus holder: a real field the user never sees, so that Delete
    // deletes conductors only while no visible field has the keys.
    shit = Make<TNumEdit>(this, "shit");
    shit->setFixedSize(0, 0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(toolPanel);
    middle->addLayout(drawing, 1);
    auto* all = new QVBoxLayout(this);
    // Has to come before setMenuBar, since it creates MainMenu.
    BuildMenus();
    all->setMenuBar(MainMenu);
    all->addLayout(middle, 1);
    all->addWidget(shit);
    all->addLayout(bottom);
    all->addWidget(StatusBar1);
    // Last, because connect needs the widgets that the Build methods create.
    ConnectHandlers();
}

QWidget* TBerTraParNew::BuildToolPanel() {
    // Tool panel.
    auto* toolPanel = Make<QWidget>(this, "Panel1");
    toolPanel->setMouseTracking(true);
    sidePanel_ = toolPanel;
    auto* tools = new QGridLayout(toolPanel);
    norit = ToolButton(this, "norit", "\u2196", Tr("Pointer", "Pekare"), true);
    cirkledare =
        ToolButton(this, "cirkledare", "\u25CF", Tr("Circular conductor", "Cirkulär ledare"), true);
    skarm = ToolButton(this, "skarm", "\u25CE", Tr("Shield", "Skärm"), true);
    horplan = ToolButton(this, "horplan", "\u2014",
                         Tr("Horizontal conductor", "Horisontell ledare"), true);
    vertplan = ToolButton(this, "vertplan", "|", Tr("Vertical conductor", "Vertikal ledare"), true);
    tools_ = new QButtonGroup(this);
    // Choosing one of the five tools releases the one before, so one drawing tool is active at a
    // time.
    tools_->setExclusive(true);
    for (QToolButton* b : {norit, cirkledare, skarm, horplan, vertplan})
        tools_->addButton(b);
    norit->setChecked(true);
    // Checkable but left out of the tools_ group, so it can be on while a drawing tool stays
    // chosen. The other view buttons switch it off when they change the view.
    ZoomIn = ToolButton(this, "ZoomIn", "+", Tr("Zoom in", "Zooma in"), true);
    ZoomOut = ToolButton(this, "ZoomOut", "\u2212", Tr("Zoom out", "Zooma tillbaka"), false);
    AutoZoom = ToolButton(this, "AutoZoom", "\u2922",
                          Tr("Scale so that all objects including reference plane are visible",
                             "Skala så att alla objekt inklusive referensplan syns"),
                          false);
    AutoZoom2 = ToolButton(this, "AutoZoom2", "\u2921",
                           Tr("Scale so that all objects excluding reference plane are visible",
                              "Skala så att alla objekt utom referensplan syns"),
                           false);
    OrigoLeftDown = ToolButton(
        this, "OrigoLeftDown", "\u231E",
        Tr("Position origin in lower left corner", "Flytta origo till nedre vänstra hörnet"),
        false);
    OrigoCenter = ToolButton(this, "OrigoCenter", "\u2316",
                             Tr("Position origin in centre", "Flytta origo till centrum"), false);
    SetScale = ToolButton(this, "SetScale", "#", Tr("Set scale...", "Sätt skala..."), false);
    tools->addWidget(norit, 0, 0);
    tools->addWidget(cirkledare, 0, 1);
    tools->addWidget(skarm, 1, 0);
    tools->addWidget(horplan, 1, 1);
    tools->addWidget(vertplan, 2, 0);
    tools->addWidget(ZoomIn, 3, 0);
    tools->addWidget(ZoomOut, 3, 1);
    tools->addWidget(AutoZoom, 4, 0);
    tools->addWidget(AutoZoom2, 4, 1);
    tools->addWidget(OrigoLeftDown, 5, 0);
    tools->addWidget(OrigoCenter, 5, 1);
    tools->addWidget(SetScale, 6, 0);
    AddCountsAndViewChecks(tools);
    return toolPanel;
}

void TBerTraParNew::AddCountsAndViewChecks(QGridLayout* tools) {
    auto* counts = new QGridLayout;
    nocir = Make<QLabel>(this, "nocir", "0");
    nohor = Make<QLabel>(this, "nohor", "0");
    novert = Make<QLabel>(this, "novert", "0");
    noskarm = Make<QLabel>(this, "noskarm", "0");
    counts->addWidget(Make<QLabel>(this, "Label16", Tr("Circular:", "Cirkulära:")), 0, 0);
    counts->addWidget(nocir, 0, 1);
    counts->addWidget(Make<QLabel>(this, "Label17", Tr("Horizontal:", "Horisontella:")), 1, 0);
    counts->addWidget(nohor, 1, 1);
    counts->addWidget(Make<QLabel>(this, "Label18", Tr("Vertical:", "Vertikala:")), 2, 0);
    counts->addWidget(novert, 2, 1);
    counts->addWidget(Make<QLabel>(this, "Label19", Tr("Shield:", "Skärmar:")), 3, 0);
    counts->addWidget(noskarm, 3, 1);
    tools->addLayout(counts, 7, 0, 1, 2);
    VisaNamn = Make<QCheckBox>(this, "VisaNamn", Tr("Show name", "Visa namn"));
    VisaGrid = Make<QCheckBox>(this, "VisaGrid", Tr("Show grid", "Visa grid"));
    ShowMemo = Make<QCheckBox>(this, "ShowMemo", Tr("Show notes", "Anteckningar"));
    for (QCheckBox* c : {VisaNamn, VisaGrid, ShowMemo})
        c->setChecked(true);
    tools->addWidget(VisaNamn, 8, 0, 1, 2);
    tools->addWidget(VisaGrid, 9, 0, 1, 2);
    tools->addWidget(ShowMemo, 10, 0, 1, 2);
    // Row 11 is empty and takes the spare height, which keeps the buttons, counts and check boxes
    // together at the top.
    tools->setRowStretch(11, 1);
}

QGridLayout* TBerTraParNew::BuildDrawing() {
    // The drawing with its axis labels.
    PaintBox1 = new TSectionBox(*this, this);
    PaintBox1->setObjectName("PaintBox1");
    LabelXmin = Make<QLabel>(this, "LabelXmin", "0");
    LabelXmax = Make<QLabel>(this, "LabelXmax", "0");
    LabelYmin = Make<QLabel>(this, "LabelYmin", "0");
    LabelYmax = Make<QLabel>(this, "LabelYmax", "0");
    LabelXmax->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LabelYmin->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LabelYmax->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (QLabel* l : {LabelYmin, LabelYmax})
        l->setMinimumWidth(50);
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setFixedHeight(50);
    auto* drawing = new QGridLayout;
    drawing->setSpacing(2);
    drawing->addWidget(LabelYmax, 0, 0);
    drawing->addWidget(LabelYmin, 1, 0);
    // The drawing spans two rows and two columns. The y labels can then stand at its top and
    // bottom in column 0, and the x labels at its left and right ends in row 2, with equal stretch
    // between them.
    drawing->addWidget(PaintBox1, 0, 1, 2, 2);
    drawing->addWidget(LabelXmin, 2, 1, Qt::AlignLeft);
    drawing->addWidget(LabelXmax, 2, 2, Qt::AlignRight);
    drawing->addWidget(Memo1, 3, 0, 1, 3);
    drawing->setColumnStretch(1, 1);
    drawing->setColumnStretch(2, 1);
    drawing->setRowStretch(0, 1);
    drawing->setRowStretch(1, 1);
    return drawing;
}

QHBoxLayout* TBerTraParNew::BuildBottomRow() {
    // Bottom panel.
    auto* bottom = new QHBoxLayout;
    auto* scaleLabel = Make<QLabel>(this, "Label1", Tr("Length measure:", "Längdmått:"));
    Langdmatt = Make<TNumEdit>(this, "Langdmatt");
    Langdmatt->SetText("2");
    scaleLabel->hide();
    // The field is hidden but still in use: it carries the view's length as text, and a change of
    // that text reaches the view through LangdmattChange.
    Langdmatt->hide();
    OkBtn = forms::AddButton(*this, bottom, "OkBtn", "OK");
    CancelBtn =
        forms::AddButton(*this, bottom, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    ReturnToYrlaBtn = forms::AddButton(*this, bottom, "ReturnToYrlaBtn",
                                       Tr("Close cable window", "Stäng kabel- rutan"));
    // Hidden from the start; FocusOkOrReturn turns to this button only when OkBtn is the hidden
    // one.
    ReturnToYrlaBtn->hide();
    HlpBtn = forms::AddButton(*this, bottom, "HlpBtn", Tr("&Help", "&Hjälp"));
    CompBtn = forms::AddButton(*this, bottom, "CompBtn",
                               Tr(" Compute parameters", " Beräkna parametrar"));
    bottom->addWidget(scaleLabel);
    bottom->addWidget(Langdmatt);
    SetDefaultButton(OkBtn);
    SetCancelButton(CancelBtn);
    return bottom;
}

void TBerTraParNew::BuildStatusBar() {
    StatusBar1 = Make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {200, 150, 50};
    for (int i = 0; i < 3; ++i) {
        Panel[i] = Make<QLabel>(this, i == 0   ? "StatusPanel0"
                                      : i == 1 ? "StatusPanel1"
                                               : "StatusPanel2");
        Panel[i]->setMinimumWidth(widths[i]);
        // The first two panels keep their minimum widths of 200 and 150 pixels, while the third,
        // with stretch 1, takes what is left.
        StatusBar1->addWidget(Panel[i], i == 2 ? 1 : 0);
    }
}

void TBerTraParNew::ConnectHandlers() {
    connect(norit, &QToolButton::clicked, this, &TBerTraParNew::noritClick);
    connect(cirkledare, &QToolButton::clicked, this, &TBerTraParNew::cirkledareClick);
    connect(skarm, &QToolButton::clicked, this, &TBerTraParNew::skarmClick);
    connect(horplan, &QToolButton::clicked, this, &TBerTraParNew::horplanClick);
    connect(vertplan, &QToolButton::clicked, this, &TBerTraParNew::vertplanClick);
    connect(ZoomOut, &QToolButton::clicked, this, &TBerTraParNew::ZoomOutClick);
    connect(AutoZoom, &QToolButton::clicked, this, &TBerTraParNew::AutoZoomClick);
    connect(AutoZoom2, &QToolButton::clicked, this, &TBerTraParNew::AutoZoom2Click);
    connect(OrigoLeftDown, &QToolButton::clicked, this, &TBerTraParNew::OrigoLeftDownClick);
    connect(OrigoCenter, &QToolButton::clicked, this, &TBerTraParNew::OrigoCenterClick);
    connect(SetScale, &QToolButton::clicked, this, &TBerTraParNew::SetScaleClick);
    // These connections use clicked, which setChecked does not send, so code can set a box or
    // button without starting its handler.
    connect(VisaNamn, &QCheckBox::clicked, this, &TBerTraParNew::PaintBox1Paint);
    connect(VisaGrid, &QCheckBox::clicked, this, &TBerTraParNew::PaintBox1Paint);
    connect(ShowMemo, &QCheckBox::clicked, this, &TBerTraParNew::ShowMemoClick);
    // Unlike clicked, textChanged is also sent when code sets the text. SetLangdmatt depends on
    // that, and ShowLength holds it off with changingLength_.
    connect(Langdmatt, &QLineEdit::textChanged, this, &TBerTraParNew::LangdmattChange);
    connect(HlpBtn, &QPushButton::clicked, this, &TBerTraParNew::HlpBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TBerTraParNew::OkBtnClick);
    connect(ReturnToYrlaBtn, &QPushButton::clicked, this, &TBerTraParNew::ReturnToYrlaBtnClick);
    connect(CompBtn, &QPushButton::clicked, this, &TBerTraParNew::CompBtnClick);
}

TBerTraParNew::~TBerTraParNew() = default;

void TBerTraParNew::BuildMenus() {
    MainMenu = Make<QMenuBar>(this, "MainMenu1");
    // Takes a member function or a lambda as handler. The form is the context object of the
    // connection, so the connection ends with the form.
    const auto item = [this](QMenu* menu, const char* name, const Tr& text, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = MainMenu->addMenu(Tr("File", "Arkiv"));
    file->setObjectName("Arkiv1");
    item(file, "Ny1", Tr("New", "Nytt"), &TBerTraParNew::Ny1Click);
    item(file, "ppna1", Tr("Open...", "Öppna..."), &TBerTraParNew::ppna1Click);
    item(file, "Sparasom1", Tr("Save...", "Spara..."), [this] { Sparasom1Click(); });
    file->addSeparator();
    item(file, "Kopierabildtillklippbord1",
         Tr("Copy picture to clipboard", "Kopiera bild till klippbord"),
         &TBerTraParNew::Kopierabildtillklippbord1Click);
    item(file, "Sparabildifil1", Tr("Save picture in file...", "Spara bild i fil..."),
         &TBerTraParNew::Sparabildifil1Click);
    item(file, "Skrivarinstllningar1", Tr("Printer setup...", "Skrivarinställningar..."),
         [this] { forms::PrintSetup(Printer()); });
    item(file, "Skrivut1", Tr("Print...", "Skriv ut..."), &TBerTraParNew::Skrivut1Click);
    Redigera1 = MainMenu->addMenu(Tr("Edit", "Redigera"));
    Redigera1->setObjectName("Redigera1");
    Verktyg1 = MainMenu->addMenu(Tr("Tools", "Verktyg"));
    Verktyg1->setObjectName("Verktyg1");
    // aboutToShow comes just before the menu opens, so Verktyg1Click can still adjust its items to
    // the present state.
    connect(Verktyg1, &QMenu::aboutToShow, this, &TBerTraParNew::Verktyg1Click);
    Berknacentrumavmarkeradeledare1 =
        item(Verktyg1, "Berknacentrumavmarkeradeledare1",
             Tr("Compute centre for selected conductors", "Beräkna centrum av markerade ledare"),
             &TBerTraParNew::Berknacentrumavmarkeradeledare1Click);
    BuildEditMenus();
    BuildTemplateMenu();
    QMenu* settings = MainMenu->addMenu(Tr("Settings", "Inställningar"));
    settings->setObjectName("Instllningar1");
    item(settings, "Positionfrreferensplan1",
         Tr("Position and properties for reference...", "Position och egenskaper för referens..."),
         &TBerTraParNew::Positionfrreferensplan1Click);
    // The numbers 0 to 3 in this and the next three items are indices into the array in
    // ColourClick; the two orders must be kept alike.
    item(settings, "Frgfrledare2", Tr("Colour for conductor...", "Färg för ledare..."),
         [this] { ColourClick(0); });
    item(settings, "Frgfrledare1", Tr("Colour for insulation...", "Färg för ledarisolering..."),
         [this] { ColourClick(1); });
    item(settings, "Frgfrdielektrikum1",
         Tr("Colour for insulation inside shield...", "Färg för isolering inuti skärm..."),
         [this] { ColourClick(2); });
    item(settings, "Frgfrmark1", Tr("Colour for soil...", "Färg för mark..."),
         [this] { ColourClick(3); });
}

// The bitmap starts as a valid 1 by 1 image and gets its real size in PaintBox1Paint. The event
// filter is installed on the child widgets that exist at this moment, so a widget made later is
// not covered by this loop.
void TBerTraParNew::FormCreate() {
    DrawBitmap = QImage(1, 1, QImage::Format_RGB32);
    Memo1->clear();
    // Key preview: the form sees every key before the control with the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TBerTraParNew::Berknacentrumavmarkeradeledare1Click() {
    // With nothing marked there is no centre to compute, and the window is not opened.
    if (X.CountMarked() == 0)
        return;
    const auto [cx, cy] = X.MarkedCentre();
    TShowCentrum& w = Made(showCentrum_);
    w.xvalue->setText(forms::Q(base::FormatG(cx, 4)));
    w.yvalue->setText(forms::Q(base::FormatG(cy, 4)));
    // Beside the editor, which runs modally: a window of its own would take
    // no input, not even its OK, until the editor closed.
    forms::ShowToolWindow(w, *this, false);
}

// ---- Showing and closing ------------------------------------------------------

void TBerTraParNew::FormShow() {
    // The paint box gets its size before the view is placed on it.
    layout()->activate();
    SetLangdmatt(2, 15);
    // SetLangdmatt returns early when the field already shows the text for 2, as it does after
    // construction, so LangdmattChange may not have run. The length is therefore also set
    // directly.
    View.L = 2;
    X.view.W = std::max(1, PaintBox1->width());
    X.view.H = std::max(1, PaintBox1->height());
    View.OneMillimetrePerPixel();
    // The window can be shown more than once; a drag or resize under way when it was last closed
    // must not carry on.
    ButtonHeld = RightDrag = EditOnPress = Resizing = false;
    SelectTool(Tool::Pointer);
    // The lists are emptied before ReadFile further down, so the file's conductors are not added
    // to those of an earlier showing.
    X.ClearLists();
    X.ClearClipboard();
    ShowCounts();
    X.MarkedCount = X.PasteCount = 0;
    OrigoLeftDownClick();
    OrigoLeftDownClick();
    X.RefPlaneY = 0;
    Memo1->clear();
    ShowMemoClick();
    // String 0 in ParFileName stands for no file; the section then stays empty.
    if (X.ParFileName != base::LoadStr(0))
        ReadFile(X.ParFileName);
    FocusOkOrReturn();
    ShowFileCaption();
}

void TBerTraParNew::FormClose() {
    // The conductors do not outlive the showing. ParFileName is left alone here, and FormShow
    // reads the file again from it.
    X.ClearLists();
    X.ClearClipboard();
}

// isHidden tells whether the button was hidden explicitly. isVisible would also be false for a
// button whose window is not yet on screen, and would pick the wrong one.
void TBerTraParNew::FocusOkOrReturn() {
    (OkBtn->isHidden() ? ReturnToYrlaBtn : OkBtn)->setFocus();
}

// ---- View -----------------------------------------------------------------------

void TBerTraParNew::SetLangdmatt(double value, int digits) {
    const QString text =
        digits == 15 ? forms::Q(G15(value)) : forms::Q(base::FormatG(value, digits));
    // With equal text neither the view nor the picture is touched. A caller that needs a redraw in
    // any case calls FormResize itself, as SetScaleClick does.
    if (Langdmatt->text() == text)
        return;
    Langdmatt->setText(text); // runs LangdmattChange
}

void TBerTraParNew::ShowLength(double value, int digits) {
    // The view already has this scale: the field only shows it.
    changingLength_ = true;
    // Without the guard LangdmattChange would read the shown text back into the view. After a fit
    // with L = 12.3456, shown with four digits as 12.35, the rounded number would replace the
    // exact one.
    Langdmatt->setText(forms::Q(digits == 15 ? G15(value) : base::FormatG(value, digits)));
    changingLength_ = false;
}

void TBerTraParNew::LangdmattChange() {
    // ShowLength and the correction below write the field themselves; their text must not be taken
    // for a new length.
    if (changingLength_)
        return;
    const std::optional<double> typed = Langdmatt->TypedNumber();
    if (!typed)
        return; // a text being typed; the view stays
    const double L = *typed;
    const double taken = View.ChangeLength(L);
    // ChangeLength returns the length it took. If that differs from the typed one, the field is
    // put to 1, under the guard so that this text does not start the handler again.
    if (taken != L) {
        changingLength_ = true;
        Langdmatt->setText("1");
        changingLength_ = false;
    }
    FormResize();
}

void TBerTraParNew::FormResize() {
    // At least 1 pixel each way, since a QImage with a width or height of 0 is a null image that
    // cannot be painted on.
    X.view.W = std::max(1, PaintBox1->width());
    X.view.H = std::max(1, PaintBox1->height());
    // Needs the new W and H, and must come before Labels and the drawing, which depend on the
    // recomputed view.
    View.Recompute();
    const sectionview::AxisLabels l = View.Labels();
    LabelXmin->setText(forms::Q(l.xmin));
    LabelXmax->setText(forms::Q(l.xmax));
    LabelYmin->setText(forms::Q(l.ymin));
    LabelYmax->setText(forms::Q(l.ymax));
    PaintBox1Paint();
}

void TBerTraParNew::PaintBox1Paint() {
    const section::View& v = X.view;
    // The image is replaced only when the view's size has changed; otherwise its memory is used
    // again for the new drawing.
    if (DrawBitmap.width() != v.W || DrawBitmap.height() != v.H)
        DrawBitmap = QImage(v.W, v.H, QImage::Format_RGB32);
    {
        // The braces end the painting on DrawBitmap before the widget is asked to show it. The
        // frame is declared after the surface it refers to, so it is destroyed first.
        PainterSurface surface(DrawBitmap);
        surface.Font.Size = 8;
        const PainterSurface::Frame frame(surface);
        sectionview::FrameOptions o;
        o.ShowNames = VisaNamn->isChecked();
        o.ShowGrid = VisaGrid->isChecked();
        o.GroundText = base::LoadStr(128);
        o.PlaneText = base::LoadStr(129);
        sectionview::DrawFrame(X, surface, Colours, o);
    }
    // Only schedules a repaint; Qt calls paintEvent later, which copies the finished bitmap.
    PaintBox1->update();
}

void TBerTraParNew::OrigoLeftDownClick() {
    // Placing the origin also leaves zoom mode, so the next press in the drawing is not taken as
    // the start of a zoom.
    ZoomIn->setChecked(false);
    View.OrigoLeftDown();
    FormResize();
}

void TBerTraParNew::OrigoCenterClick() {
    ZoomIn->setChecked(false);
    View.OrigoCenter();
    FormResize();
}

void TBerTraParNew::AutoZoomClick() {
    // With true the box takes in the reference plane, with false, as in AutoZoom2Click, it does
    // not. Without a box nothing changes, and zoom mode stays as it was.
    if (const std::optional<sectionview::Box> b = View.ConductorBox(true)) {
        ZoomIn->setChecked(false);
        View.FitTo(*b);
        // FitTo has already changed View.L. The field is only brought into line, and FormResize
        // then does the redraw that the guarded text change skips.
        ShowLength(View.L, 4);
        FormResize();
    }
}

void TBerTraParNew::AutoZoom2Click() {
    if (const std::optional<sectionview::Box> b = View.ConductorBox(false)) {
        ZoomIn->setChecked(false);
        View.FitTo(*b);
        ShowLength(View.L, 4);
        FormResize();
    }
}

void TBerTraParNew::ZoomOutClick() {
    ZoomIn->setChecked(false);
    // When there is no earlier view to go back to, zoom mode has still been switched off, but the
    // picture is not drawn again.
    if (!View.ZoomBack())
        return;
    ShowLength(View.L, 15);
    FormResize();
}

void TBerTraParNew::SetScaleClick() {
    ZoomIn->setChecked(false);
    TBerTraParSetScale& d = ScaleDialog();
    // The dialog works with the grid spacing, which is half the view's length. L = 2 is offered as
    // 1, and an answer of 5 is set as a length of 10.
    d.GridSpacing = View.L / 2;
    if (d.ShowModal() == forms::mrOk)
        SetLangdmatt(d.GridSpacing * 2, 15);
    FormResize();
}

void TBerTraParNew::ShowMemoClick() {
    Memo1->setVisible(ShowMemo->isChecked());
    // Showing or hiding the notes alters the height left for the drawing. Once the layout has
    // applied it, resizeEvent calls FormResize again with the new size.
    FormResize();
}

// The labels do not follow the lists by themselves; call this after conductors have been added or
// removed.
void TBerTraParNew::ShowCounts() {
    nocir->setText(QString::number(X.CircList.size()));
    noskarm->setText(QString::number(X.ShieldList.size()));
    nohor->setText(QString::number(X.HorList.size()));
    novert->setText(QString::number(X.VertList.size()));
}

void TBerTraParNew::Positionfrreferensplan1Click() {
    TRefPlane& d = RefDialog();
    // The fields are filled with 15 digits rather than a rounded text, because OK writes them back
    // to X even if the user changed nothing.
    d.pos->SetText(forms::Q(G15(X.RefPlaneY)));
    d.eps->SetText(forms::Q(G15(X.SoilEps)));
    d.my->SetText(forms::Q(G15(X.SoilMy)));
    d.sigma->SetText(forms::Q(G15(X.SoilSigma)));
    (X.GroundIsSoil ? d.mark : d.plan)->setChecked(true);
    if (d.ShowModal() != forms::mrOk)
        return;
    X.RefPlaneY = d.pos->GetFloatValue();
    X.SoilEps = d.eps->GetFloatValue();
    X.SoilMy = d.my->GetFloatValue();
    X.SoilSigma = d.sigma->GetFloatValue();
    X.GroundIsSoil = d.mark->isChecked();
    // A plane gets the fixed conductivity 1e9 in place of the typed one: with 0.01 in the field
    // and the plane chosen, X holds 1e9. The dialog shows that value the next time, also if soil
    // is chosen then. Permittivity and permeability keep what was typed.
    if (!X.GroundIsSoil)
        X.SoilSigma = 1e9;
    PaintBox1Paint();
}

void TBerTraParNew::ColourClick(int which) {
    // Indexed by the number given in BuildMenus; which must be 0 to 3, as it is not checked here.
    int* colours[] = {&Colours.Conductor, &Colours.Insulation, &Colours.Fill, &Colours.Soil};
    QColor c = PlatformColor(*colours[which]);
    // An accepted colour is stored with red in the lowest byte, then green, then blue. Pure red
    // becomes 255 and pure blue 255 << 16, or 16711680. A cancelled box leaves the colour
    // unchanged.
    if (!forms::ColourBox(c))
        return;
    *colours[which] = c.red() | (c.green() << 8) | (c.blue() << 16);
    PaintBox1Paint();
}

QPrinter& TBerTraParNew::Printer() {
    // Made once and then kept, so choices made under Printer setup still hold when Print is chosen
    // later.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setColorMode(QPrinter::Color);
        // No printer set up: the page goes to a PDF file.
        // The user's folder, where the other printouts go; the working
        // folder is private and emptied.
        if (forms::ProgramServices* program = forms::Program())
            pictures::UsePdfWithoutPrinter(*printer_,
                                           program->UserFilesFolder() / "cross-section.pdf");
    }
    return *printer_;
}

void TBerTraParNew::Skrivut1Click() {
    QPrinter& printer = Printer();
    if (!forms::PrintSetup(printer, forms::Str(74), true))
        return;
    // An empty text means that the page was printed. The inner block ends the busy cursor before
    // an error box can appear.
    std::string failure;
    {
        forms::BusyCursor busy;
        // Prints the bitmap as it stands, so the page shows the present zoom, names and grid at
        // the pixel size of the drawing area.
        failure = pictures::PrintPicture(printer, DrawBitmap);
    }
    if (!failure.empty())
        forms::ErrorBox(forms::Q(failure));
}

void TBerTraParNew::Sparabildifil1Click() {
    pictures::PictureQuestions q;
    q.Caption = forms::Str(522);
    q.Filter = "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg";
    // Lists the extensions in the order of the filters above; a format added to one has to be
    // added to the other at the same place.
    q.Extensions = {".gif", ".jpg", ".bmp", ".svg"};
    // The user's folder, as the other picture saves; the program's folder is
    // no place for the user's files.
    if (const forms::ProgramServices* program = forms::Program())
        q.Folder = forms::Q(program->UserFilesFolder().string());
    q.TypeOf = [](const std::string& name) { return PictureType(name); };
    q.AskOverwrite = [](const std::string& name) {
        return forms::MessageBox(forms::Str(664) + forms::Q(name) + forms::Str(665), forms::Str(4),
                                 forms::Icon::Question, forms::buttons::YesNoCancel);
    };
    const std::optional<pictures::ChosenPicture> chosen = pictures::ChoosePictureFile(q);
    if (!chosen)
        return;
    // Set only after the questions are answered, so the user does not meet a busy cursor while
    // choosing a name.
    forms::BusyCursor busy;
    std::string reason;
    // On failure the reason is filled in and shown; on success nothing is reported.
    if (!SaveBitmapToFile(DrawBitmap, chosen->Name, chosen->Type, &reason))
        forms::ErrorBox(reason);
}

void TBerTraParNew::Kopierabildtillklippbord1Click() {
    // QImage shares its data until one side is changed, so later drawing into DrawBitmap does not
    // alter the copied picture.
    QApplication::clipboard()->setImage(DrawBitmap);
}

void TBerTraParNew::HlpBtnClick() {
    forms::ShowHelpTopic(60);
    // Takes the focus off the help button, back to the button that ends the work in this window.
    FocusOkOrReturn();
}

// ---- Dialogs made on first use ----------------------------------------------------

TBerTraParCirkLedEd& TBerTraParNew::CircDialog() {
    // Later calls give the same dialog, with its fields as they were last left. A caller therefore
    // fills them before each showing, as Positionfrreferensplan1Click does.
    return Made(circDialog_);
}
TBerTraParHorVerEd& TBerTraParNew::FlatDialog() {
    return Made(flatDialog_);
}
TBerTraParSkrmEd& TBerTraParNew::ShieldDialog() {
    return Made(shieldDialog_);
}
TRefPlane& TBerTraParNew::RefDialog() {
    return Made(refDialog_);
}
TBerTraParSetScale& TBerTraParNew::ScaleDialog() {
    // SetScaleClick writes GridSpacing before the dialog is shown and reads it back only after
    // mrOk.
    return Made(scaleDialog_);
}
