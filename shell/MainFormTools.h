#pragma once
// The main window's help, document and outside-program commands, its
// database and accessories pages, and the project tools (details, file
// check, filing and import, error report). They reach the main window
// through the forms' services and the small interface below, never its class.
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <string>

class QProcess;
class QWidget;
namespace forms {
class ProgramServices;
}

// What the tools need of the main window beyond the forms' services: the
// project commands they reuse and the program's folders.
class MainFormToolsHost {
public:
    // The File menu's Save.
    virtual void SaveProject() = 0;
    // The File menu's New; false when the user cancelled it.
    virtual bool NewProject() = 0;
    // Whether a project file can be read, telling the user why not; the open
    // project stays as it is either way.
    virtual bool ProjectReadable(const std::string& path) = 0;
    // Opens a project file as the open command does, the test generator cleared.
    virtual void OpenImportedProject(const std::string& path) = 0;
    // The program's folder (help, documents, tools) and the per-user data root.
    virtual std::filesystem::path ProgramFolderPath() const = 0;
    virtual std::filesystem::path DataRootPath() const = 0;

protected:
    ~MainFormToolsHost() = default;
};

class TMainFormTools : public QObject {
    Q_OBJECT

public:
    TMainFormTools(forms::ProgramServices& program, MainFormToolsHost& host, QObject* parent);

    // Fills the database and accessories pages.
    void BuildToolPages(QWidget* database, QWidget* accessories);

    void Innehll1Click();
    void Skhjlpom1Click();
    void Anvndahjlp1Click();
    void Genvgarochmuskommandon1Click();
    void ElmiljhandbokenUlka1Click();
    void Beskrivningavhjlpfiler1Click();
    void Manual1Click();
    void BitBtn1Click();
    void BitBtn6Click();
    void StartVarnelClick();
    void StartKestroClick();
    void StartParmunClick();
    void StartDulbrekClick();
    void StartQuillexClick();
    void StartMlabClick();
    void StartZorClick();
    // Hands the screen to the solver until it ends; returns at once.
    void MoManalys1Click();
    // The solver that "MoM analysis..." started, while it runs.
    QPointer<QProcess> SolverProcess;

    void Detaljer1Click();
    void Kontrollerafilerochskvgar1Click();
    void Exporteraprojekt1Click();
    void Importeraprojekt1Click();
    void Felrapportering1Click();

private:
    forms::ProgramServices& program_;
    MainFormToolsHost& host_;
};
