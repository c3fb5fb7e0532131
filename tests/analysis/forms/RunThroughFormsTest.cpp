/*
 * Runs the whole system analysis on a small model with the real dialogs, while the computation and
 * the presentation are replaced by counters. The fixture gives each test its own work folder and a
 * Run helper for a single computation point. The tests then check how far a run got: whether the
 * network file was written, whether the computation was called, and which frequency lines ended up
 * in the packet file.
 */
#include "analysis/SystemRun.h"
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/FormRunDialogs.h"
#include "analysis/forms/SetSampl.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;
using forms::CurrentScript;

// Stands in for the computation and produces no results. A count of 0 shows that the run stopped
// before reaching it.
struct NoCore : SimulationCore {
    int calls = 0;
    void Compute(const fs::path&, const fs::path&) override { ++calls; }
};

struct NoPresentation : ResultPresentation {
    int calls = 0;
    void Present(const fs::path&, const NetworkNames&) override { ++calls; }
};

class RunThroughFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "runforms-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer;
        // afterwards pattern holds the name of the new folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        env_.WorkFolder = dir_;
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool Run(Project& p) {
        SystemRun run(p, dialogs_, core_, presentation_, env_);
        RunRequest r;
        r.MultiPoint = true;
        ComputationPoint pt;
        pt.Zone = 0, pt.Unit = 0, pt.Port = 0;
        pt.Label = pt.Name = "P";
        r.Points.push_back(pt);
        const bool ok = run.Run(r);
        // Looked up here because the file's name comes from the run object, which ends with this
        // function.
        networkWritten_ = fs::exists(run.NetworkFile());
        return ok;
    }

    fs::path dir_;
    RunEnvironment env_;
    // Lives as long as the test, so repeated runs in one test meet the same dialogs.
    FormRunDialogs dialogs_;
    NoCore core_;
    NoPresentation presentation_;
    bool networkWritten_ = false;
};

TEST_F(RunThroughFormsTest, LossyCablesInTheTimeDomainAnsweredNo) {
    Project p = ModelA();
    p.ZoneList[0].Cables[0].CableData = {"Geometridata", "0 0 5.8e7", "0 0 0 0"};
    CurrentScript().ExpectForm<TSetSampl>([](TSetSampl& f) {
        // Lossy cables propose the frequency domain; the user picks the time domain.
        EXPECT_TRUE(f.FreqDomain->isChecked());
        forms::Click(f, "TimeDomain");
        forms::Click(f, "OkBtn");
    });
    CurrentScript()
        .ExpectMessage()
        .WithCaption("Warning !")
        .WithText(base::LoadStr(76))
        .Answer(forms::mrNo);
    // Copied before the run, to show that answering No leaves the project's zones unchanged.
    const std::vector<zon> before = p.ZoneList;
    EXPECT_FALSE(Run(p));
    EXPECT_EQ(p.ZoneList, before);
    EXPECT_FALSE(networkWritten_);
    EXPECT_EQ(core_.calls, 0);
}

// The word "x5" is not a number, and the message must quote it so that the user can find it. No
// form is expected, as the run ends before asking for any sampling.
TEST_F(RunThroughFormsTest, ConversionErrorsEndTheRunInTheErrorBox) {
    Project p = ModelA();
    p.ZoneList[0].Cables[0].CableData = {"Geometridata", "0 0 x5"};
    CurrentScript().ExpectMessage().WithCaption("Error !").Containing("x5");
    EXPECT_FALSE(Run(p));
    EXPECT_FALSE(networkWritten_);
    EXPECT_EQ(core_.calls, 0);
    EXPECT_EQ(presentation_.calls, 0);
}

TEST_F(RunThroughFormsTest, SweptGeneratorsTakeTheFrequencyDialog) {
    const struct {
        const char* stepping;
        const char* keyword;
        const char* data;
    } cases[] = {
        {"log", "flog", "1000 1000000 20"},
        {"lin", "flin", "1000 1000000 20"},
        {"list", "flist", "100 2.5e3"},
    };
    for (const auto& c : cases) {
        // A fresh model for each row, since the generator line is rewritten below.
        Project p = ModelA();
        p.ZoneList[0].FunctionUnits[0].Ports[0].Circuit[0] = "V 1 0 1 1 14 1 1000 1e6 0 0 0 V1";
        CurrentScript().ExpectForm<TDefSpiceFreq>([&c](TDefSpiceFreq& f) {
            // The sweep's own range is proposed.
            EXPECT_EQ(f.fstart->GetFloatValue(), 1000);
            EXPECT_EQ(f.fstop->GetFloatValue(), 1e6);
            EXPECT_EQ(f.fantal->text(), "512");
            forms::Click(f, c.stepping);
            f.fantal->setText("20");
            // Filled in for every row, but it counts with "list" alone, where it is cleaned to
            // "100 2.5e3". The other two use start, stop and the count of 20.
            f.freklista->setPlainText("100; 2,5e3 Hz");
            forms::Click(f, "OkBtn");
        });
        EXPECT_TRUE(Run(p)) << c.stepping;
        EXPECT_EQ(core_.calls, 1);
        // Back to zero, so that the next row again expects exactly one call.
        core_.calls = 0;
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(dir_ / "stsp.pkt", text, error)) << error;
        const std::vector<std::string> lines = base::SplitLines(text);
        // Stops the test before the third and fourth lines are read from a file that is too short.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.keyword);
        EXPECT_EQ(lines[3], c.data);
    }
}

} // namespace
} // namespace analysis::test
