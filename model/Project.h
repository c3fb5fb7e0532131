#pragma once
// One open project: the model, its header (notes, drawing colour, canvas font),
// the project state the shell shows (file, saved flags, caption) and the file,
// undo and recovery logic. No GUI: the shell shows the messages and reacts
// through the hooks.
#include "model/Objects.h"
#include "platform/base/Files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The program version; its first two fields are the version line of the files.
struct ProgramVersion {
    int Major, Minor, Release, Build;
};
inline constexpr ProgramVersion kProgramVersion{3, 2, 17, 1};

// Outcome of a file operation: ok, or the message to show (a number of the
// message table, or kNoMessageNumber for a text that is not in the table).
struct Result {
    static constexpr int kOk = -2;
    static constexpr int kNoMessageNumber = -1;
    int Number = kOk;
    std::string Text;
    // A file that could not be read: the line at which reading stopped (0: none).
    int Line = 0;
    // And what was wrong there ("" when nothing more is known).
    std::string Why = {};

    bool ok() const { return Number == kOk; }
    static Result Ok() { return {}; }
    static Result Message(int number);
    static Result Fixed(std::string text) { return {kNoMessageNumber, std::move(text)}; }
};

struct CanvasFont {
    std::string Name = "Arial";
    int Size = 12;
    int Color = 0;
    bool Bold = false, Italic = false, Underline = false;
    bool operator==(const CanvasFont&) const = default;
};

// What the project file's header holds besides the version.
struct ProjectHeader {
    TextList Notes;
    int DrawingColor = -2147483633; // the button-face system colour
    CanvasFont Font;
    bool operator==(const ProjectHeader&) const = default;
};

// The settings new objects take their names and pen widths from.
struct ObjectSettings {
    std::string ZoneName, FunitName, EportName, CableName, JunctionName, OuterZoneName;
    int ZoneLine = 2, FunitLine = 1, CableLine = 1;
    ObjectSettings();
};

// A position in drawing units or pixels from a double: truncated toward zero,
// held within the range of int (NaN gives 0).
int TruncateToInt(double value);

// The view values the model's screen conversions read.
struct CanvasView {
    double Zoom = 1.0;
    int OffsetX = 0, OffsetY = 0;
    int PaintBoxHeight = 0;

    void WorldToScreen(int x, int y, int& sx, int& sy) const;
    void ScreenToWorld(int sx, int sy, int& x, int& y) const;
    // One pixel coordinate snapped to the grid lattice of `grid` drawing units.
    int SnapToGrid(int p, int grid) const;
    // Pixel positions of the grid points along an extent of `pixels` (k = 1 .. n-1);
    // none when the points would be closer than 2 pixels.
    std::vector<int> GridPoints(int pixels, int grid) const;
};

// What the shell does when the model says so.
struct ShellHooks {
    std::function<void()> RefreshOverview; // rebuild the overview tree when it is shown
    std::function<void()> RefillLists;     // computation points must be rebuilt
    std::function<void()> FitView;         // fit the outermost zone and redraw
    // An undo or recovery copy could not be written (the file and the reason):
    // told once when its writes start failing, again only after one succeeded.
    std::function<void(const std::string& reason)> CopyNotSaved;
};

class Project {
public:
    Project() = default;

    // Model
    std::vector<zon> ZoneList;
    int NodeCounter = 1;
    int CurrentGrid = 10;
    ProjectHeader Header;
    ObjectSettings Settings;
    CanvasView View;

    // Project state
    std::string CurrentProjectFile;
    bool ProjectUntitled = true;
    bool ProjectSaved = true;
    std::string Caption;

    // Working folder of the undo and recovery copies (a per-user "Bin").
    std::filesystem::path BinFolder;
    ShellHooks Hooks;

    // Writes the whole project; a failure leaves the file as it was.
    Result WriteProjectFile(const std::filesystem::path& path) const;
    // Writes the project as the user's file: the file is then the one this
    // copy last read or wrote.
    Result SaveProjectFile(const std::filesystem::path& path);
    // Whether `path`, when it is the file this copy last read or wrote, is a
    // file that holds something else now: another window or program saved
    // over it.
    bool ChangedOnDisk(const std::filesystem::path& path) const;
    // Reads a project file; on failure nothing of this project changes.
    Result ReadProjectFile(const std::filesystem::path& path);
    // Reads a project file whole into `fresh` (with this project's settings for
    // new objects); this project is not touched.
    Result ReadProjectFileAside(const std::filesystem::path& path, Project& fresh) const;
    // Takes a project read aside as this one's model, with the reader's end
    // steps (saved, titled, fresh undo copy, fit).
    void TakeReadProject(Project&& fresh, const std::filesystem::path& path);
    // Marks or clears the modified state and keeps the undo copies.
    Result SetModified(bool modified, bool refreshTree);
    Result SaveBackupProject() const;
    bool UndoAvailable() const;
    Result UndoLatestChange();

    std::filesystem::path UndoFile1() const { return BinFolder / "undo.~1"; }
    std::filesystem::path UndoFile2() const { return BinFolder / "undo.~2"; }
    std::filesystem::path BackupFile() const { return BinFolder / "backup.pro"; }

    int NextObjectNumber(int kind) const;
    // The label font new objects take from the canvas font.
    LabelFont NewLabelFont() const;

    // The file writer; tests put one in that fails part-way.
    using FileWriter = std::function<std::string(const std::filesystem::path&, std::string_view)>;
    FileWriter Writer;

private:
    enum CopyKind { kUndoCopy, kRecoveryCopy };
    // Writes an undo or recovery copy and tells the shell when such writes
    // start failing.
    Result WriteWorkingCopy(const std::filesystem::path& path, CopyKind kind) const;
    mutable bool copyFailing_[2] = {false, false};
    // The user's project file as this copy last read or wrote it.
    std::filesystem::path seenPath_;
    base::FileStamp seen_;
};

// The copies that may hold the work of a run that did not end in order, to
// be offered at start before anything overwrites them: "backup.pro",
// "undo.~1" and "undo.~2", those that exist, the newest first.
std::vector<std::filesystem::path> RecoveryCandidates(const std::filesystem::path& binFolder);
// Makes `copy`, one of those, the recovery copy "backup.pro" and returns its
// path; `copy` itself when it cannot be copied there.
std::filesystem::path KeepAsRecoveryCopy(const std::filesystem::path& binFolder,
                                         const std::filesystem::path& copy);
