#pragma once
// The solver's main window: the four input grids, the option pages, the
// notes and the File menu over one project session. Commands of windows that
// do not exist yet stay in the menus, disabled with a hint.
#ifndef Q_MOC_RUN // moc cannot parse the standard library's <numbers>
#include "solver/project/ProjectSession.h"
#include "solver/project/SolverSettings.h"
#endif

#include <functional>
#include <optional>

#include <QMainWindow>

#include <array>
#include <map>
#include <string>

class CellGridModel;
class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;
class QWheelEvent;
class TSelectSolution;
class QToolBox;
class TBatchSimul;
class TSetGreensFunction;
class TSettingsDialog;
class TShowError;
class TSweepParam;
class TVisaGraf;
namespace quill {
class TAboutBox;
class TToolBox;
} // namespace quill
class TShowPower;
class TSummary;
class TShapeDialog;
class TWireEditDialog;

class TMain : public QMainWindow {
    Q_OBJECT

public:
    // `settings` outlives the window; its recent list is kept up to date.
    explicit TMain(quill::SolverSettings& settings, QWidget* parent = nullptr);
    ~TMain() override;

    quill::ProjectSession Session;

    static constexpr int kPageCount = 12;
    QStackedWidget* PageControl1 = nullptr;
    QToolBox* DCOutBar1 = nullptr;
    QTableView *WireGrid = nullptr, *VoltGrid = nullptr, *CurrSourceGrid = nullptr,
               *ImpGrid = nullptr;
    QCheckBox *groundplane = nullptr, *pmcplane = nullptr;
    QRadioButton *Meters = nullptr, *Centimeters = nullptr, *Millimeters = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox *compfarfield = nullptr, *compnearfield = nullptr, *compspar = nullptr;
    QCheckBox *excplanewave = nullptr, *checknearfieldpointfile = nullptr;
    QRadioButton *linfreq = nullptr, *logfreq = nullptr;
    QRadioButton *nearmeters = nullptr, *nearcentimeters = nullptr, *nearmillimeters = nullptr;
    QLineEdit *currentfile = nullptr, *farfieldfile = nullptr, *nearfieldfile = nullptr,
              *sparfile = nullptr, *nearfieldpointfile = nullptr;
    // The result pages: file edits, and the data selections and grids that a
    // loaded result file shows (hidden whenever a result page is chosen).
    QLineEdit *rescurrentfile = nullptr, *resfarfieldfile = nullptr, *resnearfieldfile = nullptr;
    QWidget* ResultSelection[3] = {};
    QTableView* ResultGrid[3] = {};
    QPushButton *startsimulation = nullptr, *abortbutton = nullptr;
    QAction* SelectGreensFunction = nullptr;
    QLabel* StatusPanel[3] = {};

    TShowError* ShowError = nullptr;
    TSetGreensFunction* SetGreensFunction = nullptr;
    TSummary* Summary = nullptr;
    TShowPower* ShowPower = nullptr;
    TSettingsDialog* SettingsDialog = nullptr;
    TBatchSimul* BatchSimul = nullptr;
    TSweepParam* SweepParam = nullptr;
    TSelectSolution* SelectSolution = nullptr;
    quill::TToolBox* ToolBox = nullptr;
    quill::TAboutBox* AboutBox = nullptr;
    QMenu* KavloMeny = nullptr;
    TVisaGraf* VisaGraf = nullptr; // made on the first plot
    class TResultViewers* ResultViewers = nullptr;
    class TCurSaveOpt* CurSaveOpt = nullptr; // wires whose currents a run saves
    class TPlotSparam* PlotSparam = nullptr; // made on first use
    class TPlot3DSelection* Plot3DSelection = nullptr;
    // "3D plot" of the far-field page: the listed block in the pattern view.
    void PlotRad3DClick();
    // The stay-on-top choices read at the start (View3D, VisaGraf, VisaPolar,
    // Pattern3D, Plot2D); the 3D views take theirs when they are made.
    std::array<bool, 5> StayOnTopAtStart{};
    void PlotSparameters1Click();
    // The plot window, made on first use.
    TVisaGraf& SolverPlot();
    // The polar and 2D map windows, each made on first use with its stored
    // stay-on-top tick, which the window's close stores again.
    class TVisaPolar* VisaPolar = nullptr;
    class TPlot2D* Plot2D = nullptr;
    TVisaPolar& SolverPolar();
    TPlot2D& SolverMap();
    // The shape generators and wire edit dialogs, by their form names
    // ("DefTriangle", "MoveWires"...); made with the window.
    std::map<std::string, TShapeDialog*> Shapes;
    std::map<std::string, TWireEditDialog*> WireEdits;
    QWidget* ConnectionMatrix = nullptr;
    QWidget* CanBus = nullptr;

    // The main program's start: done on the first activation, queued after
    // the window is first shown.
    quill::CallerArguments Caller;
    bool FirstActivation = true;
    // The exit code a caller-started program ends with: 0 only after the
    // requested run completed.
    std::optional<int> CallerExitCode;
    void FormActivate();
    // Runs the geometry check and shows its report when it has one.
    void checkgeoClick();
    // The buttons under the four input grids: "Delete row" (the grid's current
    // row; on the wire grid also the sources and loads on that wire),
    // "Clear all" (on the wire grid all four grids), "Load..." (wires are added
    // below the ones there, sources and loads replace the grid) and "Check...".
    void DeleteRowClick(quill::GridKind kind);
    void ClearGridClick(quill::GridKind kind);
    void LoadGridClick(quill::GridKind kind);
    void CheckPageClick(quill::GridKind kind);
    // The wheel turns the pages in a ring: down to the next, up to the one before.
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // "Solution method..." (hidden, as is "Select solution method..."): LU
    // decomposition or conjugate gradients for the runs of this program.
    void Solutionmethod1Click();

    // The project's folder; before a project has a file, the settings' one.
    std::string ProjectFolder() const;
    // The result files as the simulation page names them.
    quill::ResultNames ResultNames() const;
    // The numeric field named `name` ("startfreq"...).
    QLineEdit* Field(const std::string& name) const;

    // Makes `page` (0 to 11) active, with its navigation group and menu item.
    void ShowPage(int page);
    int ActivePage() const;
    // The window width at which the wire grid shows all its columns.
    int WidthShowingWireGrid();

    void New1Click();
    void Openproject1Click();
    // Reads a project after the save question; false when it was not read.
    bool OpenProject(const std::string& path);
    void Saveproject1Click();
    void Saveprojectas1Click();
    void File1Click();
    void mru1Click(int entry);
    void SelectGreensFunctionClick();
    void startsimulationClick();
    void Settings1Click();
    void Sweepparameter1Click();
    void Batchsimulation1Click();
    void About1Click();
    void FreqFromFilesBtnClick();
    // The V(f)/Z(f) file menu of the voltage-source or load grid for a row;
    // MenuFor gives it ready to open ("Browse...", "Analyze file...", "Plot file...").
    QMenu* FileMenuFor(quill::GridKind kind, int row);
    void BrowseFrequencyFile(quill::GridKind kind, int row);
    void AnalyzeFrequencyFile(quill::GridKind kind, int row);
    void PlotFrequencyFile(quill::GridKind kind, int row);
    // Lays the grids out again: their columns share the width (see FitColumns).
    void FormResize();

    // Shows the project in the controls (after New, Open or a change of the
    // project underneath) without marking it modified.
    void LoadControls();
    void MarkModified();
    // Every change of the wire grid ends here: the grids shown again, the
    // project marked modified, the structure view refreshed once it exists.
    void GridChanged();
    // A shape generator or the CAN-bus set-up added a body: as GridChanged,
    // and the structure view fitted to the grown structure.
    void BodyAdded();
    // Registered by the structure view: fits it to the grown structure.
    std::function<void()> StructureGrown;
    // Registered by the structure view: a project was read.
    std::function<void()> ProjectRead;
    // Registered by the structure view: its connection list and repaint.
    std::function<void()> StructureChanged;
    // The current file of the last run of the window's project (or of the
    // project read), with the structure it was computed for. The structure
    // view shows currents only while that file is the result page's and the
    // structure is the one on screen.
    struct RunCurrents {
        std::string file;
        quill::InputGrids grids;
    };
    std::optional<RunCurrents> LastRun;
    bool CurrentsOfShownStructure() const;
    // Registered by the structure view: the run's currents came or went.
    std::function<void()> CurrentsChanged;
    // A geometry tool window by its form name, and showing it beside the main window.
    QWidget* GeometryTool(const std::string& form) const;
    void ShowTool(QWidget* tool);
    // "Delete duplicate wires", "Delete wires in ground plane".
    void DeleteDuplicatewires1Click();
    void DeleteWiresInGroundPlane1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildMenus();
    void BuildFileMenu(QMenuBar* bar);
    void BuildWiresMenu(QMenuBar* bar);
    void BuildUtilitiesMenu(QMenuBar* bar);
    void BuildPagesMenu(QMenuBar* bar);
    void BuildOptionMenus(QMenuBar* bar);
    // The pages, each built into its column under the heading.
    QWidget* BuildPage(int page);
    void BuildWirePage(QWidget* page, QVBoxLayout* column);
    // "Delete row", "Clear all", "Load..." and "Check..." of a grid's page.
    QHBoxLayout* GridButtons(QWidget* page, quill::GridKind kind);
    QTableView* GridOf(quill::GridKind kind) const;
    void AddGroundPlanes(QWidget* page, QHBoxLayout* row);
    void BuildPlaneWavePage(QWidget* page, QVBoxLayout* column);
    void BuildNotesPage(QWidget* page, QVBoxLayout* column);
    void BuildFarFieldPage(QWidget* page, QVBoxLayout* column);
    void BuildNearFieldPage(QWidget* page, QVBoxLayout* column);
    QHBoxLayout* NearUnitButtons(QWidget* group);
    void AddPointFile(QWidget* group, QGridLayout* grid, int row);
    void BuildSimulationPage(QWidget* page, QVBoxLayout* column);
    QGroupBox* FrequencyGroup(QWidget* page);
    QGroupBox* OptionsGroup(QWidget* page);
    QGroupBox* ResultFilesGroup(QWidget* page);
    void BuildResultPage(int page, QWidget* parent, QVBoxLayout* column);
    // A switch of the options: its dependent controls follow it.
    QCheckBox* SwitchBox(QWidget* parent, const char* name, const QString& text);
    QTableView* GridView(quill::GridKind kind, const char* name);
    QLineEdit* NumberField(QWidget* parent, const char* name);
    void ApplySwitches();
    void FollowGreensChoice();
    // The save question of Open; caption and status bar show its outcome.
    bool MayDiscardShown();
    void RefreshState();
    quill::CheckContext Context() const;
    // The checks of a start (or a sweep) on a thread of their own, the window
    // answering meanwhile; `abort`, shown while they run, stops them (nullopt).
    std::optional<quill::StartFindings> CheckOnWorker(quill::MessageList& list,
                                                      quill::CheckMode mode,
                                                      QWidget* abort = nullptr);
    // One run of the project as it stands, with the window's observer.
    engine::RunResult RunProject(const quill::SolverSettings& runSettings);
    void SetRunning(bool running);
    void FitColumns(QTableView* grid);
    void FitOnChange(QTableView* grid);
    // The dialogs' hooks into the window's project and runs.
    void WireDialogs();
    void WireSettingsDialog();
    void WireBatchSimul();
    void WireSweepParam();
    void WireGeometryDialogs();
    void WirePatternPlot();
    // Written when the window closes: the 3D views' stay-on-top choices.
    void StoreViewsStayOnTop();
    // The file named in a row of the voltage-source or load grid, trimmed,
    // relative names under the project's folder.
    std::string FrequencyFileOf(quill::GridKind kind, int row) const;

    quill::SolverSettings& settings_;
    char mark_;
    bool loading_ = false;
    bool running_ = false;
    bool shown_ = false;
    CellGridModel* models_[4] = {};
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, QLabel*> nearLabels_;
    QActionGroup* pages_ = nullptr;
    QAction* pageActions_[kPageCount] = {};
    QListWidget* navGroups_[3] = {};
    QMenu* file_ = nullptr;
    QAction* recent_[5] = {};
    QAction* recentSeparator_ = nullptr;
    QWidget* runBlocked_[2] = {};
    QMenu* fileMenus_[2] = {};
    int wheelRest_ = 0; // eighths of a degree not yet turned into a page
};

// The menu captions of a recent entry: "&1 path", or empty for a free slot.
std::string RecentCaption(int entry, const std::string& path);

namespace sys {
class Registry;
}
// The main window's place in section "Startup": the design place 275, 155,
// 725 by 519 is written when the section is missing, and that first start
// opens centred on the primary screen, wide enough for the wire grid's
// columns where the screen has room; a stored place that lies off every
// screen comes back onto the primary one.
void RestoreMainBounds(sys::Registry& store, TMain& window);
void StoreMainBounds(sys::Registry& store, const QWidget& window);

// The stay-on-top choices of the five windows that can stay on top, in
// section "Startup" (View3D, VisaGraf, VisaPolar, Pattern3D, Plot2D). When
// one cannot be read (missing, or not a whole number), all five are written
// as false and read so.
std::array<bool, 5> RestoreStayOnTop(sys::Registry& store);
