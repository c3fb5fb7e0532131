// A plane wave end to end: a coupling unit set through its editor and the
// plane-wave and waveform dialogs, the network file written from the project
// and the simulation run on it. A 1 m wire 10 mm over a perfect ground, 50 Ω
// at each end, lit from above with E along the wire (θ = φ = γ = 0), COS
// 1 V/m at 1 MHz: each load carries 2·k·h·ℓ·E0 / 100 Ω.
#include "analysis/ComputationPoints.h"
#include "analysis/SystemRun.h"
#include "common/NumEdit.h"
#include "excitation/DefFaltExc.h"
#include "excitation/DefWaveForm.h"
#include "excitation/EditKEonS.h"
#include "excitation/Forms.h"
#include "platform/matrix/MatFile.h"
#include "tests/dialogs/DialogsFixture.h"

#include <QRadioButton>
#include <cmath>
#include <numbers>

namespace {

struct FrequencyDialogs : analysis::RunDialogs {
    std::vector<std::string> errors;
    void Error(const std::string& text) override { errors.push_back(text); }
    bool Question(const std::string&) override { return true; }
    // 0 and 1 MHz in the frequency domain.
    analysis::SamplingChoice Sampling(bool, bool, bool, int, double, int) override {
        return {true, false, 3, 1e-6};
    }
    analysis::FrequencyChoice Frequencies(int, double, double, int) override { return {}; }
    void ErrorList(const std::vector<std::string>& lines) override {
        errors.insert(errors.end(), lines.begin(), lines.end());
    }
    bool WarningList(const std::vector<std::string>&) override { return true; }
};

struct KeepResult : analysis::ResultPresentation {
    fs::path result;
    void Present(const fs::path& r, const analysis::NetworkNames&) override { result = r; }
};

class PlaneWaveRunTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        CreateExcitationForms();
        Project& p = Model();
        zon& z = p.ZoneList[1];
        // Each unit's first port: 50 Ω from its wire to the reference.
        for (fenhet& u : z.FunctionUnits) {
            eport& e = u.Ports[0];
            e.Circuit = {"R 1 0 1 1 50 R1", "A 1 1 A1"};
            e.OuterConnections.resize(1, 2, 1);
            e.OuterConnections(1, 1, 1) = 1;
        }
        senhet& c = z.Cables[0];
        c.Length = 1;
        c.WireCount = 2;
        // One perfectly conducting wire of radius 0.5 mm, 10 mm over a perfect ground.
        c.CableData = {"Geometridata",
                       "1 1 1e9 0 Ground",
                       "0 0 0 1",
                       "0 0.01 0.0005 0 1 1 1e12 W1",
                       "Topologi",
                       "1",
                       "0",
                       "0"};
        z.Cables.resize(1);
    }
    void TearDown() override {
        DeleteExcitationForms();
        DialogsTest::TearDown();
    }
};

TEST_F(PlaneWaveRunTest, LoadCurrentsAreTwoKhlE0OverTheLoop) {
    Script().ExpectForm<TEditKEonS>([this](TEditKEonS& d) {
        Script().ExpectForm<TDefFaltExc>([this](TDefFaltExc& p) {
            p.theta->SetText("0");
            p.phi->SetText("0");
            p.gamma->SetText("0");
            Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) {
                forms::Click(w, "sinus");
                w.pvalue[0]->SetText("1");
                w.pvalue[1]->SetText("1M");
                w.pvalue[2]->SetText("0");
                forms::Click(w, "OkBtn");
            });
            forms::Click(p, "Button2");
            forms::Click(p, "OkBtn");
        });
        forms::Click(d, "EgenskaperBtn");
        forms::Click(d, "OKBtn");
    });
    EditObject->EditObject(5, 0, false);
    ASSERT_EQ(Model().ZoneList[1].Cables[0].CouplingUnits[0].WaveformType, 9);

    FrequencyDialogs dialogs;
    analysis::YrlaproCore core;
    KeepResult shown;
    analysis::RunEnvironment env;
    env.WorkFolder = root;
    analysis::SystemRun run(Model(), dialogs, core, shown, env);
    analysis::RunRequest request;
    request.MultiPoint = true;
    request.Points = analysis::AllComputationPoints(Model());
    ASSERT_TRUE(run.Run(request)) << ::testing::PrintToString(dialogs.errors);
    const matrix::MatVariables r = matrix::LoadMat(shown.result);
    const double k = 2 * std::numbers::pi * 1e6 / 299792458.0;
    const double expected = 2 * k * 0.01 * 1 * 1 / 100;
    EXPECT_NEAR(expected, 4.19e-6, 0.005e-6);
    EXPECT_EQ(r.Get("fsinus").ToScalar(), 1e6);
    // The current into each load (computation point) and the voltage across it.
    const Eigen::MatrixXcd I = r.Get("Isinus").AsComplex();
    const Eigen::MatrixXcd V = r.Get("Vsinus").AsComplex();
    ASSERT_EQ(I.size(), 2);
    for (Eigen::Index k = 0; k < 2; ++k) {
        EXPECT_NEAR(std::abs(I(k)) / expected, 1, 5e-3) << k;
        EXPECT_NEAR(std::abs(V(k) / 50.0) / expected, 1, 5e-3) << k;
    }
    // One loop current: in at one end, out at the other.
    EXPECT_LT(std::abs(I(0) + I(1)), 1e-6 * expected);
}

} // namespace
