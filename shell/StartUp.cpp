#include "shell/StartUp.h"
#include "shell/CheckFiles.h"
#include "shell/ExportProject.h"
#include "shell/FelRap.h"
#include "shell/FelRapInst.h"
#include "shell/FelRapPassword.h"
#include "shell/FilFixare.h"
#include "shell/FilerFanns.h"
#include "shell/MissingFiles.h"
#include "shell/VisaDetaljer.h"

#include "common/BrowseFolder.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/WorkingFolders.h"
#include "shell/AboutBox.h"
#include "shell/CompInProgress.h"
#include "shell/CreateQuillexFile.h"
#include "shell/MainForm.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/Notes.h"
#include "shell/SetPaths.h"
#include "shell/SetStartUpValues.h"
#include "shell/Welcome.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

TSplash* Splash = nullptr;

TSplash::TSplash(std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      now_(std::move(now)) {
    setObjectName("Splash");
    setFixedSize(521, 175);
    setStyleSheet("background: white;");
    const char* const face = "background: #DAE3FE;"; // the colour value $00FEE3DA
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 0, 521, 175);
    panel->setStyleSheet(face);
    auto* bevel = new QFrame(panel);
    bevel->setObjectName("Bevel2");
    bevel->setGeometry(4, 4, 513, 165);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* image = new QLabel("YRLA Systemsimulator", panel);
    image->setObjectName("Image1");
    image->setGeometry(0, 0, 521, 209);
    image->setAlignment(Qt::AlignCenter);
    image->setStyleSheet("font-size: 28pt; font-weight: bold; color: #1F3A93;");
    Gauge = new QProgressBar(panel);
    Gauge->setObjectName("Gauge");
    Gauge->setGeometry(16, 155, 489, 4);
    Gauge->setTextVisible(false);
    Gauge->setStyleSheet("QProgressBar { border: none; background: #DAE3FE; }"
                         "QProgressBar::chunk { background: blue; }");
    Gauge->setValue(0);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start_ = now_();
}

int TSplash::ElapsedMs() const {
    const qint64 ms = start_.msecsTo(now_());
    return ms < 0 ? 0 : int(std::min<qint64>(ms, 1 << 30));
}

void AddShellForms() {
    AddStartUpForms({
        {1, "TMainForm", [] { return new TMainForm; }},
        {12, "TAboutBox", [] { return AboutBox = forms::Create<TAboutBox>(); }},
        {16, "TWelcome", [] { return Welcome = forms::Create<TWelcome>(); }},
        {48, "TCompInProgress", [] { return CompInProgress = new TCompInProgress; }},
        {59, "TNotes", [] { return Notes = forms::Create<TNotes>(); }},
        {66, "TListFiles", [] { return ListFiles = forms::Create<TListFiles>(); }},
        {67, "TSetStartUpValues",
         [] { return SetStartUpValues = forms::Create<TSetStartUpValues>(); }},
        {105, "TBrowseFolder", [] { return BrowseFolder = forms::Create<TBrowseFolder>(); }},
        {114, "TListFEZonPort", [] { return ListFEZonPort = forms::Create<TListFEZonPort>(); }},
        {123, "TSetPaths", [] { return SetPaths = forms::Create<TSetPaths>(); }},
        {133, "TManageDefaultFiles",
         [] { return ManageDefaultFiles = forms::Create<TManageDefaultFiles>(); }},
    });
}

void ListShellForms() {
    forms::ListForms({
        {"TMainForm", [] { return static_cast<QWidget*>(MainForm); }},
        {"TAboutBox", [] { return forms::Create<TAboutBox>(); }},
        {"TWelcome", [] { return forms::Create<TWelcome>(); }},
        {"TCompInProgress", [] { return new TCompInProgress; }},
        {"TNotes", [] { return forms::Create<TNotes>(); }},
        {"TListFiles", [] { return forms::Create<TListFiles>(); }},
        {"TSetStartUpValues", [] { return forms::Create<TSetStartUpValues>(); }},
        {"TBrowseFolder", [] { return forms::Create<TBrowseFolder>(); }},
        {"TListFEZonPort", [] { return forms::Create<TListFEZonPort>(); }},
        {"TSetPaths", [] { return forms::Create<TSetPaths>(); }},
        {"TManageDefaultFiles", [] { return forms::Create<TManageDefaultFiles>(); }},
        {"TFilFixare", [] { return forms::Create<TFilFixare>(); }},
        {"TCheckFiles",
         [] {
             auto* f = forms::Create<TCheckFiles>();
             f->CheckClick();
             return f;
         }},
        {"TVisaDetaljer", [] { return forms::Create<TVisaDetaljer>(); }},
        {"TExportProject", [] { return forms::Create<TExportProject>(); }},
        {"TMissingFiles", [] { return forms::Create<TMissingFiles>(); }},
        {"TFilerFanns",
         [] {
             auto* f = forms::Create<TFilerFanns>();
             f->SetConflicts({{"/home/user/.local/share/YRLA/Data library/EMP/", "pulse.emp", ""}});
             return f;
         }},
        {"TFelRap", [] { return forms::Create<TFelRap>(); }},
        {"TFelRapInst", [] { return forms::Create<TFelRapInst>(); }},
        {"TFelRapPassword", [] { return forms::Create<TFelRapPassword>(); }},
        {"TCreateQuillexFile", [] { return forms::Create<TCreateQuillexFile>(); }},
    });
}

int RunStartUp(StartUpEnvironment env) {
    if (!env.Sleep)
        env.Sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    if (!env.RunLoop)
        env.RunLoop = [] { return QApplication::exec(); };
    std::unique_ptr<TSplash> splash;
    try {
        splash = std::make_unique<TSplash>(env.Now);
        Splash = splash.get();
        const std::vector<StartUpForm> forms = StartUpForms();
        splash->Gauge->setRange(0, int(forms.size()) + 1);
        splash->show();
        QApplication::processEvents();
        QApplication::setApplicationDisplayName("YRLA Systemsimulator");
        QApplication::setWindowIcon(QIcon::fromTheme("applications-engineering"));
        const auto step = [&] {
            splash->Gauge->setValue(splash->Gauge->value() + 1);
            env.Sleep(10);
        };
        for (const StartUpForm& f : forms) {
            f.Create();
            step();
        }
        step();
        const int elapsed = splash->ElapsedMs();
        splash->Gauge->hide();
        splash->repaint();
        if (kMinimumSplashMs - elapsed > 0)
            env.Sleep(kMinimumSplashMs - elapsed);
        Splash = nullptr;
        splash.reset();
        StartingUp = false;
        if (MainForm)
            MainForm->show();
    } catch (const std::exception& e) {
        Splash = nullptr;
        splash.reset();
        forms::ShowException(e);
        return 0;
    }
    env.RunLoop();
    return 0;
}

std::string InstanceLockPath() {
    // Beside the working folder, which every copy with this data folder
    // shares, whatever session or machine it runs in.
    return (sys::WorkingFolders::DataRoot() / "yrla.lock").string();
}

namespace {

// The process recorded in a lock file (its lines: process number, program
// name, host name, machine id, boot id), and whether it is known to have
// ended: recorded on this machine in this boot and no such process runs, or
// one that is no copy of the program. The lock of another machine is never
// known to be free. A file without its five lines names no holder: a start
// killed while writing it in the manner of earlier versions left it so.
struct LockHolder {
    qint64 Pid = 0;
    std::string Host;
    bool Ended = false;
};

std::optional<LockHolder> HolderOf(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 6)
        return std::nullopt;
    const auto line = [&](qsizetype i) { return lines[i]; };
    LockHolder h;
    bool ok = false;
    h.Pid = line(0).toLongLong(&ok);
    if (!ok || h.Pid <= 0 || h.Pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    const QString app = QString::fromUtf8(line(1));
    h.Host = line(2).toStdString();
    const QByteArray ourId = QSysInfo::machineUniqueId();
    const bool sameHost =
        !line(3).isEmpty() && !ourId.isEmpty()
            ? line(3) == ourId
            : h.Host.empty() || QString::fromStdString(h.Host) == QSysInfo::machineHostName();
    if (!sameHost)
        return h;
    if (!line(4).isEmpty() && line(4) != QSysInfo::bootUniqueId()) {
        h.Ended = true;
    } else if (::kill(pid_t(h.Pid), 0) != 0 && errno == ESRCH) {
        h.Ended = true;
    } else if (!app.isEmpty()) {
        // A number taken again by another program; a program file replaced
        // since it started is still the program.
        QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(h.Pid));
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        h.Ended = !exe.isEmpty() && QFileInfo(exe).fileName() != app;
    }
    return h;
}

QByteArray ReadLockText(int fd) {
    QByteArray text(4096, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    text.resize(n > 0 ? qsizetype(n) : 0);
    return text;
}

// The lines of this process's lock, those earlier versions wrote.
QByteArray OurLockText() {
    const qint64 pid = QCoreApplication::applicationPid();
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return QByteArray::number(pid) + '\n' + QFileInfo(exe).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// The lock held: its file open and locked (flock) until the orderly end.
struct HeldLockFile {
    std::string Path;
    int Fd = -1;
};

std::optional<HeldLockFile>& HeldLock() {
    static std::optional<HeldLockFile> lock;
    return lock;
}

std::string Reason(int err) {
    return std::generic_category().message(err);
}

enum class Made { Created, Exists, Failed };

bool WriteWhole(int fd, const QByteArray& text, std::string& error) {
    errno = 0;
    if (::write(fd, text.constData(), size_t(text.size())) == text.size())
        return true;
    error = Reason(errno ? errno : ENOSPC);
    return false;
}

// Where a folder takes no hard links: created exclusively and written at
// once, locked meanwhile, as earlier versions did.
Made CreateLockFileInPlace(const std::string& path, const QByteArray& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return Made::Exists;
        error = Reason(errno);
        return Made::Failed;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!WriteWhole(fd, text, error)) {
        ::unlink(path.c_str());
        ::close(fd);
        return Made::Failed;
    }
    HeldLock() = HeldLockFile{path, fd};
    return Made::Created;
}

// The lock file with its holder in it from the first moment: the lines go
// into a temporary file, which then gets the lock's name by a hard link, and
// that fails when the name is taken, as an exclusive creation does. A kill
// at any point leaves no lock file or a whole one (and, at worst, a
// temporary file that a later start removes).
Made CreateLockFile(const std::string& path, std::string& error) {
    // Locked while it exists: what a killed start left goes at the next
    // start, however young, and another copy's start in progress stays.
    int tfd = -1;
    const std::filesystem::path temporary = base::NewLockedTemporaryFile(path + ".tmp", tfd, error);
    if (temporary.empty())
        return Made::Failed;
    const QByteArray text = OurLockText();
    if (!WriteWhole(tfd, text, error)) {
        ::unlink(temporary.c_str());
        ::close(tfd);
        return Made::Failed;
    }
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkErr = errno;
    ::unlink(temporary.c_str());
    // The lock file is the same file: its own lock is taken below.
    ::close(tfd);
    if (!linked) {
        if (linkErr == EEXIST)
            return Made::Exists;
        if (linkErr == EPERM || linkErr == EOPNOTSUPP || linkErr == ENOTSUP)
            return CreateLockFileInPlace(path, text, error);
        error = Reason(linkErr);
        return Made::Failed;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    HeldLock() = HeldLockFile{path, fd};
    return Made::Created;
}

enum class Removed { Yes, Held, Changed, Failed };

// Removes a lock file that no copy holds: the same file (not one a copy put
// there meanwhile), locked by nobody on this machine, and, when it named no
// holder, naming none still.
Removed RemoveLeftLock(const std::string& path, bool namedNoHolder, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? Removed::Changed : Removed::Failed;
    }
    Removed result = Removed::Yes;
    struct stat held {
    }, now{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        result = err == EWOULDBLOCK ? Removed::Held : Removed::Failed;
    } else if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &now) != 0 ||
               held.st_ino != now.st_ino || held.st_dev != now.st_dev ||
               (namedNoHolder && HolderOf(ReadLockText(fd)))) {
        result = Removed::Changed;
    } else if (::unlink(path.c_str()) != 0) {
        err = errno;
        result = Removed::Failed;
    }
    ::close(fd);
    return result;
}

} // namespace

InstanceLock AcquireInstanceLock(std::string& reason) {
    std::error_code ec;
    const fs::path root = sys::WorkingFolders::DataRoot();
    fs::create_directories(root, ec);
    if (ec) {
        reason = InstanceLockPath() + ": " + ec.message();
        return InstanceLock::NotCreated;
    }
    return AcquireInstanceLock(InstanceLockPath(), reason);
}

InstanceLock AcquireInstanceLock(const std::string& path, std::string& reason) {
    // Lives with the process until ReleaseInstanceLock.
    if (HeldLock())
        return InstanceLock::Acquired;
    reason.clear();
    std::string taken;
    // A few rounds: another copy may take or leave the file in between.
    for (int round = 0; round < 4; ++round) {
        std::string error;
        const Made made = CreateLockFile(path, error);
        if (made == Made::Created) {
            reason = taken;
            return InstanceLock::Acquired;
        }
        // A lock left in a folder where nothing can be made any more is
        // told as such below.
        struct stat there {};
        if (made == Made::Failed && ::lstat(path.c_str(), &there) != 0) {
            // Without the lock a second copy could not be told from this one.
            reason = path + ": " + error;
            return InstanceLock::NotCreated;
        }
        std::optional<LockHolder> holder;
        {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                continue; // gone meanwhile
            holder = HolderOf(file.read(4096));
        }
        // A lock of another machine counts as held however old it is: only a
        // holder known to have ended makes it stale.
        if (holder && !holder->Ended) {
            reason =
                path + " is held by process " + std::to_string(holder->Pid) + " on " + holder->Host;
            return InstanceLock::HeldByAnotherCopy;
        }
        int err = 0;
        switch (RemoveLeftLock(path, !holder, err)) {
        case Removed::Yes:
            taken = path + (holder ? ", which named process " + std::to_string(holder->Pid) +
                                         ", which has ended"
                                   : ", which named no running copy");
            continue;
        case Removed::Changed:
            continue;
        case Removed::Held:
            reason = path; // its holder runs after all, or writes it right now
            return InstanceLock::HeldByAnotherCopy;
        case Removed::Failed:
            // Left behind and kept by its folder: tell why and what to do
            // instead of taking it for a running copy.
            reason =
                path + ": " + Reason(err) +
                (holder ? " (left by process " + std::to_string(holder->Pid) + ", which has ended)"
                        : " (the file names no running copy; remove it when no copy of the "
                          "program runs)");
            return InstanceLock::NotCreated;
        }
    }
    reason = path; // taken and left by other copies all the while
    return InstanceLock::HeldByAnotherCopy;
}

void ReleaseInstanceLock() {
    if (std::optional<HeldLockFile>& held = HeldLock()) {
        ::unlink(held->Path.c_str());
        if (held->Fd >= 0)
            ::close(held->Fd);
        held.reset();
    }
}

std::vector<std::string> SeedDataLibrary(const fs::path& shipped, const fs::path& root) {
    std::vector<std::string> missed;
    std::error_code ec;
    for (const auto& e : DataFolderTable())
        if (e.SubPathMessage)
            fs::create_directories(DefaultFolder(e, root, root), ec);
    fs::create_directories(root / "Tools" / "Quillex", ec);
    if (!fs::is_directory(shipped, ec))
        return missed;
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path target = root / fs::relative(it->path(), shipped, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->path().filename() != ".keep" &&
                   !fs::exists(fs::symlink_status(target, ec))) {
            // Through a temporary name: a start cut short leaves no half file,
            // which would never be copied again.
            std::string bytes, error;
            if (base::ReadFile(it->path(), bytes, error, base::FileKind::Data))
                error = base::WriteFileAtomic(target, bytes);
            if (!error.empty())
                missed.push_back(target.string() + ": " + error);
        }
    }
    return missed;
}

std::string SeedFailureText(const std::vector<std::string>& missed) {
    std::string text = base::Msg(967);
    for (const std::string& file : missed)
        text += "\n" + file;
    return text;
}
