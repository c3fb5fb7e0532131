#pragma once
// The main window: owner of the project and of the shell's state. It wraps
// the model's file logic (Project) with boxes, cursor, caption and fit, keeps
// the settings, builds the menus from the menu table, hosts the pages and the
// dock sites of the tool windows, and chooses the project to start with.
#include "model/Project.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Program.h"
#include "shell/Settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTimer;
class TMainFormTools;

class TMainForm : public QMainWindow,
                  public ShellSettings,
                  public DataLibraryFolders,
                  public forms::ProgramServices {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The project: model, header and file state.
    Project Model;

    bool NewProjectCancelled = false;

    std::filesystem::path ProgramFolder, DataRoot, BinFolder;
    // Where the user's own files start: the project's folder, else the user's
    // documents folder (never the program's folder or the private working one).
    std::filesystem::path UserFilesFolder() const override;
    // The PDF a print goes to when no printer is set up, in that folder.
    std::filesystem::path PrintFile() const override;

    // The program's arguments; the first names a project to open at start.
    QStringList CommandLine;

    // Controls
    QStackedWidget* PageControl1 = nullptr;
    QWidget* Systemanalys = nullptr;
    QWidget* Databas = nullptr;
    QWidget* Verktyg = nullptr;
    QWidget* PBox = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QLabel* StatusPanel[4] = {};
    QProgressBar* ProgressBar1 = nullptr; // shown while a long step runs
    QTimer* Timer1 = nullptr;

    // The menu item or menu of a component name (nullptr when none).
    QAction* Action(const std::string& name) const override;
    QMenu* Menu(const std::string& name) const;

    // ---- project wrappers: message box, cursor, caption, fit
    bool ReadProjectFile(const std::string& path);
    bool WriteProjectFile(const std::string& path);
    void SetModified(bool modified, bool refreshTree) override;
    void SaveBackupProject();
    void AddRecentFile(const std::string& path);
    void SetCaption(const std::string& caption);
    void RedrawCanvas() override;
    // The services forms use (they reach them through forms::Program()).
    Project& EditedProject() override { return Model; }
    DefaultDataFiles& DefaultFiles() override { return *this; }
    DataLibraryFolders& LibraryFolders() override { return *this; }
    std::filesystem::path WorkingFolder() const override { return BinFolder; }
    void SetDockedToolFocused(bool focused) override { DockedToolFocused = focused; }
    bool AskToSaveChangedObject() const override { return ShowSaveChangedObject; }
    bool NameNewObjects() const override { return Manuelltnamn; }
    bool WarnUnconnected() const override { return ShowUnconWarn; }
    bool DiagnosticFileChosen() const override;
    QWidget& Window() override { return *this; }
    QWidget* PaintBox() const override { return PBox; }
    void ShowStatus(int panel, const QString& text) override;
    void PrinterSetup() override { Skrivarinstllningar1Click(); }
    void ShowComputationInProgress(bool shown) override;
    // The step's text as the status bar's message, its bar at the bar's right.
    void ShowProgress(const QString& what, int done, int total) override;
    forms::WireSolverDialog& WireSolver() override;
    void MinimizeResultWindows() override { Minimeraallaresultatochplottfnster1Click(); }
    void RestoreResultWindows() override { terstllallaresultatochplottfnster1Click(); }
    void ClosePlotWindows() override { Stngallaplotfnster1Click(); }
    // Ends a file name chosen or given for a project in ".pro" (any case kept).
    static std::string ProjectPath(const std::string& path);

    // ---- project commands
    void Nyttprojekt1Click();
    void ppnaprojekt1Click();
    void Spara1Click();
    void Sparasom1Click();
    void mru5Click(int index);
    void OpenDroppedFile(const QString& path);
    bool FormCloseQuery();
    void Arkiv1Click();
    void Redigera1Click();
    void ngrasenastendring1Click();
    void Skrivarinstllningar1Click();
    void Avsluta1Click();

    // ---- lifecycle
    void FormActivate();
    void FormClose();
    void Timer1Timer();
    void LoadSettings();
    void SaveSettings();
    void LoadCanvasFont();
    void SaveCanvasFont();
    void SaveEmailSettings();

    // ---- pages and tool windows
    // A tool window docks by its objectName ("ToolBox", "Mini", "ObjectInfo",
    // "VisaZonLista", "WindowList"; others float only); its View item works from now on.
    void RegisterToolWindow(QDockWidget* window) override;
    QDockWidget* ToolWindow(const std::string& name) const;
    // A window hidden with the auxiliary windows ("TView3D", "VisaDetaljer").
    void RegisterAuxWindow(const std::string& name, QWidget* window) override;
    // "Left", "Right", "Top", "Bottom" or "None".
    std::string DockSideOf(const std::string& name) const;
    // Docks a tool window at a side ("Left", "Right", "Top", "Bottom"); false
    // when the side does not take it.
    bool DockToolWindow(QDockWidget* window, const std::string& side);
    static bool SiteAccepts(const std::string& side, const std::string& name);

    void HideAuxWindows();
    void RestoreAuxWindows();
    void Systemanalys1Click();
    void Databas1Click();
    void Tillbehr1Click();
    void PageControl1Change();
    void Visa1Click();
    void Plottfnster1Click();
    void ToggleToolWindow(const char* item, const char* window);
    void Minimeraallaresultatochplottfnster1Click();
    void terstllallaresultatochplottfnster1Click();
    void Stngallaplotfnster1Click();
    bool AuxWindowsHidden = false;

    // ---- the system computation, attached by the computation library
    bool RunAnalysisAtPoint(int x, int y, bool diffVoltage, bool computeEquivalent) override;

    // ---- help, documents, outside programs and project tools
    TMainFormTools* Tools = nullptr;
    // Opens a project file as the open command does (may ask to save first).
    void OpenChosenProject(const std::string& path, bool clearTestGenerator);

    // ---- other commands of the shell
    void visagridClick();
    void visavarningClick();
    void Visavlkomstrutavidprogramstart1Click();
    void manuellnamnClick();
    void Defaultinstllningar1Click();
    void Anteckningar1Click();
    void Om1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static std::optional<QString> ProjectNotesText(const QString& path);
    void BuildMenus();
    void BuildPages();
    void BuildStatusBar();
    void DiscardModel();
    // Steps of "New project" after its question.
    void StartNewProject();
    // The question before the open project is replaced: the recovery copy's
    // or the save question. False when the command stops.
    bool AskToReplaceProject();
    // While the recovery copy is open: save it elsewhere first? False when it
    // was to be saved and was not.
    bool AskToSaveRecoveredWork(int captionMessage);
    bool RecoveryCopyOpen() const;
    // A project file read whole aside (its failure shown), then taken as the
    // open project under its path.
    bool ReadProjectAside(const std::string& path, Project& fresh);
    void TakeReadProject(Project&& fresh, const std::string& path);
    void DeleteUndoCopies();
    int SaveQuestion(int captionMessage);
    bool SaveAs(bool adjustTitle);
    void PlaceToolWindows();
    void PlaceNewToolWindow(QDockWidget& window);
    void PlaceToolWindow(const char* name, bool show, const std::string& side, int left, int top,
                         int width, int height, bool leftRightSite);
    void ReadLayoutFromWindows();
    void ApplyCanvasLook();
    void StartProject();

    std::map<std::string, QDockWidget*> toolWindows_;
    std::map<std::string, QPointer<QWidget>> auxWindows_;
    bool hiddenAux_[3] = {};
    std::map<std::string, QMenu*> menus_;
    class ToolsHost;
    std::unique_ptr<ToolsHost> toolsHost_;
};

extern TMainForm* MainForm;
