#pragma once
// What forms use of the program: the open project and the main window's
// services. The program sets one at start; forms reach it through Program()
// and so depend on no class of the shell.
#include <filesystem>

class Project;
struct DefaultDataFiles;
struct DataLibraryFolders;

namespace forms {

class ProgramServices {
public:
    virtual Project& EditedProject() = 0;
    // The default data files and data-library folders of the settings.
    virtual DefaultDataFiles& DefaultFiles() = 0;
    virtual DataLibraryFolders& LibraryFolders() = 0;
    // The per-user working folder ("Bin").
    virtual std::filesystem::path WorkingFolder() const = 0;
    // Where the user's own files (pictures, prints to a file) start.
    virtual std::filesystem::path UserFilesFolder() const = 0;
    virtual void RedrawCanvas() = 0;
    virtual void SetModified(bool modified, bool refreshTree) = 0;
    // A docked tool window has the keyboard focus: the canvas leaves the keys to it.
    virtual void SetDockedToolFocused(bool focused) = 0;

protected:
    ~ProgramServices() = default;
};

// Sets (or, with nullptr, clears) the program's services.
void SetProgram(ProgramServices* program);
// The program's services; nullptr while none is set.
ProgramServices* Program();

} // namespace forms
