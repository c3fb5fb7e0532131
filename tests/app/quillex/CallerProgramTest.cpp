// The solver program started by the main program, minimised with "CloseApp":
// no window at all, the exit code says whether the run completed, messages go
// to standard error, and the user's settings are left as they were.
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "solver/engine/ResultFiles.h"
#include "tests/solver/engine/Support.h"
#include "tests/support/InterruptedSave.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
    return text;
}

void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

class CallerProgram : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path root, folder, ini;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString()) / "root";
        folder = fs::path(dir.path().toStdString()) / "with blank";
        ini = root / "config" / "Quillex" / "Quillex.ini";
        // Settings that a run could be tempted to change: summary and time
        // shown, as a person might have them.
        Put(ini, "[Settings]\nFilePrecision=6\nShowsummary=true\nShowtime=true\n"
                 "Showoutbar=true\nShowtoolbox=false\nWireGridRowCount=200\n"
                 "VoltGridRowCount=50\nCurrGridRowCount=50\nImpGridRowCount=50\n"
                 "ShowKavloMeny=false\n");
        // The cable as the main program writes it: 0.1 m above a PEC plane
        // between two port wires, a plane wave, 100 ohm in the second port.
        Put(folder / "cab.wip",
            "Quillex project file v2\r\nMade by YRLA\r\n10 30 3\r\n1\r\n0\r\n0\r\n0\r\n"
            "0\r\n1\r\n0 0 0\r\n0 0 0\r\n45 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n1\r\n"
            "nearfieldpointfile\r\n");
        Put(folder / "cab.geo", "1\r\n0 0 0 0 0 0.1 3 0.001 \r\n0 0 0.1 2 0 0.1 9 0.001 \r\n"
                                "2 0 0.1 2 0 0 3 0.001 \r\n");
        Put(folder / "cab.imp", "3 0.5 100 0 0\r\n");
    }

    // Runs the program as the main program does: the project name quoted
    // into one argument, three wires.
    int Run(std::string& out, std::string& err) { return Run(folder / "cab.wip", out, err); }
    int Run(const fs::path& project, std::string& out, std::string& err) {
        QProcess p;
        Start(p, project);
        return Finish(p, out, err);
    }
    // What the run's environment gets beside the test root.
    std::map<QString, QString> extraEnvironment;
    void Start(QProcess& p, const fs::path& project) {
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extraEnvironment)
            env.insert(name, value);
        env.insert("YRLA_ROOT", QString::fromStdString(root.string()));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM"); // a window would need one: there is none
        p.setProcessEnvironment(env);
        const QString wip = QString::fromStdString(project.string());
        p.start(QUILLEX_PROGRAM,
                {"YRLAisCalling", "\"" + wip + "\"", "wsMinimized", "CloseApp", "3"});
    }
    int Finish(QProcess& p, std::string& out, std::string& err) {
        EXPECT_TRUE(p.waitForFinished(120000));
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        return p.exitCode();
    }

    // The cable project saved again with two frequencies in place of three
    // and another load, as another copy of the program saves it.
    std::string newWip, newGeo, newImp;
    std::vector<base::FileText> NewerSave() {
        newWip = "Quillex project file v2\r\nMade by YRLA\r\n10 30 2\r\n1\r\n0\r\n0\r\n0\r\n"
                 "0\r\n1\r\n0 0 0\r\n0 0 0\r\n45 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n1\r\n"
                 "nearfieldpointfile\r\n";
        newGeo = Slurp(folder / "cab.geo");
        newImp = "3 0.5 50 0 0\r\n";
        return {{folder / "cab.wip", newWip},
                {folder / "cab.geo", newGeo},
                {folder / "cab.imp", newImp}};
    }

    std::map<std::string, std::string> FolderBytes() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = Slurp(e.path());
        return files;
    }

    std::size_t CurrentBlocks() {
        engine::ResultData data;
        std::string error;
        EXPECT_TRUE(engine::ReadResultText(Slurp(folder / "cab.current.dat"),
                                           engine::ResultKind::Current, data, error))
            << error;
        return data.blocks.size();
    }
};

TEST_F(CallerProgram, CompletedRunExitsWithZeroAndLeavesTheCurrents) {
    const std::string settings = Slurp(ini);
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultText(Slurp(folder / "cab.current.dat"),
                                       engine::ResultKind::Current, data, error))
        << error;
    ASSERT_EQ(data.blocks.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b) {
        EXPECT_DOUBLE_EQ(data.blocks[b].value, 10e6 * double(b + 1));
        EXPECT_EQ(data.blocks[b].rows.size(), std::size_t(5 + 11 + 5)) << b;
    }
    EXPECT_EQ(Slurp(ini), settings);
}

// A run killed while it writes its near field leaves its result files'
// temporaries; the next run, minutes later, takes them away, also those of
// a result it does not write itself.
TEST_F(CallerProgram, NextRunRemovesWhatAKilledRunWasWriting) {
    // A dipole of 1500 basis functions and 401 x 401 x 3 near-field points:
    // seconds of writing.
    const auto project = [&](bool nearField) {
        Put(folder / "d.wip", std::string("Quillex project file v2\r\nMade by YRLA\r\n200 200 1\r\n"
                                          "1\r\n0\r\n") +
                                  (nearField ? "1" : "0") +
                                  "\r\n0\r\n0\r\n0\r\n0 180 10\r\n0 0 10\r\n45 0 90\r\n"
                                  "0 2 0.005\r\n0 2 0.005\r\n0.3 0.5 0.1\r\n1\r\n\r\n");
    };
    project(true);
    Put(folder / "d.geo", "0\r\n0 0 -0.25 0 0 0.25 1500 0.00001 \r\n");
    Put(folder / "d.exc", "1 0.5 1 0 \r\n");
    const auto temporaries = [&] {
        std::map<std::string, std::uintmax_t> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                found[e.path().filename().string()] = e.file_size();
        return found;
    };
    QProcess p;
    Start(p, folder / "d.wip");
    // Killed once the near field's temporary file holds rows.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    const auto writingNearField = [&] {
        for (const auto& [name, size] : temporaries())
            if (name.starts_with("d.nearfield.dat.tmp") && size > 100000)
                return true;
        return false;
    };
    while (!writingNearField() && p.state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline)
        p.waitForFinished(20);
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    p.kill();
    ASSERT_TRUE(p.waitForFinished(60000));
    const auto left = temporaries();
    ASSERT_GE(left.size(), 2u); // the currents' and the near field's
    ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](const auto& t) {
        return t.first.starts_with("d.nearfield.dat.tmp");
    }));
    // Minutes later (a write under way has a minute's grace), a run of the
    // currents alone.
    for (const auto& [name, size] : left)
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    project(false);
    std::string out, err;
    EXPECT_EQ(Run(folder / "d.wip", out, err), 0) << err;
    EXPECT_TRUE(fs::exists(folder / "d.current.dat"));
    EXPECT_TRUE(temporaries().empty()) << temporaries().begin()->first;
}

TEST_F(CallerProgram, SourceFileWithoutTheFrequencyExitsWithOneAndLeavesNoResult) {
    Put(folder / "cab.exc", "2 0.5 0 0 vf.dat \r\n");
    Put(folder / "vf.dat", "1e6 1 0\n2e7 1 0\n"); // ends below 30 MHz
    Put(folder / "cab.current.dat", "an old result");
    const std::string settings = Slurp(ini);
    std::string out, err;
    EXPECT_EQ(Run(out, err), 1);
    EXPECT_NE(err.find("voltage source file"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder / "cab.current.dat"));
    EXPECT_EQ(Slurp(ini), settings);
}

// The shipped example as the main program would start it: its currents read
// back give the input impedance at 300 MHz (1 V across the middle basis
// function, so Z = 1 / I there).
TEST_F(CallerProgram, ShippedHalfWaveDipoleExampleRuns) {
    const fs::path example = fs::path(YRLA_SOURCE_DIR) / "examples" / "quillex";
    for (const auto& e : fs::directory_iterator(example))
        fs::copy_file(e.path(), folder / e.path().filename());
    std::string out, err;
    ASSERT_EQ(Run(folder / "Half-wave dipole.wip", out, err), 0) << err;
    EXPECT_EQ(err, "");
    engine::ResultData currents, far;
    std::string error;
    ASSERT_TRUE(engine::ReadResultText(Slurp(folder / "Half-wave dipole.current.dat"),
                                       engine::ResultKind::Current, currents, error))
        << error;
    ASSERT_TRUE(engine::ReadResultText(Slurp(folder / "Half-wave dipole.farfield.dat"),
                                       engine::ResultKind::FarField, far, error))
        << error;
    ASSERT_EQ(currents.blocks.size(), 21u);
    EXPECT_EQ(far.blocks.size(), 21u);
    const engine::ResultBlock& at300 = currents.blocks[10];
    ASSERT_NEAR(at300.value, 300e6, 1);
    // Rows: n wire x y z re im abs arg; the feed is the row at z = 0.
    std::optional<engine::Complex> feed;
    for (const std::vector<double>& row : at300.rows)
        if (row.size() == 9 && row[1] == 1 && std::abs(row[4]) < 1e-9)
            feed = engine::Complex(row[5], row[6]);
    ASSERT_TRUE(feed.has_value());
    const engine::Complex z = 1.0 / *feed;

    // The engine's own value for the example's dipole: the program's path from
    // the project files changes nothing.
    enginetest::StartRun({enginetest::Dipole(0.5, 1e-3, 81)}, 300e6);
    enginetest::SolveWith({{40, 1.0}});
    const engine::Complex engineZ = 1.0 / engine::Engine().CurrentVector[40];
    EXPECT_LT(std::abs(z - engineZ), 1e-6 * std::abs(engineZ)) << z << " " << engineZ;
    // The example's mesh is fine enough for the converged resistance; a delta
    // gap's reactance keeps moving with the mesh, so X is held as the engine's
    // own convergence test holds it.
    const engine::Complex ref = enginetest::HalfWaveDipoleReference;
    EXPECT_NEAR(z.real(), ref.real(), 0.01 * ref.real()) << z;
    EXPECT_NEAR(z.imag(), ref.imag(), 5.0) << z;
}

// A cavity project needs the Green's function library beside the program: the
// windowless run loads it as the window does.
TEST_F(CallerProgram, CavityProjectRunsWithoutAWindow) {
    Put(folder / "box.wip", "Quillex project file v2\r\nMade by YRLA\r\n400 400 1\r\n1\r\n0\r\n"
                            "0\r\n0\r\n0\r\n0\r\n0 90 3\r\n0 360 3\r\n45 0 90\r\n0 1 1\r\n"
                            "0 1 1\r\n0 1 1\r\n1\r\n\r\nCavity\r\n"
                            "0.5 0.4 0.3 1000 0.0001 1 1 0.0001\r\n");
    Put(folder / "box.geo", "0\r\n0.2 0.15 0 0.2 0.15 0.1 5 0.001 probe\r\n");
    Put(folder / "box.exc", "1 0.1 1 0 \r\n");
    std::string out, err;
    ASSERT_EQ(Run(folder / "box.wip", out, err), 0) << err;
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultText(Slurp(folder / "box.current.dat"),
                                       engine::ResultKind::Current, data, error))
        << error;
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].rows.size(), std::size_t(5 + 2));
}

// A save of another copy killed after its first rename, whose list of
// renames was then cut at a line end or inside a name, or names a temporary
// file that is gone: the run says so (message 991), ends with 1, runs
// nothing and leaves every file of the folder as it was.
TEST_F(CallerProgram, DamagedListOfRenamesExitsWithOneAndMovesNothing) {
    using interruptedsave::Damage;
    for (const Damage damage :
         {Damage::CutAtLineEnd, Damage::CutInsideName, Damage::MissingTemporary}) {
        SCOPED_TRACE(int(damage));
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().find(".tmp") != std::string::npos ||
                e.path().extension() == ".renames")
                fs::remove(e.path());
        interruptedsave::KilledAfterFirstRename(
            folder / "cab.wip", [&] { EXPECT_EQ(base::WriteFilesAtomic(NewerSave()), "stopped"); },
            damage);
        const auto files = FolderBytes();
        std::string out, err;
        EXPECT_EQ(Run(out, err), 1);
        EXPECT_NE(err.find(base::Msg(991)), std::string::npos) << err;
        EXPECT_EQ(FolderBytes(), files);
    }
}

// Another copy of the program between the renames of its save (this test's
// process, paused there with its locks held): the run waits for it and runs
// the newer project whole, two frequencies; while that copy stays paused
// longer than the wait, the run refuses (message 994) with 1 and leaves no
// result. It never runs the half-renamed project.
TEST_F(CallerProgram, WaitsForAnotherCopyBetweenItsRenames) {
    const std::string olderWip = Slurp(folder / "cab.wip"), olderImp = Slurp(folder / "cab.imp");
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "kept paused");
        Put(folder / "cab.wip", olderWip);
        Put(folder / "cab.imp", olderImp);
        std::promise<void> paused, release;
        std::future<void> resume = release.get_future();
        base::PauseNextGroupWriteAt(3, [&] {
            paused.set_value();
            resume.wait();
        });
        std::thread saving([&] { EXPECT_EQ(base::WriteFilesAtomic(NewerSave()), ""); });
        paused.get_future().wait();
        Put(folder / "cab.current.dat", "an old result");
        QProcess p;
        Start(p, folder / "cab.wip");
        // The run has removed the old result: it is at the project now.
        for (int k = 0; k < 6000 && fs::exists(folder / "cab.current.dat"); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string out, err;
        if (released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            release.set_value();
            EXPECT_EQ(Finish(p, out, err), 0) << err;
            EXPECT_EQ(CurrentBlocks(), 2u);
        } else {
            EXPECT_EQ(Finish(p, out, err), 1);
            EXPECT_NE(err.find(base::Msg(994)), std::string::npos) << err;
            EXPECT_FALSE(fs::exists(folder / "cab.current.dat"));
            release.set_value();
        }
        saving.join();
        EXPECT_EQ(Slurp(folder / "cab.wip"), newWip);
        EXPECT_EQ(Slurp(folder / "cab.imp"), newImp);
    }
}

// A settings file cut short ("[Sett"): the start says so, naming the kept
// copy of the damaged file, and the run goes on with the defaults. What a
// run killed while it wrote its settings left beside the file goes.
TEST_F(CallerProgram, DamagedSettingsFileIsSaidNamingItsKeptCopy) {
    Put(ini, "[Sett");
    const fs::path left = ini.string() + ".tmpK1lled.tmpHa1fWr";
    Put(left, "[Settings]\nFilePrecision=9\n");
    fs::permissions(left, fs::perms(0644));
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << err;
    const fs::path kept = ini.string() + ".damaged";
    EXPECT_EQ(err, base::Msg(987) + kept.string() + "\n");
    EXPECT_EQ(Slurp(kept), "[Sett");
    EXPECT_FALSE(fs::exists(left));
}

// Damage the INI reader would take without a word, through the program: each
// damaged file is said at the start naming its kept copy (the file as it
// was), the run goes on, and the file written at the end holds the sound
// values and nothing of the damage.
TEST_F(CallerProgram, EveryKindOfDamagedSettingsFileIsSaid) {
    using namespace std::string_literals;
    const std::string head = "[LastProject]\nmru1=/p/one.wip\n";
    struct Case {
        const char* what;
        std::string text;
        const char* kept; // a value that is read back after the run
    };
    const Case cases[] = {
        {"a NUL in a value", head + "[Settings]\nFilePrecision=7\0" "1\nShowtime=false\n"s,
         "Showtime=false"},
        {"a value cut short", head + "[Settings]\nFilePrecision=7\nShowtime=fal",
         "FilePrecision=7"},
        {"garbage at the end", head + "[Settings]\nFilePrecision=7\n\x89PNG\x1a\n\xff\xd8\n"s,
         "FilePrecision=7"},
        {"a NUL inside [Settings]", "[Sett\0ings]\nFilePrecision=7\n"s + head, "mru1=/p/one.wip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path kept = ini.string() + ".damaged";
        fs::remove(kept);
        Put(ini, c.text);
        std::string out, err;
        EXPECT_EQ(Run(out, err), 0) << err;
        EXPECT_EQ(err, base::Msg(987) + kept.string() + "\n");
        EXPECT_EQ(Slurp(kept), c.text);
        const std::string after = Slurp(ini);
        EXPECT_NE(after.find(c.kept), std::string::npos) << after;
        EXPECT_EQ(after.find('\0'), std::string::npos) << after;
        EXPECT_EQ(after.find('\xff'), std::string::npos) << after;
        EXPECT_EQ(after.find("Sett\0"s), std::string::npos) << after;
        // The next start finds nothing to say.
        EXPECT_EQ(Run(out, err), 0) << err;
        EXPECT_EQ(err, "");
    }
}

// A settings folder that cannot be made: the run still completes, and the
// end says on standard error that the settings could not be written, and why.
TEST_F(CallerProgram, SettingsThatCannotBeWrittenAreSaid) {
    fs::remove_all(root / "config");
    Put(root / "config", "a file where the settings folder would be");
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << err;
    EXPECT_NE(err.find("The settings file \"" + ini.string() + "\" could not be written"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
    EXPECT_EQ(CurrentBlocks(), 3u);
}

#ifdef YRLA_NO_HARD_LINKS
// In a folder that refuses hard links the settings a first run writes (its
// defaults) still reach the file, and nothing is said.
TEST_F(CallerProgram, SettingsAreWrittenWhereHardLinksAreRefused) {
    fs::remove(ini);
    extraEnvironment["LD_PRELOAD"] = YRLA_NO_HARD_LINKS;
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << err;
    EXPECT_EQ(err, "");
    const std::string written = Slurp(ini);
    EXPECT_NE(written.find("[Settings]"), std::string::npos) << written;
    EXPECT_NE(written.find("WireGridRowCount="), std::string::npos) << written;
    EXPECT_EQ(CurrentBlocks(), 3u);
}
#endif
