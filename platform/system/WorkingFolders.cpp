/*
 * Works out where the program finds its own files, its data, its settings and its private working
 * folder. Each location asks TestRoot first, so one override or environment variable moves them
 * all together; otherwise the standard user folders or the executable's folder apply. Only
 * BinFolder touches the disk to create anything, and it returns the folder only after checking its
 * type, owner and mode.
 */
#include "platform/system/WorkingFolders.h"

#include "platform/base/Exception.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sys {

namespace {

std::optional<fs::path>& RootOverride() {
    static std::optional<fs::path> root;
    return root;
}

// The test root, from the call or else the variable; none in normal use. A
// relative variable is ignored: it would move the user's data and settings
// with whatever folder the program was started in.
std::optional<fs::path> TestRoot() {
    // A root set by UseRoot wins over the environment variable.
    if (RootOverride())
        return RootOverride();
    const fs::path env = qEnvironmentVariable(kRootVariable).toStdString();
    // An unset variable gives an empty path, which is not absolute either, and so ends in no root.
    if (env.is_absolute())
        return env;
    return std::nullopt;
}

fs::path StandardLocation(QStandardPaths::StandardLocation kind) {
    return fs::path(QStandardPaths::writableLocation(kind).toStdString());
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

} // namespace

// An empty root removes the override. Another is made absolute at once, so a later change of the
// current folder does not move it. The QSettings path is set last because ConfigFolder reads the
// override just stored.
void WorkingFolders::UseRoot(const fs::path& root) {
    if (root.empty())
        RootOverride().reset();
    else
        RootOverride() = fs::absolute(root);
    // Any QSettings made without a file name follows the same root.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(ConfigFolder().string()));
}

fs::path WorkingFolders::ProgramFolder() {
    if (auto root = TestRoot())
        return *root;
    // Qt can tell the program's folder only once the application object exists; before that the
    // /proc link is read, and the current folder serves if that fails.
    if (QCoreApplication::instance())
        return fs::path(QCoreApplication::applicationDirPath().toStdString());
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path WorkingFolders::DataRoot() {
    if (auto root = TestRoot())
        return *root;
    return StandardLocation(QStandardPaths::GenericDataLocation) / "YRLA";
}

fs::path WorkingFolders::ConfigFolder() {
    if (auto root = TestRoot())
        return *root / "config";
    return StandardLocation(QStandardPaths::GenericConfigLocation);
}

fs::path WorkingFolders::BinFolder() {
    const fs::path root = DataRoot();
    const fs::path bin = root / "Bin";
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec)
        throw base::Exception("The data folder " + Quoted(root) +
                              " could not be created: " + ec.message());

    // Created with mode 0700 from the start, so there is no moment when others could enter it. An
    // existing entry is accepted here because the checks below decide whether it is usable.
    if (::mkdir(bin.c_str(), 0700) != 0 && errno != EEXIST)
        throw base::Exception("The working folder " + Quoted(bin) +
                              " could not be created: " + std::strerror(errno));

    // lstat: a link could lead anywhere, also into another user's folder.
    struct stat st {};
    if (::lstat(bin.c_str(), &st) != 0)
        throw base::Exception("The working folder " + Quoted(bin) +
                              " could not be read: " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        throw base::Exception("The working folder " + Quoted(bin) +
                              " is not a folder. Remove or rename it and try again.");
    if (st.st_uid != ::geteuid())
        throw base::Exception("The working folder " + Quoted(bin) +
                              " belongs to another user and cannot be used.");
    // The mask 07777 includes the setuid, setgid and sticky bits, so 02700 is reset to 0700 just
    // as 0755 is.
    if ((st.st_mode & 07777) != 0700 && ::chmod(bin.c_str(), 0700) != 0)
        throw base::Exception("The working folder " + Quoted(bin) +
                              " could not be made private: " + std::strerror(errno));
    return bin;
}

// Leading slashes are cut because joining an absolute path would discard `folder`: "/a/b" becomes
// "a/b" below it. Text of slashes alone is erased whole and gives `folder` itself.
fs::path SubPath(const fs::path& folder, std::string_view subPath) {
    std::string sub = FromWindowsPath(subPath);
    sub.erase(0, sub.find_first_not_of('/'));
    return sub.empty() ? folder : folder / sub;
}

} // namespace sys
