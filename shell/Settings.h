#pragma once
// The main window's settings in the store (section names and value names as
// the registry had them): layout, view flags, object defaults, canvas font,
// clean-up, recent files, default data files and e-mail values; and the 23
// data-library folders of section "Paths".
#include "platform/system/DataFiles.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace sys {
class Registry;
}
class Project;

struct DefaultFileValue {
    const char* Name; // value name in "DefaultFiles"
    std::string DefaultDataFiles::*Field;
};
// The 13 values in store order.
const std::array<DefaultFileValue, 13>& DefaultFileTable();

// Everything of sections "Settings", "CleanUp", "LastProject", "DefaultFiles",
// "Email" and "Computation" that the main window holds. Object names and line widths are
// the project's (Project::Settings).
struct ShellSettings : DefaultDataFiles {
    bool ShowAlt = false, ShowTool = true, ShowGrid = false, ShowMini = false, ShowObjInfo = true,
         ShowOverview = true, ShowWindowList = true;
    int MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
    int ToolLeft = 0, ToolTop = 0;
    std::string ToolDock = "Top";
    int ShowAltLeft = 0, ShowAltTop = 0;
    int MiniLeft = 0, MiniTop = 0, MiniWidth = 0, MiniHeight = 0;
    std::string MiniDock = "None";
    int ShowObjLeft = 0, ShowObjTop = 0, ShowObjWidth = 150, ShowObjHeight = 150;
    std::string ObjInfoDock = "Left";
    int ShowOverviewLeft = 0, ShowOverviewTop = 0, ShowOverviewWidth = 150,
        ShowOverviewHeight = 150;
    std::string ShowOverviewDock = "Left";
    int WindowListLeft = 0, WindowListTop = 0, WindowListWidth = 150, WindowListHeight = 150;
    std::string WindowListDock = "Left";
    bool ShowWelcome = true;
    bool Manuelltnamn = false;
    int Color = -2147483633; // the button face
    bool ShowUnconWarn = true;
    bool ShowSaveChangedObject = false;
    int GridSize = 10;
    bool Deletefiles = true;
    std::vector<std::string> RecentFiles = std::vector<std::string>(5);
    std::string EReceiver, ESender, EHost, EUser;
    // Threads of the computations' frequency runs (value "Threads" of section
    // "Computation"): 0 every core, 1 all on one. Loading applies it.
    int Threads = 0;

    // Reads every value of the sections above; `project` takes the object
    // defaults, the canvas font and CurrentGrid. `screens`/`screenWidth`
    // describe the desktop (a window beyond a single screen starts at 0).
    void LoadSettings(sys::Registry& store, Project& project, int screens, int screenWidth);
    // Writes them all except the canvas font. Layout values are taken as they
    // stand in the fields: the caller fills them from the windows first.
    void SaveSettings(sys::Registry& store, const Project& project) const;
    static void LoadCanvasFont(sys::Registry& store, Project& project);
    static void SaveCanvasFont(sys::Registry& store, const Project& project);
    void SaveEmailSettings(sys::Registry& store) const;
};

// The e-mail receiver and host an installation sets: section "Email" of the
// system-wide settings file (QSettings' system scope); empty when none.
void InstallationMailDefaults(std::string& receiver, std::string& host);

struct DataFolderEntry {
    std::string DataLibraryFolders::*Field;
    const char* Value; // value name in "Paths"
    int CaptionMessage;
    int SubPathMessage; // 0: the program folder (the solver's folder)
};
const std::array<DataFolderEntry, 23>& DataFolderTable();

// A folder text as stored: "\" turned into "/", one trailing "/".
std::string FolderText(std::string_view folder);

// Where the folders default to: `root` + the table's sub-path; the solver's
// folder is `programFolder`.
std::string DefaultFolder(const DataFolderEntry& entry, const std::filesystem::path& root,
                          const std::filesystem::path& programFolder);

// Reads section "Paths" with the defaults; a folder that does not exist
// becomes `root` + "/".
void LoadPaths(sys::Registry& store, DataLibraryFolders& folders, const std::filesystem::path& root,
               const std::filesystem::path& programFolder);
void SavePaths(sys::Registry& store, const DataLibraryFolders& folders);
