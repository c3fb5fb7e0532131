#pragma once
// What forms use of the program: the open project, the main window's
// services and the state the window shares with the forms on it. The program
// sets one at start; forms reach it through Program() (or are given it) and
// so depend on no class of the shell, which is the only one to implement it.
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Project;
struct DefaultDataFiles;
struct DataLibraryFolders;
class QAction;
class QDockWidget;
class QString;
namespace analysis {
class RunDialogs;
}

// The program is still starting: cleared just before the message loop runs.
extern bool StartingUp;
// The first activation has not been handled yet.
extern bool FirstActivationPending;

namespace forms {

class Form;

// The sweep the wire solver's dialog ran last.
struct WireSolverSweep {
    double Start = 0, Stop = 0; // Hz
    int Count = 0;
    std::string Excitation;
};

// The wire solver's dialog ("MoM computation"), made by the program; the
// system computation opens it from the 3D view and reads back its sweep.
class WireSolverDialog {
public:
    // The dialog, made on first use as a child of the main window.
    virtual Form& Dialog() = 0;
    // The dialog when it has been made, else nullptr.
    virtual Form* Existing() const = 0;
    virtual bool CurrentsImported() const = 0;
    // True while a series of solver runs goes on.
    virtual bool Running() const = 0;
    virtual WireSolverSweep Sweep() const = 0;

protected:
    ~WireSolverDialog() = default;
};

class ProgramServices {
public:
    // ---- state the main window shares with the forms on it
    bool SwedishUI = false;
    bool Closing = false;
    // The test generator is connected to a port: the canvas draws no cables.
    bool TestGeneratorMode = false;
    // A key is held on the main window (a held space bar stops a computation).
    bool KeyHeld = false;
    // A docked tool window has the keyboard focus: the canvas leaves the keys to it.
    bool DockedToolFocused = false;
    // Grid points are shown while objects are moved or resized ("Show grid
    // points while moving").
    bool ShowGridWhileMoving = true;
    // The working files of a computation, in the working folder.
    std::string ResultFile, NetworkFile, EkvDataFile, EkvNotesFile, EkvInfoFile, NodeNamesFile,
        VTimeDataFile, ITimeDataFile, VFreqDataFile, IFreqDataFile, VFreqTableFile, IFreqTableFile;
    // Result windows the Window menu manages (filled by later windows).
    std::vector<QPointer<QWidget>> ResultWindows;
    std::vector<QPointer<QWidget>> PlotWindows;
    // The canvas editor, when one is attached: it paints the picture.
    QObject* Canvas = nullptr;
    std::function<void()> CanvasRedraw;
    // The system computation, when attached: at a drawing point, and the
    // test generator dialog of a function-unit port.
    std::function<void(int x, int y, bool diffVoltage, bool computeEquivalent)> AnalysisAtPoint;
    std::function<void(int zone, int unit, int port)> TestGeneratorAt;
    // The system computation's time-points and frequency dialogs, one of each
    // for the program, which the circuit computation shows too (nullptr while
    // no computation is attached).
    std::function<analysis::RunDialogs*()> SharedRunDialogs;

    // ---- the project and its folders
    virtual Project& EditedProject() = 0;
    // The default data files and data-library folders of the settings.
    virtual DefaultDataFiles& DefaultFiles() = 0;
    virtual DataLibraryFolders& LibraryFolders() = 0;
    // The per-user working folder ("Bin").
    virtual std::filesystem::path WorkingFolder() const = 0;
    // Where the user's own files (pictures, prints to a file) start.
    virtual std::filesystem::path UserFilesFolder() const = 0;
    // The PDF a print goes to when no printer is set up.
    virtual std::filesystem::path PrintFile() const = 0;
    virtual void RedrawCanvas() = 0;
    virtual void SetModified(bool modified, bool refreshTree) = 0;
    // A docked tool window has the keyboard focus: the canvas leaves the keys to it.
    virtual void SetDockedToolFocused(bool focused) = 0;

    // ---- the default settings the editors follow
    // Ask before an editor's changed object is saved over its file.
    virtual bool AskToSaveChangedObject() const = 0;
    // Ask for the name of each object just drawn.
    virtual bool NameNewObjects() const = 0;
    // Warn of unconnected wires before a computation.
    virtual bool WarnUnconnected() const = 0;
    // The hidden choice of a diagnostic file of the computation.
    virtual bool DiagnosticFileChosen() const = 0;

    // ---- the main window
    // The main window: the parent and owner of the program's windows.
    virtual QWidget& Window() = 0;
    // The menu item of a component name (nullptr when none).
    virtual QAction* Action(const std::string& name) const = 0;
    // The drawing area the canvas paints on (nullptr when none).
    virtual QWidget* PaintBox() const = 0;
    // Sets the text of status panel `panel` (0 to 3).
    virtual void ShowStatus(int panel, const QString& text) = 0;
    // The printer set-up of the File menu.
    virtual void PrinterSetup() = 0;
    // The small window shown while a computation runs.
    virtual void ShowComputationInProgress(bool shown) = 0;
    // The progress of a long step: what is being done, and `done` of `total`
    // parts; gone when done reaches total. The windows repaint meanwhile,
    // while the user's input waits until the step has ended.
    virtual void ShowProgress(const QString& what, int done, int total) = 0;
    // The computation for the object at a drawing point; false when none is
    // attached, so the caller can say so.
    virtual bool RunAnalysisAtPoint(int x, int y, bool diffVoltage, bool computeEquivalent) = 0;
    virtual WireSolverDialog& WireSolver() = 0;

    // ---- the window registry
    // A tool window docks by its objectName ("ToolBox", "Mini", "ObjectInfo",
    // "VisaZonLista", "WindowList"; others float only); its View item works from now on.
    virtual void RegisterToolWindow(QDockWidget* window) = 0;
    // A window hidden with the auxiliary windows ("TView3D", "VisaDetaljer").
    virtual void RegisterAuxWindow(const std::string& name, QWidget* window) = 0;
    // The Window menu's commands on the result and plot windows.
    virtual void MinimizeResultWindows() = 0;
    virtual void RestoreResultWindows() = 0;
    virtual void ClosePlotWindows() = 0;

protected:
    ~ProgramServices() = default;
};

// Sets (or, with nullptr, clears) the program's services.
void SetProgram(ProgramServices* program);
// The program's services; nullptr while none is set.
ProgramServices* Program();
// The main window of the program's services; nullptr while none is set.
QWidget* MainWindow();

} // namespace forms

// Attach the canvas editor and the system computation to each new main
// window (set by their libraries).
extern std::function<void(forms::ProgramServices&)> AttachCanvas;
extern std::function<void(forms::ProgramServices&)> AttachComputation;
// The waveform dialog the wire solver's dialog opens (set by its library):
// true when the user chose a waveform, then `type` and `params` hold it.
extern std::function<bool(int& type, std::array<double, 6>& params)> EditWireSolverWaveform;
