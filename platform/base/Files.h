#pragma once
// File writing that never leaves a half-written file behind, line reading
// that accepts LF and CR LF, and the questions whether a file is there.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. Returns an empty text on success, otherwise the
// system's reason; `path` is then as it was and no temporary file is left.
// An existing file keeps its mode; a new one gets 0666 less the umask.
// Every file the programs save goes through here.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// The same for a working file that is read back at once and written anew
// each time, never kept: renamed in place whole, but not flushed to disk
// first, which for files of hundreds of megabytes is most of the write. A
// power cut may leave it empty or cut, which its reader refuses.
std::string WriteWorkingFile(const std::filesystem::path& path, std::string_view data);
// The same with the text in pieces, written one after another.
std::string WriteWorkingFile(const std::filesystem::path& path,
                             const std::vector<std::string_view>& pieces);
// The same with the text made piece by piece, so that hundreds of megabytes
// are never held whole: `nextPiece` fills its emptied text with the next
// piece and returns false with the last one. An exception from it leaves
// `path` as it was and is passed on.
std::string WriteWorkingFile(const std::filesystem::path& path,
                             const std::function<bool(std::string& piece)>& nextPiece);

// One file of a group that belongs together.
struct FileText {
    std::filesystem::path path;
    std::string_view data;
};

// Writes a group of files so that a failure leaves all of them as they were:
// every file goes to a temporary beside it and is flushed first, in the order
// given; only when all are written are they renamed over their targets, in
// the reverse order, so that the first file (the one that names the group)
// goes in place last. Returns an empty text on success, otherwise the reason,
// with the index of the failed file in `failed`. A rename can fail only when
// the folder changed meanwhile; the files after it are then in place and no
// temporary file is left.
// A group in one folder is also whole across a kill: before the first rename
// the list of the renames to come goes in place beside the first file
// ("<first>.renames"); a write killed after that is finished by
// FinishInterruptedWrite, which the next write of the group and the group's
// reader call first; a group that cannot be finished is not written.
// Killed before it, the old files stay and the temporary files are leftovers.
std::string WriteFilesAtomic(const std::vector<FileText>& files, std::size_t* failed = nullptr);

// What FinishInterruptedWrite found.
struct InterruptedWrite {
    std::string why;   // empty when the group is whole: finished now, or nothing to do
    bool busy = false; // another copy was still between its renames
};

// How long a reader waits for another copy that is between its renames.
inline constexpr std::chrono::milliseconds kGroupWriteWait{3000};

// Puts in place what a group write killed between its renames had left to
// rename, the first file last, and removes its list. No list is nothing to
// do. A list that a running copy holds is waited for (`wait`), then refused
// as busy: the group is never read half renamed. A list that cannot show it
// is whole (its end line with the count of its names), or names a temporary
// file that is neither there nor in place (by its inode), is refused naming
// the file, before anything is renamed: the files, the list and the
// temporaries are then as they were.
InterruptedWrite FinishInterruptedWrite(const std::filesystem::path& first,
                                        std::chrono::milliseconds wait = kGroupWriteWait);

// One rename of a list: the temporary file's name (no folder) and its inode,
// by which a file already in place is known; the target's name where the
// temporary file's is not "<target>.tmp" and six (a short one, for a target
// whose name leaves no room for that).
struct PendingRename {
    std::string name;
    uint64_t inode = 0;
    std::string target;
    bool operator==(const PendingRename&) const = default;
};

// The renames of a list; nullopt for anything but such a list, whole: a line
// "<inode> <name>" for each ("<target>.tmp" and six letters or digits, no
// folder) or "<inode> <name>/<target>", then "end <count>" last.
std::optional<std::vector<PendingRename>> ParsePendingRenames(std::string_view text);

// How long a temporary file stays untouched before a clean-up may take it for
// a leftover: it covers the moment between a file's creation and its lock,
// and what writers that lock it late do meanwhile.
inline constexpr std::chrono::seconds kLeftoverGrace{60};

// Removes what a killed write left of our temporary files of one target: the
// files `prefix` + six letters or digits (the name WriteFileAtomic and
// NewTemporaryFile make), and what a write of such a file leaves beside it
// (its own temporary ".tmp" + six, a temporary "." + six or a lock
// ".lock"), that belong to this user, were not changed for `grace` and
// carry no lock (a write under way in another copy locks its temporary file
// until it is renamed, a longer task its companion "<file>.lock"), whatever
// mode the write had given them. A temporary
// file that a list of renames in the folder names stays, and every one while
// such a list is not whole: it may be a group's newer version. Every atomic
// write of a target does this for its own prefix ("<target>.tmp") first; a
// prefix that leaves no room for six more characters in a name stands for
// the short ".q.tmp" of its folder, as with NewTemporaryFile.
// A prefix whose every file is made locked (WriteFileAtomic, the group
// writes and NewLockedTemporaryFile lock theirs from the moment they have
// their names) may be cleaned at once: grace 0.
void RemoveLeftoverTemporaries(const std::string& prefix,
                               std::chrono::seconds grace = kLeftoverGrace);

// Creates a new empty file named `prefix` and six random characters, private
// to the user (0600); where that name would be too long for the folder, one
// named ".q.tmp" and six in the same folder (the writers' temporary files
// are named so too, so that one fits wherever its target does). Returns its path, or an empty path and the system's
// reason in `error`. A prefix "<target>.tmp" removes the leftovers of earlier
// writes of the target first: a writer that fills the file over a long time
// keeps it locked (flock) while it does, so no other copy removes it.
std::filesystem::path NewTemporaryFile(const std::string& prefix, std::string& error);

// A new temporary file `prefix` + six characters, private to the user, open
// on `fd` and locked (flock) from the moment it has its name until `fd` is
// closed, so that no clean-up of another copy takes it. The leftovers of the
// prefix go first however young: only use it for a prefix whose every file
// is made so. An empty path and the reason in `error` on failure.
std::filesystem::path NewLockedTemporaryFile(const std::string& prefix, int& fd,
                                             std::string& error);

// A temporary file that a long task fills in steps, each step putting a new
// file in its place (a MAT-file saved again and again), so that no lock on
// the file itself lasts the task: its companion "<file>.lock", locked while
// this lives, keeps other copies' clean-up off it (RemoveLeftoverTemporaries
// spares a temporary file whose companion is locked). Made by
// NewTemporaryFile(prefix); Path() is empty and Error() says why when it
// could not be. Dropped, it removes what is left at Path() and the companion;
// a task killed leaves both to the clean-up of the next write.
class HeldTemporaryFile {
public:
    explicit HeldTemporaryFile(const std::string& prefix);
    ~HeldTemporaryFile();
    HeldTemporaryFile(const HeldTemporaryFile&) = delete;
    HeldTemporaryFile& operator=(const HeldTemporaryFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
    int lock_ = -1;
};

// Puts the finished file `temporary` (one that another writer filled) in place
// of `path` the way WriteFileAtomic does, its test hook included. Empty text
// on success, otherwise the reason; `temporary` is gone either way and `path`
// is then as it was.
std::string ReplaceWithTemporary(const std::filesystem::path& temporary,
                                 const std::filesystem::path& path);

// Test hook: the n-th file of WriteFileAtomic, WriteFilesAtomic or
// ReplaceWithTemporary from now on (1 = the next) fails after its temporary
// file is written, as a full disk would, with the reason "Input/output
// error"; a group's list of renames, written after its files, counts as one
// more. 0 turns it off.
void FailNthAtomicWrite(int n);

// Test hook: the next group write stops at `step` as if the program were
// killed there (its temporary files stay, its locks go) and returns
// "stopped": 1 before its list of renames goes in place, 2 before the first
// rename (the last file's), ..., n + 1 before the first file's, n + 2 before
// the list is removed. 0 turns it off.
void StopNextGroupWriteAt(int step);

// Test hook: the next group write calls `pause` at `step` (the steps of
// StopNextGroupWriteAt), its locks held, as a copy that is slow between its
// renames, and then goes on. An empty function turns it off.
void PauseNextGroupWriteAt(int step, std::function<void()> pause);

// What a file read by ReadFile is, which bounds its size.
enum class FileKind {
    Description, // project, network description, .par/.geo, filters, generators: 64 MiB
    Data,        // column, frequency, time data and MAT-files: 1 GiB
};
uint64_t MaxFileBytes(FileKind kind);

// Reads a whole regular file of at most MaxFileBytes(kind). Returns false and
// the reason in `error` (the system's, or the size and its bound, or that it
// is no regular file) when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& contents, std::string& error,
              FileKind kind = FileKind::Description);

// Splits text into lines without their line ends (LF, CR LF or a lone CR at the
// very end). A last line without a line end counts; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them.
std::vector<std::string_view> LineViews(std::string_view text);
// True when the text's last line has no line end: a hand-made file may end so,
// and a file cut short does.
inline bool LastLineUnended(std::string_view text) {
    return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// What a file holds, to tell whether someone else changed it since: whether
// a regular file is there, its size and a hash of its bytes (a file that
// cannot be read has none). A save loses another's work only where a file
// is there now and holds something else.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0, hash = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& path);
// The stamp of a file holding `bytes`: what a reader or writer of them keeps.
FileStamp StampOfBytes(std::string_view bytes);

// Whether anything, file or folder, is at `path`. An undo file, a result or a
// project's companion file counts when it is there at all.
bool PathExists(const std::filesystem::path& path);
// Whether `path` names a regular file; an empty path names none.
bool FileExists(const std::filesystem::path& path);

// The Windows-separator rule for names stored by or for the Windows program
// ("\Bin\stsp.pkt", "C:\x\y.par", "sub\file.geo"): every "\" is read as
// "/". Nothing else changes: a drive letter stays as text. A name that holds a
// "/" is one of this system, where "\" is an ordinary character of a file
// name ("/home/back\slash/bs.pro"): it stays as it is.
std::string FromWindowsPath(std::string_view path);
// FileExists for a stored name: the name as it stands, else with every "\"
// read as "/" (a Windows sub-path put behind a folder of this system).
bool FileExistsAnySeparator(std::string_view name);

} // namespace base
