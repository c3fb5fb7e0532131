#pragma once
// Filing a project with every data file it refers to into one flat folder,
// and taking such a folder back into the data library. The archive list
// (".exp") travels with the copies: line 1 the project's source path, line 2
// the list's own, then the data files' source paths.
#include <filesystem>
#include <string>
#include <vector>

class Project;

// ---- export

// The archive list of the open project: the project, its ".exp" path, then
// every referenced data file once, each followed by its ".txt" and ".geo"
// companions when they exist.
std::vector<std::string> ArchiveList(const Project& project);

// Why the list cannot be filed into `folder`: two entries of one file name
// (the archive is flat), or the project's own folder. Empty when it can.
std::string ExportRefusal(const std::vector<std::string>& list, const std::filesystem::path& folder);

// The entries whose copy already exists in `folder`.
std::vector<std::string> ExistingTargets(const std::vector<std::string>& list,
                                         const std::filesystem::path& folder);

struct CopyReport {
    std::string Error;               // the whole operation failed: why
    // Per copy that failed: "<source>: <reason>" when it could not be read,
    // "<source> to <copy>: <reason>" when the copy could not be written.
    std::vector<std::string> Failed;
};

// Creates `folder` when needed, writes the archive list beside the project,
// copies every listed file into `folder` and writes the copied project with
// the references that equal a listed path pointing at the copies.
CopyReport ExportProjectArchive(const std::vector<std::string>& list,
                                const std::filesystem::path& folder);

// ---- import

struct ImportPlan {
    std::vector<std::string> Destinations; // line 1: the project's
    std::vector<std::string> Archived;     // the archived copies, line for line
    std::vector<std::string> Missing;      // archived copies that are not there
    bool Unsorted = false;                 // some file goes to the unsorted folder
};

struct ImportFolders {
    std::filesystem::path DataRoot; // where the data library lies
    std::filesystem::path Projects; // PathProject
    // The data library's folder names a source path may run through, the
    // first being the one under DataRoot ("Data library", "DataBibliotek").
    std::vector<std::string> LibraryFolderNames;
    std::string UnsortedFolderName; // "Unsorted" / "Osorterat"
};

// The file name part of a source path: after the last "\", "/" or ":".
std::string ArchiveFileName(const std::string& path);

// Reads the archive list beside `project` (its ".exp") into a plan. Throws
// base::Exception with the reason when the list is missing or unsafe: a
// destination that would leave the data root (or the projects folder), a
// ".", ".." or empty path component, or a file name that is no plain name.
ImportPlan PlanImport(const std::filesystem::path& project, const ImportFolders& folders);

// Leaves the missing files out of the plan.
void DropMissing(ImportPlan& plan);

struct NameConflict {
    std::string Folder; // with its trailing "/"
    std::string Name;
    std::string NewName; // empty: overwrite
};

// The destinations that exist already, in plan order.
std::vector<NameConflict> Conflicts(const ImportPlan& plan);

// Why the new names cannot be taken: a name that is no plain name, or one
// that exists in its folder. Empty when they can.
std::string NewNameRefusal(const std::vector<NameConflict>& conflicts);

// Points every destination of a conflict with a new name at that name.
void ApplyNewNames(ImportPlan& plan, const std::vector<NameConflict>& conflicts);

// Writes the project to its destination with its references pointing at the
// data files' destinations, and copies the data files there, making folders.
CopyReport ImportProjectArchive(const ImportPlan& plan);
