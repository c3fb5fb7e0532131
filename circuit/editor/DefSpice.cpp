/*
 * Runs the circuit editor's window: menus, tools, drawing, node list and a property panel for the
 * selected component. The circuit lives in Circuit; mouse, keys and fields become calls on it, and
 * Repaint then rebuilds picture, list and panel from it. Typed values reach their line through
 * ApplyPanels, so saving, opening and choosing a tool run it first and stop if it refuses, while
 * delete and undo drop what the panel holds. Mode, set before FormShow, decides what is enabled
 * and what closing asks or saves. Computations go to Analysis with the circuit's lines.
 */
#include "circuit/editor/DefSpice.h"

#include "circuit/analysis/CircuitComputation.h"
#include "circuit/run/Choice.h"

#include "circuit/editor/CircuitSettings.h"
#include "circuit/editor/SetComponentSize.h"
#include "circuit/editor/SetSpiceStartUp.h"

#include "common/ListFiles.h"
#include "excitation/DefEnterPlate.h"
#include "excitation/DefTDatFile.h"
#include "excitation/PulsParamConvert.h"
#include "excitation/SetDefaultGenPara.h"
#include "excitation/plotgenerator/Plotgenerator.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/paint/PainterSurface.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "results/common/ColumnFile.h"
#include "results/forms/VisaGraf.h"
#include "results/queries/matdata/Matdata.h"
#include "results/queries/mattyp/Mattyp.h"

#include "platform/system/DataFiles.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TDefSpice* DefSpice = nullptr;

namespace circuiteditor {

SchematicView::SchematicView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is down, and the hover marks would
    // not follow the pointer.
    setMouseTracking(true);
    setMinimumSize(420, 300);
    setFocusPolicy(Qt::ClickFocus);
}

// Picture holds what Repaint drew last. The marks lie on top of it, so moving them needs only an
// update() of the widget and no new drawing of the circuit.
void SchematicView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture);
    // The hover marks are drawn over the picture, never into it.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(Qt::black);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (Mark.exists) {
        p.drawEllipse(QRect(QPoint(Mark.x1 - 4, Mark.y1 - 4), QPoint(Mark.x1 + 4, Mark.y1 + 4)));
        // A candidate with two different ends gets a second ring and a dotted line between them.
        // One that sits on a single node has equal ends and shows one ring.
        if (Mark.x2 != Mark.x1 || Mark.y2 != Mark.y1) {
            p.drawEllipse(
                QRect(QPoint(Mark.x2 - 4, Mark.y2 - 4), QPoint(Mark.x2 + 4, Mark.y2 + 4)));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.drawLine(Mark.x1, Mark.y1, Mark.x2, Mark.y2);
        }
    }
    if (BandShown) {
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(Band);
    }
}

void SchematicView::resizeEvent(QResizeEvent*) {
    if (Resized)
        Resized();
}

} // namespace circuiteditor

namespace {

using forms::Q;
using forms::S;
using forms::Tr;
using schematic::Tool;
namespace fs = std::filesystem;

// This text in CurrentFile means that the circuit has no file yet; NamesAFile compares against it.
const std::string NotDefined() {
    return base::LoadStr(0);
}

std::string Text(const QLineEdit* e) {
    return S(e->text());
}

// A data file of the kind a panel asks for: a MAT-file of the right type, or
// a column text file of the right width, whole. Otherwise `why` names the
// file, the line where it is known, and the reason.
bool DataFileFits(const std::string& path, schematic::DataFile kind, std::string& why) {
    why.clear();
    // An empty path is refused without a reason, which makes Reject fall back on its general
    // message.
    if (path.empty())
        return false;
    // The panels and lines hold the path in Windows form, so it is converted before the disk is
    // touched.
    const std::string file = base::FromWindowsPath(path);
    const std::string text = base::LoadStr(912);
    if (!base::FileExists(file)) {
        why = base::NamingFileAndLine(text, file) + ": " +
              (base::PathExists(file) ? "it is no regular file" : "no such file");
        return false;
    }
    // The type number decides the route: 0 or more is a MAT-file, which must be of type 2 for time
    // data and 3 or 4 for frequency data. A negative number sends the file on to the check for
    // column text.
    const int type = int(mattyp::mlfMattyp(file));
    const bool time = kind == schematic::DataFile::TimeData;
    if (type >= 0) {
        if (time ? type == 2 : type == 3 || type == 4)
            return true;
        why = base::NamingFileAndLine(text, file) + ": a MAT-file of another kind";
        return false;
    }
    const forms::BusyCursor busy;
    // Time data needs two columns and frequency data three. The check returns the fault as text,
    // so an empty answer means that the file fits.
    why = results::ColumnFileFault(text, file, time ? 2 : 3);
    return why.empty();
}

// One row describes a tool completely. The status numbers are texts for the two fields of the
// status bar, with 0 leaving the second field blank, and an empty key means that the tool has no
// shortcut.
struct ToolInfo {
    Tool tool;
    const char* name;
    const char *english, *swedish; // the hint
    const char* text;
    const char* key;
    int status0, status1;
};

// The order here is the order of the buttons in the tool bar. The pointer must stay first, because
// InfoOf returns the first row for a tool it does not find.
const std::vector<ToolInfo>& ToolTable() {
    static const std::vector<ToolInfo> tools = {
        {Tool::Pointer, "sppek", "Pointer", "Pekare", "↖", "", 670, 0},
        {Tool::R, "spr", "Resistor (Ctrl+R)", "Resistor (Ctrl+R)", "R", "Ctrl+R", 671, 678},
        {Tool::L, "spl", "Inductor (Ctrl+L)", "Induktor (Ctrl+L)", "L", "Ctrl+L", 672, 679},
        {Tool::C, "spc", "Capacitor (Ctrl+K)", "Kondensator (Ctrl+K)", "C", "Ctrl+K", 673, 680},
        {Tool::M, "spm", "Mutual inductance (Ctrl+M)", "Ömsinduktans (Ctrl+M)", "M", "Ctrl+M", 674,
         681},
        {Tool::V, "spv", "Voltage generator (Ctrl+U)", "Spänningsgenerator (Ctrl+U)", "V", "Ctrl+U",
         676, 683},
        {Tool::Y, "spvc", "Controlled generator", "Styrd generator", "Y", "", 866, 867},
        {Tool::I, "spi", "Current generator (Ctrl+I)", "Strömgenerator (Ctrl+I)", "I", "Ctrl+I",
         677, 684},
        {Tool::D, "spd", "Diode (Ctrl+D)", "Diod (Ctrl+D)", "D", "Ctrl+D", 774, 775},
        {Tool::S, "spsw", "Switch (Ctrl+W)", "Brytare (Ctrl+W)", "S", "Ctrl+W", 813, 814},
        {Tool::Lead, "spled", "Lead (Ctrl+X)", "Ledare (Ctrl+X)", "X", "Ctrl+X", 675, 682},
        {Tool::A, "spa", "Connection node type A (F1)", "Anslutningsnod typ A (F1)", "A", "F1", 701,
         703},
        {Tool::B, "spb", "Connection node type B (F2)", "Anslutningsnod typ B (F2)", "B", "F2", 702,
         703},
    };
    return tools;
}

const ToolInfo& InfoOf(Tool t) {
    for (const ToolInfo& i : ToolTable())
        if (i.tool == t)
            return i;
    return ToolTable().front();
}

// A double click on a tool button keeps the tool after placing.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> onDouble)
        : QObject(parent), onDouble_(std::move(onDouble)) {}

protected:
    // The first click of the pair has already chosen the tool in the ordinary way; the double
    // click chooses it once more as locked. Returning true consumes the event, so the button does
    // not take it as another press.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            onDouble_();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> onDouble_;
};

// The object name is more than a label: Reject finds the field to focus by the name given in the
// fault, so a renamed field would no longer be found.
QLineEdit* Field(QWidget* parent, const char* name) {
    return forms::Make<QLineEdit>(parent, name);
}

// A menu of the bar, kept in the window's list of menus.
QMenu* AddMenu(QMenuBar* bar, std::vector<QMenu*>& menus, const char* name, const Tr& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    menus.push_back(m);
    return m;
}

// The handler may be a member function of the form or a lambda. The form is the receiver in both
// cases, so the connection ends with it.
template <class Handler>
QAction* AddItem(TDefSpice* form, QMenu* m, const char* name, const Tr& text, Handler handler,
                 const char* key = "") {
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    if (*key)
        a->setShortcut(QKeySequence(key));
    QObject::connect(a, &QAction::triggered, form, handler);
    return a;
}

} // namespace

// The order of the steps matters. The layout must exist before BuildMenus, which hangs the menu
// bar on it. ReadSettings comes after the menus and panels, since it sets their check marks and
// shows or hides the node list. The grid pitch then follows the setting just read.
TDefSpice::TDefSpice(QWidget* parent) : Form(parent) {
    setObjectName("DefSpice");
    SetCaption(Tr("Graphic circuit definition", "Grafisk kretsdefinition"));
    SetHelpContext(92);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* root = new QVBoxLayout(this);
    BuildMenus();
    ToolBar = BuildToolBar();
    root->addWidget(ToolBar);

    auto* split = forms::Make<QSplitter>(this, "Splitter1");
    PaintBox1 = forms::Named(new circuiteditor::SchematicView(split), "PaintBox1");
    // The view knows nothing of tools or panels; it passes its mouse events here, where positions
    // are cut to whole pixels.
    PaintBox1->Press = [this](QMouseEvent* e) {
        MouseDown(e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    };
    PaintBox1->Move = [this](QMouseEvent* e) {
        MouseMove(int(e->position().x()), int(e->position().y()));
    };
    PaintBox1->Release = [this](QMouseEvent* e) {
        MouseUp(int(e->position().x()), int(e->position().y()));
    };
    // A resize keeps what the open panel holds, applied or not.
    PaintBox1->Resized = [this] { Repaint(false); };
    split->addWidget(PaintBox1);
    split->addWidget(BuildPanels());
    split->setStretchFactor(0, 1);
    root->addWidget(split, 1);

    auto* status = new QHBoxLayout;
    Status[0] = forms::Make<QLabel>(this, "StatusBar1", forms::Str(670));
    Status[1] = forms::Make<QLabel>(this, "StatusBar2");
    status->addWidget(Status[0]);
    status->addWidget(Status[1], 1);
    root->addLayout(status);

    auto* row = new QHBoxLayout;
    row->addStretch();
    ReturnToYrlaBtn =
        forms::AddButton(*this, row, "ReturnToYrlaBtn",
                         Tr("Close circuit window", "Stäng kretsfönstret"), forms::mrOk);
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    root->addLayout(row);
    // Both buttons that accept run OkBtnClick, which takes the modal result back when the open
    // panel refuses its values, so the window stays.
    connect(OkBtn, &QPushButton::clicked, this, &TDefSpice::OkBtnClick);
    connect(ReturnToYrlaBtn, &QPushButton::clicked, this, &TDefSpice::OkBtnClick);
    ReadSettings();
    Circuit.view.pitch = Options.DefaultGrid;
    // The panels were built visible. They are hidden until a single line is selected.
    HidePanels();
    Analysis = std::make_unique<circuitanalysis::CircuitComputation>(*this);
}

// Defined here because the unique_ptr to CircuitComputation needs the complete type to destroy it.
TDefSpice::~TDefSpice() = default;

void TDefSpice::BuildMenus() {
    auto* bar = forms::Make<QMenuBar>(this, "MainMenu1");
    // The cast relies on the constructor having given the window a QVBoxLayout before the menus
    // are built.
    static_cast<QVBoxLayout*>(QWidget::layout())->setMenuBar(bar);
    BuildFileMenu(bar);
    BuildEditMenu(bar);
    BuildToolsMenu(bar);
    BuildAnalysisMenu(bar);
    BuildSettingsMenu(bar);
    BuildResultsMenu(bar);
    BuildToolKeys();
}

void TDefSpice::BuildFileMenu(QMenuBar* bar) {
    QMenu* file = AddMenu(bar, Menus, "Arkiv1", Tr("File", "Arkiv"));
    Nytt1 = AddItem(this, file, "Nytt1", Tr("New", "Ny"), &TDefSpice::Nytt1Click);
    ppna1 = AddItem(this, file, "ppna1", Tr("Open...", "Öppna..."), &TDefSpice::ppna1Click);
    Spara1 = AddItem(this, file, "Spara1", Tr("Save", "Spara"), &TDefSpice::Spara1Click, "Ctrl+S");
    Sparasom1 = AddItem(this, file, "Sparasom1", Tr("Save as...", "Spara som..."),
                        [this] { Sparasom1Click(); });
    SavePicture1 =
        AddItem(this, file, "Sparabild1",
                Tr("Save circuit as picture in file...", "Spara kretsen som bild i fil..."),
                &TDefSpice::SavePictureClick);
    AddItem(this, file, "Skrivarinstllningar1", Tr("Printer setup...", "Skrivarinställningar..."),
            [] {
                if (forms::Program())
                    forms::Program()->PrinterSetup();
            });
    Skrivut1 = AddItem(this, file, "Skrivut1", Tr("Print...", "Skriv ut..."),
                       &TDefSpice::Skrivut1Click, "Ctrl+P");
    file->addSeparator();
    // Five blank items are made once and kept; UpdateRecentItems gives them their texts and shows
    // or hides them. The index is captured by value, so an item opens whatever file stands at its
    // place at that moment.
    for (int k = 0; k < 5; ++k) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QString("Recent%1").arg(k + 1));
        a->setStatusTip(Tr("Open recently used file", "Öppna senast använd fil"));
        connect(a, &QAction::triggered, this, [this, k] { OpenRecent(k); });
        RecentItems.push_back(a);
    }
    file->addSeparator();
    AddItem(this, file, "Stng1", Tr("Close", "Stäng"), &TDefSpice::Stng1Click);
}

void TDefSpice::BuildEditMenu(QMenuBar* bar) {
    QMenu* edit = AddMenu(bar, Menus, "Redigera1", Tr("Edit", "Redigera"));
    AddItem(
        this, edit, "Markeramsesidiginduktans1",
        Tr("Select mutual inductance", "Markera ömsesidig induktans"),
        [this] {
            // The selection is about to change, so the panel is closed first and what was typed in
            // it is not applied. Repaint opens the panel of the line that ends up selected.
            HidePanels();
            Circuit.SelectNext('M');
            Repaint();
        },
        "Ctrl+Alt+M");
    AddItem(
        this, edit, "Markerasnedledare1", Tr("Select oblique lead", "Markera sned ledare"),
        [this] {
            HidePanels();
            Circuit.SelectNext('X');
            Repaint();
        },
        "Ctrl+Alt+X");
    AddItem(
        this, edit, "Markeraalla1", Tr("Select all", "Markera alla"),
        [this] {
            HidePanels();
            Circuit.SelectAll();
            Repaint();
        },
        "Ctrl+A");
    AddItem(this, edit, "Kopierabildtillklippbord1",
            Tr("Copy picture to clipboard", "Kopiera bild till urklipp"),
            &TDefSpice::Kopierabildtillklippbord1Click);
}

void TDefSpice::BuildToolsMenu(QMenuBar* bar) {
    QMenu* tools = AddMenu(bar, Menus, "Verktyg1", Tr("Tools", "Verktyg"));
    AddItem(this, tools, "KonverteratillSpicefil1",
            Tr("Convert to Spice-file...", "Konvertera till Spice-fil..."),
            &TDefSpice::KonverteratillSpicefil1Click);
    AddItem(this, tools, "Omvandlingarfrdexpqexp1",
            Tr("Conversions for pulses...", "Omvandlingar för pulser..."), [this] {
                // Beside the editor, which may be modal; closed with it.
                if (PulsParamConvert)
                    forms::ShowToolWindow(*PulsParamConvert, *this, true);
            });
    AddItem(this, tools, "Berknainduktansfrintagsplt1",
            Tr("Compute inductance for intake plate...", "Beräkna induktans för intagsplåt..."),
            [this] {
                if (DefEnterPlate)
                    forms::ShowToolWindow(*DefEnterPlate, *this, true);
            });
    AddItem(this, tools, "Sorteranodlistaibokstavsordning1",
            Tr("Sort node list", "Sortera nodlistan"), [this] {
                // Sorting gives the lines new places. The open panel must therefore be applied
                // while panelRow_ still points at its own line, and the command stops if the panel
                // refuses.
                if (!ApplyPanels())
                    return;
                Circuit.Sort();
                Repaint();
            });
}

void TDefSpice::BuildAnalysisMenu(QMenuBar* bar) {
    QMenu* analysis = Kretsanalys1 =
        AddMenu(bar, Menus, "Kretsanalys1", Tr("Circuit analysis", "Kretsanalys"));
    AddItem(this, analysis, "Definieraberkningspunkter1",
            Tr("Definie computation points...", "Definiera beräkningspunkter..."),
            &TDefSpice::Definieraberkningspunkter1Click);
    AddItem(this, analysis, "Utfrberkning1", Tr("Compute...", "Beräkna..."),
            &TDefSpice::Utfrberkning1Click);
    QMenu* manual = analysis->addMenu(Tr("Manual choise", "Manuellt val"));
    manual->setObjectName("Avanceradberkning1");
    // Whether a frequency analysis is possible depends on the circuit, so it is worked out anew
    // when the submenu opens.
    connect(manual, &QMenu::aboutToShow, this, &TDefSpice::Avanceradberkning1Click);
    AddItem(this, manual, "Tid1", Tr("Time...", "Tid..."), &TDefSpice::Tid1Click);
    Frekvens1 = AddItem(this, manual, "Frekvens1", Tr("Frequency...", "Frekvens..."),
                        &TDefSpice::Frekvens1Click);
}

void TDefSpice::BuildSettingsMenu(QMenuBar* bar) {
    QMenu* settings = AddMenu(bar, Menus, "Instllningar1", Tr("Settings", "Inställningar"));
    // Opening the menu applies the open panel and brings the check marks in line with Options
    // before they are seen.
    connect(settings, &QMenu::aboutToShow, this, &TDefSpice::Instllningar1Click);
    AddItem(this, settings, "Gridstorlek1", Tr("Grid size...", "Gridstorlek..."),
            &TDefSpice::Gridstorlek1Click);
    Visagridpunkter = AddItem(this, settings, "Visagridpunkter",
                              Tr("View grid points", "Visa gridpunkter"), [this] {
                                  // A checkable item has already changed its mark when triggered
                                  // is emitted, so the mark read here is the new state.
                                  Options.ShowGrid = Visagridpunkter->isChecked();
                                  Repaint();
                              });
    Visagridpunkter->setCheckable(true);
    Visanodlista1 =
        AddItem(this, settings, "Visanodlista1", Tr("View node list", "Visa nodlista"), [this] {
            Options.ShowNodList = Visanodlista1->isChecked();
            NodList->setVisible(Options.ShowNodList);
        });
    Visanodlista1->setCheckable(true);
    // The group is exclusive, so ticking one of the three text choices clears the other two.
    auto* texts = new QActionGroup(this);
    Visakomponentnamn = AddItem(this, settings, "Visakomponentnamn",
                                Tr("View component names", "Visa komponentnamn"),
                                [this] { SetTextMode(schematic::TextMode::Names); });
    Visakomponentvarden = AddItem(this, settings, "Visakomponentvarden",
                                  Tr("View component values", "Visa komponentvärden"),
                                  [this] { SetTextMode(schematic::TextMode::Values); });
    Visaingenting = AddItem(this, settings, "Visaingenting", Tr("Don't show", "Visa inte"),
                            [this] { SetTextMode(schematic::TextMode::None); });
    for (QAction* a : {Visakomponentnamn, Visakomponentvarden, Visaingenting}) {
        a->setCheckable(true);
        texts->addAction(a);
    }
    AddItem(this, settings, "Standardinstllningar1",
            Tr("Default settings...", "Standardinställningar..."),
            &TDefSpice::Defaultinstllningar1Click);
}

void TDefSpice::BuildResultsMenu(QMenuBar* bar) {
    QMenu* results = Resultatfnster1 =
        AddMenu(bar, Menus, "Resultatfnster1", Tr("Result window", "Resultatfönster"));
    AddItem(this, results, "Stngallaresultatfnster1",
            Tr("Close all result windows", "Stäng alla resultatfönster"),
            &TDefSpice::Stngallaresultatfnster1Click);
    AddItem(this, results, "Visadoldaresultatfnster1",
            Tr("View hidden result windows", "Visa dolda resultatfönster"),
            &TDefSpice::ShowResWindowMenuClick);
}

// The tools' keys, which work without a menu of their own.
void TDefSpice::BuildToolKeys() {
    for (const ToolInfo& t : ToolTable()) {
        if (!*t.key)
            continue;
        // The action is added to the window itself. That makes the shortcut work without a menu,
        // and lets EnableForMode reach it through actions().
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(t.key));
        a->setObjectName(QString("Key_") + t.name);
        const Tool tool = t.tool;
        // The key may be pressed while a circuit is only viewed, so the handler asks for itself
        // whether editing is allowed.
        connect(a, &QAction::triggered, this, [this, tool] {
            if (Circuit.editable)
                ChooseTool(tool);
        });
        addAction(a);
    }
    auto* undoKey = new QAction(this);
    undoKey->setObjectName("ngra1");
    undoKey->setShortcut(QKeySequence("Ctrl+Z"));
    connect(undoKey, &QAction::triggered, this, [this] {
        if (Circuit.editable)
            undoClick();
    });
    addAction(undoKey);
}

// The tool buttons form an exclusive group and are also kept in Tools, through which ChooseTool
// and the mouse handlers set the mark when the tool changes in some other way than by a click.
QWidget* TDefSpice::BuildToolBar() {
    auto* bar = forms::Make<QWidget>(this, "ToolBar1");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(bar);
    for (const ToolInfo& t : ToolTable()) {
        auto* b = forms::Make<QToolButton>(bar, t.name);
        b->setText(QString::fromUtf8(t.text));
        b->setToolTip(Tr(t.english, t.swedish));
        b->setCheckable(true);
        group->addButton(b);
        const Tool tool = t.tool;
        connect(b, &QToolButton::clicked, this, [this, tool] { ChooseTool(tool); });
        // The filter is a child of its button and goes with it. A tool chosen this way is locked:
        // it stays after a component has been placed.
        b->installEventFilter(new DoubleClickFilter(b, [this, tool] { ChooseTool(tool, true); }));
        Tools[tool] = b;
        row->addWidget(b);
    }
    Tools[Tool::Pointer]->setChecked(true);
    auto button = [&](const char* name, const Tr& text, const Tr& hint, auto handler) {
        auto* b = forms::Make<QToolButton>(bar, name);
        b->setText(text);
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, handler);
        row->addWidget(b);
        return b;
    };
    button("undo", Tr("Undo", "Ångra"), Tr("Undo (Ctrl+Z)", "Ångra (Ctrl+Z)"),
           &TDefSpice::undoClick);
    button("centercircuit", Tr("Centre", "Centrera"),
           Tr("Centre circuit in window", "Centrera kretsen i fönstret"),
           &TDefSpice::centercircuitClick);
    defberpoints = button("defberpoints", Tr("Points", "Punkter"),
                          Tr("Define computation points...", "Definiera beräkningspunkter..."),
                          &TDefSpice::defberpointsClick);
    compauto = button("compauto", Tr("Compute", "Beräkna"),
                      Tr("Start computation...", "Starta beräkning..."), &TDefSpice::compautoClick);
    ShowResWindowBtn = button("ShowResWindowBtn", Tr("Results", "Resultat"),
                              Tr("View hidden result windows", "Visa dolda resultatfönster"),
                              &TDefSpice::ShowResWindowBtnClick);
    row->addStretch();
    return bar;
}

// The panels are stacked in one column. A hidden panel takes no room, so the visible one moves to
// the top and the node list gets the height that is left.
QWidget* TDefSpice::BuildPanels() {
    auto* side = forms::Make<QWidget>(this, "Panel2");
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(0, 0, 0, 0);

    col->addWidget(BuildRlcPanel(side));
    col->addWidget(BuildCouplingPanel(side));
    col->addWidget(BuildGeneratorPanel(side));
    VisaGrafBtn = forms::Make<QPushButton>(side, "VisaGrafBtn", Tr("View plot", "Visa kurva"));
    connect(VisaGrafBtn, &QPushButton::clicked, this, &TDefSpice::VisaGrafBtnClick);
    col->addWidget(VisaGrafBtn);

    col->addWidget(BuildDiodePanel(side));
    col->addWidget(BuildSwitchPanel(side));
    col->addWidget(BuildControlledSourcePanel(side));

    NodList = forms::Make<QListWidget>(side, "NodList");
    NodList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(NodList, &QListWidget::itemSelectionChanged, this, &TDefSpice::ListSelectionChanged);
    col->addWidget(NodList, 1);
    Memo1 = forms::Make<QPlainTextEdit>(side, "Memo1");
    Memo1->setPlaceholderText(Tr("Notes", "Anteckningar"));
    Memo1->setMaximumHeight(90);
    // Notes go into the circuit at once as they are typed and need no ApplyPanels. The guard
    // leaves out changes the program makes itself, which would otherwise be written back.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing_)
            return;
        const std::string t = S(Memo1->toPlainText());
        // An empty box gives an empty list and not a list with one blank line, because AskToSave
        // and Spara1Click take a circuit with no lines and no notes as empty.
        Circuit.text.notes = t.empty() ? std::vector<std::string>{} : base::SplitLines(t);
    });
    col->addWidget(Memo1);
    col->addStretch();
    return side;
}

// Resistor, inductor, capacitor.
QGroupBox* TDefSpice::BuildRlcPanel(QWidget* parent) {
    // One panel serves three component kinds; FillPanel changes the labels and hides the rows that
    // the selected kind does not use.
    PanelRLC = forms::Make<QGroupBox>(parent, "PanelRLC");
    auto* f = new QFormLayout(PanelRLC);
    rlcvaluelabel =
        forms::Make<QLabel>(PanelRLC, "rlcvaluelabel", Tr("Resistance [ohm]", "Resistans [ohm]"));
    rlcvalue = Field(PanelRLC, "rlcvalue");
    f->addRow(rlcvaluelabel, rlcvalue);
    rlcinitlabel =
        forms::Make<QLabel>(PanelRLC, "rlcinitlabel", Tr("Initial value [A]", "Initialvärde [A]"));
    rlcinitvalue = Field(PanelRLC, "rlcinitvalue");
    f->addRow(rlcinitlabel, rlcinitvalue);
    rlcname = Field(PanelRLC, "rlcname");
    f->addRow(forms::Make<QLabel>(PanelRLC, "rlcnamelabel", Tr("Name", "Namn")), rlcname);
    ReadResistanceFromFile =
        forms::Make<QCheckBox>(PanelRLC, "ReadResistanceFromFile",
                               Tr("Read frequency data from file", "Läs frekvensdata från fil"));
    f->addRow(ReadResistanceFromFile);
    ResFileName = Field(PanelRLC, "ResFileName");
    ResFileLabel = forms::Make<QLabel>(PanelRLC, "ResFileLabel", Tr("File name", "Filnamn"));
    f->addRow(ResFileLabel, ResFileName);
    ResFileBrowse =
        forms::Make<QPushButton>(PanelRLC, "ResFileBrowse", Tr("Browse...", "Bläddra..."));
    f->addRow(ResFileBrowse);
    // Connected to clicked, which only the user causes, so FillPanel can set the box without
    // changing the line. A tick disables the value field and shows the file fields.
    connect(ReadResistanceFromFile, &QCheckBox::clicked, this, [this](bool ticked) {
        rlcvalue->setText(
            Q(schematic::ResistanceFromFileValue(Text(rlcvalue), ticked, Circuit.defaults.res)));
        rlcvalue->setEnabled(!ticked);
        for (QWidget* w : {static_cast<QWidget*>(ResFileLabel), static_cast<QWidget*>(ResFileName),
                           static_cast<QWidget*>(ResFileBrowse)})
            w->setVisible(ticked);
        // The file is not checked yet, since the user has had no chance to name one when the box
        // is first ticked. The panel stays as it is and only the drawing follows.
        if (ApplyRlc(false))
            Repaint(false);
    });
    connect(ResFileBrowse, &QPushButton::clicked, this,
            [this] { BrowseDataFile(ResFileName, false); });
    return PanelRLC;
}

QGroupBox* TDefSpice::BuildCouplingPanel(QWidget* parent) {
    PanelM = forms::Make<QGroupBox>(parent, "PanelM");
    auto* f = new QFormLayout(PanelM);
    mlabel = forms::Make<QLabel>(PanelM, "mlabel", Tr("Coupling factor", "Kopplingsfaktor"));
    mvalue = Field(PanelM, "mvalue");
    f->addRow(mlabel, mvalue);
    mname = Field(PanelM, "mname");
    f->addRow(forms::Make<QLabel>(PanelM, "mnamelabel", Tr("Name", "Namn")), mname);
    return PanelM;
}

QGroupBox* TDefSpice::BuildGeneratorPanel(QWidget* parent) {
    PanelGen = forms::Make<QGroupBox>(parent, "PanelGen");
    auto* v = new QVBoxLayout(PanelGen);
    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(PanelGen);
    int k = 0;
    for (const kinds::GeneratorKind& g : kinds::Generators()) {
        // A kind without a panel description gets no button here.
        if (!g.circuitPanel)
            continue;
        auto* r = forms::Make<QRadioButton>(PanelGen, std::string(g.circuitPanel->button).c_str(),
                                            Tr(g.circuitPanel->caption));
        group->addButton(r);
        // Three buttons to a row: k = 4 lands in row 1, column 1. As k counts the buttons made and
        // not the kinds passed, a skipped kind leaves no gap.
        grid->addWidget(r, k / 3, k % 3);
        ++k;
        const int code = g.code;
        // The user's own choice is written to the line at once, as the second argument says.
        // FillPanel shows the kind of a line without writing.
        connect(r, &QRadioButton::clicked, this, [this, code] { ShowGeneratorType(code, true); });
        GenTypes[code] = r;
    }
    v->addLayout(grid);
    auto* f = new QFormLayout;
    // Six rows serve the kinds that take plain parameters. ShowGeneratorType sets the labels and
    // hides the rows that a kind does not use.
    for (int p = 0; p < 6; ++p) {
        const std::string n = std::to_string(p + 1);
        GenLabels[p] = forms::Make<QLabel>(PanelGen, ("Labelp" + n).c_str());
        GenValues[p] = Field(PanelGen, ("p" + n + "value").c_str());
        f->addRow(GenLabels[p], GenValues[p]);
    }
    genname = Field(PanelGen, "genname");
    f->addRow(forms::Make<QLabel>(PanelGen, "gennamelabel", Tr("Name", "Namn")), genname);
    v->addLayout(f);
    v->addWidget(BuildTimeDataPart(PanelGen));
    v->addWidget(BuildFrequencyDataPart(PanelGen));
    // The data-file parts' names follow the generator's name.
    for (QLineEdit* e : {TdatName, FdatName})
        connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { genname->setText(t); });
    return PanelGen;
}

QWidget* TDefSpice::BuildTimeDataPart(QWidget* parent) {
    PanelTdat = forms::Make<QWidget>(parent, "PanelTdat");
    auto* t = new QFormLayout(PanelTdat);
    t->setContentsMargins(0, 0, 0, 0);
    TdatFileName = Field(PanelTdat, "TdatFileName");
    t->addRow(forms::Make<QLabel>(PanelTdat, "TdatFileLabel", Tr("File name", "Filnamn")),
              TdatFileName);
    auto* browse =
        forms::Make<QPushButton>(PanelTdat, "BrowseTdatBtn", Tr("Browse...", "Bläddra..."));
    t->addRow(browse);
    // The flag says that the field belongs to the generator panel; the field itself tells
    // BrowseDataFile which library folder to open.
    connect(browse, &QPushButton::clicked, this, [this] { BrowseDataFile(TdatFileName, true); });
    auto* define = forms::Make<QPushButton>(PanelTdat, "CreateTdatBtn",
                                            Tr("Define / inspect", "Definiera / granska"));
    t->addRow(define);
    connect(define, &QPushButton::clicked, this, &TDefSpice::CreateTdatBtnClick);
    TdatScale = Field(PanelTdat, "TdatScale");
    t->addRow(forms::Make<QLabel>(PanelTdat, "TdatScaleLabel", Tr("Scale factor", "Skalfaktor")),
              TdatScale);
    TdatDelay = Field(PanelTdat, "TdatDelay");
    t->addRow(forms::Make<QLabel>(PanelTdat, "TdatDelayLabel", Tr("Delay [s]", "Fördröjning [s]")),
              TdatDelay);
    TdatRep = Field(PanelTdat, "TdatRep");
    t->addRow(
        forms::Make<QLabel>(PanelTdat, "TdatRepLabel", Tr("Repetition [Hz]", "Repetition [Hz]")),
        TdatRep);
    TdatName = Field(PanelTdat, "TdatName");
    t->addRow(forms::Make<QLabel>(PanelTdat, "TdatNameLabel", Tr("Name", "Namn")), TdatName);
    return PanelTdat;
}

QWidget* TDefSpice::BuildFrequencyDataPart(QWidget* parent) {
    PanelFdat = forms::Make<QWidget>(parent, "PanelFdat");
    auto* t = new QFormLayout(PanelFdat);
    t->setContentsMargins(0, 0, 0, 0);
    FdatFileName = Field(PanelFdat, "FdatFileName");
    t->addRow(forms::Make<QLabel>(PanelFdat, "FdatFileLabel", Tr("File name", "Filnamn")),
              FdatFileName);
    auto* browse =
        forms::Make<QPushButton>(PanelFdat, "BrowseFdatBtn", Tr("Browse...", "Bläddra..."));
    t->addRow(browse);
    connect(browse, &QPushButton::clicked, this, [this] { BrowseDataFile(FdatFileName, true); });
    FdatScale = Field(PanelFdat, "FdatScale");
    t->addRow(forms::Make<QLabel>(PanelFdat, "FdatScaleLabel", Tr("Scale factor", "Skalfaktor")),
              FdatScale);
    FdatName = Field(PanelFdat, "FdatName");
    t->addRow(forms::Make<QLabel>(PanelFdat, "FdatNameLabel", Tr("Name", "Namn")), FdatName);
    auto* plot = forms::Make<QPushButton>(PanelFdat, "VisaFDatGraf", Tr("View plot", "Visa kurva"));
    t->addRow(plot);
    connect(plot, &QPushButton::clicked, this, &TDefSpice::VisaFDatGrafClick);
    return PanelFdat;
}

QGroupBox* TDefSpice::BuildDiodePanel(QWidget* parent) {
    PanelDiod = forms::Make<QGroupBox>(parent, "PanelDiod");
    auto* f = new QFormLayout(PanelDiod);
    // Takes the member by reference, creates the field in it and adds a label named after it.
    auto add = [&](QLineEdit*& e, const char* name, const Tr& label) {
        e = Field(PanelDiod, name);
        f->addRow(forms::Make<QLabel>(PanelDiod, (std::string(name) + "label").c_str(), label), e);
    };
    add(vfvalue, "vfvalue", Tr("Forward voltage drop [V]", "Spänningsfall framriktning [V]"));
    add(vzvalue, "vzvalue", Tr("Zener voltage [V]", "Zenerspänning [V]"));
    add(rfvalue, "rfvalue", Tr("Resistance in forward dir. [ohm]", "Resistans framriktning [ohm]"));
    add(rrvalue, "rrvalue", Tr("Resistance in reverse dir. [ohm]", "Resistans backriktning [ohm]"));
    add(rzvalue, "rzvalue", Tr("Zener resistance [ohm]", "Zenerresistans [ohm]"));
    add(diodname, "diodname", Tr("Name", "Namn"));
    zenercheck = forms::Make<QCheckBox>(PanelDiod, "zenercheck", Tr("Zener diode", "Zenerdiod"));
    f->addRow(zenercheck);
    auto* flip = forms::Make<QPushButton>(PanelDiod, "Button1", Tr("Flip direction", "Vänd diod"));
    f->addRow(flip);
    // The signal toggled also comes when FillPanel sets the box. The two Zener fields follow in
    // both cases, but the line is changed only when the user ticks, hence the test of filling_.
    connect(zenercheck, &QCheckBox::toggled, this, [this](bool on) {
        vzvalue->setEnabled(on);
        rzvalue->setEnabled(on);
        if (filling_)
            return;
        schematic::SetZener(Circuit, panelRow_, on);
        // The panel is not refilled, since that would replace values typed in the other fields but
        // not yet applied.
        Repaint(false);
    });
    // Flipping changes the line itself at once; the panel shows no direction and can stay as it
    // is.
    connect(flip, &QPushButton::clicked, this, [this] {
        schematic::FlipDiode(Circuit, panelRow_);
        Repaint(false);
    });
    return PanelDiod;
}

QGroupBox* TDefSpice::BuildSwitchPanel(QWidget* parent) {
    PanelSwitch = forms::Make<QGroupBox>(parent, "PanelSwitch");
    auto* v = new QVBoxLayout(PanelSwitch);
    typetime =
        forms::Make<QRadioButton>(PanelSwitch, "typetime", Tr("Time triggered", "Tidsstyrd"));
    typevoltage = forms::Make<QRadioButton>(PanelSwitch, "typevoltage",
                                            Tr("Voltage triggered", "Spänningsstyrd"));
    typecurrent = forms::Make<QRadioButton>(PanelSwitch, "typecurrent",
                                            Tr("Current triggered", "Strömstyrd"));
    for (QRadioButton* r : {typetime, typevoltage, typecurrent})
        v->addWidget(r);
    // A braced list builds in order, which keeps the tab order.
    for (QWidget* w : {BuildTimeTriggerPart(PanelSwitch), BuildVoltageTriggerPart(PanelSwitch),
                       BuildCurrentTriggerPart(PanelSwitch)})
        v->addWidget(w);
    auto* f = new QFormLayout;
    switchname = Field(PanelSwitch, "switchname");
    f->addRow(forms::Make<QLabel>(PanelSwitch, "switchnamelabel", Tr("Name", "Namn")), switchname);
    v->addLayout(f);
    // The numbers 1, 2 and 3 for time, voltage and current are those that the line's kind field
    // holds. FillPanel reads them and ApplyPanels hands them over, so the three places must agree.
    connect(typetime, &QRadioButton::clicked, this, [this] { ShowSwitchKind(1); });
    connect(typevoltage, &QRadioButton::clicked, this, [this] { ShowSwitchKind(2); });
    connect(typecurrent, &QRadioButton::clicked, this, [this] { ShowSwitchKind(3); });
    return PanelSwitch;
}

QWidget* TDefSpice::BuildTimeTriggerPart(QWidget* parent) {
    PanelTimeTrig = forms::Make<QWidget>(parent, "PanelTimeTrig");
    auto* f = new QFormLayout(PanelTimeTrig);
    taction = Field(PanelTimeTrig, "taction");
    f->addRow(forms::Make<QLabel>(PanelTimeTrig, "tactionlabel",
                                  Tr("Activate at T [s]", "Aktivera vid T [s]")),
              taction);
    // Opening and closing at T form a group of their own, apart from the choice of trigger.
    auto* g = new QButtonGroup(PanelTimeTrig);
    opensw = forms::Make<QRadioButton>(PanelTimeTrig, "opensw",
                                       Tr("Open switch at T", "Öppna brytaren vid T"));
    closesw = forms::Make<QRadioButton>(PanelTimeTrig, "closesw",
                                        Tr("Close switch at T", "Stäng brytaren vid T"));
    g->addButton(opensw);
    g->addButton(closesw);
    f->addRow(opensw);
    f->addRow(closesw);
    return PanelTimeTrig;
}

QWidget* TDefSpice::BuildVoltageTriggerPart(QWidget* parent) {
    PanelVoltTrig = forms::Make<QWidget>(parent, "PanelVoltTrig");
    auto* f = new QFormLayout(PanelVoltTrig);
    f->addRow(forms::Make<QLabel>(PanelVoltTrig, "voltlabel",
                                  Tr("Switch is normally open", "Brytaren är normalt öppen")));
    uclose = Field(PanelVoltTrig, "uclose");
    f->addRow(
        forms::Make<QLabel>(PanelVoltTrig, "ucloselabel",
                            Tr("Close switch when |U| >= [V]", "Stäng brytaren då |U| >= [V]")),
        uclose);
    iopen = Field(PanelVoltTrig, "iopen");
    f->addRow(
        forms::Make<QLabel>(PanelVoltTrig, "iopenlabel",
                            Tr("Open switch when |I| <= [A]", "Öppna brytaren då |I| <= [A]")),
        iopen);
    return PanelVoltTrig;
}

QWidget* TDefSpice::BuildCurrentTriggerPart(QWidget* parent) {
    PanelCurrTrig = forms::Make<QWidget>(parent, "PanelCurrTrig");
    auto* f = new QFormLayout(PanelCurrTrig);
    f->addRow(forms::Make<QLabel>(PanelCurrTrig, "currlabel",
                                  Tr("Switch is normally closed", "Brytaren är normalt sluten")));
    iopen2 = Field(PanelCurrTrig, "iopen2");
    f->addRow(
        forms::Make<QLabel>(PanelCurrTrig, "iopen2label",
                            Tr("Open switch when |I| >= [A]", "Öppna brytaren då |I| >= [A]")),
        iopen2);
    return PanelCurrTrig;
}

QGroupBox* TDefSpice::BuildControlledSourcePanel(QWidget* parent) {
    PanelControlledSource = forms::Make<QGroupBox>(parent, "PanelControlledSource");
    auto* v = new QVBoxLayout(PanelControlledSource);
    auto* g = new QButtonGroup(PanelControlledSource);
    // The order is fixed: a source's kind number is its place in this list plus one, both when a
    // line is shown and when it is read from the buttons.
    const Tr kinds[] = {Tr("Voltage controlled voltage source", "Spänningsstyrd spänningskälla"),
                        Tr("Current controlled voltage source", "Strömstyrd spänningskälla"),
                        Tr("Voltage controlled current source", "Spänningsstyrd strömkälla"),
                        Tr("Current controlled current source", "Strömstyrd strömkälla")};
    for (int k = 0; k < 4; ++k) {
        vcgentype[k] = forms::Make<QRadioButton>(
            PanelControlledSource, ("vcgentype" + std::to_string(k + 1)).c_str(), kinds[k]);
        g->addButton(vcgentype[k]);
        v->addWidget(vcgentype[k]);
    }
    auto* f = new QFormLayout;
    cgengain = Field(PanelControlledSource, "cgengain");
    f->addRow(
        forms::Make<QLabel>(PanelControlledSource, "cgengainlabel", Tr("Gain", "Förstärkning")),
        cgengain);
    auto spin = [&](QSpinBox*& s, const char* name) {
        s = forms::Make<QSpinBox>(PanelControlledSource, name);
        s->setRange(0, 1000);
        // A change of a control node goes to the line at once, so the drawing follows the spinner.
        // While the program fills the spinners this is held back; otherwise the line would be
        // written with some of the coordinates still old.
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (filling_)
                return;
            schematic::UpdateControlledSourceLine(Circuit, ControlledSourceValues());
            Repaint(false);
        });
    };
    spin(x4t, "x4t");
    spin(y4t, "y4t");
    spin(x3t, "x3t");
    spin(y3t, "y3t");
    auto pair = [&](QSpinBox* x, QSpinBox* y) {
        auto* h = new QHBoxLayout;
        h->addWidget(forms::Make<QLabel>(PanelControlledSource, "xlabel", Tr("X", "X")));
        h->addWidget(x);
        h->addWidget(forms::Make<QLabel>(PanelControlledSource, "ylabel", Tr("Y", "Y")));
        h->addWidget(y);
        return h;
    };
    f->addRow(forms::Make<QLabel>(PanelControlledSource, "controlnodeslabel",
                                  Tr("Control nodes", "Styrnoder")));
    f->addRow(forms::Make<QLabel>(PanelControlledSource, "posnodelabel",
                                  Tr("Positive node", "Positiv nod")),
              pair(x4t, y4t));
    f->addRow(forms::Make<QLabel>(PanelControlledSource, "negnodelabel",
                                  Tr("Negative node", "Negativ nod")),
              pair(x3t, y3t));
    // The first entry is a heading and not a component, which is why the handler ignores index 0.
    NodesFromCompDropDown = forms::Make<QComboBox>(PanelControlledSource, "NodesFromCompDropDown");
    f->addRow(NodesFromCompDropDown);
    connect(NodesFromCompDropDown, &QComboBox::activated, this,
            &TDefSpice::NodesFromCompDropDownClick);
    cgenname = Field(PanelControlledSource, "cgenname");
    f->addRow(forms::Make<QLabel>(PanelControlledSource, "cgennamelabel", Tr("Name", "Namn")),
              cgenname);
    v->addLayout(f);
    return PanelControlledSource;
}

void TDefSpice::SetGrid(int pitch) {
    // The pitch is kept between 10 and 200 whoever asks: a request for 5 gives 10, and 250 gives
    // 200.
    Circuit.view.pitch = std::clamp(pitch, 10, 200);
    Repaint(false);
}

void TDefSpice::Gridstorlek1Click() {
    TSetComponentSize dialog(this);
    dialog.EnsureCreated();
    dialog.UpDown1->setValue(Circuit.view.pitch);
    if (dialog.ShowModal() == forms::mrOk)
        SetGrid(dialog.UpDown1->value());
    Repaint(false);
}

void TDefSpice::Defaultinstllningar1Click() {
    TSetSpiceStartUp dialog(this);
    dialog.EnsureCreated();
    schematic::Defaults& d = Circuit.defaults;
    dialog.rest->setText(Q(base::FloatToStr(d.res)));
    dialog.indt->setText(Q(base::FloatToStr(d.ind)));
    dialog.capt->setText(Q(base::FloatToStr(d.cap)));
    dialog.mutualt->setText(Q(base::FloatToStr(d.mutual)));
    dialog.UpDown1->setValue(Options.DefaultGrid);
    dialog.showgrid->setChecked(Options.ShowGrid);
    dialog.shownodlist->setChecked(Options.ShowNodList);
    dialog.shownames->setChecked(Options.ShowName);
    // Names win when both options are set, the same rule as in DrawingOptions, so the dialog shows
    // what is really drawn.
    dialog.showvalues->setChecked(Options.ShowValue && !Options.ShowName);
    dialog.showtimedomainresults->setChecked(Options.ShowTimeDomainResults);
    dialog.showfrequencydomainresults->setChecked(Options.ShowFrequencyDomainResults);
    // The setting counts the formats from 1 and the combo box from 0: format 2 is index 1. The
    // value is turned back the same way after OK.
    dialog.ComboFormat->setCurrentIndex(Options.FreqPlotFormat - 1);
    dialog.ComboFormat->setEnabled(Options.ShowFrequencyDomainResults);
    dialog.dblclickforstaydown->setChecked(Options.DblClickForStayDown);
    // A stored type outside the list is brought to the nearest valid index, 0 to 12.
    dialog.GenTypeCombo->setCurrentIndex(std::clamp(d.genType, 0, 12));
    // The generator parameters are the dialog's own: taken on its OK.
    dialog.ParametersChanged = [&d] { d.genP = SetDefaultGenPara->Values; };
    if (dialog.ShowModal() != forms::mrOk)
        return;
    d.res = dialog.Res, d.ind = dialog.Ind, d.cap = dialog.Cap, d.mutual = dialog.Mutual;
    Options.DefaultGrid = dialog.UpDown1->value();
    Options.ShowGrid = dialog.showgrid->isChecked();
    Options.ShowNodList = dialog.shownodlist->isChecked();
    Options.ShowName = dialog.shownames->isChecked();
    Options.ShowValue = dialog.showvalues->isChecked();
    Options.ShowTimeDomainResults = dialog.showtimedomainresults->isChecked();
    Options.ShowFrequencyDomainResults = dialog.showfrequencydomainresults->isChecked();
    Options.FreqPlotFormat = dialog.ComboFormat->currentIndex() + 1;
    Options.DblClickForStayDown = dialog.dblclickforstaydown->isChecked();
    d.genType = dialog.GenTypeCombo->currentIndex();
    ShowViewChecks();
    // The default pitch becomes the pitch of the open circuit too, and SetGrid redraws it with the
    // other new settings.
    SetGrid(Options.DefaultGrid);
    // The settings are stored right after OK as well as when the window closes.
    WriteSettings();
}

// Brings the menu marks and the node list in line with Options. Setting a mark from code does not
// emit triggered, so the handlers of the items do not run.
void TDefSpice::ShowViewChecks() {
    Visagridpunkter->setChecked(Options.ShowGrid);
    Visanodlista1->setChecked(Options.ShowNodList);
    NodList->setVisible(Options.ShowNodList);
    (Options.ShowName    ? Visakomponentnamn
     : Options.ShowValue ? Visakomponentvarden
                         : Visaingenting)
        ->setChecked(true);
}

void TDefSpice::Instllningar1Click() {
    // Its commands repaint, which would refill an open panel with its line.
    ChooseTool(Tool::Pointer);
    ShowViewChecks();
}

// Steps through the tools in a ring of 13, in an order of its own that differs from the tool
// bar's. Adding n - 1 before the modulo steps back without a negative index: from the pointer,
// place 0, back gives (0 + 12) % 13 = 12, connection node B, and next from there gives 13 % 13 =
// 0, the pointer.
void TDefSpice::StepTool(bool next) {
    static constexpr Tool kRing[] = {Tool::Pointer, Tool::R, Tool::L,    Tool::C, Tool::D,
                                     Tool::S,       Tool::M, Tool::Lead, Tool::V, Tool::I,
                                     Tool::Y,       Tool::A, Tool::B};
    constexpr int n = int(std::size(kRing));
    int at = 0;
    while (at < n && kRing[at] != tool_)
        ++at;
    ChooseTool(kRing[(at + (next ? 1 : n - 1)) % n]);
}

// Turning the wheel towards the user gives a negative delta and the next tool. A purely sideways
// turn, or a circuit that is only viewed, leaves the event to the base class.
void TDefSpice::wheelEvent(QWheelEvent* event) {
    if (!Circuit.editable || event->angleDelta().y() == 0)
        return Form::wheelEvent(event);
    StepTool(event->angleDelta().y() < 0);
    event->accept();
}

// Both options are written together, so choosing one text kind switches the other off.
void TDefSpice::SetTextMode(schematic::TextMode mode) {
    Options.ShowName = mode == schematic::TextMode::Names;
    Options.ShowValue = mode == schematic::TextMode::Values;
    Repaint();
}

// Turns the two flags into one text mode, with names first: if both are set, names are drawn.
schematic::DrawOptions TDefSpice::DrawingOptions() const {
    schematic::DrawOptions o;
    o.grid = Options.ShowGrid;
    o.text = Options.ShowName    ? schematic::TextMode::Names
             : Options.ShowValue ? schematic::TextMode::Values
                                 : schematic::TextMode::None;
    o.referencePlane = ReferencePlaneMode;
    return o;
}

// Stored numbers may lie outside what the window can use, so pitch and plot format are clamped: a
// stored pitch of 5 is taken as 10, and a format of 7 as 3. The menu items and the node list must
// exist before this runs, since the last two calls update them.
void TDefSpice::ReadSettings() {
    sys::Registry r;
    auto real = [&](const char* name, double def) {
        return circuitsettings::ReadReal(r, name, def);
    };
    Options.DefaultGrid = std::clamp(r.ReadInteger("Circuit", "DefaultGrid", 60), 10, 200);
    schematic::Defaults& d = Circuit.defaults;
    d.res = real("DefaultRes", 100);
    d.ind = real("DefaultInd", 1e-6);
    d.cap = real("DefaultCap", 1e-11);
    d.mutual = real("DefaultMutual", 0.8);
    d.vf = real("DefaultVf", 0.7);
    d.vz = real("DefaultVz", -5.6);
    d.rf = real("DefaultRf", 1.1);
    d.rr = real("DefaultRr", 1e7);
    d.rz = real("DefaultRz", 2);
    circuitsettings::ReadDefaultGenerator(r, d);
    Options.ShowGrid = r.ReadBool("Circuit", "ShowGrid", true);
    Options.ShowNodList = r.ReadBool("Circuit", "ShowNodList", false);
    Options.ShowName = r.ReadBool("Circuit", "ShowName", true);
    Options.ShowValue = r.ReadBool("Circuit", "ShowValue", false);
    Options.DblClickForStayDown = r.ReadBool("Circuit", "DblClickForStayDown", true);
    Options.DeleteTempFile = r.ReadBool("Circuit", "DeleteTempFile", true);
    Options.ShowTimeDomainResults = r.ReadBool("Circuit", "ShowTimeDomainResults", true);
    Options.ShowFrequencyDomainResults = r.ReadBool("Circuit", "ShowFrequencyDomainResults", true);
    Options.FreqPlotFormat = std::clamp(r.ReadInteger("Circuit", "FreqPlotFormat", 1), 1, 3);
    // The list gets five entries even when fewer files are stored. The blank ones keep their
    // places, and UpdateRecentItems hides them.
    RecentFiles.clear();
    for (int k = 1; k <= 5; ++k)
        RecentFiles.push_back(r.ReadString("Circuit", "mru" + std::to_string(k), ""));
    ShowViewChecks();
    UpdateRecentItems();
}

void TDefSpice::WriteSettings() const {
    sys::Registry r;
    const schematic::Defaults& d = Circuit.defaults;
    r.WriteInteger("Circuit", "DefaultGrid", Options.DefaultGrid);
    // Real values are stored as text, which is how ReadReal expects to find them.
    const std::pair<const char*, double> reals[] = {
        {"DefaultRes", d.res},       {"DefaultInd", d.ind}, {"DefaultCap", d.cap},
        {"DefaultMutual", d.mutual}, {"DefaultVf", d.vf},   {"DefaultVz", d.vz},
        {"DefaultRf", d.rf},         {"DefaultRr", d.rr},   {"DefaultRz", d.rz}};
    for (const auto& [name, v] : reals)
        r.WriteString("Circuit", name, base::FloatToStr(v));
    r.WriteBool("Circuit", "ShowGrid", Options.ShowGrid);
    r.WriteBool("Circuit", "ShowNodList", Options.ShowNodList);
    r.WriteBool("Circuit", "ShowName", Options.ShowName);
    r.WriteBool("Circuit", "ShowValue", Options.ShowValue);
    r.WriteBool("Circuit", "DblClickForStayDown", Options.DblClickForStayDown);
    r.WriteBool("Circuit", "DeleteTempFile", Options.DeleteTempFile);
    r.WriteBool("Circuit", "ShowTimeDomainResults", Options.ShowTimeDomainResults);
    r.WriteBool("Circuit", "ShowFrequencyDomainResults", Options.ShowFrequencyDomainResults);
    r.WriteInteger("Circuit", "FreqPlotFormat", Options.FreqPlotFormat);
    r.WriteInteger("Circuit", "DefaultGenType", d.genType);
    // The five places are written whatever the length of the list; a blank overwrites a name left
    // from an earlier, longer one.
    for (size_t k = 0; k < 5; ++k)
        r.WriteString("Circuit", "mru" + std::to_string(k + 1),
                      k < RecentFiles.size() ? RecentFiles[k] : "");
}

// Puts the file first and removes its older mention, so a file appears once. With A, B, C in the
// list, opening C gives C, A, B, C and then C, A, B.
void TDefSpice::AddToRecentFiles(const std::string& file) {
    // A hand-over's private file is no file of the user's.
    if ((!HandOverFile.empty() && file == HandOverFile) || !base::FileExists(file))
        return;
    RecentFiles.insert(RecentFiles.begin(), file);
    // The search runs from the end and stops before place 0, where the new entry has just been
    // put. One removal is enough, since the name stood in the list once at the most.
    for (size_t k = RecentFiles.size(); k-- > 1;)
        if (RecentFiles[k] == file) {
            RecentFiles.erase(RecentFiles.begin() + long(k));
            break;
        }
    if (RecentFiles.size() > 5)
        RecentFiles.resize(5);
    UpdateRecentItems();
}

// An item without a name is hidden and disabled, and so are the items while a handed-over list or
// a viewed circuit is open.
void TDefSpice::UpdateRecentItems() {
    // A circuit handed over in a list has no file to replace it with.
    const bool marker =
        Mode == Opening::Grounding || Mode == Opening::Reference || Mode == Opening::ViewOnly;
    for (size_t k = 0; k < RecentItems.size(); ++k) {
        const std::string name = k < RecentFiles.size() ? RecentFiles[k] : "";
        // "&1 path": the number is the item's key; an "&" of the path is shown as such.
        RecentItems[k]->setText("&" + QString::number(k + 1) + " " +
                                Q(name).replace('&', QLatin1String("&&")));
        RecentItems[k]->setVisible(!name.empty() && !marker);
        RecentItems[k]->setEnabled(!name.empty() && !marker);
    }
}

void TDefSpice::UpdateCaption() {
    // A caller's private file is no name to the user: what it belongs to is.
    const bool handedOver = !HandOverFile.empty() && CurrentFile == HandOverFile;
    SetCaption(forms::Text(base::LoadStr(669) + " - " +
                           (handedOver && !HandOverOwner.empty() ? HandOverOwner : CurrentFile)));
    // Whether New and Save are allowed depends on CurrentFile, so they are settled again whenever
    // the caption changes.
    EnableNewAndSave();
}

void TDefSpice::EnableNewAndSave() {
    // A caller's private file is saved by closing; a library circuit opened
    // in its place is the user's own file again.
    const bool marker = Mode == Opening::Grounding || Mode == Opening::Reference;
    const bool view = Mode == Opening::ViewOnly;
    Nytt1->setEnabled(!view && !marker && !OnHandOverFile());
    Spara1->setEnabled(!view && !marker && !OnHandOverFile());
}

// An empty error text means that the file was written. CurrentFile changes only after that, so
// after a failed write the window still names the old file. With setCurrent false a copy is
// written and the circuit keeps its name.
bool TDefSpice::SaveCircuit(const fs::path& file, bool setCurrent) {
    if (const std::string error = schematic::SaveCircuit(file, Circuit.text); !error.empty()) {
        forms::ErrorBox(forms::Text(base::Msg(978) + file.string() + ": " + error));
        return false;
    }
    if (setCurrent) {
        CurrentFile = file.string();
        UpdateCaption();
    }
    return true;
}

// Replaces the open circuit by the one in the file and returns false, with a message shown, when
// it cannot be read. The new circuit is not drawn here after the reset; the callers centre it and
// repaint.
bool TDefSpice::LoadCircuit(const fs::path& file) {
    // A circuit handed over opens whatever its generator times: the panel mends them.
    const bool handedOver = Mode == Opening::HandOver && file.string() == HandOverFile;
    const schematic::LoadResult r = schematic::LoadCircuit(
        file, handedOver ? schematic::GeneratorTimes::Kept : schematic::GeneratorTimes::Refused);
    if (r.failure != schematic::LoadFailure::None) {
        // What was open stays as it was: the file is read whole before anything is replaced.
        const QString why = r.error.empty() ? QString() : "\n" + Q(r.error);
        forms::MessageBox(forms::Str(r.Message()) + why, forms::Str(1), forms::Icon::Warning);
        return false;
    }
    // The panel must be hidden before ChooseTool, which would otherwise apply its values or refuse
    // the change of tool. Hidden, it has nothing to write, and its row number cannot reach into
    // the new circuit.
    HidePanels();
    Circuit.view.scrollX = Circuit.view.scrollY = 0;
    ChooseTool(Tool::Pointer);
    Circuit.Reset(r.circuit);
    // The notes box is filled from the circuit, and the flag keeps its textChanged handler from
    // writing them back.
    syncing_ = true;
    Memo1->setPlainText(Q([&] {
        std::string t;
        for (size_t k = 0; k < r.circuit.notes.size(); ++k)
            t += (k ? "\n" : "") + r.circuit.notes[k];
        return t;
    }()));
    syncing_ = false;
    CurrentFile = file.string();
    UpdateCaption();
    AddToRecentFiles(file.string());
    return true;
}

// Three texts can stand in CurrentFile without being a file: not defined, and the titles FormShow
// gives a grounding list and a reference list.
bool TDefSpice::NamesAFile() const {
    return !CurrentFile.empty() && CurrentFile != NotDefined() &&
           CurrentFile != base::LoadStr(468) && CurrentFile != base::LoadStr(477);
}

bool TDefSpice::OnHandOverFile() const {
    return Mode == Opening::HandOver && CurrentFile == HandOverFile;
}

// Rebuilds all that is seen of the circuit: picture, edge strips, node list and, unless told
// otherwise, the panel of a single selected line. Callers pass false to keep what is typed in an
// open panel.
void TDefSpice::Repaint(bool fillPanel) {
    Circuit.Repainted();
    // The hover marks and the lead's band refer to the old drawing, so they are taken away until
    // the mouse moves again.
    PaintBox1->Mark = {};
    PaintBox1->BandShown = false;
    // The view may still have no size; at least one pixel each way keeps the picture and the scale
    // usable.
    Circuit.view.width = std::max(PaintBox1->width(), 1);
    Circuit.view.height = std::max(PaintBox1->height(), 1);
    PaintBox1->Unit = Circuit.view.Unit();
    {
        // The block ends the surface's frame before the QPainter below opens the same picture, as
        // one image takes one active painter at a time.
        PainterSurface surface(PaintBox1->Picture);
        surface.Resize(Circuit.view.width, Circuit.view.height);
        const PainterSurface::Frame frame(surface);
        strips_ = schematic::DrawSchematic(surface, Circuit, DrawingOptions());
    }
    // The red strips along the edges with circuit beyond them.
    {
        QPainter p(&PaintBox1->Picture);
        const int W = Circuit.view.width, H = Circuit.view.height;
        if (strips_.left)
            p.fillRect(0, 0, 3, H, Qt::red);
        if (strips_.right)
            p.fillRect(W - 3, 0, 3, H, Qt::red);
        if (strips_.top)
            p.fillRect(0, 0, W, 3, Qt::red);
        if (strips_.bottom)
            p.fillRect(0, H - 3, W, 3, Qt::red);
    }
    SyncList();
    if (fillPanel) {
        // A negative answer means that there is no single selected line, and then no panel is
        // filled.
        const int one = Circuit.SingleSelected();
        if (one >= 0)
            FillPanel(one);
    }
    PaintBox1->update();
}

// Copies the circuit's notes and lines into their widgets. The flag holds for the whole copy,
// because clearing and filling the list sends selection signals that would otherwise be taken for
// the user's.
void TDefSpice::SyncList() {
    syncing_ = true;
    // The notes as the circuit holds them (a load, New, a caller's list).
    std::string notes;
    for (size_t k = 0; k < Circuit.text.notes.size(); ++k)
        notes += (k ? "\n" : "") + Circuit.text.notes[k];
    // The text is set only when it differs: setting it anew would move the cursor and empty the
    // box's own undo history while the user is typing.
    if (S(Memo1->toPlainText()) != notes)
        Memo1->setPlainText(Q(notes));
    NodList->clear();
    // Row i of the list is line i of the circuit, and other methods rely on that.
    for (size_t i = 0; i < Circuit.Size(); ++i) {
        NodList->addItem(Q(Circuit.Lines()[i]));
        NodList->item(int(i))->setSelected(Circuit.selected[i]);
    }
    syncing_ = false;
}

// Changes made by SyncList itself are ignored. If the open panel refuses its values, SyncList puts
// the earlier selection back, so the list still marks the line whose panel is open.
void TDefSpice::ListSelectionChanged() {
    if (syncing_)
        return;
    const bool modifier =
        QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!modifier && !ApplyPanels()) {
        SyncList();
        return;
    }
    HidePanels();
    for (int i = 0; i < NodList->count() && size_t(i) < Circuit.selected.size(); ++i)
        Circuit.selected[size_t(i)] = NodList->item(i)->isSelected();
    Repaint();
}

// Closes the panels without applying them: what was typed and not yet written is dropped. The row
// becomes -1, which means that no line belongs to a panel.
void TDefSpice::HidePanels() {
    for (QWidget* w :
         {static_cast<QWidget*>(PanelRLC), static_cast<QWidget*>(PanelM),
          static_cast<QWidget*>(PanelGen), static_cast<QWidget*>(PanelDiod),
          static_cast<QWidget*>(PanelSwitch), static_cast<QWidget*>(PanelControlledSource),
          static_cast<QWidget*>(VisaGrafBtn)})
        w->hide();
    panelRow_ = -1;
}

// The check returned here leaves its reason in dataFileFault_, where Reject picks it up. The old
// reason is cleared first, so a message cannot name a file from an earlier attempt.
schematic::DataFileCheck TDefSpice::DataFileCheck() {
    dataFileFault_.clear();
    return [this](const std::string& path, schematic::DataFile kind) {
        return DataFileFits(path, kind, dataFileFault_);
    };
}

// Turns the outcome of applying a panel into true or false: no fault gives true, a fault is shown
// and gives false. The focus then goes to the field at fault.
bool TDefSpice::Reject(const schematic::Applied& fault) {
    if (!fault)
        return true;
    QWidget* field = fault->focus.empty() ? nullptr : findChild<QWidget*>(Q(fault->focus));
    QString text = fault->message ? forms::Str(fault->message) : QString(Tr(fault->text));
    // A data file that does not fit: which file, where and why.
    if (fault->message == 912 && !dataFileFault_.empty())
        text = Q(dataFileFault_);
    // A value that is no number: which field and what it holds.
    if (auto* edit = qobject_cast<QLineEdit*>(field); edit && fault->message == 200)
        text = forms::FieldMessage(text, *edit);
    forms::MessageBox(text, forms::Str(1), forms::Icon::Warning);
    if (field)
        field->setFocus();
    // Tells OkBtnClick and Stng1Click, which learn nothing from ChooseTool's return, that the
    // window must stay open.
    okAccepted_ = false;
    return false;
}

// Collects the fields as text and leaves the judging to ApplyRlcPanel. With checkFile false the
// data file is not looked at, for use while the user is still choosing it.
bool TDefSpice::ApplyRlc(bool checkFile) {
    schematic::RlcPanel p;
    p.row = panelRow_;
    p.value = Text(rlcvalue);
    p.init = Text(rlcinitvalue);
    p.name = Text(rlcname);
    p.fileName = Text(ResFileName);
    // The test is relative to the panel, so it tells whether this kind of component uses the
    // field, even when the window itself is not on the screen.
    p.initVisible = rlcinitvalue->isVisibleTo(PanelRLC);
    p.fromFile =
        ReadResistanceFromFile->isVisibleTo(PanelRLC) && ReadResistanceFromFile->isChecked();
    return Reject(schematic::ApplyRlcPanel(Circuit, p, checkFile, DataFileCheck()));
}

// Reads the plain parameters and both data-file parts, visible or not; the code tells which of
// them count. If no button is checked, the code keeps its initial value.
schematic::GeneratorPanel TDefSpice::GeneratorValues() const {
    schematic::GeneratorPanel g;
    g.row = panelRow_;
    for (const auto& [code, r] : GenTypes)
        if (r->isChecked())
            g.code = code;
    for (int k = 0; k < 6; ++k)
        g.p[size_t(k)] = Text(GenValues[k]);
    g.name = Text(genname);
    g.tdatScale = Text(TdatScale), g.tdatDelay = Text(TdatDelay), g.tdatRep = Text(TdatRep);
    g.tdatName = Text(TdatName), g.tdatFile = Text(TdatFileName);
    g.fdatScale = Text(FdatScale), g.fdatName = Text(FdatName), g.fdatFile = Text(FdatFileName);
    return g;
}

bool TDefSpice::ApplyGenerator(bool checkFile) {
    return Reject(
        schematic::ApplyGeneratorPanel(Circuit, GeneratorValues(), checkFile, DataFileCheck()));
}

// The kind is the checked button's place plus one, 1 to 4, matching the order in which the buttons
// were built.
schematic::ControlledSourcePanel TDefSpice::ControlledSourceValues() const {
    schematic::ControlledSourcePanel p;
    p.row = panelRow_;
    for (int k = 0; k < 4; ++k)
        if (vcgentype[k]->isChecked())
            p.kind = k + 1;
    p.gain = Text(cgengain);
    p.name = Text(cgenname);
    p.x3 = x3t->value(), p.y3 = y3t->value(), p.x4 = x4t->value(), p.y4 = y4t->value();
    return p;
}

// Fills in the control nodes from the component picked in the box. The heading at index 0 and a
// name for which no nodes are found leave the panel alone.
void TDefSpice::NodesFromCompDropDownClick(int index) {
    schematic::ControlledSourcePanel p = ControlledSourceValues();
    if (index <= 0 ||
        !schematic::NodesFromComponent(Circuit, S(NodesFromCompDropDown->itemText(index)), p))
        return;
    filling_ = true; // one line update for the four spinners
    x3t->setValue(p.x3), y3t->setValue(p.y3), x4t->setValue(p.x4), y4t->setValue(p.y4);
    filling_ = false;
    schematic::UpdateControlledSourceLine(Circuit, p);
    // Back to the heading, so the same component can be picked again. The signal activated comes
    // only from the user, so this does not call the handler once more.
    NodesFromCompDropDown->setCurrentIndex(0);
    Repaint(false);
}

// Writes the open panel to its line and closes it. On a refusal it returns false at once and the
// panel stays open with its text, so the caller must stop there. With no panel open it returns
// true. The drawing is not renewed here; that is the caller's part.
bool TDefSpice::ApplyPanels() {
    if (PanelRLC->isVisibleTo(this) && !ApplyRlc(true))
        return false;
    if (PanelM->isVisibleTo(this)) {
        // The two flags tell ApplyNodePanel which fields count: the value is shown only for a
        // coupling, and the name is disabled for a ground connection.
        schematic::NodePanel p{panelRow_, mvalue->isVisibleTo(PanelM), mname->isEnabled(),
                               Text(mvalue), Text(mname)};
        if (!Reject(schematic::ApplyNodePanel(Circuit, p)))
            return false;
    }
    if (PanelGen->isVisibleTo(this) && !ApplyGenerator(true))
        return false;
    if (PanelDiod->isVisibleTo(this)) {
        schematic::DiodePanel p{panelRow_,      Text(vfvalue),          Text(vzvalue),
                                Text(rfvalue),  Text(rrvalue),          Text(rzvalue),
                                Text(diodname), zenercheck->isChecked()};
        if (!Reject(schematic::ApplyDiodePanel(Circuit, p)))
            return false;
    }
    if (PanelSwitch->isVisibleTo(this)) {
        // With neither voltage nor current checked, the trigger counts as time, kind 1.
        schematic::SwitchPanel p{
            panelRow_,           typevoltage->isChecked() ? 2 : typecurrent->isChecked() ? 3 : 1,
            opensw->isChecked(), Text(taction),
            Text(uclose),        Text(iopen),
            Text(iopen2),        Text(switchname)};
        if (!Reject(schematic::ApplySwitchPanel(Circuit, p)))
            return false;
    }
    if (PanelControlledSource->isVisibleTo(this) &&
        !Reject(schematic::ApplyControlledSourcePanel(Circuit, ControlledSourceValues())))
        return false;
    HidePanels();
    SyncList();
    return true;
}

// Shows the panel that fits the line's letter, with its fields read by their place in the line.
// While filling_ is set, the handlers that write to the line at every change do nothing; without
// it, loading a spinner or check box would alter the line being shown.
void TDefSpice::FillPanel(int row) {
    HidePanels();
    const std::string line = Circuit.Lines()[size_t(row)];
    const char c = schematic::Letter(line);
    filling_ = true;
    // Set after HidePanels, which has just reset the row to -1.
    panelRow_ = row;
    const QString name = Q(schematic::GetItemName(line));
    using schematic::GetField;
    switch (c) {
    case 'R':
    case 'L':
    case 'C': {
        rlcvaluelabel->setText(c == 'R'   ? Tr("Resistance [ohm]", "Resistans [ohm]")
                               : c == 'L' ? Tr("Inductance [H]", "Induktans [H]")
                                          : Tr("Capacitance [F]", "Kapacitans [F]"));
        // An inductor starts from a current and a capacitor from a voltage. A resistor has no
        // initial value, so both label and field are hidden for it below.
        rlcinitlabel->setText(c == 'L' ? Tr("Initial value [A]", "Initialvärde [A]")
                                       : Tr("Initial value [V]", "Initialvärde [V]"));
        rlcvalue->setText(Q(GetField(line, 6)));
        rlcinitvalue->setText(Q(GetField(line, 7)));
        rlcinitlabel->setVisible(c != 'R');
        rlcinitvalue->setVisible(c != 'R');
        // Only a resistor can take its value from a file. In that case the value field is disabled
        // and the file fields appear.
        const bool file = c == 'R' && schematic::ReadsResistanceFromFile(line);
        ReadResistanceFromFile->setVisible(c == 'R');
        ReadResistanceFromFile->setChecked(file);
        ResFileName->setText(Q(schematic::GetItemFileName(line)));
        ResFileLabel->setVisible(file);
        ResFileName->setVisible(file);
        ResFileBrowse->setVisible(file);
        rlcvalue->setEnabled(!file);
        rlcname->setText(name);
        PanelRLC->show();
        break;
    }
    case 'M':
    case 'A':
    case 'B':
    case 'J':
        // Couplings, both kinds of connection node and ground share this panel, with the label
        // telling which it is. Only a coupling has a value, and a ground's name cannot be edited.
        mlabel->setText(c == 'M'   ? Tr("Coupling factor", "Kopplingsfaktor")
                        : c == 'A' ? Tr("Connection node type A", "Anslutningsnod typ A")
                        : c == 'B' ? Tr("Connection node type B", "Anslutningsnod typ B")
                                   : Tr("Ground connection", "Jordanslutning"));
        mvalue->setVisible(c == 'M');
        mvalue->setText(Q(schematic::GetItemValue(line, -2)));
        mname->setText(name);
        mname->setEnabled(c != 'J');
        PanelM->show();
        break;
    case 'V':
    case 'I': {
        // Parameters 1 to 6 are fields 7 to 12 of the line. The time-data part shows some of the
        // same fields under other names: scale is 7, delay 9 and repetition 12.
        for (int k = 0; k < 6; ++k)
            GenValues[k]->setText(Q(GetField(line, 7 + k)));
        genname->setText(name);
        TdatName->setText(name);
        FdatName->setText(name);
        // A code that is no number becomes -1, which matches no kind, so no parameter rows are
        // shown.
        const int code = base::ParseInt(GetField(line, 6)).value_or(-1);
        TdatScale->setText(Q(GetField(line, 7)));
        TdatDelay->setText(Q(GetField(line, 9)));
        TdatRep->setText(Q(GetField(line, 12)));
        FdatScale->setText(Q(GetField(line, 7)));
        // The file name is given to the part it belongs to, time data for code 15 and frequency
        // data for code 16; the other part is left blank.
        TdatFileName->setText(Q(code == 15 ? schematic::GetItemFileName(line) : ""));
        FdatFileName->setText(Q(code == 16 ? schematic::GetItemFileName(line) : ""));
        ShowGeneratorType(code, false);
        PanelGen->show();
        VisaGrafBtn->show();
        break;
    }
    case 'D':
        vfvalue->setText(Q(GetField(line, 6)));
        vzvalue->setText(Q(GetField(line, 7)));
        rfvalue->setText(Q(GetField(line, 8)));
        rrvalue->setText(Q(GetField(line, 9)));
        rzvalue->setText(Q(GetField(line, 10)));
        zenercheck->setChecked(GetField(line, 12) == "1");
        // A box that already has the right state sends no toggled signal, so the Zener fields are
        // enabled or disabled here as well.
        vzvalue->setEnabled(zenercheck->isChecked());
        rzvalue->setEnabled(zenercheck->isChecked());
        diodname->setText(name);
        PanelDiod->show();
        break;
    case 'S': {
        taction->setText(Q(GetField(line, 6)));
        uclose->setText(Q(GetField(line, 7)));
        // Voltage and current trigger both keep their current limit in field 8, so both boxes are
        // filled from it; ShowSwitchKind shows only the one in use.
        iopen->setText(Q(GetField(line, 8)));
        iopen2->setText(Q(GetField(line, 8)));
        // A missing or unknown kind is shown as time triggered, kind 1.
        const int kind = base::ParseInt(GetField(line, 9)).value_or(1);
        (kind == 2 ? typevoltage : kind == 3 ? typecurrent : typetime)->setChecked(true);
        ShowSwitchKind(kind == 2 || kind == 3 ? kind : 1);
        (GetField(line, 10) == "1" ? opensw : closesw)->setChecked(true);
        switchname->setText(name);
        PanelSwitch->show();
        break;
    }
    case 'Y': {
        const int kind = base::ParseInt(GetField(line, 10)).value_or(1);
        // Kinds 1 to 4 are buttons 0 to 3. A number outside that range is clamped first, so the
        // index stays inside the array.
        vcgentype[std::clamp(kind, 1, 4) - 1]->setChecked(true);
        cgengain->setText(Q(GetField(line, 11)));
        // Fields 6 and 7 are the negative control node and fields 8 and 9 the positive one, the
        // reverse of their order on the panel. Text that is no number gives 0.
        x3t->setValue(base::ParseInt(GetField(line, 6)).value_or(0));
        y3t->setValue(base::ParseInt(GetField(line, 7)).value_or(0));
        x4t->setValue(base::ParseInt(GetField(line, 8)).value_or(0));
        y4t->setValue(base::ParseInt(GetField(line, 9)).value_or(0));
        NodesFromCompDropDown->clear();
        NodesFromCompDropDown->addItem(Tr("Nodes from component", "Noder från komponent"));
        for (const std::string& n : schematic::ComponentNames(Circuit, row))
            NodesFromCompDropDown->addItem(Q(n));
        cgenname->setText(name);
        PanelControlledSource->show();
        break;
    }
    default:
        // A lead, for instance, has no panel, so no row is left behind either.
        panelRow_ = -1;
        break;
    }
    filling_ = false;
}

// Shows the fields of one generator kind and, when write is true, makes the line of that kind.
// FillPanel calls it with false to show a line as it is; a click on a kind passes true.
void TDefSpice::ShowGeneratorType(int code, bool write) {
    const kinds::GeneratorKind* g = kinds::FindGenerator(double(code));
    const kinds::WaveformForm* form = g ? g->circuitPanel : nullptr;
    if (auto it = GenTypes.find(code); it != GenTypes.end())
        it->second->setChecked(true);
    const bool data = code == 15 || code == 16;
    for (int k = 0; k < 6; ++k) {
        // A parameter row is shown only if the kind has a label for it. Data-file kinds use their
        // own part and none of the plain rows.
        const bool used = form && !data && !form->labels[size_t(k)].english.empty();
        GenLabels[k]->setText(used ? QString(Tr(form->labels[size_t(k)])) : QString());
        GenLabels[k]->setVisible(used);
        GenValues[k]->setVisible(used);
    }
    // The data-file parts have a name field of their own, so the common one gives way to it.
    genname->setVisible(!data);
    PanelTdat->setVisible(code == 15);
    PanelFdat->setVisible(code == 16);
    VisaGrafBtn->setEnabled(g && g->plot != kinds::PlotSpan::None);
    if (!write || filling_)
        return;
    // The line is changed first, since the file name fetched next is read from the line in its new
    // form.
    schematic::SetGeneratorType(Circuit, panelRow_, code);
    const std::string file =
        panelRow_ >= 0 ? schematic::GetItemFileName(Circuit.Lines()[size_t(panelRow_)]) : "";
    if (code == 15) {
        // The name typed so far is carried over to the part that now shows, so changing the kind
        // does not lose it.
        TdatName->setText(genname->text());
        TdatFileName->setText(Q(file));
    } else if (code == 16) {
        FdatName->setText(genname->text());
        FdatFileName->setText(Q(file));
    }
    SyncList();
}

void TDefSpice::ShowSwitchKind(int kind) {
    PanelTimeTrig->setVisible(kind == 1);
    PanelVoltTrig->setVisible(kind == 2);
    PanelCurrTrig->setVisible(kind == 3);
}

// Lets the user choose the data file for a resistor or generator and writes it to the line. The
// panel's values are applied before and after the chooser; the first time the file is not checked,
// as it may be the very thing about to be replaced.
void TDefSpice::BrowseDataFile(QLineEdit* field, bool generator) {
    // What was typed so far reaches the line before the chooser opens.
    if (!(generator ? ApplyGenerator(false) : ApplyRlc(false)))
        return;
    // Remembered because the line is selected again afterwards, when the panel is filled anew.
    const int row = panelRow_;
    TListFiles chooser(this);
    chooser.EnsureCreated();
    const DataLibraryFolders* folders = nullptr;
    if (forms::Program())
        folders = &forms::Program()->LibraryFolders();
    chooser.Extension = "*.dat";
    // The time-data field opens in the library's time folder; the other two fields, both for
    // frequency data, open in the frequency folder.
    chooser.Folder =
        folders ? (field == TdatFileName ? folders->PathTimeData : folders->PathFreqData) : "";
    chooser.FileName = Text(field);
    chooser.DefaultFile = "";
    const bool ok = chooser.ShowModal() == forms::mrOk;
    // The name is taken only if the file exists once its path has been converted; otherwise the
    // field keeps its text.
    if (ok && base::FileExists(base::FromWindowsPath(chooser.FileName)))
        field->setText(Q(chooser.FileName));
    // A cancelled chooser keeps the line's file (see ApplyGeneratorPanel).
    if (generator ? ApplyGenerator(ok) : ApplyRlc(ok)) {
        // The line is made the only selected one, so the Repaint below fills its panel again with
        // the new file name. The size test guards against a row that is no longer there.
        if (row >= 0 && size_t(row) < Circuit.Size()) {
            Circuit.ClearSelection();
            Circuit.Select(size_t(row));
        }
        Repaint();
    }
}

// Makes a tool current after the open panel has been applied. It also clears the selection, so
// that no panel opens again; choosing the pointer is therefore the way other commands finish with
// a panel.
void TDefSpice::ChooseTool(Tool tool, bool locked) {
    if (!ApplyPanels()) {
        if (tool == Tool::Pointer)
            okAccepted_ = false;
        // The click has already marked the new button. As the panel refused its values, the mark
        // goes back to the tool still in use.
        Tools[tool_]->setChecked(true);
        return;
    }
    tool_ = tool;
    toolLocked_ = locked;
    Tools[tool]->setChecked(true);
    const ToolInfo& info = InfoOf(tool);
    Status[0]->setText(forms::Str(info.status0));
    // Text number 0 means that the tool has no second hint, and the field is cleared.
    Status[1]->setText(info.status1 ? forms::Str(info.status1) : QString());
    Circuit.ClearSelection();
    Repaint();
}

// Settles the open panel, then lets the circuit act on the press. With Shift held the panel is
// closed without being applied; otherwise a refusal ends the press, and the circuit stays
// untouched.
void TDefSpice::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) {
    const bool shift = keys & Qt::ShiftModifier;
    if (tool_ == Tool::Pointer) {
        Status[0]->setText(forms::Str(670));
        Status[1]->clear();
    }
    if (shift) {
        HidePanels();
    } else {
        // With these tools a resistor, inductor or capacitor panel is closed first, so ApplyPanels
        // does not write it.
        if (tool_ == Tool::M || tool_ == Tool::A || tool_ == Tool::B)
            PanelRLC->hide();
        if (!ApplyPanels())
            return;
    }
    if (button == Qt::RightButton) {
        // A right click leaves the current tool for the pointer, whatever was going on.
        ChooseTool(Tool::Pointer);
        NodList->setFocus();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The focus leaves the panel's text fields, so keys pressed next no longer edit them.
    NodList->setFocus();
    // In a circuit that is only viewed the pointer still works, but nothing can be placed.
    if (!Circuit.editable && tool_ != Tool::Pointer)
        return;
    const bool added = Circuit.LeftPress(tool_, x, y, shift);
    // With this option on, a tool serves once unless it was locked by a double click. The pointer
    // is set directly and not by ChooseTool, which would clear the selection and with it the panel
    // of the component just placed.
    if (added && !toolLocked_ && Options.DblClickForStayDown) {
        tool_ = Tool::Pointer;
        Tools[Tool::Pointer]->setChecked(true);
    }
    // Repaint is needed when the circuit or its selection may have changed. Otherwise only the
    // marks over the picture are drawn again.
    if (added || tool_ == Tool::Pointer || tool_ == Tool::M)
        Repaint();
    else
        PaintBox1->update();
}

// When the circuit reports a change, the whole drawing is renewed. Otherwise just the marks over
// the picture move, which is much cheaper and happens at every movement of the mouse.
void TDefSpice::MouseMove(int x, int y) {
    if (Circuit.MouseMove(tool_, x, y)) {
        Repaint();
        return;
    }
    const schematic::Candidate& c = Circuit.candidate;
    schematic::Candidate mark = c;
    // The candidate place is held in the circuit's own units and the view draws in pixels, so both
    // ends are converted here.
    if (c.exists) {
        mark.x1 = int(Circuit.view.PixelX(c.x1)), mark.y1 = int(Circuit.view.PixelY(c.y1));
        mark.x2 = int(Circuit.view.PixelX(c.x2)), mark.y2 = int(Circuit.view.PixelY(c.y2));
    }
    PaintBox1->Mark = mark;
    // A start of 0 or more means that a lead is being drawn; the dotted band then runs from its
    // start to where it would end now.
    PaintBox1->BandShown = tool_ == Tool::Lead && Circuit.leadStartX >= 0;
    if (PaintBox1->BandShown)
        PaintBox1->Band = QLine(int(Circuit.view.PixelX(Circuit.leadStartX)),
                                int(Circuit.view.PixelY(Circuit.leadStartY)),
                                int(Circuit.view.PixelX(Circuit.leadEndX)),
                                int(Circuit.view.PixelY(Circuit.leadEndY)));
    PaintBox1->update();
}

void TDefSpice::MouseUp(int, int) {
    // Read before Release, which ends the press and may change the answer.
    const bool wasHeld = Circuit.MouseHeld();
    const bool lead = Circuit.Release(tool_);
    // A lead is finished when the button is released and not when it is pressed, so the return to
    // the pointer that MouseDown makes for other components is made here.
    if (lead && !toolLocked_ && Options.DblClickForStayDown) {
        tool_ = Tool::Pointer;
        Tools[Tool::Pointer]->setChecked(true);
    }
    if (lead || (wasHeld && tool_ == Tool::Pointer))
        Repaint();
}

// A text field with the focus uses these keys itself; they arrive here only when no field has
// taken them.
void TDefSpice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        DeleteKey();
        return;
    }
    Form::keyPressEvent(event);
}

void TDefSpice::DeleteKey() {
    if (!Circuit.editable)
        return;
    // The panel's line may be about to disappear, so the panel is closed without being applied.
    HidePanels();
    // A number other than 0 is the text that tells why nothing, or not everything, was deleted.
    if (const int message = Circuit.DeleteKey())
        forms::MessageBox(forms::Str(message), forms::Str(1), forms::Icon::Warning);
    Repaint();
}

void TDefSpice::undoClick() {
    // After an undo the same row number may stand for another line, so the panel is closed before
    // its row can be used again.
    HidePanels();
    Circuit.Undo();
    Repaint();
}

void TDefSpice::centercircuitClick() {
    if (!ApplyPanels())
        return;
    // Centre works from the size in the view, so that is taken from the widget first.
    Circuit.view.width = std::max(PaintBox1->width(), 1);
    Circuit.view.height = std::max(PaintBox1->height(), 1);
    Circuit.Centre();
    Repaint();
}

// Returns true when the caller may go on and replace or close the circuit. Nothing is asked for an
// empty circuit without a file, nor for a file that holds the same circuit. Cancel and a failed
// write return false.
bool TDefSpice::AskToSave() {
    for (;;) {
        const bool empty = Circuit.text.lines.empty() && Circuit.text.notes.empty();
        if (!NamesAFile()) {
            if (empty)
                return true;
        } else if (OnHandOverFile() || !schematic::IsModified(Circuit.text, CurrentFile)) {
            // The caller's own circuit goes back through OK; a library file opened
            // inside a hand-over is asked about like any other file.
            return true;
        }
        const int answer = forms::MessageBox(forms::Str(10), forms::Str(4), forms::Icon::Question,
                                             forms::buttons::YesNoCancel);
        if (answer == forms::mrCancel)
            return false;
        if (answer == forms::mrNo)
            return true;
        if (NamesAFile())
            return SaveCircuit(CurrentFile, true);
        // After a successful Save as the circuit has a file and is unchanged, so the next turn of
        // the loop returns true without asking.
        Sparasom1Click(); // cancelled: the question comes back
    }
}

void TDefSpice::Nytt1Click() {
    // The panel is applied before the question is asked, so that values just typed count as
    // changes too.
    if (!ApplyPanels() || !AskToSave())
        return;
    Circuit.Reset();
    Circuit.view.scrollX = Circuit.view.scrollY = 0;
    syncing_ = true;
    Memo1->clear();
    syncing_ = false;
    CurrentFile = NotDefined();
    UpdateCaption();
    // Comes last because it also redraws the window, now with the empty circuit.
    ChooseTool(Tool::Pointer);
}

void TDefSpice::ppna1Click() {
    if (!ApplyPanels() || !AskToSave())
        return;
    TListFiles chooser(this);
    chooser.EnsureCreated();
    chooser.Folder = DefaultFolder;
    chooser.Extension = "*.ckt";
    // The chooser opens at its file's folder: a hand-over's private file would
    // start it in the working folder instead of the caller's library folder.
    chooser.FileName = OnHandOverFile() ? NotDefined() : CurrentFile;
    // The library's default circuit, which the chooser may change.
    forms::ProgramServices* program = forms::Program();
    // Without a program around the editor there is no library default, and the text for "not
    // defined" takes its place.
    chooser.DefaultFile = program ? program->DefaultFiles().DefaultFilterFile : NotDefined();
    const bool chosen = chooser.ShowModal() == forms::mrOk;
    // The library's default file changes only when the chooser was left with OK.
    if (chosen && program)
        program->DefaultFiles().DefaultFilterFile = chooser.DefaultFile;
    // A file replaces the circuit only in the modes where the circuit may come from one; grounding
    // and reference lists and a viewed circuit keep theirs.
    if (chosen && base::FileExists(base::FromWindowsPath(chooser.FileName)) &&
        (Mode == Opening::StandAlone || Mode == Opening::HandOver || Mode == Opening::File) &&
        LoadCircuit(base::FromWindowsPath(chooser.FileName))) {
        centercircuitClick();
        return;
    }
    // ApplyPanels has closed the panel. If the circuit stays, this opens it again for the line
    // still selected.
    Repaint();
}

// An index past the end or a blank entry does nothing. The file is otherwise opened as from the
// chooser, with the panel applied and the question about saving asked first.
void TDefSpice::OpenRecent(int index) {
    if (size_t(index) >= RecentFiles.size() || RecentFiles[size_t(index)].empty())
        return;
    if (!ApplyPanels() || !AskToSave())
        return;
    if (LoadCircuit(RecentFiles[size_t(index)]))
        centercircuitClick();
}

void TDefSpice::Spara1Click() {
    if (!ApplyPanels())
        return;
    // An empty circuit without notes is not written, so Save cannot replace a good file by a blank
    // one.
    if (Circuit.text.lines.empty() && Circuit.text.notes.empty())
        return;
    if (NamesAFile())
        SaveCircuit(CurrentFile, true);
    else
        Sparasom1Click();
}

// Returns false when the panel refuses, the user cancels or the write fails; otherwise the circuit
// has been saved.
bool TDefSpice::Sparasom1Click() {
    if (!ApplyPanels())
        return false;
    forms::FileRequest request;
    request.caption = forms::Str(690);
    request.filter = "Circuit (*.ckt)|*.ckt";
    request.defaultExt = "ckt";
    request.folder = Q(DefaultFolder);
    // The caller's private file is its own: Save as writes a copy of it.
    const bool copy = OnHandOverFile();
    // The present name without folder and extension is proposed. A caller's private file name
    // would mean nothing to the user and is left out.
    if (NamesAFile() && !copy)
        request.fileName = Q(fs::path(CurrentFile).stem().string());
    const std::optional<forms::FileChoice> chosen = forms::SaveFile(request);
    if (!chosen)
        return false;
    return SaveCircuit(S(chosen->path()), !copy);
}

void TDefSpice::Skrivut1Click() {
    if (!ApplyPanels())
        return;
    // The picture is drawn anew so that it holds the values just applied. The panel stays closed,
    // since false is passed.
    Repaint(false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    // When there is no printer, the print can go to the program's PDF file instead.
    if (forms::Program())
        pictures::UsePdfWithoutPrinter(printer, forms::Program()->PrintFile());
    if (!forms::PrintSetup(printer, base::LoadStr(75), true))
        return;
    // The text outlives the block below, so the busy cursor is gone before a failure is shown.
    std::string failure;
    {
        forms::BusyCursor busy;
        // Fitted to the page, whatever its proportions.
        failure = pictures::PrintPicture(printer, PaintBox1->Picture);
    }
    if (!failure.empty())
        forms::ErrorBox(Q(failure));
}

// The menu's Close accepts like OK. A modal window ends through its modal result; one shown beside
// others has to be closed explicitly.
void TDefSpice::Stng1Click() {
    OkBtnClick();
    if (!okAccepted_)
        return; // the panel's message is shown, the window stays
    SetModalResult(forms::mrOk);
    if (!ShownModally())
        close();
}

void TDefSpice::Kopierabildtillklippbord1Click() {
    if (!ApplyPanels())
        return;
    // Drawn again so that the clipboard gets the values just applied. The hover marks are not part
    // of the picture and are not copied.
    Repaint(false);
    QApplication::clipboard()->setImage(PaintBox1->Picture);
}

void TDefSpice::SavePictureClick() {
    if (!ApplyPanels())
        return;
    Repaint(false);
    // The four extensions stand in the same order as the filter's entries; a change to one list
    // needs the same change in the other.
    const auto chosen = pictures::ChoosePictureFile(
        {.Caption = Tr("Save circuit as picture in file...", "Spara kretsen som bild i fil..."),
         .Filter = "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg",
         .Extensions = {".gif", ".jpg", ".bmp", ".svg"},
         .Folder =
             forms::Program() ? Q(forms::Program()->UserFilesFolder().string()) : Q(DefaultFolder),
         .TypeOf = PictureType,
         .RefuseType =
             [] { forms::MessageBox(forms::Str(50), forms::Str(1), forms::Icon::Warning); },
         .AskOverwrite =
             [](const std::string& name) {
                 return forms::MessageBox(
                     forms::Text(base::LoadStr(664) + name + base::LoadStr(665)), forms::Str(4),
                     forms::Icon::Question, forms::buttons::YesNoCancel);
             }});
    if (!chosen)
        return;
    forms::BusyCursor busy;
    // The picture type found by the chooser goes along with the name, and on failure the reason is
    // shown.
    if (std::string reason;
        !SaveBitmapToFile(PaintBox1->Picture, chosen->Name, chosen->Type, &reason))
        forms::ErrorBox(reason);
}

// Plots the selected generator's waveform beside any curves already in the plot window. The panel
// is applied first, so the plot shows what is in the fields now.
void TDefSpice::VisaGrafBtnClick() {
    if (!ApplyGenerator(true) || panelRow_ < 0)
        return;
    const int row = panelRow_;
    const std::string line = Circuit.Lines()[size_t(row)];
    // The plan takes account of the time axis of a plot window that is open; with none open, or a
    // closed one, it gets 0.
    const double axisMax =
        PlotWindow && !PlotWindow->Closed ? PlotWindow->Chart1->BottomAxis().Max() : 0;
    const schematic::PlotPlan plan = schematic::PlanPlot(line, axisMax);
    if (plan.message) {
        forms::MessageBox(forms::Str(plan.message), forms::Str(1), forms::Icon::Warning);
        // This message concerns the first parameter, so the cursor is put there.
        if (plan.message == 653)
            GenValues[0]->setFocus();
        return;
    }
    std::optional<plotgenerator::Samples> samples;
    // The samples are computed under a busy cursor, and an exception is shown to the user as a
    // message. The plot window is not touched until the samples exist.
    try {
        forms::BusyCursor busy;
        samples = plotgenerator::Sample(plan.code, plan.p, plan.span, 1000);
    } catch (const std::exception& e) {
        forms::MatlabPrintHandler(e.what());
        return;
    }
    if (!samples) {
        forms::MessageBox(forms::Str(482), forms::Str(1), forms::Icon::Warning);
        return;
    }
    chart::Series* s = Plot(545).Chart1->AddSeries(Tr(plan.title));
    s->AddXY(std::span<const double>(samples->t.data(), size_t(samples->t.size())),
             std::span<const double>(samples->z.data(), size_t(samples->z.size())));
    PlotWindow->Closed = false;
    PlotWindow->show();
    PlotWindow->raise();
    PlotWindow->AutoScale();
    // The line is selected again as the only one, so its panel is filled from the values just
    // applied.
    Circuit.ClearSelection();
    Circuit.Select(size_t(row));
    Repaint();
}

// The window is made on the first call and then kept, hidden or shown. Being a child of the
// editor, it is destroyed with it; its series are removed when the editor closes.
TVisaGraf& TDefSpice::Plot(int bottomTitle) {
    if (!PlotWindow) {
        PlotWindow = new TVisaGraf(this);
        PlotWindow->Chart1->RemoveAllSeries();
        PlotWindow->Chart1->titleLines = QStringList{QString()};
        PlotWindow->Chart1->titleVisible = true;
        PlotWindow->Chart1->BottomAxis().title = forms::Str(bottomTitle);
        PlotWindow->Chart1->LeftAxis().title = forms::Str(652);
    }
    return *PlotWindow;
}

// Opens the time-data editor on the generator's file and puts the file it ends with into the line.
// Nothing happens without a panel row or when that editor does not exist.
void TDefSpice::CreateTdatBtnClick() {
    if (panelRow_ < 0 || !DefTDatFile)
        return;
    const int row = panelRow_;
    const std::string file(base::TrimBlanks(Text(TdatFileName)));
    const int loaded = DefTDatFile->LoadTimeFile(base::FromWindowsPath(file));
    // The line becomes a time-data generator before the editor opens, and stays one even if the
    // user cancels there.
    ShowGeneratorType(15, true);
    DefTDatFile->FileLoaded = loaded == 1;
    // A named file that could not be loaded needs the user's consent to go on. With no name there
    // is nothing to miss, and the editor opens straight away.
    if (!loaded && !file.empty() && !forms::AskYesNo(forms::Str(372), forms::Str(4)))
        return;
    DefTDatFile->TdatFileName = file;
    if (DefTDatFile->ShowModal() != forms::mrOk)
        return;
    TdatFileName->setText(Q(DefTDatFile->TdatFileName));
    // The line takes the file the time-data editor read or saved.
    if (base::FileExists(base::FromWindowsPath(DefTDatFile->TdatFileName)) &&
        size_t(row) < Circuit.Size())
        Circuit.text.lines[size_t(row)] =
            schematic::WithFileName(Circuit.Lines()[size_t(row)], DefTDatFile->TdatFileName);
    // The line was changed directly, so the node list is brought up to date with it.
    SyncList();
}

// Plots the real and the imaginary part of a frequency-data file. Both kinds of source end up as a
// text file with columns, so the same plotting serves a MAT-file and a column file.
void TDefSpice::VisaFDatGrafClick() {
    const std::string file = base::FromWindowsPath(base::TrimBlanks(Text(FdatFileName)));
    if (!base::FileExists(file))
        return;
    // Columns of frequency, real and imaginary part; a MAT-file is written as
    // such a text file first, which goes again however the plot ends.
    struct Converted {
        std::filesystem::path path;
        // Runs on each way out of the method, the early returns included. The error code form of
        // remove does not throw, and an empty path, when nothing was converted, is skipped.
        ~Converted() {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove(path, ec);
        }
    } converted;
    int count = 0;
    if (mattyp::mlfMattyp(file) >= 0) {
        // A unique private file: two windows never share a fixed name.
        std::string error;
        converted.path =
            base::NewTemporaryFile(((forms::Program() ? forms::Program()->WorkingFolder()
                                                      : sys::WorkingFolders::BinFolder()) /
                                    "td")
                                       .string(),
                                   error);
        if (converted.path.empty()) {
            forms::ErrorBox(Q(error));
            return;
        }
        // RunModule gives false when the conversion fails. On success count holds what the
        // conversion reported and is tested below like the count of a text file.
        if (!matrix::RunModule([] {}, [&] { count = matdata::mlfMatdata(file, converted.path); },
                               [] {}, forms::MatlabPrintHandler))
            return; // the module's own message has been shown
    } else {
        // A file cut inside its last line would show one point less.
        const std::string why = results::ColumnFileFault(base::LoadStr(379), file, 0);
        if (!why.empty()) {
            forms::MessageBox(Q(why), forms::Str(1), forms::Icon::Warning);
            return;
        }
        count = TVisaGraf::CheckColumnFile(Q(file));
    }
    // Column 1 is the frequency, 2 the real part and 3 the imaginary part, so a file with 2
    // columns or fewer cannot be plotted.
    if (count <= 2) {
        forms::MessageBox(Q(base::NamingFileAndLine(base::LoadStr(379), file) + ": it holds " +
                            std::to_string(count) + " columns, and 3 are needed"),
                          forms::Str(1), forms::Icon::Warning);
        return;
    }
    const QString columns = converted.path.empty() ? Q(file) : Q(converted.path.string());
    TVisaGraf& w = Plot(544);
    // Both curves use column 1 as their horizontal axis. A new curve is the last series, which is
    // where its title is set.
    for (const auto& [column, title] : {std::pair{2, "FDAT-Re"}, std::pair{3, "FDAT-Im"}}) {
        w.AddCurveFromFile(1, column, columns);
        w.Chart1->SeriesAt(w.Chart1->SeriesCount() - 1)->title = title;
    }
    w.Closed = false;
    w.show();
    w.raise();
    w.AutoScale();
}

// ChooseTool does not return whether the panel was accepted, so the flag is raised first and
// Reject lowers it on a fault. If it is down afterwards, the modal result is withdrawn and the
// window stays.
void TDefSpice::OkBtnClick() {
    okAccepted_ = true;
    ChooseTool(Tool::Pointer);
    if (!okAccepted_)
        SetModalResult(forms::mrNone);
}

// Switches the window between editing, marking in a handed-over list and viewing only. It works
// from Mode alone, so it can be run again whenever the window is shown in another mode.
void TDefSpice::EnableForMode() {
    const bool view = Mode == Opening::ViewOnly;
    const bool marker = Mode == Opening::Grounding || Mode == Opening::Reference;
    Circuit.editable = !view;
    for (QMenu* m : Menus)
        m->setEnabled(!view);
    // These are the actions added to the window itself: the tools' keys and undo. They belong to
    // no menu, so disabling the menus would not reach them.
    for (QAction* a : actions())
        a->setEnabled(!view);
    ToolBar->setVisible(!view);
    for (QWidget* w :
         {static_cast<QWidget*>(PanelRLC), static_cast<QWidget*>(PanelM),
          static_cast<QWidget*>(PanelGen), static_cast<QWidget*>(PanelDiod),
          static_cast<QWidget*>(PanelSwitch), static_cast<QWidget*>(PanelControlledSource)})
        w->setEnabled(!view);
    // Opening another file or saving under a new name makes no sense for a list that belongs to
    // the caller.
    ppna1->setEnabled(!marker);
    Sparasom1->setEnabled(!marker);
    EnableNewAndSave();
    // A grounding or reference list is no circuit to compute.
    for (QWidget* w : {static_cast<QWidget*>(Kretsanalys1), static_cast<QWidget*>(Resultatfnster1),
                       static_cast<QWidget*>(defberpoints), static_cast<QWidget*>(compauto),
                       static_cast<QWidget*>(ShowResWindowBtn)})
        w->setEnabled(!view && !marker);
    UpdateRecentItems();
    const bool standAlone = Mode == Opening::StandAlone;
    // A window on its own has a single button to close it. One opened by a caller needs both OK
    // and Cancel, so that the caller learns which was chosen.
    ReturnToYrlaBtn->setVisible(standAlone);
    OkBtn->setVisible(!standAlone);
    CancelBtn->setVisible(!standAlone);
}

// Starts the window anew at each showing. Mode and CurrentFile must be set before, and so must
// Circuit.text.lines for a grounding or reference list; in the other modes the circuit is read
// from the file.
void TDefSpice::FormShow() {
    HidePanels();
    Circuit.view.scrollX = Circuit.view.scrollY = 0;
    const bool listed = Mode == Opening::Grounding || Mode == Opening::Reference;
    if (listed) {
        CurrentFile = base::LoadStr(Mode == Opening::Grounding ? 468 : 477);
        ReferencePlaneMode = Mode == Opening::Grounding;
        // A fresh text is built from the caller's lines, without notes, before Reset replaces what
        // Circuit holds.
        Circuit.Reset(schematic::CircuitText{{}, Circuit.text.lines});
    } else {
        Circuit.Reset();
    }
    syncing_ = true;
    Memo1->clear();
    syncing_ = false;
    tool_ = Tool::Pointer;
    Tools[Tool::Pointer]->setChecked(true);
    Status[0]->setText(forms::Str(670));
    Status[1]->clear();
    // A file that cannot be read is no file: the caller keeps its own circuit.
    if (!listed && (!NamesAFile() || !LoadCircuit(CurrentFile)))
        CurrentFile = NotDefined();
    // The caption and the enabling of New and Save depend on the file name, so they come after the
    // name is settled.
    UpdateCaption();
    EnableForMode();
    Circuit.view.width = std::max(PaintBox1->width(), 1);
    Circuit.view.height = std::max(PaintBox1->height(), 1);
    Circuit.Centre();
    Repaint();
}

// Returning false keeps the window open. The open panel is applied first in the modes that accept
// something, so a value that is refused also prevents closing.
bool TDefSpice::FormCloseQuery() {
    // Cancel takes nothing back and asks nothing.
    if (Mode != Opening::StandAlone && ModalResult() == forms::mrCancel)
        return true;
    if (!ApplyPanels())
        return false;
    switch (Mode) {
    case Opening::Grounding:
    case Opening::Reference:
    case Opening::ViewOnly:
        return true;
    case Opening::HandOver: {
        // No file (the caller's could not be read): asked as a new circuit,
        // and the caller keeps its own unless one is saved.
        if (!NamesAFile())
            return AskToSave();
        // Compared before anything is saved, since afterwards the file and the circuit would be
        // the same.
        const bool modified = schematic::IsModified(Circuit.text, CurrentFile);
        if (CurrentFile != HandOverFile) {
            // A library circuit opened inside is asked about like any file; the
            // caller takes the edit back through its own file either way.
            if (!modified)
                return true;
            const int answer = forms::MessageBox(
                forms::Str(10), forms::Str(4), forms::Icon::Question, forms::buttons::YesNoCancel);
            if (answer == forms::mrCancel)
                return false;
            return SaveCircuit(answer == forms::mrYes ? CurrentFile : HandOverFile, true);
        }
        // The caller reads the circuit back from the file: a failed write never closes with OK.
        if (!SaveCircuit(CurrentFile, true))
            return false;
        // The caller's file has been written by now. Only a circuit that was really changed leads
        // to the question of a library copy, and only if the program is set to ask; cancelling the
        // copy does not stop the closing.
        if (modified && forms::Program() && forms::Program()->AskToSaveChangedObject() &&
            forms::AskYesNo(Tr("Do you want to save the circuit in the data libray?",
                               "Vill du spara kretsen i databiblioteket?"),
                            forms::Str(4)))
            Sparasom1Click();
        return true;
    }
    case Opening::StandAlone:
    case Opening::File:
        return AskToSave();
    }
    return true;
}

// The window object lives on after closing, so its state is tidied here: the plot is emptied and
// hidden, the result windows are closed by Analysis and the settings are stored.
void TDefSpice::FormClose() {
    ReferencePlaneMode = false;
    if (PlotWindow) {
        PlotWindow->Chart1->RemoveAllSeries();
        PlotWindow->hide();
    }
    Analysis->Closing(PlotWindow);
    WriteSettings();
}

// Choosing the pointer applies the open panel and clears the selection. A panel that is still
// visible after that has refused its values, so the answer is false and the calling button does
// nothing more.
bool TDefSpice::PointerToolLeavesNoPanel() {
    ChooseTool(Tool::Pointer);
    for (const QWidget* w :
         {static_cast<QWidget*>(PanelRLC), static_cast<QWidget*>(PanelM),
          static_cast<QWidget*>(PanelGen), static_cast<QWidget*>(PanelDiod),
          static_cast<QWidget*>(PanelSwitch), static_cast<QWidget*>(PanelControlledSource)})
        if (w->isVisibleTo(this))
            return false;
    return true;
}

namespace {

// The values are given by position and must follow the order of RunSettings: time results,
// frequency results, deletion of the working file, plot format. Three of them are bool, so the
// compiler would not notice a swap.
circuitanalysis::RunSettings RunSettingsOf(const TDefSpice::Settings& o) {
    return {o.ShowTimeDomainResults, o.ShowFrequencyDomainResults, o.DeleteTempFile,
            o.FreqPlotFormat};
}

// The program's language decides; without a program the general setting is used.
bool SwedishRun() {
    return forms::Program() ? forms::Program()->SwedishUI : base::SwedishUI;
}

} // namespace

// The dialog gets the circuit's lines as they are now, so the list of available points follows the
// latest edits.
void TDefSpice::Definieraberkningspunkter1Click() {
    Analysis->DefinePoints(Circuit.Lines());
}

// The tool bar button first finishes with the open panel and stops if the panel refuses, so the
// points are worked out from accepted values.
void TDefSpice::defberpointsClick() {
    if (PointerToolLeavesNoPanel())
        Definieraberkningspunkter1Click();
}

void TDefSpice::Utfrberkning1Click() {
    Analysis->Compute(circuitrun::Command::Compute, Circuit.Lines(), SwedishRun(),
                      RunSettingsOf(Options));
}

// Like the points button, it goes on to the command only when no panel is left open.
void TDefSpice::compautoClick() {
    if (PointerToolLeavesNoPanel())
        Utfrberkning1Click();
}

bool TDefSpice::HasNonlinearParts() const {
    return circuitrun::HasNonlinearParts(Circuit.Lines());
}

// Runs as the submenu opens, so the item is enabled according to the circuit at that moment.
void TDefSpice::Avanceradberkning1Click() {
    Frekvens1->setEnabled(!HasNonlinearParts());
}

void TDefSpice::Tid1Click() {
    Analysis->Compute(circuitrun::Command::Time, Circuit.Lines(), SwedishRun(),
                      RunSettingsOf(Options));
}

// The menu item is disabled for such circuits only when its submenu opens, so the method makes the
// same test itself before it starts a run.
void TDefSpice::Frekvens1Click() {
    // The module has no frequency analysis of diodes and switches.
    if (HasNonlinearParts())
        return;
    Analysis->Compute(circuitrun::Command::Frequency, Circuit.Lines(), SwedishRun(),
                      RunSettingsOf(Options));
}

void TDefSpice::Stngallaresultatfnster1Click() {
    Analysis->CloseResultWindows(PlotWindow);
}

void TDefSpice::ShowResWindowMenuClick() {
    Analysis->ShowHiddenResultWindows(PlotWindow);
}

// The button also leaves the current tool for the pointer before it does the same as the menu
// command.
void TDefSpice::ShowResWindowBtnClick() {
    ChooseTool(Tool::Pointer);
    ShowResWindowMenuClick();
}
