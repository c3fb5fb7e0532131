/*
 * Runs the simulator's main window: builds its pages, menus and status bar, opens, saves and
 * recovers projects, and restores the layout of the tool windows. The constructor builds the
 * widgets and then loads settings, which tick menu items; the first show queues FormActivate,
 * which sizes the window, places the tool windows and starts a project. Opening a project asks
 * about unsaved work, reads the file into a separate Project and only then replaces the one in
 * Model. Model also holds the caption and the saved mark that decide what is asked. Closing guards
 * the canvas once the window is on its way out.
 */
#include "shell/MainForm.h"

#include "model/ProjectNotes.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/InputHold.h"
#include "platform/forms/Kit.h"
#include "platform/forms/ScreenFit.h"
#include "platform/pictures/Pictures.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "shell/AboutBox.h"
#include "shell/CompInProgress.h"
#include "shell/CreateQuillexFile.h"
#include "shell/MainFormTools.h"
#include "shell/MenuTable.h"
#include "shell/Notes.h"
#include "shell/SetStartUpValues.h"
#include "shell/Welcome.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

TMainForm* MainForm = nullptr;

namespace {

using base::LoadStr;

// The error_code form of remove does not throw for file errors and the code is dropped, so callers
// may name files that are missing or in use.
void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

using forms::Q;

// A status-bar panel as wide as its design width where the window has the
// room; on a narrow screen it gives way (its text cut) instead of lying over
// the next panel.
class StatusPanelLabel : public QLabel {
public:
    StatusPanelLabel(int width, QWidget* parent) : QLabel(parent), width_(width) {}
    // The design width is a floor, not a fixed size: in a 320 panel a short text still asks for
    // 320, while one that needs 400 asks for 400.
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(width_, 0)); }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int width_;
};

const char* const kProjectFilter = "Project file (*.pro)|*.pro";
const char* const kProjectFilterSv = "Projektfil (*.pro)|*.pro";
const char* const kOpenFilter = "Project file (*.pro)|*.pro|All files (*.*)|*.*";
const char* const kOpenFilterSv = "Projektfil (*.pro)|*.pro|Alla filer (*.*)|*.*";

// Items that toggle a check mark.
const std::set<std::string> kCheckable = {"Visaritverktyg1",
                                          "Visavisningsalternativ1",
                                          "Visaorienteringsfnster1",
                                          "Visaobjektinformation1",
                                          "Visaversikt1",
                                          "Visafnsterlista2",
                                          "visagrid",
                                          "visavarning",
                                          "Visavlkomstrutavidprogramstart1",
                                          "manuellnamn",
                                          "Visafnsterlista1"};

// The items the page switch hides away from the drawing page.
const char* const kDrawingPageItems[] = {"Plottfnster1",
                                         "Redigera1",
                                         "Simulering",
                                         "Verktyg1",
                                         "Visaritverktyg1",
                                         "Visavisningsalternativ1",
                                         "Visaorienteringsfnster1",
                                         "Visaobjektinformation1",
                                         "Zoom1",
                                         "Sttgridstorlek1",
                                         "ndrateckensnittfrrityta1",
                                         "ndrafrgprityta1",
                                         "N9",
                                         "Defaultinstllningar1",
                                         "Projekt1",
                                         "Nyttprojekt1",
                                         "ppnaprojekt1",
                                         "Skrivarinstllningar1",
                                         "Skrivut1",
                                         "Spara1",
                                         "Sparasom1",
                                         "N1",
                                         "N2",
                                         "N10",
                                         "Importeraprojekt1",
                                         "Exporteraprojekt1",
                                         "Spararitytasombildifil1"};

// View item and tool window it shows.
struct ToolItem {
    const char* Item;
    const char* Window;
};
const ToolItem kToolItems[] = {
    {"Visaritverktyg1", "ToolBox"},           {"Visavisningsalternativ1", "ShowAlt"},
    {"Visaorienteringsfnster1", "Mini"},      {"Visamusposition1", "MusPos"},
    {"Visaobjektinformation1", "ObjectInfo"}, {"Visaversikt1", "VisaZonLista"},
    {"Visafnsterlista2", "WindowList"},       {"Visafnsterlista1", "WindowList"},
    {"Visazonlista1", "VisaZonLista"}};

// The reverse of DockSideOf. Any other text, such as the "None" stored for a floating window,
// gives NoDockWidgetArea.
Qt::DockWidgetArea AreaOfSide(const std::string& side) {
    if (side == "Left")
        return Qt::LeftDockWidgetArea;
    if (side == "Right")
        return Qt::RightDockWidgetArea;
    if (side == "Top")
        return Qt::TopDockWidgetArea;
    if (side == "Bottom")
        return Qt::BottomDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

// SiteAccepts and RegisterToolWindow both ask here, so docking by code and by dragging agree on
// which windows may go left or right.
bool IsSideWindow(const std::string& name) {
    return name == "WindowList" || name == "VisaZonLista" || name == "ObjectInfo" || name == "Mini";
}

// When a working copy was last written, as the status bar gives times.
std::string FileTimeText(const fs::path& file) {
    return QFileInfo(QString::fromStdString(file.string()))
        .lastModified()
        .toString("yyyy-MM-dd hh:mm:ss")
        .toStdString();
}

// A window that is one scrolling view (a list) gives up its height by itself.
bool OneScrollingView(const QWidget& content) {
    // The content must have a layout; RegisterToolWindow tests that first. A single nested layout
    // has no widget, and qobject_cast of null is null, so it counts as not scrolling.
    const QLayout* layout = content.layout();
    return layout->count() == 1 && qobject_cast<QAbstractScrollArea*>(layout->itemAt(0)->widget());
}

} // namespace

// The main window's side of the tools' interface.
class TMainForm::ToolsHost final : public MainFormToolsHost {
public:
    explicit ToolsHost(TMainForm& form) : form_(form) {}
    void SaveProject() override { form_.Spara1Click(); }
    // The command returns nothing, so its outcome is read from NewProjectCancelled, which it sets
    // on each call.
    bool NewProject() override {
        form_.Nyttprojekt1Click();
        return !form_.NewProjectCancelled;
    }
    // Reads the whole file into a Project that is then thrown away. A failed read has already been
    // told to the user by ReadProjectAside.
    bool ProjectReadable(const std::string& path) override {
        Project fresh;
        return form_.ReadProjectAside(path, fresh);
    }
    void OpenImportedProject(const std::string& path) override {
        form_.OpenChosenProject(path, true);
    }
    std::filesystem::path ProgramFolderPath() const override { return form_.ProgramFolder; }
    std::filesystem::path DataRootPath() const override { return form_.DataRoot; }

private:
    TMainForm& form_;
};

// The order matters: BuildMenus takes its captions from SwedishUI as it stands at that moment,
// LoadSettings ticks an item that BuildMenus must have made, and the file names need BinFolder.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    MainForm = this;
    forms::SetProgram(this);
    setObjectName("MainForm");
    SwedishUI = false;
    base::SwedishUI = SwedishUI;
    ProgramFolder = sys::WorkingFolders::ProgramFolder();
    DataRoot = sys::WorkingFolders::DataRoot();
    BinFolder = sys::WorkingFolders::BinFolder();
    Model.BinFolder = BinFolder;
    CommandLine = QApplication::arguments();
    Model.Hooks.FitView = [this] { RedrawCanvas(); };
    // Undo and the recovery after a crash would silently go back further.
    Model.Hooks.CopyNotSaved = [](const std::string& reason) {
        forms::WarningBox(Q(LoadStr(986) + reason));
    };

    BuildPages();
    BuildMenus();
    BuildStatusBar();
    SetCaption(SwedishUI ? "YRLA Systemsimulator" : "YRLA System Simulator");
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    LoadSettings();
    // The undo copies of an earlier run stay: the first activation decides
    // whether they hold work to recover.
    const auto bin = [this](const char* name) { return (BinFolder / name).string(); };
    EkvDataFile = bin("ekvdata.mat");
    EkvNotesFile = bin("ekvant.txt");
    EkvInfoFile = bin("ekvinfo.txt");
    NodeNamesFile = bin("nodnames.txt");
    // These four are removed here as well as in FormClose, so that a run which follows an abnormal
    // end does not find the old ones.
    for (const std::string* f : {&EkvDataFile, &EkvNotesFile, &EkvInfoFile, &NodeNamesFile})
        RemoveQuietly(*f);
    NetworkFile = bin("stsp.pkt");
    ResultFile = bin("result.mat");
    VTimeDataFile = bin("VtimeData.dat");
    ITimeDataFile = bin("ItimeData.dat");
    VFreqDataFile = bin("VfreqData.dat");
    IFreqDataFile = bin("IfreqData.dat");
    VFreqTableFile = bin("VfreqTableData.dat");
    IFreqTableFile = bin("IfreqTableData.dat");
    // Both hooks are optional and run last, when the pages, menus, settings and file names they
    // may want are in place.
    if (AttachCanvas)
        AttachCanvas(*this);
    if (AttachComputation)
        AttachComputation(*this);
}

// True says only that an analysis was attached and has been called, not how it went.
bool TMainForm::RunAnalysisAtPoint(int x, int y, bool diffVoltage, bool computeEquivalent) {
    if (!AnalysisAtPoint)
        return false;
    AnalysisAtPoint(x, y, diffVoltage, computeEquivalent);
    return true;
}

// The dialog is made when its command is first used; until then there is no check box to read and
// the answer is false.
bool TMainForm::DiagnosticFileChosen() const {
    return SetStartUpValues && SetStartUpValues->Diagnostik->isChecked();
}

// A panel number outside 0 to 3 is ignored, as is a call before BuildStatusBar has made the
// panels.
void TMainForm::ShowStatus(int panel, const QString& text) {
    if (panel >= 0 && panel < 4 && StatusPanel[panel])
        StatusPanel[panel]->setText(text);
}

void TMainForm::ShowComputationInProgress(bool shown) {
    if (!CompInProgress)
        return;
    if (shown) {
        // Seen from the start: a window just shown is painted once the
        // window system has put it on the screen, and the computation takes
        // the event loop until it ends.
        CompInProgress->show();
        CompInProgress->raise();
        QElapsedTimer waited;
        waited.start();
        const QWindow* window = CompInProgress->windowHandle();
        // Runs at least once and then until the window is exposed. The 500 ms limit ends the wait
        // where the window system never reports that.
        do
            forms::ProcessEventsDroppingInput();
        while (window && !window->isExposed() && waited.elapsed() < 500);
        // Unlike update, repaint draws at once, which is needed because no event loop may run
        // until the computation is over.
        CompInProgress->repaint();
    } else {
        CompInProgress->hide();
    }
}

// Callers must finish with done at or above total, as in 5 of 5, or the bar stays up. A total of 0
// takes that same branch, so the bar is never given the range 0 to 0, which Qt draws as an endless
// busy bar.
void TMainForm::ShowProgress(const QString& what, int done, int total) {
    if (done >= total) {
        ProgressBar1->hide();
        statusBar()->clearMessage();
        forms::ProcessEventsDroppingInput();
        return;
    }
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(done);
    ProgressBar1->show();
    statusBar()->showMessage(what);
    // Paints and timers; the clicks and keys given meanwhile are dropped, not
    // kept to act when the work is over: the step runs inside a handler.
    forms::ProcessEventsDroppingInput();
}

forms::WireSolverDialog& TMainForm::WireSolver() {
    return QuillexDialog();
}

TMainForm::~TMainForm() {
    // The forms on the window are destroyed after it: they find it closing
    // and leave its services alone.
    Closing = true;
    if (MainForm == this)
        MainForm = nullptr;
    if (forms::Program() == this)
        forms::SetProgram(nullptr);
}

void TMainForm::BuildPages() {
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    Systemanalys = new QWidget;
    Systemanalys->setObjectName("Systemanalys");
    auto* layout = new QVBoxLayout(Systemanalys);
    layout->setContentsMargins(0, 0, 0, 0);
    PBox = new QWidget(Systemanalys);
    PBox->setObjectName("PBox");
    PBox->setAutoFillBackground(true);
    PBox->setMinimumSize(400, 300);
    PBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // PopupMenu1 is looked up when the click comes, not now: BuildMenus, which creates it, runs
    // after this method.
    connect(PBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(PBox->mapToGlobal(p)); });
    layout->addWidget(PBox);
    Databas = new QWidget;
    Databas->setObjectName("Databas");
    Verktyg = new QWidget;
    Verktyg->setObjectName("Verktyg");
    // Made before Tools, which is given a reference to it.
    toolsHost_ = std::make_unique<ToolsHost>(*this);
    Tools = new TMainFormTools(*this, *toolsHost_, this);
    Tools->BuildToolPages(Databas, Verktyg);
    // The order of these three calls fixes the page numbers: 0 the drawing, 1 Databas, 2 Verktyg.
    // The page commands and PageControl1Change use the numbers directly.
    PageControl1->addWidget(Systemanalys);
    PageControl1->addWidget(Databas);
    PageControl1->addWidget(Verktyg);
    setCentralWidget(PageControl1);
}

void TMainForm::BuildStatusBar() {
    const int widths[4] = {320, 195, 508, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new StatusPanelLabel(widths[i], this);
        StatusPanel[i]->setObjectName(QString("StatusPanel%1").arg(i));
        // Only the last panel has a stretch factor, so spare width goes to it and the others stay
        // near their design widths.
        statusBar()->addWidget(StatusPanel[i], i == 3 ? 1 : 0);
    }
    statusBar()->setObjectName("StatusBar1");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // A permanent widget stays in view while showMessage covers the ordinary panels, and
    // ShowProgress uses the bar and a message together.
    statusBar()->addPermanentWidget(ProgressBar1);
}

// Works in two passes: the first turns table rows into menus and actions, the second connects the
// named actions to their handlers. A parent's row must come before those of its children, because
// menus_.at throws for a name not yet entered.
void TMainForm::BuildMenus() {
    int count = 0;
    const MenuEntry* table = MainMenuTable(count);
    std::map<std::string, QActionGroup*> groups;
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = table[i];
        const QString caption = QString::fromUtf8(SwedishUI ? e.SwedishCaption : e.EnglishCaption);
        const QString hint = QString::fromUtf8(SwedishUI ? e.SwedishHint : e.EnglishHint);
        const std::string name = e.Name;
        if (!*e.Parent) {
            QMenu* menu = nullptr;
            // This menu is kept off the menu bar; the drawing area pops it up on a right click.
            if (name == "PopupMenu1") {
                menu = new QMenu(this);
                PopupMenu1 = menu;
            } else {
                menu = menuBar()->addMenu(caption);
            }
            menu->setObjectName(e.Name);
            menus_[name] = menu;
            continue;
        }
        QMenu* parent = menus_.at(e.Parent);
        // The table does not mark submenus: a row is one when the very next row names it as
        // parent. The first child must therefore follow its submenu directly, or the row becomes a
        // plain action and the child's lookup in menus_ fails.
        const bool submenu = i + 1 < count && std::string(table[i + 1].Parent) == name;
        QAction* action = nullptr;
        if (submenu) {
            QMenu* menu = parent->addMenu(caption);
            menu->setObjectName(e.Name);
            menus_[name] = menu;
            action = menu->menuAction();
        } else {
            // A separator carries no text: some styles draw a separator's text as a heading.
            action = new QAction(caption == "-" ? QString() : caption, parent);
            action->setObjectName(e.Name);
            parent->addAction(action);
        }
        if (caption == "-") {
            action->setSeparator(true);
            // None at the top or the bottom of a menu, none twice in a row.
            parent->setSeparatorsCollapsible(true);
        }
        action->setStatusTip(hint);
        if (*e.Keys)
            action->setShortcut(QKeySequence(QString::fromUtf8(e.Keys)));
        // HiddenInEnglish counts only while the Swedish interface is off; Hidden counts in both
        // languages.
        const bool hidden =
            (e.State & menustate::Hidden) || ((e.State & menustate::HiddenInEnglish) && !SwedishUI);
        action->setVisible(!hidden);
        action->setEnabled(!(e.State & menustate::Disabled));
        if ((e.State & menustate::Ticked) || (e.State & menustate::Radio) ||
            kCheckable.count(name)) {
            action->setCheckable(true);
            action->setChecked(e.State & menustate::Ticked);
        }
        // There is one group per parent menu. A QActionGroup is exclusive by default, so ticking
        // one radio item clears the others of the same menu and leaves those of other menus alone.
        if (e.State & menustate::Radio) {
            QActionGroup*& group = groups[e.Parent];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(action);
        }
    }

    // Commands of this window; every other item waits, disabled, for the
    // window or dialog that does its work.
    const std::map<std::string, void (TMainForm::*)()> handlers = {
        {"Nyttprojekt1", &TMainForm::Nyttprojekt1Click},
        {"ppnaprojekt1", &TMainForm::ppnaprojekt1Click},
        {"Spara1", &TMainForm::Spara1Click},
        {"Sparasom1", &TMainForm::Sparasom1Click},
        {"Skrivarinstllningar1", &TMainForm::Skrivarinstllningar1Click},
        {"Avsluta1", &TMainForm::Avsluta1Click},
        {"ngrasenastendring1", &TMainForm::ngrasenastendring1Click},
        {"visavarning", &TMainForm::visavarningClick},
        {"visagrid", &TMainForm::visagridClick},
        {"Visavlkomstrutavidprogramstart1", &TMainForm::Visavlkomstrutavidprogramstart1Click},
        {"Systemanalys1", &TMainForm::Systemanalys1Click},
        {"Databas1", &TMainForm::Databas1Click},
        {"Tillbehr1", &TMainForm::Tillbehr1Click},
        {"manuellnamn", &TMainForm::manuellnamnClick},
        {"Defaultinstllningar1", &TMainForm::Defaultinstllningar1Click},
        {"Anteckningar1", &TMainForm::Anteckningar1Click},
        {"Om1", &TMainForm::Om1Click},
        {"Minimeraallaresultatochplottfnster1",
         &TMainForm::Minimeraallaresultatochplottfnster1Click},
        {"terstllallaresultatochplottfnster1", &TMainForm::terstllallaresultatochplottfnster1Click},
        {"Stngallaplotfnster1", &TMainForm::Stngallaplotfnster1Click},
    };
    const std::map<std::string, void (TMainFormTools::*)()> toolHandlers = {
        {"Innehll1", &TMainFormTools::Innehll1Click},
        {"Skhjlpom1", &TMainFormTools::Skhjlpom1Click},
        {"Anvndahjlp1", &TMainFormTools::Anvndahjlp1Click},
        {"Genvgarochmuskommandon1", &TMainFormTools::Genvgarochmuskommandon1Click},
        {"ElmiljhandbokenUlka1", &TMainFormTools::ElmiljhandbokenUlka1Click},
        {"Beskrivningavhjlpfiler1", &TMainFormTools::Beskrivningavhjlpfiler1Click},
        {"Manual1", &TMainFormTools::Manual1Click},
        {"MoManalys1", &TMainFormTools::MoManalys1Click},
        {"Detaljer1", &TMainFormTools::Detaljer1Click},
        {"Kontrollerafilerochskvgar1", &TMainFormTools::Kontrollerafilerochskvgar1Click},
        {"Exporteraprojekt1", &TMainFormTools::Exporteraprojekt1Click},
        {"Importeraprojekt1", &TMainFormTools::Importeraprojekt1Click},
        {"Felrapportering1", &TMainFormTools::Felrapportering1Click},
    };
    const std::set<std::string> doNothing = {"Skapamastiyttrezon1", "Plottaberknaderesultat1",
                                             "Plottaberknadfltpknning1"};
    // Items the table starts disabled wait for a state (something copied), not for their work.
    std::set<std::string> disabledByState;
    // Collected from the table, because the action's own enabled flag can no longer tell why it is
    // off once the loop below has marked other items.
    for (int i = 0; i < count; ++i)
        if (table[i].State & menustate::Disabled)
            disabledByState.insert(table[i].Name);
    // Separators and submenus have no work of their own and are passed over. For the rest the
    // first match wins: this window's handlers, the tools' handlers, recent files, items waiting
    // for a state, and last the items marked as not available.
    for (QAction* action : findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        if (name.empty() || action->isSeparator() || menus_.count(name))
            continue;
        if (auto h = handlers.find(name); h != handlers.end()) {
            connect(action, &QAction::triggered, this, h->second);
        } else if (auto t = toolHandlers.find(name); t != toolHandlers.end()) {
            connect(action, &QAction::triggered, Tools, t->second);
        } else if (name.rfind("mru", 0) == 0 && name.size() == 4) {
            // "mru3" gives '3' - '1' = 2, the place in RecentFiles. The length test above keeps
            // longer names such as "mruseparator" out of this branch.
            const int index = name[3] - '1';
            connect(action, &QAction::triggered, this, [this, index] { mru5Click(index); });
        } else if (disabledByState.count(name)) {
            action->setEnabled(false);
        } else if (!doNothing.count(name)) {
            forms::MarkNotAvailable(action);
        }
    }
    // These items have no entry in the handler maps, so the loop above leaves them unavailable or
    // disabled until RegisterToolWindow marks them available. The window is looked up at each
    // trigger, which lets the connection be made before the window exists.
    for (const ToolItem& t : kToolItems) {
        QAction* action = Action(t.Item);
        const std::string window = t.Window;
        const std::string item = t.Item;
        connect(action, &QAction::triggered, this, [this, item, window] {
            // These two only open their window. The others follow their check mark, which the
            // click has already flipped.
            if (item == "Visazonlista1" || item == "Visamusposition1") {
                if (QDockWidget* w = ToolWindow(window))
                    w->show();
            } else {
                ToggleToolWindow(item.c_str(), window.c_str());
            }
        });
    }
    // Recent files, undo and window visibility change without the menus knowing, so each of these
    // menus is brought up to date just before it opens.
    connect(Menu("Arkiv1"), &QMenu::aboutToShow, this, &TMainForm::Arkiv1Click);
    connect(Menu("Redigera1"), &QMenu::aboutToShow, this, &TMainForm::Redigera1Click);
    connect(Menu("Visa1"), &QMenu::aboutToShow, this, &TMainForm::Visa1Click);
    connect(Menu("Plottfnster1"), &QMenu::aboutToShow, this, &TMainForm::Plottfnster1Click);
}

// For a menu the object name sits on the QMenu, not on its action, so menus_ is asked first. Other
// items are found by object name; an unknown name gives null, which many callers do not test.
QAction* TMainForm::Action(const std::string& name) const {
    if (auto m = menus_.find(name); m != menus_.end())
        return m->second->menuAction();
    for (QAction* a : findChildren<QAction*>(Q(name)))
        return a;
    return nullptr;
}

QMenu* TMainForm::Menu(const std::string& name) const {
    auto m = menus_.find(name);
    return m == menus_.end() ? nullptr : m->second;
}

bool TMainForm::event(QEvent* e) {
    // A highlighted menu item's hint goes to panel 0 (empty when it has none).
    if (e->type() == QEvent::StatusTip) {
        // Returning true here keeps QMainWindow from showing the hint as a temporary message,
        // which would cover the panels.
        StatusPanel[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// ---------------------------------------------------------------- wrappers

void TMainForm::SetCaption(const std::string& caption) {
    // SaveQuestion tells an unnamed project by comparing Model.Caption, so a new title must be
    // stored there and not only put on the window.
    Model.Caption = caption;
    setWindowTitle(Q(caption));
}

// Does nothing once the window is closing or before the pages are built. The background is taken
// from the project header each time, so a changed colour shows after the next call.
void TMainForm::RedrawCanvas() {
    if (Closing || !PBox)
        return;
    QPalette palette = PBox->palette();
    palette.setColor(QPalette::Window, ColorFromTColor(Model.Header.DrawingColor));
    PBox->setPalette(palette);
    // Refreshed before the hook runs, so that the drawing code finds the present height in the
    // model after a resize.
    Model.View.PaintBoxHeight = PBox->height();
    if (CanvasRedraw)
        CanvasRedraw();
    PBox->update();
}

// Reads straight into Model, unlike ReadProjectAside, so there must be no open work to lose.
// StartProject uses it for the command-line file and starts a new project when it returns false.
bool TMainForm::ReadProjectFile(const std::string& path) {
    Result r;
    {
        // The block ends the busy cursor before a message box can open; the same pattern is used
        // for the other reads, for saving and for undo.
        forms::BusyCursor busy;
        r = Model.ReadProjectFile(path);
    }
    setWindowTitle(Q(Model.Caption));
    if (!r.ok()) {
        forms::ErrorBox(r.Text);
        return false;
    }
    RedrawCanvas();
    return true;
}

// False means that the user chose not to overwrite or that the write failed, the latter already
// reported. Clearing the modified mark is left to the callers, who do it only after true.
bool TMainForm::WriteProjectFile(const std::string& path) {
    // Another window or program saved over the file since it was read or
    // written here: its work is lost unless the user keeps it.
    if (Model.ChangedOnDisk(path) &&
        forms::MessageBox(base::Msg(992) + fs::path(path).filename().string() + base::Msg(993),
                          base::Msg(4), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return false;
    Result r;
    {
        forms::BusyCursor busy;
        r = Model.SaveProjectFile(path);
    }
    if (!r.ok()) {
        forms::ErrorBox("The project couldn't be saved: " + r.Text);
        return false;
    }
    return true;
}

void TMainForm::SetModified(bool modified, bool refreshTree) {
    (void)Model.SetModified(modified, refreshTree);
    setWindowTitle(Q(Model.Caption));
}

void TMainForm::SaveBackupProject() {
    (void)Model.SaveBackupProject(); // a failure is told through the model's hook
}

// "net" and "net.txt" both become "net.pro", while "net.PRO" is kept as it is because the
// extension is compared in lower case.
std::string TMainForm::ProjectPath(const std::string& path) {
    // Chosen by the user or given by the system: a "\" is part of a name.
    fs::path p = path;
    std::string ext = p.extension().string();
    ext = base::AsciiLower(ext);
    if (ext != ".pro")
        p.replace_extension(".pro");
    return p.string();
}

// Keeps five entries, newest first, with empty strings for unused places. Adding c to a, b, c and
// two empty ones gives c, a, b, c and two empty ones; the search then removes the second c and
// five are left.
void TMainForm::AddRecentFile(const std::string& path) {
    RecentFiles.insert(RecentFiles.begin(), path);
    // Starts at 4 because anything at place 5 is cut off below anyway, and stops at 1 so that the
    // new entry itself is never removed.
    for (int i = std::min<int>(4, int(RecentFiles.size()) - 1); i >= 1; --i)
        if (RecentFiles[size_t(i)] == path) {
            RecentFiles.erase(RecentFiles.begin() + i);
            break;
        }
    if (RecentFiles.size() > 5)
        RecentFiles.erase(RecentFiles.begin() + 5, RecentFiles.end());
    // Pads a short list, so there are five places whatever was loaded; the menu and mru5Click skip
    // the empty ones.
    RecentFiles.resize(5);
}

// Empties the zone list only. The file name, header and counters stay until the caller sets them.
void TMainForm::DiscardModel() {
    Model.ZoneList.clear();
}

void TMainForm::DeleteUndoCopies() {
    RemoveQuietly(Model.UndoFile1());
    RemoveQuietly(Model.UndoFile2());
}

// A project under one of the two fixed captions gets a general question; any other is asked about
// by its file name. The result is the button pressed, with Cancel as a third way out that callers
// must handle.
int TMainForm::SaveQuestion(int captionMessage) {
    const std::string& caption = Model.Caption;
    std::string text;
    if (caption == LoadStr(139) || caption == LoadStr(146))
        text = LoadStr(10);
    else
        text = LoadStr(11) + fs::path(Model.CurrentProjectFile).filename().string() + LoadStr(12);
    return forms::MessageBox(text, LoadStr(captionMessage), forms::Icon::Question,
                             forms::buttons::YesNoCancel);
}

// ---------------------------------------------------------------- commands

bool TMainForm::RecoveryCopyOpen() const {
    // True after StartProject has opened recovered work under the model's backup name. The paths
    // are compared as written, with no look at the disk.
    return !Model.CurrentProjectFile.empty() &&
           fs::path(Model.CurrentProjectFile) == Model.BackupFile();
}

// True means the caller may go on. Any answer but Yes gives up the recovered work; after Yes only
// a completed save returns true, so cancelling the file dialog also stops the caller.
bool TMainForm::AskToSaveRecoveredWork(int captionMessage) {
    const int answer = forms::MessageBox(LoadStr(150), LoadStr(captionMessage),
                                         forms::Icon::Warning, forms::buttons::YesNo);
    if (answer != forms::mrYes)
        return true;
    return SaveAs(true);
}

// True means the open project may be thrown away: it was saved already, has just been saved, or
// the user answered No. Nothing is discarded here.
bool TMainForm::AskToReplaceProject() {
    // The recovered work lies only in the working folder, which New empties.
    if (RecoveryCopyOpen())
        return AskToSaveRecoveredWork(5);
    if (Model.ProjectSaved)
        return true;
    const int answer = SaveQuestion(5);
    if (answer == forms::mrCancel)
        return false;
    if (answer == forms::mrYes) {
        Spara1Click();
        // Nothing was saved (dialog cancelled, write failed): keep the work.
        return Model.ProjectSaved;
    }
    return true;
}

// The outcome is left in NewProjectCancelled for callers such as ToolsHost::NewProject, which
// cannot get a return value from a menu command.
void TMainForm::Nyttprojekt1Click() {
    NewProjectCancelled = !AskToReplaceProject();
    if (NewProjectCancelled)
        return;
    StartNewProject();
}

// Asks nothing, so callers must have been through AskToReplaceProject. It leaves an unnamed
// project with a single outer zone that counts as saved.
void TMainForm::StartNewProject() {
    DiscardModel();
    TestGeneratorMode = false;
    Model.ProjectUntitled = true;
    Model.CurrentProjectFile.clear();
    ResultFile = (BinFolder / "result.mat").string();
    SetCaption(LoadStr(139));
    Model.Header.Notes.clear();
    Model.NodeCounter = 1;
    Model.CurrentGrid = GridSize;
    // A new project starts at zoom 1 without offsets, whatever the last one showed.
    if (Model.Hooks.FitView)
        Model.Hooks.FitView();
    // Colour and font style go back to the settings, so the header of the project just left does
    // not carry over to the new one.
    Model.Header.DrawingColor = Color;
    Model.Header.Font.Bold = Model.Header.Font.Italic = Model.Header.Font.Underline = false;
    LoadCanvasFont();
    RedrawCanvas();
    // Without this, undo could bring back the project that was just left.
    DeleteUndoCopies();

    // The outer zone is the canvas less one grid step on each side. A 400 by 300 canvas with grid
    // 10 gives 10, 380, 290 and 280. The canvas must have its final size by now, which is why
    // FormActivate sets the window's geometry first.
    const int grid = Model.CurrentGrid;
    const int w = PBox->width(), h = PBox->height();
    zon outer(Model, 0, grid, w - 2 * grid, h - grid, h - 2 * grid, -1);
    outer.Name = Model.Settings.OuterZoneName;
    outer.LineColor = 0xFF0000; // pure blue
    Model.ZoneList.push_back(std::move(outer));
    RedrawCanvas();
    // Comes after the zone is added, so that an untouched new project does not raise the question
    // about saving.
    SetModified(false, true);
    if (Model.Hooks.RefillLists)
        Model.Hooks.RefillLists();
}

// Leaves the result in fresh and shows any failure itself, so callers need only stop, or try the
// next file, when it returns false.
bool TMainForm::ReadProjectAside(const std::string& path, Project& fresh) {
    Result r;
    {
        forms::BusyCursor busy;
        r = Model.ReadProjectFileAside(path, fresh);
    }
    if (!r.ok())
        forms::ErrorBox(r.Text);
    return r.ok();
}

// The caller must already have asked about and cleared the old project. fresh is moved from and
// must not be used afterwards. SetCaption comes last so that the full path replaces whatever
// caption the model set while taking the project.
void TMainForm::TakeReadProject(Project&& fresh, const std::string& path) {
    Model.CurrentProjectFile = path;
    Model.TakeReadProject(std::move(fresh), path);
    setWindowTitle(Q(Model.Caption));
    RedrawCanvas();
    SetCaption(LoadStr(145) + path);
    AddRecentFile(path);
}

void TMainForm::OpenChosenProject(const std::string& path, bool clearTestGenerator) {
    NewProjectCancelled = !AskToReplaceProject();
    if (NewProjectCancelled)
        return;
    // Read whole first: a file that cannot be read leaves the open project as it was.
    Project fresh;
    if (!ReadProjectAside(path, fresh))
        return;
    StartNewProject();
    // StartNewProject has just put in a fresh outer zone, which must not stay among the zones of
    // the project read.
    DiscardModel();
    if (clearTestGenerator)
        TestGeneratorMode = false;
    DeleteUndoCopies();
    // The results lie beside the project: "/p/net.pro" gives "/p/net.mat". This must follow
    // StartNewProject, which points ResultFile at the working folder.
    fs::path mat = path;
    mat.replace_extension(".mat");
    ResultFile = mat.string();
    TakeReadProject(std::move(fresh), path);
}

// The notes of the project a file dialog has selected, for its preview pane.
std::optional<QString> TMainForm::ProjectNotesText(const QString& path) {
    const auto notes = ProjectNotesPreview(path.toStdString());
    if (!notes)
        return std::nullopt;
    QStringList lines;
    for (const std::string& line : *notes)
        lines << Q(line);
    return lines.join(QLatin1Char('\n'));
}

void TMainForm::ppnaprojekt1Click() {
    const auto choice = forms::OpenFile({.filter = SwedishUI ? kOpenFilterSv : kOpenFilter,
                                         .folder = Q(PathProject),
                                         .defaultExt = "*.pro",
                                         .preview = ProjectNotesText});
    if (!choice)
        return;
    OpenChosenProject(ProjectPath(choice->path().toStdString()), true);
}

void TMainForm::mru5Click(int index) {
    if (index < 0 || index >= int(RecentFiles.size()) || RecentFiles[size_t(index)].empty())
        return;
    // A copy, not a reference: opening the project ends in AddRecentFile, which inserts into and
    // erases from the very list the path comes from.
    const std::string path = RecentFiles[size_t(index)];
    OpenChosenProject(path, false);
}

// Reports nothing to its caller. AskToReplaceProject, SaveAs and FormCloseQuery look at
// Model.ProjectSaved afterwards to learn whether the work reached the disk.
void TMainForm::Spara1Click() {
    // Saved under its working name, the recovered work would still go with the
    // working folder at the next orderly end.
    if (RecoveryCopyOpen()) {
        (void)AskToSaveRecoveredWork(2);
        return;
    }
    // SaveAs calls back into this method, but with a name set and ProjectUntitled cleared, so the
    // second pass goes on to the write below.
    if (Model.ProjectUntitled) {
        Sparasom1Click();
        return;
    }
    if (!WriteProjectFile(Model.CurrentProjectFile))
        return; // the mark and the recent list stay as they were
    SetModified(false, false);
    AddRecentFile(Model.CurrentProjectFile);
}

void TMainForm::Sparasom1Click() {
    SaveAs(true);
}

// Works by giving the project its new name first and then running the ordinary save. True means it
// was written; after a cancelled dialog nothing has changed.
bool TMainForm::SaveAs(bool) {
    const auto choice = forms::SaveFile({.filter = SwedishUI ? kProjectFilterSv : kProjectFilter,
                                         .folder = Q(PathProject),
                                         .defaultExt = "*.pro"});
    if (!choice)
        return false;
    // Kept so that a failed write can put back the name, caption and both flags.
    const std::string oldFile = Model.CurrentProjectFile;
    const std::string oldCaption = Model.Caption;
    const bool oldUntitled = Model.ProjectUntitled, oldSaved = Model.ProjectSaved;
    const std::string path = ProjectPath(choice->path().toStdString());
    // The name and flag must change before Spara1Click runs; with the old ones it would take the
    // project for unnamed or recovered and come back here.
    Model.CurrentProjectFile = path;
    Model.ProjectUntitled = false;
    // Marked as modified on purpose: if ProjectSaved is true after Spara1Click, this write did it
    // and not an earlier save.
    SetModified(true, true);
    Spara1Click();
    // The title takes the new name only once the project is written there.
    if (Model.ProjectSaved) {
        SetCaption(LoadStr(145) + path);
        return true;
    }
    // The write failed: the project keeps its old name.
    Model.CurrentProjectFile = oldFile;
    Model.ProjectUntitled = oldUntitled;
    Model.ProjectSaved = oldSaved;
    SetCaption(oldCaption);
    return false;
}

// A name without the .pro extension, in upper or lower case, is ignored without a message. Cancel
// in the question or the file dialog, or a failed write, ends the drop with the open project still
// in place; No goes on without saving.
void TMainForm::OpenDroppedFile(const QString& dropped) {
    // The dropped name is taken as the old 512-character buffer held it.
    const std::string path = dropped.left(511).toStdString();
    std::string ext = fs::path(path).extension().string();
    ext = base::AsciiUpper(ext);
    if (ext != ".PRO")
        return;
    if (RecoveryCopyOpen()) {
        if (!AskToSaveRecoveredWork(5))
            return;
    } else if (!Model.ProjectSaved) {
        const int answer = SaveQuestion(5);
        if (answer == forms::mrCancel)
            return;
        if (answer == forms::mrYes) {
            const std::string oldFile = Model.CurrentProjectFile;
            if (Model.ProjectUntitled) {
                const auto choice =
                    forms::SaveFile({.filter = SwedishUI ? kProjectFilterSv : kProjectFilter,
                                     .folder = Q(PathProject),
                                     .defaultExt = "*.pro"});
                if (!choice)
                    return;
                Model.CurrentProjectFile = ProjectPath(choice->path().toStdString());
            }
            if (!WriteProjectFile(Model.CurrentProjectFile)) {
                // The name may have been replaced by the one just chosen, under which nothing was
                // written.
                Model.CurrentProjectFile = oldFile;
                return; // a failed save ends the drop
            }
            SetModified(false, true);
        }
    }
    // Read whole first: a file that cannot be read leaves the open project as it was.
    Project fresh;
    if (!ReadProjectAside(path, fresh))
        return;
    DiscardModel();
    SetModified(false, true);
    Model.ProjectUntitled = true;
    SetCaption(LoadStr(139));
    Model.NodeCounter = 1;
    Model.CurrentGrid = 10;
    RedrawCanvas();
    // The copies belong to the project being replaced, so they go before the dropped one is taken
    // in.
    DeleteUndoCopies();
    TakeReadProject(std::move(fresh), path);
}

// True lets the window close. After Yes the saved mark decides, so a cancelled dialog or a failed
// write keeps the window open.
bool TMainForm::FormCloseQuery() {
    // The recovered work must not be lost: close only once it is saved.
    if (RecoveryCopyOpen())
        return AskToSaveRecoveredWork(9);
    if (Model.ProjectSaved)
        return true;
    const int answer = SaveQuestion(9);
    if (answer == forms::mrCancel)
        return false;
    if (answer == forms::mrNo)
        return true;
    Spara1Click();
    return Model.ProjectSaved;
}

void TMainForm::Arkiv1Click() {
    // A long path widens the menu to no more than half the screen.
    const QFontMetrics metrics(Menu("Arkiv1")->font());
    // Sixty average characters or half the screen, whichever is less: at 7 pixels a character that
    // is 420 on a screen 1366 wide, but 400 on one 800 wide.
    const int width =
        std::min(60 * metrics.averageCharWidth(), forms::AvailableArea(*this).width() / 2);
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        if (size_t(i) >= RecentFiles.size() || RecentFiles[size_t(i)].empty())
            continue;
        QAction* item = Action("mru" + std::to_string(i + 1));
        const QString path = forms::ElidedPath(Q(RecentFiles[size_t(i)]), metrics, width);
        // The path goes in last, so a "%1" inside a file name is not taken for a place to fill.
        // The ampersand makes the digit the item's access key.
        item->setText(QString("&%1 %2").arg(i + 1).arg(path));
        item->setVisible(true);
        any = true;
    }
    if (any)
        Action("mruseparator")->setVisible(true);
    // Must follow the loop, which has just made the items visible. Away from the drawing page no
    // project can be opened from here; the next opening on page 0 shows them again.
    if (PageControl1->currentIndex() != 0) {
        Action("mruseparator")->setVisible(false);
        for (int i = 1; i <= 5; ++i)
            Action("mru" + std::to_string(i))->setVisible(false);
    }
}

void TMainForm::Redigera1Click() {
    Action("ngrasenastendring1")->setEnabled(Model.UndoAvailable());
}

void TMainForm::ngrasenastendring1Click() {
    // Through the shortcut the menu may not have been opened: check again.
    if (!Model.UndoAvailable())
        return;
    Result r;
    {
        forms::BusyCursor busy;
        r = Model.UndoLatestChange();
    }
    setWindowTitle(Q(Model.Caption));
    if (!r.ok())
        forms::ErrorBox(r.Text);
    RedrawCanvas();
}

// Tries the project's folder, then the documents folder, then the home folder. fs::equivalent
// compares the folders themselves, so the working folder is recognised under another spelling or
// through a link. File errors land in ec and lead to the next choice instead of an exception.
std::filesystem::path TMainForm::UserFilesFolder() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!Model.ProjectUntitled && !Model.CurrentProjectFile.empty()) {
        const fs::path folder = fs::path(Model.CurrentProjectFile).parent_path();
        // A recovered project lies in the working folder, which nobody looks into.
        if (fs::is_directory(folder, ec) && !fs::equivalent(folder, BinFolder, ec))
            return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && fs::is_directory(documents.toStdString(), ec))
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

// "/p/net.pro" gives "/p/net.pdf"; an unnamed project gives "drawing.pdf" in the folder
// UserFilesFolder falls back to.
std::filesystem::path TMainForm::PrintFile() const {
    const std::filesystem::path project(Model.CurrentProjectFile);
    const std::string stem = Model.ProjectUntitled || project.stem().empty()
                                 ? std::string("drawing")
                                 : project.stem().string();
    return UserFilesFolder() / (stem + ".pdf");
}

void TMainForm::Skrivarinstllningar1Click() {
    QPrinter printer;
    // Without a printer the set-up shows the PDF writer that printing uses.
    pictures::UsePdfWithoutPrinter(printer, PrintFile());
    forms::PrintSetup(printer);
}

void TMainForm::Avsluta1Click() {
    // Goes through closeEvent, so leaving by the menu asks the same questions and cleans up the
    // same files as the window's own close button.
    close();
}

// ---------------------------------------------------------------- lifecycle

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Offscreen platforms send no reliable activation: run it once, queued.
    if (FirstActivationPending)
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

// Geometry comes before PlaceToolWindows and StartProject because both measure the canvas, one to
// place windows and the other to size the outer zone.
void TMainForm::FormActivate() {
    // Several shows may have queued this call, and the flag lets one through. While StartingUp is
    // set the flag is left alone, so a later show can try again.
    if (StartingUp || !FirstActivationPending)
        return;
    // Cleared before the message boxes below, whose event loops could otherwise let a queued call
    // start all this a second time.
    FirstActivationPending = false;
    {
        sys::Registry store;
        LoadPaths(store, *this, DataRoot, ProgramFolder);
    }
    // Settings that could not be opened at start (the program runs on its
    // defaults) or were damaged: said once now that the window shows.
    for (const std::string& notice : sys::Registry::UntoldStartNotices())
        forms::WarningBox(forms::Q(notice));
    Timer1->start();
    // ReadLayoutFromWindows stores four zeros for a window that was maximized, minimized or full
    // screen, and these lead to the maximized branch.
    if (MainLeft && MainTop && MainWidth && MainHeight) {
        setWindowState(Qt::WindowNoState);
        setGeometry(MainLeft, MainTop, MainWidth, MainHeight);
    } else {
        // Without a window manager the state alone does not resize the window.
        if (QScreen* screen = this->screen())
            setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
    }
    PlaceToolWindows();
    StartProject();
}

// Takes the first that applies: recovered work, a project named on the command line, the welcome
// window, or an empty project.
void TMainForm::StartProject() {
    const std::vector<fs::path> copies = RecoveryCandidates(BinFolder);
    if (!copies.empty()) {
        forms::MessageBox(LoadStr(330), LoadStr(2), forms::Icon::Warning, forms::buttons::OK);
        // The newest copy that can be read, named the open project only once
        // read. Nothing is written before: New would overwrite the undo copy,
        // which may hold the last good work.
        for (const fs::path& copy : copies) {
            Project fresh;
            if (!ReadProjectAside(copy.string(), fresh))
                continue;
            const fs::path recovery = KeepAsRecoveryCopy(BinFolder, copy);
            // The work of the copies that could not be read is not in it. Said
            // before the model takes the copy, which writes the undo copies
            // anew: the box names when the copy was written, and the copy stays
            // as it was until the user has read it.
            if (copy != copies.front())
                forms::WarningBox(
                    forms::Q(base::Msg(961) + copy.string() + " (" + FileTimeText(copy) + ")"));
            // Calls the model directly and not this window's TakeReadProject, which would put the
            // recovery copy among the recent files. Under this name RecoveryCopyOpen makes New,
            // Open, Save and closing ask about the recovered work.
            Model.TakeReadProject(std::move(fresh), recovery);
            Model.CurrentProjectFile = recovery.string();
            SetCaption(LoadStr(145) + recovery.string());
            RedrawCanvas();
            return;
        }
        // None of the copies could be read, and each failure has been shown by ReadProjectAside.
        Nyttprojekt1Click();
        return;
    }
    const QStringList& args = CommandLine;
    // The first argument is the program itself. One without the .pro extension is passed over, and
    // the start goes on to the welcome window.
    if (args.size() > 1) {
        std::string ext = fs::path(args[1].toStdString()).extension().string();
        ext = base::AsciiUpper(ext);
        if (ext == ".PRO") {
            const std::string path = ProjectPath(args[1].toStdString());
            Model.CurrentProjectFile = path;
            if (ReadProjectFile(path))
                SetCaption(LoadStr(145) + path);
            else
                Nyttprojekt1Click();
            return;
        }
    }
    if (ShowWelcome) {
        // Lets the main window handle its waiting show and paint events before the modal window
        // takes over.
        QApplication::processEvents();
        if (!Welcome)
            Welcome = forms::Create<TWelcome>();
        // The main window may have been closed from inside this call. Closing is then set, and the
        // test below must not build a project on a window that is going away.
        Welcome->ShowModal();
        // Whatever the welcome window did, the drawing needs its outer zone.
        if (Model.ZoneList.empty() && !Closing)
            Nyttprojekt1Click();
    } else {
        Nyttprojekt1Click();
    }
}

void TMainForm::PlaceNewToolWindow(QDockWidget& w) {
    // A window without a saved place opens at the main window's right edge,
    // inside the drawing area, never over the menus.
    const std::string name = w.objectName().toStdString();
    // The other windows keep the place Qt gives them.
    if (name != "ShowAlt" && name != "Mini")
        return;
    // A fifth of the canvas but never under 80 by 60: a canvas of 1000 by 500 gives 200 by 100,
    // one of 300 by 200 gives 80 by 60.
    if (name == "Mini" && PBox)
        w.resize(std::max(80, PBox->width() / 5), std::max(60, PBox->height() / 5));
    else
        w.adjustSize();
    const QRect canvas = PBox ? QRect(PBox->mapTo(this, QPoint(0, 0)), PBox->size()) : rect();
    // In the main window's coordinates, 25 pixels in from the right: a window 200 wide on a main
    // window of 1200 starts at 975.
    const int left = width() - w.frameGeometry().width() - 25;
    const int top =
        name == "ShowAlt" ? canvas.top() + 8 : canvas.bottom() - w.frameGeometry().height() - 25;
    forms::PlaceWindow(w, this, QPoint(left, std::max(canvas.top(), top)));
}

void TMainForm::PlaceToolWindow(const char* name, bool show, const std::string& side, int left,
                                int top, int width, int height, bool leftRightSite) {
    QDockWidget* w = ToolWindow(name);
    if (!w)
        return;
    // Zeros stand for nothing saved. With all four values the window gets its old rectangle; with
    // a position and no size, as ToolBox and ShowAlt are passed, it is only moved; any other mix
    // counts as no saved place.
    if (width && height && left && top)
        w->setGeometry(left, top, width, height);
    else if (left && top && !width && !height)
        w->move(left, top);
    else
        PlaceNewToolWindow(*w);
    if (show) {
        // leftRightSite says which pair of sides this window may use. A stored "None", or a side
        // of the wrong pair, leaves it floating.
        const bool sideOk = leftRightSite ? (side == "Left" || side == "Right")
                                          : (side == "Top" || side == "Bottom");
        if (sideOk)
            DockToolWindow(w, side);
        w->show();
    }
}

void TMainForm::PlaceToolWindows() {
    PlaceToolWindow("ToolBox", ShowTool, ToolDock, ToolLeft, ToolTop, 0, 0, false);
    PlaceToolWindow("ShowAlt", ShowAlt, "None", ShowAltLeft, ShowAltTop, 0, 0, false);
    PlaceToolWindow("Mini", ShowMini, MiniDock, MiniLeft, MiniTop, MiniWidth, MiniHeight, true);
    PlaceToolWindow("ObjectInfo", ShowObjInfo, ObjInfoDock, ShowObjLeft, ShowObjTop, ShowObjWidth,
                    ShowObjHeight, true);
    if (ShowObjInfo && Action("Visaobjektinformation1"))
        Action("Visaobjektinformation1")->setChecked(true);
    PlaceToolWindow("VisaZonLista", ShowOverview, ShowOverviewDock, ShowOverviewLeft,
                    ShowOverviewTop, ShowOverviewWidth, ShowOverviewHeight, true);
    PlaceToolWindow("WindowList", ShowWindowList, WindowListDock, WindowListLeft, WindowListTop,
                    WindowListWidth, WindowListHeight, true);
}

// Closing is refused by ignoring the event, and then nothing has been saved to the settings or
// cleaned up yet.
void TMainForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // Runs while the tool windows are still as the user left them, because SaveSettings records
    // which are open and where.
    FormClose();
    e->accept();
    // The program ends with its main window, whatever else still shows: the
    // welcome window's Exit closes it from inside its own modal loop, and a
    // window left up would keep the program, and its one-copy lock, alive.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// Settings are saved first, before any window is closed or hidden. Then the working files go, so
// that an orderly end leaves no undo copies behind for the next start to offer as recovered work.
void TMainForm::FormClose() {
    SaveSettings();
    Closing = true;
    DeleteUndoCopies();
    RemoveQuietly(BinFolder / "~t.txt");
    for (const std::string* f : {&EkvDataFile, &EkvNotesFile, &EkvInfoFile, &NodeNamesFile})
        RemoveQuietly(*f);
    RemoveQuietly(BinFolder / "CircuitRes.mat");
    // With this option the sweep also takes other files in the working folder by their extension,
    // in upper or lower case. A folder that cannot be read ends the loop without an exception.
    if (Deletefiles) {
        RemoveQuietly(NetworkFile);
        std::error_code ec;
        for (fs::directory_iterator it(BinFolder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string ext = it->path().extension().string();
            ext = base::AsciiLower(ext);
            if (ext == ".dat" || ext == ".pkt" || ext == ".xxx" || ext == ".fre")
                RemoveQuietly(it->path());
        }
    }
    // Removed whether or not Deletefiles is set. This includes backup.pro, which is why
    // FormCloseQuery must have offered to save recovered work before this point.
    for (const char* name : {"backup.pro", "error.txt", "Vtr.dat", "Itr.dat", "Vpe.dat", "Ipe.dat"})
        RemoveQuietly(BinFolder / name);
    Stngallaplotfnster1Click();
    if (auto it = auxWindows_.find("TView3D"); it != auxWindows_.end() && it->second)
        it->second->hide();
    Timer1->stop();
}

void TMainForm::Timer1Timer() {
    if (StartingUp || FirstActivationPending)
        return;
    // The quotes in the format keep "; " as literal text. With a tick every 5 seconds the minute
    // shown lags by about that much, and the clock stands still while a modal window is open.
    if (isVisible() && !QApplication::activeModalWidget())
        StatusPanel[3]->setText(QDateTime::currentDateTime().toString("yyyy-MM-dd'; 'hh:mm"));
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

// Only the first of several dropped files is used, and one that is not on a local disk is left
// unaccepted.
void TMainForm::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    e->acceptProposedAction();
    OpenDroppedFile(urls.front().toLocalFile());
}

// ---------------------------------------------------------------- settings

void TMainForm::LoadSettings() {
    sys::Registry store;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without any screen the width is passed on as 0 together with a count of 0.
    const int width = screens.isEmpty() ? 0 : screens.front()->geometry().width();
    ShellSettings::LoadSettings(store, Model, int(screens.size()), width);
    // The menus were built before the settings were read, so the mark has to be set afterwards.
    if (QAction* a = Action("manuellnamn"))
        a->setChecked(Manuelltnamn);
    Model.Header.DrawingColor = Color;
}

// The counterpart of PlaceToolWindows: copies the present layout into the members that
// SaveSettings stores. A window that was never registered keeps the values loaded at start.
void TMainForm::ReadLayoutFromWindows() {
    const auto visible = [this](const char* name, bool& flag) {
        // isHidden tells whether this window itself was hidden; isVisible would also be false
        // merely because the main window is not on the screen.
        if (QDockWidget* w = ToolWindow(name))
            flag = !w->isHidden();
    };
    visible("ShowAlt", ShowAlt);
    visible("ToolBox", ShowTool);
    visible("Mini", ShowMini);
    visible("ObjectInfo", ShowObjInfo);
    visible("VisaZonLista", ShowOverview);
    visible("WindowList", ShowWindowList);
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Zeros make the next start maximize the window, so the size of a minimized or maximized
        // window is never stored as its normal one.
        MainLeft = MainTop = MainWidth = MainHeight = 0;
    } else {
        MainLeft = x();
        MainTop = y();
        MainWidth = width();
        MainHeight = height();
    }
    if (QDockWidget* w = ToolWindow("ToolBox")) {
        ToolLeft = w->x();
        ToolTop = w->y();
    }
    // The loops look at every tool window, but RegisterToolWindow allows only ToolBox at the top
    // or bottom, so a docked window found there is that one. Top is tested last and would win over
    // Bottom.
    ToolDock = "None";
    for (const auto& [name, w] : toolWindows_)
        if (!w->isFloating() && dockWidgetArea(w) == Qt::BottomDockWidgetArea)
            ToolDock = "Bottom";
    for (const auto& [name, w] : toolWindows_)
        if (!w->isFloating() && dockWidgetArea(w) == Qt::TopDockWidgetArea)
            ToolDock = "Top";
    if (QDockWidget* w = ToolWindow("ShowAlt")) {
        ShowAltLeft = w->x();
        ShowAltTop = w->y();
    }
    // Points at the members of one window, so that a single loop can store all four windows that
    // have a size and a side.
    struct Rect {
        const char* Name;
        int *Left, *Top, *Width, *Height;
        std::string* Dock;
    };
    const Rect rects[] = {
        {"Mini", &MiniLeft, &MiniTop, &MiniWidth, &MiniHeight, &MiniDock},
        {"ObjectInfo", &ShowObjLeft, &ShowObjTop, &ShowObjWidth, &ShowObjHeight, &ObjInfoDock},
        {"VisaZonLista", &ShowOverviewLeft, &ShowOverviewTop, &ShowOverviewWidth,
         &ShowOverviewHeight, &ShowOverviewDock},
        {"WindowList", &WindowListLeft, &WindowListTop, &WindowListWidth, &WindowListHeight,
         &WindowListDock}};
    for (const Rect& r : rects) {
        QDockWidget* w = ToolWindow(r.Name);
        if (!w)
            continue;
        *r.Left = w->x();
        *r.Top = w->y();
        *r.Width = w->width();
        *r.Height = w->height();
        const std::string side = DockSideOf(r.Name);
        *r.Dock = (side == "Left" || side == "Right") ? side : "None";
    }
}

// The layout must be read before the store is written. Sync returns its reason as text, and an
// empty text means the settings were stored.
void TMainForm::SaveSettings() {
    ReadLayoutFromWindows();
    sys::Registry store;
    ShellSettings::SaveSettings(store, Model);
    if (const std::string reason = store.Sync(); !reason.empty())
        forms::ErrorBox(reason);
}

void TMainForm::LoadCanvasFont() {
    sys::Registry store;
    ShellSettings::LoadCanvasFont(store, Model);
}

void TMainForm::SaveCanvasFont() {
    sys::Registry store;
    ShellSettings::SaveCanvasFont(store, Model);
    if (const std::string reason = store.Sync(); !reason.empty())
        forms::ErrorBox(reason);
}

void TMainForm::SaveEmailSettings() {
    sys::Registry store;
    ShellSettings::SaveEmailSettings(store);
    if (const std::string reason = store.Sync(); !reason.empty())
        forms::ErrorBox(reason);
}

// ---------------------------------------------------------------- tool windows, pages

bool TMainForm::SiteAccepts(const std::string& side, const std::string& name) {
    // The same rule as the allowed areas set in RegisterToolWindow, so the two must be changed
    // together. ToolBox goes only to the top or bottom, and ShowAlt is accepted nowhere.
    if (side == "Left" || side == "Right")
        return IsSideWindow(name);
    if (side == "Top" || side == "Bottom")
        return name == "ToolBox";
    return false;
}

// The object name is the key for lookups, menu items and docking rules, so it must be set before
// this call. Registering a second window under the same name replaces the first.
void TMainForm::RegisterToolWindow(QDockWidget* window) {
    const std::string name = window->objectName().toStdString();
    toolWindows_[name] = window;
    if (name == "ToolBox")
        window->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    else if (IsSideWindow(name))
        window->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    else
        window->setAllowedAreas(Qt::NoDockWidgetArea);
    // Docked beside the drawing on a small screen, a side window's controls
    // scroll rather than push the main window past the screen's edge.
    if (QWidget* content = window->widget();
        content && content->layout() && IsSideWindow(name) && !OneScrollingView(*content)) {
        forms::ScrollWhenShort(*content);
        // Its design height, too, is the scroll area's to keep.
        content->setMinimumHeight(0);
    }
    // Tool windows start floating; the first activation docks them.
    addDockWidget(name == "ToolBox" ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea, window);
    window->setFloating(true);
    window->hide();
    // Does not stop at the first match, because WindowList and VisaZonLista each have two menu
    // items.
    for (const ToolItem& t : kToolItems)
        if (name == t.Window)
            forms::MarkAvailable(Action(t.Item));
    connect(
        window, &QDockWidget::dockLocationChanged, this, [this, window](Qt::DockWidgetArea area) {
            // The first window in an empty side gets the standard width.
            if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
                return;
            // Floating and hidden windows take no room at the side and are not counted. With
            // another window already docked there, the width the user gave that side is left
            // alone.
            int others = 0;
            for (const auto& [n, w] : toolWindows_)
                if (w != window && !w->isFloating() && !w->isHidden() && dockWidgetArea(w) == area)
                    ++others;
            if (others == 0)
                resizeDocks({window}, {150}, Qt::Horizontal);
        });
}

QDockWidget* TMainForm::ToolWindow(const std::string& name) const {
    auto it = toolWindows_.find(name);
    return it == toolWindows_.end() ? nullptr : it->second;
}

void TMainForm::RegisterAuxWindow(const std::string& name, QWidget* window) {
    auxWindows_[name] = window;
}

// Floating is tested first, since a floating window can still have an area in the main window's
// layout. The texts match what AreaOfSide reads.
std::string TMainForm::DockSideOf(const std::string& name) const {
    QDockWidget* w = ToolWindow(name);
    if (!w || w->isFloating())
        return "None";
    switch (dockWidgetArea(w)) {
    case Qt::LeftDockWidgetArea:
        return "Left";
    case Qt::RightDockWidgetArea:
        return "Right";
    case Qt::TopDockWidgetArea:
        return "Top";
    case Qt::BottomDockWidgetArea:
        return "Bottom";
    default:
        return "None";
    }
}

// False means the side is not allowed for this window, and nothing has been moved.
bool TMainForm::DockToolWindow(QDockWidget* window, const std::string& side) {
    const std::string name = window->objectName().toStdString();
    if (!SiteAccepts(side, name))
        return false;
    const Qt::DockWidgetArea area = AreaOfSide(side);
    int others = 0;
    for (const auto& [n, w] : toolWindows_)
        if (w != window && !w->isFloating() && !w->isHidden() && dockWidgetArea(w) == area)
            ++others;
    addDockWidget(area, window);
    // RegisterToolWindow leaves tool windows floating, so naming the area is not enough: this call
    // is what puts the window into the side.
    window->setFloating(false);
    window->show();
    if (others == 0 && (side == "Left" || side == "Right"))
        resizeDocks({window}, {150}, Qt::Horizontal);
    return true;
}

// Notes which of the three were showing, so that RestoreAuxWindows brings back those and not the
// ones the user had closed. Callers test AuxWindowsHidden first: a second call would find them all
// hidden and overwrite the notes with false.
void TMainForm::HideAuxWindows() {
    AuxWindowsHidden = true;
    QWidget* windows[3] = {ToolWindow("VisaZonLista"), auxWindows_["TView3D"],
                           auxWindows_["VisaDetaljer"]};
    for (int i = 0; i < 3; ++i) {
        hiddenAux_[i] = false;
        if (windows[i] && windows[i]->isVisible()) {
            windows[i]->hide();
            hiddenAux_[i] = true;
        }
    }
}

void TMainForm::RestoreAuxWindows() {
    AuxWindowsHidden = false;
    // Must list the windows in the same order as HideAuxWindows, because hiddenAux_ goes by
    // position.
    QWidget* windows[3] = {ToolWindow("VisaZonLista"), auxWindows_["TView3D"],
                           auxWindows_["VisaDetaljer"]};
    for (int i = 0; i < 3; ++i)
        if (hiddenAux_[i] && windows[i])
            windows[i]->show();
}

// Going from here to Tillbehr1 does not hide the windows again, since the flag is still set.
// PageControl1Change is called by hand because nothing in this window connects it to the page
// switch.
void TMainForm::Databas1Click() {
    Action("Databas1")->setChecked(true);
    if (!AuxWindowsHidden)
        HideAuxWindows();
    PageControl1->setCurrentIndex(1);
    PageControl1Change();
}

void TMainForm::Tillbehr1Click() {
    Action("Tillbehr1")->setChecked(true);
    if (!AuxWindowsHidden)
        HideAuxWindows();
    PageControl1->setCurrentIndex(2);
    PageControl1Change();
}

void TMainForm::Systemanalys1Click() {
    Action("Systemanalys1")->setChecked(true);
    PageControl1->setCurrentIndex(0);
    PageControl1Change();
    RestoreAuxWindows();
}

// Shows or hides the items that belong to the drawing page, passing over names the menus do not
// have. A page number outside 0 to 2 changes nothing.
void TMainForm::PageControl1Change() {
    const int page = PageControl1->currentIndex();
    if (page < 0 || page > 2)
        return;
    for (const char* name : kDrawingPageItems)
        if (QAction* a = Action(name))
            a->setVisible(page == 0);
    if (page == 0) {
        RedrawCanvas();
    } else {
        // HideAuxWindows does not cover these three, so they are put away here.
        for (const char* name : {"ToolBox", "ShowAlt", "Mini"})
            if (QDockWidget* w = ToolWindow(name))
                w->hide();
    }
}

// A tool window can also be closed by its own button, which leaves its item's mark behind.
// ToggleToolWindow obeys the mark, so it must be right before the user clicks.
void TMainForm::Visa1Click() {
    for (const ToolItem& t : kToolItems) {
        const std::string item = t.Item;
        // The first two only open a window and show no state; the third is ticked by
        // Plottfnster1Click when its own menu opens.
        if (item == "Visamusposition1" || item == "Visazonlista1" || item == "Visafnsterlista1")
            continue;
        QDockWidget* w = ToolWindow(t.Window);
        Action(t.Item)->setChecked(w && w->isVisible());
    }
}

void TMainForm::Plottfnster1Click() {
    QDockWidget* w = ToolWindow("WindowList");
    Action("Visafnsterlista1")->setChecked(w && w->isVisible());
}

void TMainForm::ToggleToolWindow(const char* item, const char* window) {
    QAction* action = Action(item);
    QDockWidget* w = ToolWindow(window);
    if (!w)
        return;
    // The check mark was flipped by the trigger.
    w->setVisible(action->isChecked());
}

// A window the user closed is only hidden; a state change would bring it back
// (without a window manager as a frame that never paints), so the window
// commands leave it alone.
static void SetOpenWindowsState(const std::vector<QPointer<QWidget>>& results,
                                const std::vector<QPointer<QWidget>>& plots,
                                Qt::WindowStates state) {
    // A QPointer becomes null when its window is destroyed, so entries for windows that are gone
    // are passed over.
    for (const auto& w : results)
        if (w && w->isVisible())
            w->setWindowState(state);
    for (auto it = plots.rbegin(); it != plots.rend(); ++it)
        if (*it && (*it)->isVisible())
            (*it)->setWindowState(state);
}

void TMainForm::Minimeraallaresultatochplottfnster1Click() {
    SetOpenWindowsState(ResultWindows, PlotWindows, Qt::WindowMinimized);
}

void TMainForm::terstllallaresultatochplottfnster1Click() {
    SetOpenWindowsState(ResultWindows, PlotWindows, Qt::WindowNoState);
}

// Result windows are closed and stay in their list. Open plot windows are also destroyed, through
// deleteLater so that events already on their way to them can finish, and the list is emptied.
void TMainForm::Stngallaplotfnster1Click() {
    for (const auto& w : ResultWindows)
        if (w && w->isVisible())
            w->close();
    for (auto it = PlotWindows.rbegin(); it != PlotWindows.rend(); ++it)
        if (*it && (*it)->isVisible()) {
            (*it)->close();
            (*it)->deleteLater();
        }
    PlotWindows.clear();
}

// ---------------------------------------------------------------- other commands

void TMainForm::visagridClick() {
    // Here the member leads and the mark is set from it. setChecked does not emit triggered, so
    // this handler is not called again.
    ShowGridWhileMoving = !ShowGridWhileMoving;
    Action("visagrid")->setChecked(ShowGridWhileMoving);
}

void TMainForm::visavarningClick() {
    // Here the mark leads: the click has already flipped it, and the member copies it.
    ShowUnconWarn = Action("visavarning")->isChecked();
}

void TMainForm::Visavlkomstrutavidprogramstart1Click() {
    // StartProject reads this at the first activation, so a change made from the menu afterwards
    // does not bring up the window in this run.
    ShowWelcome = !ShowWelcome;
    Action("Visavlkomstrutavidprogramstart1")->setChecked(ShowWelcome);
}

void TMainForm::manuellnamnClick() {
    Manuelltnamn = Action("manuellnamn")->isChecked();
}

void TMainForm::Defaultinstllningar1Click() {
    // Made at first use and then kept, so that DiagnosticFileChosen can read its check box after
    // the dialog has closed.
    if (!SetStartUpValues)
        SetStartUpValues = forms::Create<TSetStartUpValues>();
    SetStartUpValues->ShowModal();
}

void TMainForm::Anteckningar1Click() {
    if (!Notes)
        Notes = forms::Create<TNotes>();
    // Opened without a modal loop, unlike the settings and about windows, so the drawing stays
    // usable beside the notes.
    Notes->show();
}

void TMainForm::Om1Click() {
    if (!AboutBox)
        AboutBox = forms::Create<TAboutBox>();
    AboutBox->ShowModal();
}
