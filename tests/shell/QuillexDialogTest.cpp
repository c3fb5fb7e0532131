// "MoM computation": the series of solver runs on a stand-in solver that
// records what it was given and leaves a prepared current file; the import of
// each run into the result file; refusals and a run without currents.
#include "common/NumEdit.h"
#include "model/RealPosition.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/matrix/MatFile.h"
#include "platform/system/Registry.h"
#include "shell/CompInProgress.h"
#include "shell/CreateQuillexFile.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/extractmomdata/CurrentFileText.h"
#include "tests/support/Eventually.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <sys/wait.h>

namespace {

// A failed read is recorded as a test failure but does not stop the test; the caller then gets
// whatever text was read, so later comparisons may fail as well.
std::string ReadAll(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << file << error;
    return text;
}

// Each test gets a project with one cable, the dialog shown on it, and a shell script in place of
// the solver. The script leaves its records in solverFolder, where Lines reads them, and
// WaitForSeries keeps the event loop turning until the dialog's runs are over.
class QuillexDialogTest : public ShellTest {
protected:
    // geo is the base name for the files of a run: the tests reach the .wip, .~xt and .current.dat
    // files by replacing its extension.
    fs::path solverFolder, geo;
    TCreateQuillexFile* dialog = nullptr;
    std::vector<std::string> progress; // the progress texts seen, in order

    void SetUp() override {
        ShellTest::SetUp();
        // A solver folder with a blank and a quote in its name.
        solverFolder = root / "So lver's";
        fs::create_directories(solverFolder);
        const fs::path program = solverFolder / "quillex";
        // The script takes the project path as its second argument and strips .wip to find the
        // files beside it. Each run adds one line to "arguments", adds the .imp file or the word
        // none to "loads", and raises the number in "count". After 0.2 s, long enough for several
        // polls in WaitForSeries, it copies canned.dat to the current file, unless the run's
        // number equals the one in "fail_at".
        ASSERT_EQ(
            base::WriteFileAtomic(
                program,
                "#!/bin/sh\n"
                "d=\"$(dirname \"$0\")\"\n"
                "printf '%s|' \"$@\" >> \"$d/arguments\"; echo >> \"$d/arguments\"\n"
                "b=\"${2%.wip}\"\n"
                "if [ -f \"$b.imp\" ]; then cat \"$b.imp\" >> \"$d/loads\"; "
                "else echo none >> \"$d/loads\"; fi\n"
                "n=$(($(cat \"$d/count\" 2>/dev/null || echo 0) + 1)); echo $n > \"$d/count\"\n"
                "sleep 0.2\n"
                "[ \"$n\" = \"$(cat \"$d/fail_at\" 2>/dev/null)\" ] || "
                "cp \"$d/canned.dat\" \"$b.current.dat\"\n"),
            "");
        // Without the execute permission the script could not be started as a program.
        fs::permissions(program, fs::perms::owner_all);
        // The hand example's four wires (13, 8, 13 and 8 samples), ten frequencies.
        std::vector<double> f;
        // k = 0 gives 100 MHz and k = 9 gives 300 MHz, the same sweep that the dialog writes from
        // its starting values, "100 300 10".
        for (int k = 0; k < 10; ++k)
            f.push_back(100e6 + k * 200e6 / 9);
        // Each triple is a wire number, its first sample and its sample count, so each wire starts
        // where the one before ends: 0 + 13 = 13, 13 + 8 = 21, 21 + 13 = 34, and 42 samples in
        // all.
        ASSERT_EQ(base::WriteFileAtomic(solverFolder / "canned.dat",
                                        currenttext::CurrentText(
                                            f, {{1, 0, 13}, {2, 13, 8}, {3, 21, 13}, {4, 34, 8}})),
                  "");

        auto& f0 = MakeWithProject();
        f0.PathSolver = solverFolder.string() + "/";
        // One cable between two function-unit ports: (0,0) - (1,0) - (1,1) at
        // half a metre in a zone 2 m high.
        senhet cable;
        cable.Name = "K";
        for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{1.0, 1.0}}) {
            xypoint p(0, 0);
            p.RealX = x;
            p.RealY = y;
            p.RealZ = -0.5;
            cable.RoutePoints.push_back(p);
        }
        zon& zone = f0.Model.ZoneList.at(0);
        zone.RealSizeZ = 2;
        zone.Cables = {cable};
        dialog = forms::Create<TCreateQuillexFile>(&f0);
        geo = root / "B dir" / "B.geo";
        // Only the folder is made here. The .geo file itself must not exist yet, because the tests
        // of refused input check that it stays absent.
        fs::create_directories(geo.parent_path());
        dialog->GeoFileName = geo.string();
        dialog->show();
    }
    void TearDown() override {
        // The dialog was created on the main form, so it goes before the base fixture is torn
        // down. If a failed assertion ended SetUp early the pointer is still null, which delete
        // accepts.
        delete dialog;
        ShellTest::TearDown();
    }
    // The series advances through events, so the loop must process them rather than just sleep. It
    // gives up after twice the usual patience and returns false if the series is still running.
    // Progress texts are added to the list and never cleared, so a test that runs several series
    // would see them all in one list.
    bool WaitForSeries() {
        QElapsedTimer clock;
        clock.start();
        while (dialog->Running() && clock.elapsed() < 2 * testsupport::kPatience.count()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The progress window may not exist or may be hidden, as in a run in the solver's own
            // window. The same text is seen in many polls, so it is stored only when it differs
            // from the last one.
            if (CompInProgress && CompInProgress->isVisible()) {
                const std::string text = CompInProgress->Label2->text().toStdString();
                if (progress.empty() || progress.back() != text)
                    progress.push_back(text);
            }
            QThread::msleep(5);
        }
        return !dialog->Running();
    }
    std::vector<std::string> Lines(const std::string& file) {
        return base::SplitLines(ReadAll(solverFolder / file));
    }
    // Has a Python script check the result file, so the file is also read by something other than
    // the program's own reader. The arguments go to the shell as they stand, so the caller must
    // quote them.
    bool Scipy(const std::string& args) {
        const std::string command = "/usr/bin/python3 '" YRLA_SOURCE_DIR
                                    "/tests/shell/extractmomdata/check_mom_mat.py' '" +
                                    form->ResultFile + "' " + args;
        const int status = std::system(command.c_str());
        // system returns -1 if no process could be made, and its status holds an exit code only if
        // the process ended by itself. Both are ruled out before the code is compared with 0.
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

} // namespace

// The cable has two port wires, so the series is 1 + 2 = 3 runs.
TEST_F(QuillexDialogTest, SeriesRunsOnceUnloadedAndOncePerPortWire) {
    ASSERT_EQ(dialog->ComboBox1->currentIndex(), 0);
    dialog->CompBtnClick();
    EXPECT_TRUE(dialog->Running()); // the handler does not wait for the solver
    // The series is still running, but the project file must already be complete when the handler
    // returns.
    const auto project = base::SplitLines(ReadAll(fs::path(geo).replace_extension(".wip")));
    ASSERT_EQ(project.size(), 17u);
    // The third line holds the start and stop frequencies in MHz and their number.
    EXPECT_EQ(project[2], "100 300 10");
    EXPECT_EQ(project[8], "1");
    EXPECT_EQ(project[11], "60 0 0");
    ASSERT_TRUE(WaitForSeries());
    EXPECT_EQ(dialog->ExcitationText, "14 1 100M 300M 10 0 0");
    EXPECT_EQ(dialog->PortWireNumbers, "2 4 ");
    EXPECT_TRUE(dialog->CurrentsImported);
    EXPECT_EQ(progress, (std::vector<std::string>{"1(3)", "2(3)", "3(3)"}));
    const std::string wip = fs::path(geo).replace_extension(".wip").string();
    const std::string args = "YRLAisCalling|" + wip + "|wsMinimized|CloseApp|4|";
    // The script prints a bar after each argument, hence the one at the end. All three runs get
    // the same arguments; only the load file differs.
    EXPECT_EQ(Lines("arguments"), (std::vector<std::string>{args, args, args}));
    // The first run has no load file. The later ones each have one whose line begins with the
    // number of the port wire, in the order of PortWireNumbers.
    EXPECT_EQ(Lines("loads"), (std::vector<std::string>{"none", "2 0.5 100 0 0", "4 0.5 100 0 0"}));
    // Wire 2 covers samples 13 to 20, wire 4 samples 34 to 41: middles 17 and 38.
    std::string expected;
    // Builds the matrix as text: ten rows, one a frequency, parted by semicolons, and six columns,
    // three runs of two port wires, parted by commas. Only the first value of a row has no comma
    // before it. The script copies the same file each time, so the three pairs of columns are
    // equal.
    for (std::size_t b = 0; b < 10; ++b) {
        for (int run = 0; run < 3; ++run)
            for (long long n : {17, 38}) {
                const auto i = currenttext::SampleCurrent(n, b);
                expected += (run || n != 17 ? "," : "") + base::FormatShortest(i.real()) + ":" +
                            base::FormatShortest(i.imag());
            }
        expected += b < 9 ? ";" : "";
    }
    EXPECT_EQ(form->ResultFile, (form->BinFolder / "result.mat").string());
    // A label is the cable name, the port wire and one load flag for each port. "K - 4,1 0" is
    // thus the current in wire 4 during the second run, with the load at the first port.
    EXPECT_TRUE(Scipy("10 6 'K - 2,0 0|K - 4,0 0|K - 2,1 0|K - 4,1 0|K - 2,0 1|K - 4,0 1' '" +
                      expected + "'"));
    EXPECT_TRUE(matrix::LoadMat(form->ResultFile).Contains("TimeName"));
    // A series that ends well removes its wire list, unlike one that fails.
    EXPECT_FALSE(fs::exists(fs::path(geo).replace_extension(".~xt")));
    // Closing removes the solver's inputs and keeps its currents.
    dialog->close();
    EXPECT_FALSE(fs::exists(geo));
    EXPECT_FALSE(fs::exists(wip));
    EXPECT_TRUE(fs::exists(fs::path(geo).replace_extension(".current.dat")));
}

TEST_F(QuillexDialogTest, ARunWithoutCurrentsEndsTheSeriesWithTheError) {
    // The shell drops the line end when it reads the file, so "2\n" matches run number 2. The
    // expected message also shows that the current file of run 1 is no longer there for run 2 to
    // read by mistake.
    ASSERT_EQ(base::WriteFileAtomic(solverFolder / "fail_at", "2\n"), "");
    Script().ExpectMessage().WithCaption(Msg(1)).WithText("strömfilen kunde inte öppnas");
    dialog->CompBtnClick();
    ASSERT_TRUE(WaitForSeries());
    EXPECT_FALSE(dialog->CurrentsImported);
    // The script overwrites "count" at each run, so it holds one line. The value 2 shows that the
    // third run was never started.
    EXPECT_EQ(Lines("count"), std::vector<std::string>{"2"});
    // The first run stays imported; the failed run's wire list stays beside B.geo.
    EXPECT_EQ(matrix::LoadMat(form->ResultFile, {"Ifr"}).Get("Ifr").Cols(), 2);
    EXPECT_TRUE(fs::exists(fs::path(geo).replace_extension(".~xt")));
    EXPECT_TRUE(dialog->CompBtn->isEnabled());
}

TEST_F(QuillexDialogTest, ACurrentFileCutInsideABlockImportsNothing) {
    // 83 sample lines a block, twenty blocks; block 15 keeps 22 of its lines,
    // or the file ends inside its last block.
    std::vector<double> f;
    // Block k has the frequency k times 10 MHz, so block 15 is at 1.5e+08 Hz and block 20 at 2e+08
    // Hz, as the messages say.
    for (int k = 1; k <= 20; ++k)
        f.push_back(1e7 * k);
    // The wires have 13 + 8 + 54 + 8 = 83 samples, the count that the first block sets for the
    // others.
    const std::string whole =
        currenttext::CurrentText(f, {{1, 0, 13}, {2, 13, 8}, {3, 21, 54}, {4, 75, 8}});
    const std::string current = fs::path(geo).replace_extension(".current.dat").string();
    const struct {
        std::string text, error;
    } cases[] = {
        {currenttext::WithBlockCut(whole, 15, 22),
         "Block 15 of \"" + current +
             "\" (frequency 1.5e+08 Hz): 22 current lines, 83 in the first block"},
        {currenttext::WithBlockCut(whole, 20, 40),
         "Block 20 of \"" + current +
             "\" (frequency 2e+08 Hz): 40 current lines, 83 in the first block"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(base::WriteFileAtomic(solverFolder / "canned.dat", c.text), "");
        Script().ExpectMessage().WithCaption(Msg(1)).WithText(c.error);
        forms::Click(*dialog->CompBtn);
        ASSERT_TRUE(WaitForSeries());
        EXPECT_FALSE(dialog->CurrentsImported);
        // The blocks before the cut are whole, 14 of them in the first case, yet not even those
        // may reach a result file.
        EXPECT_FALSE(fs::exists(form->ResultFile)) << c.error;
        EXPECT_TRUE(dialog->CompBtn->isEnabled());
    }
    // One run a series: the refused run ends it.
    EXPECT_EQ(Lines("count"), std::vector<std::string>{"2"});
}

TEST_F(QuillexDialogTest, FieldsAreCheckedBeforeAnythingIsWritten) {
    const struct {
        const char* field;
        const char* text;
        bool timeBranch;
        std::string message;
    } cases[] = {
        {"theta", "90", false, Msg(255)},
        {"theta", "-1", false, Msg(255)},
        {"theta", "x", false, "Invalid float: theta [degrees] \"x\""},
        {"startfreq", "0", false, Msg(214)},
        {"nofreq", "0", false, Msg(213)},
        {"nofreq", "2.5", false, "Invalid integer: Number of frequencies \"2.5\""},
        {"tmax", "0", true, Msg(749)},
        {"not", "1", true, Msg(239)},
        {"phi", "1e2x", false, "Invalid float: phi [degrees] \"1e2x\""},
    };
    for (const auto& c : cases) {
        auto* edit = dialog->findChild<TNumEdit*>(c.field);
        ASSERT_TRUE(edit) << c.field;
        // The old text is put back at the end of each pass, so that the next case is refused for
        // its own field and not for this one.
        const QString before = edit->GetText();
        edit->SetText(c.text);
        (c.timeBranch ? dialog->RadioButton1 : dialog->RadioFreq)->setChecked(true);
        Script().ExpectMessage().WithCaption(Msg(1)).WithText(c.message);
        forms::Click(*dialog->CompBtn);
        EXPECT_FALSE(dialog->Running()) << c.field;
        EXPECT_FALSE(fs::exists(geo)) << c.field;
        // Nothing of a refused sweep is taken.
        EXPECT_EQ(dialog->ExcitationText, "") << c.field;
        // These values are still those of a fresh dialog, and they are checked after each case, so
        // anything taken from an earlier refused sweep would show too.
        EXPECT_EQ(dialog->FrequencyCount, 0) << c.field;
        edit->SetText(before);
    }
    // Times: T = 1 us, N = 10 give 100 Hz to 5 MHz in six frequencies; theta
    // 89.9 is accepted.
    dialog->RadioButton1->setChecked(true);
    dialog->theta->SetText("89.9");
    dialog->CompBtnClick();
    // The file is in MHz: 100 Hz is written as 0.0001. The top is 10 / (2 * 1 us) = 5 MHz, and six
    // is 10 / 2 + 1.
    EXPECT_EQ(base::SplitLines(ReadAll(fs::path(geo).replace_extension(".wip")))[2], "0.0001 5 6");
    EXPECT_EQ(base::SplitLines(ReadAll(fs::path(geo).replace_extension(".wip")))[11], "89.9 0 0");
    ASSERT_TRUE(WaitForSeries());
    EXPECT_DOUBLE_EQ(dialog->StopFrequency, 5e6);
    EXPECT_EQ(dialog->FrequencyCount, 6);
}

TEST_F(QuillexDialogTest, ASolverFolderWithoutTheSolverGives158) {
    form->PathSolver = (root / "nowhere").string() + "/";
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(158));
    dialog->CompBtnClick();
    EXPECT_FALSE(dialog->Running());
    EXPECT_FALSE(dialog->CurrentsImported);
    EXPECT_FALSE(fs::exists(form->ResultFile));
    // General excitation: the solver opens for the user; nothing is imported.
    form->PathSolver = solverFolder.string() + "/";
    const std::string resultBefore = form->ResultFile;
    dialog->ArbitraryExec->setChecked(true);
    dialog->CompBtnClick();
    // The solver has been started, but outside a series, so the dialog does not count as running
    // and the test must wait for the script's output file instead.
    EXPECT_FALSE(dialog->Running());
    // Its last step: the arguments are written by then.
    EXPECT_TRUE(testsupport::Eventually(
        [&] { return fs::exists(fs::path(geo).replace_extension(".current.dat")); }));
    EXPECT_EQ(Lines("arguments").at(0), "YRLAisCalling|" +
                                            fs::path(geo).replace_extension(".wip").string() +
                                            "|wsNormal|CloseApp|4|");
    // This kind of excitation writes 45 where the series writes the 60 from the dialog's theta
    // field.
    EXPECT_EQ(base::SplitLines(ReadAll(fs::path(geo).replace_extension(".wip")))[11], "45 0 0");
    EXPECT_EQ(form->ResultFile, resultBefore);
    EXPECT_FALSE(dialog->CurrentsImported);
}

TEST_F(QuillexDialogTest, ALargeStructureRunsInTheSolversOwnWindow) {
    // 3 m of cable at 1 m shortest wavelength: over 2000 unknowns.
    dialog->BasisPerWavelength = 700;
    // The stop frequency of 300 MHz gives the 1 m wavelength, so 700 a wavelength over 3 m makes
    // 2100 unknowns.
    dialog->CompBtnClick();
    ASSERT_TRUE(WaitForSeries());
    // No progress window is shown in this case, but the three runs and their import go on as for a
    // small structure.
    EXPECT_TRUE(progress.empty());
    const std::string args = "YRLAisCalling|" + fs::path(geo).replace_extension(".wip").string() +
                             "|wsNormal|CloseApp|4|";
    EXPECT_EQ(Lines("arguments"), (std::vector<std::string>{args, args, args}));
    EXPECT_TRUE(dialog->CurrentsImported);
}

TEST_F(QuillexDialogTest, AZoneWithoutPortWiresRunsOnceWithoutLoad) {
    // Without cables there are no port wires, which leaves only the unloaded run.
    form->Model.ZoneList.at(0).Cables.clear();
    dialog->CompBtnClick();
    ASSERT_TRUE(WaitForSeries());
    EXPECT_EQ(progress, std::vector<std::string>{"1(1)"});
    EXPECT_EQ(Lines("loads"), std::vector<std::string>{"none"});
    EXPECT_TRUE(dialog->CurrentsImported);
    const matrix::MatVariables v = matrix::LoadMat(form->ResultFile);
    // The ten frequencies still give ten rows, though there is no port current to fill a column.
    EXPECT_EQ(v.Get("Ifr").Rows(), 10);
    EXPECT_EQ(v.Get("Ifr").Cols(), 0);
    EXPECT_EQ(v.Get("vkod").Item(0).Text(), "0");
}

namespace {

// The waveform starts as the circuit editor's default generator: the setting
// holds the index of the editor's type list, which for TDAT, DC and SSIN is not
// the waveform code, and its numbers may carry either decimal mark.
TEST_F(QuillexDialogTest, WaveformStartsAsTheCircuitEditorsDefaultGenerator) {
    // Settings 1 and 9 are kept as they are, 10, 11 and 12 become 15, 13 and 14, and 99 gives 0.
    const struct {
        int index, code;
    } cases[] = {{1, 1}, {9, 9}, {10, 15}, {11, 13}, {12, 14}, {99, 0}};
    for (const auto& c : cases) {
        {
            // The inner block closes this store before the dialog is made, and Sync has written
            // the values by then.
            sys::Registry r;
            r.WriteInteger("Circuit", "DefaultGenType", c.index);
            r.WriteString("Circuit", "DefaultGenP1", "2,5");
            r.WriteString("Circuit", "DefaultGenP2", "1e-9");
            ASSERT_EQ(r.Sync(), "");
        }
        // A new dialog is needed for each case: the one from SetUp was made before these settings
        // were written.
        TCreateQuillexFile d(form.get());
        d.EnsureCreated();
        EXPECT_EQ(d.WaveformType, c.code) << c.index;
        EXPECT_EQ(d.WaveformParams[0], 2.5) << c.index;
        EXPECT_EQ(d.WaveformParams[1], 1e-9) << c.index;
    }
}

} // namespace
