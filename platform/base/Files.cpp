#include "platform/base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace base {

namespace {

std::string SystemReason(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, std::string_view data, int& err) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

std::atomic<int> g_failIn{0};
std::atomic<int> g_stopAt{0};
std::mutex g_pauseMutex;
int g_pauseAt = 0;
std::function<void()> g_pause;

// True when the test hook says this write fails.
bool InjectedFailure() {
    int n = g_failIn.load();
    while (n > 0 && !g_failIn.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

} // namespace

void FailNthAtomicWrite(int n) {
    g_failIn = n < 0 ? 0 : n;
}

void StopNextGroupWriteAt(int step) {
    g_stopAt = step < 0 ? 0 : step;
}

void PauseNextGroupWriteAt(int step, std::function<void()> pause) {
    const std::lock_guard lock(g_pauseMutex);
    g_pauseAt = pause ? step : 0;
    g_pause = std::move(pause);
}

uint64_t MaxFileBytes(FileKind kind) {
    return kind == FileKind::Data ? uint64_t(1) << 30 : uint64_t(64) << 20;
}

namespace {


bool IsTemporaryName(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + 6 || name.substr(0, stem.size()) != stem)
        return false;
    // The letters and digits mkstemp puts in place of its XXXXXX.
    return std::all_of(name.begin() + std::ptrdiff_t(stem.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Whether `st` is one of ours left over: a regular file of this user,
// untouched for the grace period. Its mode says nothing: a write killed
// after it gave the temporary file the target's mode leaves that mode.
bool LooksLeftOver(const struct stat& st, std::chrono::seconds grace) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           ::time(nullptr) - st.st_mtime >= grace.count();
}

// The longest name a folder entry may have.
constexpr std::size_t kNameMax = NAME_MAX;

// The temporary files' prefix beside a target: "<target>.tmp", or, where the
// six characters after it would make a name too long for the folder (a
// target's name of 246 characters or more), the short ".q.tmp" in the same
// folder, so that a temporary file fits wherever its target does.
std::string FittingPrefix(const std::string& prefix) {
    const std::filesystem::path path(prefix);
    if (path.filename().string().size() + 6 <= kNameMax)
        return prefix;
    return (path.parent_path() / ".q.tmp").string();
}

// Creates the temporary file `prefix` + XXXXXX, locked from the moment it
// has its name for as long as `fd` stays open: a clean-up that took it in
// the instant before the lock (it found no lock) is seen, and another name
// is taken.
int CreateLockedTemporary(const std::string& prefix, std::string& temporary, int& err) {
    for (int attempt = 0;; ++attempt) {
        temporary = prefix + "XXXXXX";
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            return -1;
        }
        struct stat mine {
        }, there{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 &&
            ::stat(temporary.c_str(), &there) == 0 && mine.st_ino == there.st_ino &&
            mine.st_dev == there.st_dev)
            return fd;
        // Taken by another copy's clean-up, which removes it.
        ::close(fd);
        if (attempt == 8) {
            err = EAGAIN;
            return -1;
        }
    }
}

// The same for the temporary files of `target` (FittingPrefix), leftovers
// of the same prefix removed first.
int CreateTemporary(const std::string& target, std::string& temporary, int& err) {
    const std::string prefix = FittingPrefix(target);
    RemoveLeftoverTemporaries(prefix);
    return CreateLockedTemporary(prefix, temporary, err);
}

// Whether a finished temporary file is flushed to disk before its rename.
enum class Flush { ToDisk, Never };

// Readies the temporary file open on `fd` to replace `path`, unless `err`
// already holds a failure: flushed to disk (unless told never), then given
// the mode of `path` (or 0666 less the umask for a new one). On failure it is
// closed and removed and `err` holds the reason.
bool Finish(int fd, int& err, const std::string& temporary, const std::filesystem::path& path,
            Flush flush = Flush::ToDisk) {
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = err == 0;
    if (ok && flush == Flush::ToDisk && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && InjectedFailure()) {
        err = EIO;
        ok = false;
    }
    if (ok && ::fchmod(fd, mode) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temporary.c_str());
    }
    return ok;
}

// Renames the finished temporary file over `path` and closes it; the
// temporary file is gone afterwards either way. It is renamed while still
// open, so its lock keeps other copies' clean-up off it until it is in place;
// its data are on disk already where Finish flushed them.
bool Install(int fd, int& err, const std::string& temporary, const std::filesystem::path& path) {
    const bool ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        err = errno;
        ::unlink(temporary.c_str());
    }
    ::close(fd);
    return ok;
}

std::string Commit(int fd, int err, const std::string& temporary,
                   const std::filesystem::path& path) {
    if (!Finish(fd, err, temporary, path) || !Install(fd, err, temporary, path))
        return SystemReason(err);
    return {};
}

} // namespace

namespace {

// Whether the companion lock "<name>.lock" of a long task's temporary file
// is held by another copy (HeldTemporaryFile).
bool CompanionHeld(int dirFd, const std::string& name) {
    if (name.ends_with(".lock"))
        return false;
    const int fd = ::openat(dirFd, (name + ".lock").c_str(),
                            O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A leftover's name: `stem` and six letters or digits, or what a write of
// such a file leaves beside it: its own temporary, Qt's temporary or lock.
bool IsLeftoverName(std::string_view name, std::string_view stem) {
    const std::size_t base = stem.size() + 6;
    if (name.size() <= base)
        return IsTemporaryName(name, stem);
    if (!IsTemporaryName(name.substr(0, base), stem))
        return false;
    const std::string_view tail = name.substr(base);
    return tail == ".lock" || IsTemporaryName(tail, ".tmp") || IsTemporaryName(tail, ".");
}

// The names that the lists of renames in a folder name: a group's newer
// version is no leftover, even where its list cannot be followed. Nullopt
// when a list is not whole, which may have named any of them.
std::optional<std::set<std::string, std::less<>>>
NamesInListsOfRenames(int dirFd, const std::vector<std::string>& lists) {
    std::set<std::string, std::less<>> names;
    for (const std::string& list : lists) {
        const int fd =
            ::openat(dirFd, list.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue; // gone meanwhile
        struct stat st {};
        std::string text;
        bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 64 * 1024;
        if (read) {
            text.resize(std::size_t(st.st_size));
            read = ::pread(fd, text.data(), text.size(), 0) == ssize_t(text.size());
        }
        ::close(fd);
        if (!read)
            return std::nullopt;
        const auto renames = ParsePendingRenames(text);
        if (!renames)
            return std::nullopt;
        for (const PendingRename& r : *renames)
            names.insert(r.name);
    }
    return names;
}

} // namespace

void RemoveLeftoverTemporaries(const std::string& target, std::chrono::seconds grace) {
    const std::string prefix = FittingPrefix(target);
    const std::filesystem::path stemPath(prefix);
    const std::string stem = stemPath.filename().string();
    const std::string folder =
        stemPath.has_parent_path() ? stemPath.parent_path().string() : std::string(".");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    std::vector<std::string> candidates, lists;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (IsLeftoverName(name, stem))
            candidates.emplace_back(name);
        else if (name.ends_with(".renames"))
            lists.emplace_back(name);
    }
    const auto spared = candidates.empty() || lists.empty() ? std::set<std::string, std::less<>>()
                                                            : NamesInListsOfRenames(dirFd, lists);
    for (const std::string& name : candidates) {
        if (!spared || spared->contains(name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !LooksLeftOver(st, grace))
            continue;
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // A lock that cannot be had belongs to a write under way in another
        // copy; the same file (not one put there since) is removed.
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !CompanionHeld(dirFd, name) &&
            ::fstat(fd, &held) == 0 &&
            held.st_ino == st.st_ino && held.st_dev == st.st_dev && LooksLeftOver(held, grace))
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    return WriteFilesAtomic({{path, data}});
}

std::string WriteWorkingFile(const std::filesystem::path& path, std::string_view data) {
    return WriteWorkingFile(path, std::vector<std::string_view>{data});
}

namespace {

// A working file whose text `write(fd, err)` writes to its temporary file
// (a failure left in `err`); an exception from it removes the temporary file.
template <class Write> std::string WriteWorking(const std::filesystem::path& path, Write write) {
    int err = 0;
    std::string temporary;
    const int fd = CreateTemporary(path.string() + ".tmp", temporary, err);
    if (fd < 0)
        return SystemReason(err);
    try {
        write(fd, err);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (!Finish(fd, err, temporary, path, Flush::Never) || !Install(fd, err, temporary, path))
        return SystemReason(err);
    return {};
}

} // namespace

std::string WriteWorkingFile(const std::filesystem::path& path,
                             const std::vector<std::string_view>& pieces) {
    return WriteWorking(path, [&](int fd, int& err) {
        for (std::string_view piece : pieces)
            if (!WriteAll(fd, piece, err))
                return;
    });
}

std::string WriteWorkingFile(const std::filesystem::path& path,
                             const std::function<bool(std::string& piece)>& nextPiece) {
    return WriteWorking(path, [&](int fd, int& err) {
        std::string piece;
        for (bool more = true; more;) {
            piece.clear();
            more = nextPiece(piece);
            if (!WriteAll(fd, piece, err))
                return;
        }
    });
}

namespace {

constexpr const char* kPendingRenames = ".renames";
constexpr std::size_t kTemporarySuffix = 10; // ".tmp" and six characters
constexpr off_t kMaxPendingRenamesBytes = 64 * 1024;

// True when the test hook says a group write stops (as if killed) at `step`;
// a pause asked for there comes first.
bool StopsAt(int step) {
    std::function<void()> pause;
    {
        const std::lock_guard lock(g_pauseMutex);
        if (g_pause && g_pauseAt == step) {
            pause = std::move(g_pause);
            g_pause = nullptr;
            g_pauseAt = 0;
        }
    }
    if (pause)
        pause();
    int at = step;
    return g_stopAt.compare_exchange_strong(at, 0);
}

// "<first>.renames", or where that is too long a name, one made of the first
// file's name by a hash ("." and 16 hexadecimal digits), found the same way.
std::filesystem::path PendingRenamesPath(const std::filesystem::path& first) {
    const std::string name = first.filename().string();
    if (name.size() + std::strlen(kPendingRenames) <= kNameMax)
        return first.string() + kPendingRenames;
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return first.parent_path() / ("." + std::string(hex) + kPendingRenames);
}

// The list of a group's renames, as FinishInterruptedWrite finds it: each
// temporary file's inode and name, one a line, in the order they go in
// place, and last a line with their count, which shows the list whole. All
// are in the folder of the list, so only names are kept; the inode tells a
// file already renamed from one that went missing. Written to a temporary
// file of its own like any other file; `temporary` names it.
int WritePendingRenames(const std::filesystem::path& list,
                        const std::vector<PendingRename>& renames, std::string& temporary,
                        int& err) {
    std::string text;
    for (const PendingRename& r : renames)
        text += std::to_string(r.inode) + ' ' + r.name + (r.target.empty() ? "" : "/" + r.target) +
                '\n';
    text += "end " + std::to_string(renames.size()) + '\n';
    const int fd = CreateTemporary(list.string() + ".tmp", temporary, err);
    if (fd < 0)
        return -1;
    WriteAll(fd, text, err);
    return Finish(fd, err, temporary, list) ? fd : -1;
}

// Removes the list of renames `fd` holds open, unless another list took its place.
void DropPendingRenames(const std::filesystem::path& list, int fd) {
    struct stat mine {
    }, there{};
    if (::fstat(fd, &mine) == 0 && ::stat(list.c_str(), &there) == 0 &&
        mine.st_ino == there.st_ino && mine.st_dev == there.st_dev)
        ::unlink(list.c_str());
    ::close(fd);
}

bool AllInOneFolder(const std::vector<FileText>& files) {
    return std::all_of(files.begin(), files.end(), [&](const FileText& f) {
        return f.path.parent_path() == files.front().path.parent_path();
    });
}

} // namespace

std::string WriteFilesAtomic(const std::vector<FileText>& files, std::size_t* failed) {
    struct Staged {
        std::string temporary;
        int fd;
    };
    std::vector<Staged> staged;
    // File k failed: the temporary files from `rest` on, not renamed, go.
    auto fail = [&](std::size_t k, std::size_t rest, int err) {
        for (std::size_t j = rest; j < staged.size(); ++j) {
            ::close(staged[j].fd);
            ::unlink(staged[j].temporary.c_str());
        }
        if (failed)
            *failed = k;
        return SystemReason(err);
    };
    // What the test hook's stop leaves: what a kill at that point would.
    auto stop = [&](int list) {
        for (const Staged& s : staged)
            ::close(s.fd);
        if (list >= 0)
            ::close(list);
        if (failed)
            *failed = 0;
        return std::string("stopped");
    };
    // A group whose renames were cut short last time is finished first, so
    // that its leftovers go and no file of it is left older than the others.
    // One that cannot be finished is not written over: its list and newer
    // temporary files stay for the user to look at.
    const bool listed = files.size() > 1 && AllInOneFolder(files);
    if (listed)
        if (InterruptedWrite before = FinishInterruptedWrite(files.front().path);
            !before.why.empty()) {
            if (failed)
                *failed = 0;
            return before.why;
        }
    // Every file is written and flushed before the first is renamed.
    for (std::size_t k = 0; k < files.size(); ++k) {
        int err = 0;
        std::string temporary;
        const int fd = CreateTemporary(files[k].path.string() + ".tmp", temporary, err);
        if (fd >= 0) {
            WriteAll(fd, files[k].data, err);
            if (Finish(fd, err, temporary, files[k].path)) {
                staged.push_back({temporary, fd});
                continue;
            }
        }
        return fail(k, 0, err);
    }
    // The list of the renames to come goes in place first: from then on the
    // group is saved, and a write killed part-way is finished by the next
    // reader or writer of the group.
    int list = -1;
    if (listed) {
        std::vector<PendingRename> renames;
        int err = 0;
        for (std::size_t k = staged.size(); k-- > 0;) {
            struct stat st {};
            if (::fstat(staged[k].fd, &st) != 0)
                return fail(k, 0, errno);
            const std::string name = std::filesystem::path(staged[k].temporary).filename().string();
            const std::string target = files[k].path.filename().string();
            renames.push_back({name, uint64_t(st.st_ino),
                               name.compare(0, name.size() - kTemporarySuffix, target) == 0
                                   ? std::string()
                                   : target});
        }
        std::string temporary;
        const std::filesystem::path path = PendingRenamesPath(files.front().path);
        list = WritePendingRenames(path, renames, temporary, err);
        if (list < 0)
            return fail(0, 0, err);
        // Kept open, the list stays locked until the renames are done.
        if (StopsAt(1))
            return stop(list);
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            err = errno;
            ::close(list);
            ::unlink(temporary.c_str());
            return fail(0, 0, err);
        }
    }
    // Last in place: the first file, the one that names the group.
    for (std::size_t k = files.size(); k-- > 0;) {
        if (StopsAt(int(files.size() - k) + 1))
            return stop(list);
        int err = 0;
        if (!Install(staged[k].fd, err, staged[k].temporary, files[k].path)) {
            staged.resize(k);
            if (list >= 0)
                DropPendingRenames(PendingRenamesPath(files.front().path), list);
            return fail(k, 0, err);
        }
        staged.resize(k);
    }
    if (list >= 0) {
        if (StopsAt(int(files.size()) + 2))
            return stop(list);
        DropPendingRenames(PendingRenamesPath(files.front().path), list);
    }
    return {};
}

namespace {

bool IsTemporaryFileName(std::string_view name) {
    return name.size() > kTemporarySuffix &&
           name.find_first_of(std::string_view("/\0\r", 3)) == std::string_view::npos &&
           IsTemporaryName(name.substr(name.size() - kTemporarySuffix), ".tmp");
}

std::optional<uint64_t> DecimalCount(std::string_view digits) {
    uint64_t n = 0;
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    return n;
}

} // namespace

std::optional<std::vector<PendingRename>> ParsePendingRenames(std::string_view text) {
    if (text.empty() || text.back() != '\n')
        return std::nullopt; // cut short
    std::vector<std::string_view> lines = LineViews(text);
    // Written last: without it the list may have been cut at a line end.
    const std::string_view end = lines.back();
    if (!end.starts_with("end "))
        return std::nullopt;
    const auto count = DecimalCount(end.substr(4));
    lines.pop_back();
    if (!count || *count == 0 || *count != lines.size())
        return std::nullopt;
    std::vector<PendingRename> renames;
    for (std::string_view line : lines) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        const auto inode = DecimalCount(line.substr(0, blank));
        std::string_view name = line.substr(blank + 1), target;
        // No name holds a slash: one parts the temporary file from its target.
        if (const std::size_t slash = name.find('/'); slash != std::string_view::npos) {
            target = name.substr(slash + 1);
            name = name.substr(0, slash);
            if (target.empty() || target == "." || target == ".." || target.size() > kNameMax ||
                target.find_first_of(std::string_view("/\0\r", 3)) != std::string_view::npos)
                return std::nullopt;
        }
        if (!inode || !IsTemporaryFileName(name))
            return std::nullopt;
        renames.push_back({std::string(name), *inode, std::string(target)});
    }
    return renames;
}

namespace {

// One look at a list of renames: finished, busy (a copy under way holds it or
// one of its files) or refused with the reason.
struct FinishAttempt {
    bool busy = false;
    std::string why;
};

std::string TargetName(const PendingRename& r) {
    return r.target.empty() ? r.name.substr(0, r.name.size() - kTemporarySuffix) : r.target;
}

FinishAttempt TryFinishInterruptedWrite(const std::filesystem::path& list) {
    const int fd = ::open(list.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {false,
                errno == ENOENT ? std::string() : list.string() + ": " + SystemReason(errno)};
    // Every file opened here stays open (and so locked) until the end.
    struct Closer {
        std::vector<int> fds;
        ~Closer() {
            for (int f : fds)
                ::close(f);
        }
    } held{{fd}};
    // Locked: a copy that is still renaming.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return {true, {}};
    struct stat st {
    }, there{};
    if (::fstat(fd, &st) != 0)
        return {false, list.string() + ": " + SystemReason(errno)};
    if (::stat(list.c_str(), &there) != 0)
        return {false, {}}; // its copy finished and removed it meanwhile
    if (st.st_ino != there.st_ino || st.st_dev != there.st_dev)
        return {true, {}}; // a newer list of a write under way
    const std::string notOurs = list.string() + ": not a list of renames of this program";
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > kMaxPendingRenamesBytes)
        return {false, notOurs};
    std::string text(std::size_t(st.st_size), '\0');
    if (::pread(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        return {false, list.string() + ": " + SystemReason(errno)};
    const auto renames = ParsePendingRenames(text);
    if (!renames)
        return {false, notOurs};
    // Every name is accounted for before anything is renamed: its temporary
    // file is there, or its target is that very file, renamed already.
    const std::filesystem::path folder = list.parent_path();
    std::vector<const PendingRename*> left;
    for (const PendingRename& r : *renames) {
        const std::filesystem::path temporary = folder / r.name;
        const std::filesystem::path target = folder / TargetName(r);
        const int tfd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (tfd < 0) {
            struct stat t {};
            if (errno == ENOENT && ::lstat(target.c_str(), &t) == 0 && S_ISREG(t.st_mode) &&
                uint64_t(t.st_ino) == r.inode && t.st_dev == st.st_dev)
                continue; // in place already
            if (errno == ENOENT)
                return {false,
                        temporary.string() + ": the list of renames names it, but it is not there"};
            return {false, temporary.string() + ": " + SystemReason(errno)};
        }
        held.fds.push_back(tfd);
        struct stat t {};
        if (::fstat(tfd, &t) != 0 || !S_ISREG(t.st_mode) || t.st_uid != ::geteuid() ||
            uint64_t(t.st_ino) != r.inode)
            return {false, temporary.string() + ": not a temporary file of this program"};
        // Locked: a write under way after all.
        if (::flock(tfd, LOCK_EX | LOCK_NB) != 0)
            return {true, {}};
        left.push_back(&r);
    }
    for (const PendingRename* r : left) {
        const std::filesystem::path target = folder / TargetName(*r);
        if (::rename((folder / r->name).c_str(), target.c_str()) != 0)
            return {false, target.string() + ": " + SystemReason(errno)};
    }
    ::unlink(list.c_str());
    return {};
}

} // namespace

InterruptedWrite FinishInterruptedWrite(const std::filesystem::path& first,
                                        std::chrono::milliseconds wait) {
    const std::filesystem::path list = PendingRenamesPath(first);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const FinishAttempt attempt = TryFinishInterruptedWrite(list);
        if (!attempt.busy)
            return {attempt.why, false};
        if (std::chrono::steady_clock::now() >= deadline)
            return {list.string() + ": another copy of the program is saving the project", true};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::filesystem::path NewTemporaryFile(const std::string& target, std::string& error) {
    const std::string prefix = FittingPrefix(target);
    if (prefix.size() >= 4 && prefix.compare(prefix.size() - 4, 4, ".tmp") == 0)
        RemoveLeftoverTemporaries(prefix);
    std::string pattern = prefix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemReason(errno);
        return {};
    }
    ::close(fd);
    return pattern;
}

std::filesystem::path NewLockedTemporaryFile(const std::string& prefix, int& fd,
                                             std::string& error) {
    RemoveLeftoverTemporaries(prefix, std::chrono::seconds(0));
    std::string temporary;
    int err = 0;
    fd = CreateLockedTemporary(prefix, temporary, err);
    if (fd < 0) {
        error = SystemReason(err);
        return {};
    }
    return temporary;
}

HeldTemporaryFile::HeldTemporaryFile(const std::string& prefix)
    : path_(NewTemporaryFile(prefix, error_)) {
    if (path_.empty())
        return;
    const std::string companion = path_.string() + ".lock";
    lock_ = ::open(companion.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        error_ = SystemReason(errno);
        if (lock_ >= 0) {
            ::close(lock_);
            ::unlink(companion.c_str());
        }
        lock_ = -1;
        ::unlink(path_.c_str());
        path_.clear();
    }
}

HeldTemporaryFile::~HeldTemporaryFile() {
    if (path_.empty())
        return;
    ::unlink(path_.c_str());
    ::unlink((path_.string() + ".lock").c_str());
    ::close(lock_);
}

std::string ReplaceWithTemporary(const std::filesystem::path& temporary,
                                 const std::filesystem::path& path) {
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return SystemReason(err);
    }
    // Locked like the group's files while it goes in place.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return Commit(fd, 0, temporary.string(), path);
}

bool ReadFile(const std::filesystem::path& path, std::string& contents, std::string& error,
              FileKind kind) {
    contents.clear();
    // Without O_NONBLOCK a fifo would wait for a writer before it can be refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    const uint64_t limit = MaxFileBytes(kind);
    struct stat st {};
    auto fail = [&](std::string why) {
        error = std::move(why);
        contents.clear();
        ::close(fd);
        return false;
    };
    if (::fstat(fd, &st) != 0)
        return fail(SystemReason(errno));
    // A device or fifo (/dev/zero) never ends.
    if (!S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    auto tooLarge = [&](uint64_t size) {
        return fail("it has " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(limit) + " bytes " +
                    (kind == FileKind::Data ? "a data file" : "a description file") + " may have");
    };
    if (uint64_t(st.st_size) > limit)
        return tooLarge(uint64_t(st.st_size));
    contents.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        // A file that grows while it is read is held to the same bound.
        if (contents.size() > limit)
            return tooLarge(contents.size());
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(SystemReason(errno));
        }
        if (n == 0)
            break;
        contents.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

std::vector<std::string_view> LineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
    const std::vector<std::string_view> views = LineViews(text);
    return std::vector<std::string>(views.begin(), views.end());
}

FileStamp StampOf(const std::filesystem::path& path) {
    if (!FileExists(path))
        return {};
    std::string bytes, error;
    if (!ReadFile(path, bytes, error, FileKind::Data))
        return {true, 0, 0};
    return StampOfBytes(bytes);
}

FileStamp StampOfBytes(std::string_view bytes) {
    return {true, bytes.size(), std::hash<std::string_view>{}(bytes)};
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

namespace {

std::string EverySeparatorSlash(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

} // namespace

std::string FromWindowsPath(std::string_view path) {
    if (path.find('/') != std::string_view::npos)
        return std::string(path);
    return EverySeparatorSlash(path);
}

bool FileExistsAnySeparator(std::string_view name) {
    if (FileExists(std::string(name)))
        return true;
    return name.find('\\') != std::string_view::npos && FileExists(EverySeparatorSlash(name));
}

} // namespace base
