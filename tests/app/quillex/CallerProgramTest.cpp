// The solver program started by the main program, minimised with "CloseApp":
// no window at all, the exit code says whether the run completed, messages go
// to standard error, and the user's settings are left as they were.
#include "platform/base/Files.h"
#include "solver/engine/ResultFiles.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    int Run(std::string& out, std::string& err) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("YRLA_ROOT", QString::fromStdString(root.string()));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM"); // a window would need one: there is none
        p.setProcessEnvironment(env);
        const QString wip = QString::fromStdString((folder / "cab.wip").string());
        p.start(QUILLEX_PROGRAM,
                {"YRLAisCalling", "\"" + wip + "\"", "wsMinimized", "CloseApp", "3"});
        EXPECT_TRUE(p.waitForFinished(120000));
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        return p.exitCode();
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
