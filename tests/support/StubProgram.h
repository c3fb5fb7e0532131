#pragma once
// The program's services for form tests that need a program but no main
// window: a project, the folders and quiet answers; installed while it lives.
#include "model/Project.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class StubProgram : public forms::ProgramServices, private forms::WireSolverDialog {
public:
    // `userFolder` is where the user's own files start; "Bin" below it is the
    // working folder unless a test sets another.
    explicit StubProgram(std::filesystem::path userFolder = {})
        : userFolder(userFolder), workingFolder(userFolder / "Bin") {
        forms::SetProgram(this);
    }
    ~StubProgram() { forms::SetProgram(nullptr); }
    StubProgram(const StubProgram&) = delete;
    StubProgram& operator=(const StubProgram&) = delete;

    // What the forms see; tests fill them.
    Project project;
    DefaultDataFiles defaults;
    DataLibraryFolders folders;
    std::filesystem::path userFolder, workingFolder;

    Project& EditedProject() override { return project; }
    DefaultDataFiles& DefaultFiles() override { return defaults; }
    DataLibraryFolders& LibraryFolders() override { return folders; }
    std::filesystem::path WorkingFolder() const override { return workingFolder; }
    std::filesystem::path UserFilesFolder() const override { return userFolder; }
    std::filesystem::path PrintFile() const override { return userFolder / "drawing.pdf"; }
    void RedrawCanvas() override {}
    void SetModified(bool, bool) override {}
    void SetDockedToolFocused(bool) override {}
    bool AskToSaveChangedObject() const override { return false; }
    bool NameNewObjects() const override { return false; }
    bool WarnUnconnected() const override { return false; }
    bool DiagnosticFileChosen() const override { return false; }
    QWidget& Window() override {
        if (!window_)
            window_ = std::make_unique<QWidget>();
        return *window_;
    }
    QAction* Action(const std::string&) const override { return nullptr; }
    QWidget* PaintBox() const override { return nullptr; }
    void ShowStatus(int, const QString&) override {}
    void PrinterSetup() override {}
    void ShowComputationInProgress(bool) override {}
    void ShowProgress(const QString&, int, int) override {}
    bool RunAnalysisAtPoint(int, int, bool, bool) override { return false; }
    forms::WireSolverDialog& WireSolver() override { return *this; }
    void RegisterToolWindow(QDockWidget*) override {}
    void RegisterAuxWindow(const std::string&, QWidget*) override {}
    void MinimizeResultWindows() override {}
    void RestoreResultWindows() override {}
    void ClosePlotWindows() override {}

private:
    // No wire solver here: a test that opens its dialog is wrong.
    forms::Form& Dialog() override { std::abort(); }
    forms::Form* Existing() const override { return nullptr; }
    bool CurrentsImported() const override { return false; }
    bool Running() const override { return false; }
    forms::WireSolverSweep Sweep() const override { return {}; }

    std::unique_ptr<QWidget> window_;
};

} // namespace testsupport
