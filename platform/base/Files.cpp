#include "platform/base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

uint64_t MaxFileBytes(FileKind kind) {
    return kind == FileKind::Data ? uint64_t(1) << 30 : uint64_t(64) << 20;
}

namespace {

// Puts the temporary file open on `fd` in place of `path`, unless `err`
// already holds a failure: its mode, flushed to disk, closed, renamed. The
// temporary file is gone afterwards either way.
std::string Commit(int fd, int err, const std::string& temporary,
                   const std::filesystem::path& path) {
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
    if (ok && ::fchmod(fd, mode) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && InjectedFailure()) {
        err = EIO;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return SystemReason(err);
    }
    return {};
}

} // namespace

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    std::string pattern = path.string() + ".tmpXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return SystemReason(errno);
    int err = 0;
    WriteAll(fd, data, err);
    return Commit(fd, err, pattern, path);
}

std::filesystem::path NewTemporaryFile(const std::string& prefix, std::string& error) {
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

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FromWindowsPath(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool FileExistsAnySeparator(std::string_view name) {
    return FileExists(FromWindowsPath(name));
}

} // namespace base
