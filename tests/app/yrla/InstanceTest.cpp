// The program itself: a second start while the lock is held ends at once
// with 0 and touches nothing; a lock left by a killed copy does not block, and
// a start seeds the data library into the user's root; a lock that cannot be
// made is told and ends the start with 1.
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    QString LockPath() const { return runtime + "/yrla.lock"; }

    QTemporaryDir dir;
    QString runtime, root;
};

} // namespace

TEST_F(Program, SecondStartEndsSilentlyWhileTheLockIsHeld) {
    QLockFile held(LockPath());
    ASSERT_TRUE(held.tryLock(0));
    QProcess p;
    Start(p);
    ASSERT_TRUE(p.waitForFinished(2000)); // well before any splash time
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Bin"));
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Data library"));
}

TEST_F(Program, LockOfAKilledCopyDoesNotBlockAndTheRootIsSeeded) {
    QProcess first;
    Start(first);
    // Killed before it has written its process number, the lock would only go
    // stale after its time-out; wait until it holds one.
    const auto written = [&] {
        std::error_code ec;
        return fs::file_size(LockPath().toStdString(), ec) > 0 && !ec;
    };
    for (int i = 0; i < 250 && !written(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(written());
    first.kill(); // no orderly end: the lock file stays behind
    first.waitForFinished(5000);
    ASSERT_TRUE(fs::exists(LockPath().toStdString()));

    QProcess second;
    Start(second);
    EXPECT_FALSE(second.waitForFinished(1500)); // still starting or running
    EXPECT_EQ(second.state(), QProcess::Running);
    second.kill();
    second.waitForFinished(5000);
    int folders = 0;
    for (const char* sub : {"Projects",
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
                            "Tools/Quillex"})
        folders += fs::is_directory(root.toStdString() + "/" + sub);
    EXPECT_EQ(folders, 23);
}

// A lock that cannot be created (its folder full or not writable) would let
// a second copy start beside this one, and a silent end would leave the user
// guessing: the start says why and ends with a code other than 0.
TEST_F(Program, LockThatCannotBeCreatedIsToldAndTheStartFails) {
    // Nothing can be created under a regular file, by root either: neither
    // the runtime folder nor the temporary folder Qt would take instead.
    const QString plain = dir.path() + "/plain";
    std::ofstream(plain.toStdString()) << "x";
    QProcess p;
    Start(p, [&](QProcessEnvironment& env) {
        env.insert("XDG_RUNTIME_DIR", plain + "/run");
        env.insert("TMPDIR", plain);
    });
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const std::string said = p.readAllStandardError().toStdString();
    EXPECT_NE(said.find("its lock file, which keeps a second copy from running, couldn't be "
                        "created: " +
                        plain.toStdString() + "/yrla.lock: Not a directory"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(root.toStdString() + "/Bin"));
}
