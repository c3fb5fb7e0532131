#pragma once
// The check of the data files a project refers to: every reference that names
// a file that cannot be read, and the search for a file of the same name in
// the data-library folders of its kind.
#include <string>
#include <vector>

class Project;
struct DataLibraryFolders;

struct MissingFile {
    std::string ObjectName;
    std::string Kind; // the kind label: "EMP", "Radio", …, "Filter"
    std::string Path; // as stored in the model
    int Zone = 0;
    int Unit = -1; // function unit of the zone, or -1
    int Port = -1; // port on the zone's own edge, or -1
};

struct FileKind {
    const char* Label;
    const char* Extension; // of the file dialog
    int FilterEntry;       // 1-based entry of FileCheckFilter()
    std::string DataLibraryFolders::*First;
    std::string DataLibraryFolders::*Second; // nullptr when none
};

// The nine kinds in check order; nullptr for an unknown label.
const std::vector<FileKind>& FileKinds();
const FileKind* FindFileKind(const std::string& label);

// The file dialog's filter entries, label and pattern.
const std::vector<std::pair<std::string, std::string>>& FileCheckFilter();

// Every reference that is not "Not defined" and names no readable file, in
// the check's order: the outer zone's five kinds, the function units' kinds
// zone by zone, the zone ports' filters zone by zone.
std::vector<MissingFile> FindMissingFiles(const Project& project);

// Stores `path` in the reference the entry came from (line 0 of a list).
// False when the owner is no longer in the model.
bool ReplaceReference(Project& project, const MissingFile& entry, const std::string& path);

// The name part of a stored path: after the last "\", "/" or ":".
std::string StoredFileName(const std::string& path);

// The first candidate of the entry's kind folders that can be read, or an
// empty text.
std::string FindInKindFolders(const MissingFile& entry, const DataLibraryFolders& folders);
