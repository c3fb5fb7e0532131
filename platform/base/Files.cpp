#include "platform/base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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

uint64_t MaxFileBytes(FileKind kind) {
    return kind == FileKind::Data ? uint64_t(1) << 30 : uint64_t(64) << 20;
}

namespace {

// A write under way holds a lock on its temporary file; this long a grace
// covers the moment between the file's creation and its lock.
constexpr time_t kLeftoverGraceSeconds = 60;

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
bool LooksLeftOver(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           ::time(nullptr) - st.st_mtime >= kLeftoverGraceSeconds;
}

// Creates the temporary file `prefix` + XXXXXX and locks it for as long as
// `fd` stays open. Leftovers of the same prefix go first.
int CreateTemporary(const std::string& prefix, std::string& temporary, int& err) {
    RemoveLeftoverTemporaries(prefix);
    temporary = prefix + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// Readies the temporary file open on `fd` to replace `path`, unless `err`
// already holds a failure: flushed to disk, then given the mode of `path`
// (or 0666 less the umask for a new one). On failure it is closed and
// removed and `err` holds the reason.
bool Finish(int fd, int& err, const std::string& temporary, const std::filesystem::path& path) {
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
    if (ok && ::fsync(fd) != 0) {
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
// its data are on disk already (Finish), which a close cannot undo.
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

void RemoveLeftoverTemporaries(const std::string& prefix) {
    const std::filesystem::path stemPath(prefix);
    const std::string stem = stemPath.filename().string();
    const std::string folder =
        stemPath.has_parent_path() ? stemPath.parent_path().string() : std::string(".");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, stem))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !LooksLeftOver(st))
            continue;
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // A lock that cannot be had belongs to a write under way in another
        // copy; the same file (not one put there since) is removed.
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            held.st_ino == st.st_ino && held.st_dev == st.st_dev && LooksLeftOver(held))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    return WriteFilesAtomic({{path, data}});
}

namespace {

constexpr const char* kPendingRenames = ".renames";
constexpr std::size_t kTemporarySuffix = 10; // ".tmp" and six characters
constexpr off_t kMaxPendingRenamesBytes = 64 * 1024;

// True when the test hook says a group write stops (as if killed) at `step`.
bool StopsAt(int step) {
    int at = step;
    return g_stopAt.compare_exchange_strong(at, 0);
}

std::filesystem::path PendingRenamesPath(const std::filesystem::path& first) {
    return first.string() + kPendingRenames;
}

// The list of a group's renames, as FinishInterruptedWrite finds it: the
// temporary files' names, one a line, in the order they go in place. All are
// in the folder of the list, so only names are kept. Written to a temporary
// file of its own like any other file; `temporary` names it.
int WritePendingRenames(const std::filesystem::path& list, const std::vector<std::string>& names,
                        std::string& temporary, int& err) {
    std::string text;
    for (const std::string& name : names)
        text += std::filesystem::path(name).filename().string() + "\n";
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
    const bool listed = files.size() > 1 && AllInOneFolder(files);
    if (listed)
        (void)FinishInterruptedWrite(files.front().path);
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
        std::vector<std::string> names;
        for (std::size_t k = staged.size(); k-- > 0;)
            names.push_back(staged[k].temporary);
        int err = 0;
        std::string temporary;
        const std::filesystem::path path = PendingRenamesPath(files.front().path);
        list = WritePendingRenames(path, names, temporary, err);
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

std::optional<std::vector<std::string>> ParsePendingRenames(std::string_view text) {
    std::vector<std::string> names;
    if (text.empty() || text.back() != '\n')
        return std::nullopt; // cut short
    for (std::string_view line : LineViews(text)) {
        const bool temporaryName =
            line.size() > kTemporarySuffix &&
            line.find_first_of(std::string_view("/\0\r", 3)) == std::string_view::npos &&
            IsTemporaryName(line.substr(line.size() - kTemporarySuffix), ".tmp");
        if (!temporaryName)
            return std::nullopt;
        names.emplace_back(line);
    }
    return names;
}

std::string FinishInterruptedWrite(const std::filesystem::path& first) {
    const std::filesystem::path list = PendingRenamesPath(first);
    const int fd = ::open(list.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? std::string() : SystemReason(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Locked: a copy that is still renaming; it finishes itself.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return {};
    struct stat st {
    }, there{};
    if (::fstat(fd, &st) != 0 || ::stat(list.c_str(), &there) != 0 || st.st_ino != there.st_ino ||
        st.st_dev != there.st_dev)
        return {}; // a newer list of a write under way
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > kMaxPendingRenamesBytes)
        return list.string() + ": not a list of renames of this program";
    std::string text(std::size_t(st.st_size), '\0');
    if (::pread(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        return list.string() + ": " + SystemReason(errno);
    const auto names = ParsePendingRenames(text);
    if (!names)
        return list.string() + ": not a list of renames of this program";
    const std::filesystem::path folder = list.parent_path();
    for (const std::string& name : *names) {
        const std::filesystem::path temporary = folder / name;
        const int tfd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (tfd < 0) {
            if (errno == ENOENT)
                continue; // in place already
            return temporary.string() + ": " + SystemReason(errno);
        }
        struct stat t {};
        if (::fstat(tfd, &t) != 0 || !S_ISREG(t.st_mode) || t.st_uid != ::geteuid()) {
            ::close(tfd);
            return temporary.string() + ": not a temporary file of this program";
        }
        // Locked: a write under way after all.
        if (::flock(tfd, LOCK_EX | LOCK_NB) != 0) {
            ::close(tfd);
            return {};
        }
        const std::filesystem::path target =
            folder / name.substr(0, name.size() - kTemporarySuffix);
        const bool renamed = ::rename(temporary.c_str(), target.c_str()) == 0;
        const int err = errno;
        ::close(tfd);
        if (!renamed)
            return target.string() + ": " + SystemReason(err);
    }
    ::unlink(list.c_str());
    return {};
}

std::filesystem::path NewTemporaryFile(const std::string& prefix, std::string& error) {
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
