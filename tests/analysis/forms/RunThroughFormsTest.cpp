#include "analysis/SystemRun.h"
#include "analysis/forms/FormRunDialogs.h"
#include "analysis/forms/SetSampl.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <QRadioButton>

#include <cstdlib>
#include <filesystem>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;
using forms::CurrentScript;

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
        networkWritten_ = fs::exists(run.NetworkFile());
        return ok;
    }

    fs::path dir_;
    RunEnvironment env_;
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
    const std::vector<zon> before = p.ZoneList;
    EXPECT_FALSE(Run(p));
    EXPECT_EQ(p.ZoneList, before);
    EXPECT_FALSE(networkWritten_);
    EXPECT_EQ(core_.calls, 0);
}

TEST_F(RunThroughFormsTest, ConversionErrorsEndTheRunInTheErrorBox) {
    Project p = ModelA();
    p.ZoneList[0].Cables[0].CableData = {"Geometridata", "0 0 x5"};
    CurrentScript().ExpectMessage().WithCaption("Error !").Containing("x5");
    EXPECT_FALSE(Run(p));
    EXPECT_FALSE(networkWritten_);
    EXPECT_EQ(core_.calls, 0);
    EXPECT_EQ(presentation_.calls, 0);
}

} // namespace
} // namespace analysis::test
