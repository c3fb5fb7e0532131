// The program itself: a second start while the lock is held ends at once
// with 0 and touches nothing, whatever its runtime folder, also when the lock
// is another machine's; a lock left by a killed copy, or one that names no
// holder, does not block, and a start seeds the data library into the user's
// root; a lock that cannot be made, or one left behind that cannot be
// removed, is told and ends the start with 1.
#include "shell/StartUp.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        runtime = dir.path() + "/run";
        root = dir.path() + "/root";
        fs::create_directories(runtime.toStdString());
        fs::create_directories(root.toStdString());
        chmod(runtime.toLocal8Bit().constData(), 0700);
    }
    void Start(QProcess& p, const std::function<void(QProcessEnvironment&)>& adjust = {}) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("YRLA_ROOT", root);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (adjust)
            adjust(env);
        p.setProcessEnvironment(env);
        p.start(YRLA_PROGRAM, {});
        ASSERT_TRUE(p.waitForStarted(kPatience));
    }
    // Generous: a loaded machine can take seconds to start the program.
    static constexpr int kPatience = int(testsupport::kPatience.count());
    // Beside the working folder, so copies of one data folder share it.
    QString LockPath() const { return root + "/yrla.lock"; }
    // Whether `p` has its lock file open, wherever that lies.
    static bool HoldsALock(const QProcess& p) {
        const QDir fds(QString("/proc/%1/fd").arg(p.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget().endsWith("/yrla.lock"))
                return true;
        return false;
    }
    // A lock file as a copy of the program writes it.
    void WriteLock(qint64 pid, const QByteArray& host, const QByteArray& machine) {
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(pid) + "\nyrla\n" + host + "\n" + machine + "\n" +
                QSysInfo::bootUniqueId() + "\n");
    }
    // Whether `p` ends by itself; killed when it does not.
    static bool Ends(QProcess& p) {
        const bool ended = p.waitForFinished(kPatience);
        if (!ended)
            p.kill();
        p.waitForFinished(kPatience);
        return ended;
    }
    // Waits until `p` has taken the lock: the file names it and it holds it.
    bool TakesTheLock(const QProcess& p) const {
        return testsupport::Eventually([&] {
            QFile lock(LockPath());
            return lock.open(QIODevice::ReadOnly) &&
                   lock.readAll().startsWith(QByteArray::number(p.processId()) + "\nyrla\n") &&
                   HoldsALock(p);
        });
    }
    // Waits until `p` has said `text` on its standard error; all it said so far.
    static std::string Says(QProcess& p, const std::string& text) {
        std::string said;
        p.setReadChannel(QProcess::StandardError);
        testsupport::Eventually([&] {
            p.waitForReadyRead(10);
            said += p.readAllStandardError().toStdString();
            return said.find(text) != std::string::npos || p.state() == QProcess::NotRunning;
        });
        return said + p.readAllStandardError().toStdString();
    }
    static void Kill(QProcess& p) {
        p.kill();
        p.waitForFinished(kPatience);
    }
    // The number of a process that has just ended.
    static qint64 EndedProcess() {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    QTemporaryDir dir;
    QString runtime, root;
};

} // namespace

TEST_F(Program, SecondStartEndsSilentlyWhileTheLockIsHeld) {
    QLockFile held(LockPath());
    ASSERT_TRUE(held.tryLock(0));
    QProcess p;
    Start(p);
    ASSERT_TRUE(p.waitForFinished(kPatience)); // ends by itself, without a window
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Bin"));
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Data library"));
}

// Two sessions, or two machines, sharing one home: the second copy would
// recover and then delete the working files of the first, which runs on.
TEST_F(Program, SecondCopyWithAnotherRuntimeFolderEndsAtOnce) {
    QProcess first;
    Start(first);
    ASSERT_TRUE(TakesTheLock(first));
    const QString otherRuntime = dir.path() + "/run2";
    fs::create_directories(otherRuntime.toStdString());
    chmod(otherRuntime.toLocal8Bit().constData(), 0700);
    QProcess second;
    Start(second, [&](QProcessEnvironment& env) { env.insert("XDG_RUNTIME_DIR", otherRuntime); });
    const bool ended = Ends(second);
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_NE(
        second.readAllStandardError().indexOf(("yrla: already running: " + LockPath()).toUtf8()),
        -1);
    EXPECT_EQ(first.state(), QProcess::Running);
    Kill(first);
}

// Whether its copy has ended cannot be known from here.
TEST_F(Program, LockOfAnotherMachineCountsAsHeld) {
    WriteLock(EndedProcess(), "another-machine", "0123456789abcdef0123456789abcdef");
    QProcess p;
    Start(p);
    const bool ended = Ends(p);
    EXPECT_TRUE(ended);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_NE(p.readAllStandardError().indexOf("on another-machine"), -1);
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Bin"));
}

TEST_F(Program, LockOfAKilledCopyDoesNotBlockAndTheRootIsSeeded) {
    QProcess first;
    Start(first);
    // Killed before it has written its process number, the lock would only go
    // stale after its time-out; wait until it holds one.
    ASSERT_TRUE(TakesTheLock(first));
    Kill(first); // no orderly end: the lock file stays behind
    ASSERT_TRUE(fs::exists(LockPath().toStdString()));

    QProcess second;
    Start(second);
    EXPECT_TRUE(TakesTheLock(second));
    const std::vector<std::string> seeded = {"Projects",
                            "Data library/Equivalents",
                            "Data library/EMP",
                            "Data library/Filter",
                            "Data library/Radiated emission",
                            "Data library/Radiated emission/Measured data",
                            "Data library/Radiated emission/Standard",
                            "Data library/Radiated susceptibility",
                            "Data library/Cables/Parameters",
                            "Data library/Cables/Shields",
                            "Data library/Circuits",
                            "Data library/Modules/Zones",
                            "Data library/Modules/F-units",
                            "Data library/Radar",
                            "Data library/Radio properties",
                            "Data library/Radio transmitters/General levels",
                            "Data library/Radio transmitters/Measured data",
                            "Data library/Zone barriers",
                            "Data library/Test generators",
                            "Data library/Lightning",
                            "Data library/Time functions",
                            "Data library/Frequency functions",
                            "Tools/Quillex"};
    const auto folders = [&] {
        int made = 0;
        for (const std::string& sub : seeded)
            made += fs::is_directory(root.toStdString() + "/" + sub);
        return made;
    };
    testsupport::Eventually([&] { return folders() == 23 || second.state() != QProcess::Running; });
    EXPECT_EQ(folders(), 23);
    EXPECT_EQ(second.state(), QProcess::Running);
    Kill(second);
}

// A lock file that names no holder (a start killed between creating it and
// writing it left it empty; a damaged one holds anything) and that no process
// holds is no running copy: the start takes it, says so and goes on.
TEST_F(Program, ALockThatNamesNoHolderIsTakenAndSaid) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", QByteArray("\x01\xff\x00 not a lock\n", 15)},
        {"cut after its first line", "1\n"}, // process 1 runs, but no copy of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(LockPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        QProcess p;
        Start(p);
        EXPECT_TRUE(TakesTheLock(p));
        const std::string told = LockPath().toStdString() + ", which named no running copy";
        const std::string said = Says(p, told);
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(p.state(), QProcess::Running);
        Kill(p);
    }
}

// Such a file that a process holds is a copy writing its lock right now.
TEST_F(Program, ALockThatNamesNoHolderButIsHeldCountsAsHeld) {
    {
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int fd = ::open(LockPath().toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QProcess p;
    Start(p);
    const bool ended = Ends(p);
    ::close(fd);
    EXPECT_TRUE(ended);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_NE(p.readAllStandardError().indexOf("yrla: already running: " + LockPath().toUtf8()),
              -1);
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Bin"));
}

// A start killed while it writes its lock (here by the file-size limit, at its
// first byte) leaves no lock file behind, so the next start is not refused.
TEST_F(Program, AStartKilledWhileWritingItsLockLeavesNoLockBehind) {
    QProcess killed;
    killed.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    });
    Start(killed);
    ASSERT_TRUE(killed.waitForFinished(kPatience));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(fs::exists(LockPath().toStdString()));

    QProcess next;
    Start(next);
    EXPECT_TRUE(TakesTheLock(next));
    EXPECT_EQ(next.state(), QProcess::Running);
    Kill(next);
}

// What a start killed while writing its lock left goes at the next start,
// however young; a temporary lock file another copy's start holds stays.
TEST_F(Program, AStartRemovesWhatAKilledStartLeftJustNow) {
    const std::string left = (root + "/yrla.lock.tmpK1ll3d").toStdString();
    const std::string held = (root + "/yrla.lock.tmpHe1d00").toStdString();
    for (const std::string& name : {left, held})
        std::ofstream(name) << "12345\nyrla\n";
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QProcess p;
    Start(p);
    // The lock is made after the clean-up: the copy holds it once it is there.
    EXPECT_TRUE(testsupport::Eventually([&] { return HoldsALock(p); }));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held));
    ::close(fd);
    p.kill();
    p.waitForFinished(5000);
}

// A home folder whose name holds a "\" (an ordinary character here): the
// data library is seeded under it, and nothing is made beside it.
TEST_F(Program, AHomeWithABackslashKeepsTheDataLibraryUnderIt) {
    const QString home = dir.path() + "/back\\slash";
    fs::create_directories(home.toStdString());
    QProcess p;
    Start(p, [&](QProcessEnvironment& env) {
        for (const char* v : {"YRLA_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.remove(v);
        env.insert("HOME", home);
    });
    const fs::path data = home.toStdString() + "/.local/share/YRLA";
    EXPECT_TRUE(testsupport::Eventually([&] {
        return fs::is_directory(data / "Projects") &&
               fs::is_directory(data / "Data library" / "Cables" / "Parameters");
    }));
    Kill(p);
    EXPECT_FALSE(fs::exists(dir.path().toStdString() + "/back"));
}

// A lock that cannot be created (its folder full or not writable) would let
// a second copy start beside this one, and a silent end would leave the user
// guessing: the start says why and ends with a code other than 0.
TEST_F(Program, LockThatCannotBeCreatedIsToldAndTheStartFails) {
    // Nothing can be created under a regular file, by root either: not the
    // data folder the lock lies in.
    const QString plain = dir.path() + "/plain";
    std::ofstream(plain.toStdString()) << "x";
    QProcess p;
    Start(p, [&](QProcessEnvironment& env) { env.insert("YRLA_ROOT", plain + "/root"); });
    ASSERT_TRUE(p.waitForFinished(kPatience));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const std::string said = p.readAllStandardError().toStdString();
    EXPECT_NE(said.find("its lock file, which keeps a second copy from running, couldn't be "
                        "created: " +
                        plain.toStdString() + "/root/yrla.lock: Not a directory"),
              std::string::npos)
        << said;
}

namespace {

// A folder nothing can be removed from: immutable for root, without write
// permission for anyone else. Undone when it goes.
class Unremovable {
public:
    explicit Unremovable(const QString& folder) : path_(folder.toStdString()) {
        if (::geteuid() == 0)
            immutable_ = SetImmutable(true);
        else
            ::chmod(path_.c_str(), 0555);
        const std::string probe = path_ + "/probe";
        const int made = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
        works_ = made < 0;
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.c_str());
        }
    }
    ~Unremovable() {
        if (immutable_)
            SetImmutable(false);
        ::chmod(path_.c_str(), 0755);
    }
    bool Works() const { return works_; }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    std::string path_;
    bool immutable_ = false, works_ = false;
};

} // namespace

// After a copy has ended, its lock file can outlive it in a folder that is
// then read-only, as can one that names no holder: no copy runs, so ending
// silently would leave the user with no program and no word. The box names
// the file, and for one that names no holder what to do.
TEST_F(Program, LockLeftBehindThatCannotBeRemovedIsToldAndTheStartFails) {
    const struct {
        const char* what;
        bool namesAnEndedCopy;
        const char* told;
    } cases[] = {
        {"left by an ended copy", true, "(left by process "},
        {"naming no holder", false,
         "(the file names no running copy; remove it when no copy of the program runs)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.namesAnEndedCopy) {
            WriteLock(EndedProcess(), QSysInfo::machineHostName().toUtf8(),
                      QSysInfo::machineUniqueId());
        } else {
            QFile f(LockPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        const Unremovable readOnly(root);
        if (!readOnly.Works())
            GTEST_SKIP() << "no folder here can be made read-only";
        QProcess p;
        Start(p);
        const bool ended = Ends(p);
        ASSERT_TRUE(ended);
        EXPECT_EQ(p.exitCode(), 1);
        const std::string said = p.readAllStandardError().toStdString();
        const std::string why = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
        EXPECT_NE(said.find("couldn't be created: " + LockPath().toStdString() + ": " + why + " " +
                            c.told),
                  std::string::npos)
            << said;
        if (c.namesAnEndedCopy)
            EXPECT_NE(said.find("which has ended"), std::string::npos) << said;
    }
}

// The lock goes with an orderly end: a copy on another machine could not
// tell a lock left behind from a running copy.
TEST(InstanceLock, ReleaseRemovesTheLockFile) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/yrla.lock";
    std::string reason;
    ASSERT_EQ(AcquireInstanceLock(path, reason), InstanceLock::Acquired) << reason;
    EXPECT_TRUE(fs::exists(path));
    ReleaseInstanceLock();
    EXPECT_FALSE(fs::exists(path));
}
