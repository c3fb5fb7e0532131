#include "analysis/NetworkWriter.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "tests/analysis/ContractChecker.h"
#include "tests/analysis/Models.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(fs::path(YRLA_TEST_DATA_DIR) / name, text, error)) << error;
    // Kept with LF in the repository; the file itself ends every line with CR LF.
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

NetworkRun TimeRunAllPoints(const Project& p) {
    NetworkRun run;
    run.AnalysisLine = "tid";
    run.AnalysisData = "1E-7 1001";
    run.MultiPointMode = true;
    for (size_t z = 0; z < p.ZoneList.size(); ++z)
        for (size_t u = 0; u < p.ZoneList[z].FunctionUnits.size(); ++u)
            for (size_t k = 0; k < p.ZoneList[z].FunctionUnits[u].Ports.size(); ++k) {
                ComputationPoint pt;
                pt.Zone = int(z);
                pt.Unit = int(u);
                pt.Port = int(k);
                pt.Label = p.ZoneList[z].FunctionUnits[u].Ports[k].Name;
                pt.Name = pt.Label;
                run.Points.push_back(pt);
            }
    return run;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "netfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(NetworkFileTest, ModelAGivesTheWorkedExampleTwice) {
    for (int run = 0; run < 2; ++run) {
        Project p = ModelA();
        NetworkWriter w(p);
        NetworkRun settings = TimeRunAllPoints(p);
        std::string text;
        ASSERT_TRUE(w.BuildNetwork(settings, text))
            << ::testing::PrintToString(w.Numbers.ErrorMemo);
        EXPECT_EQ(text, Fixture("model_a.pkt"));
        EXPECT_EQ(w.Names.VeryShortWireNames,
                  (std::vector<std::string>{"Ref.", "A1", "Ref.", "A1"}));
        EXPECT_EQ(w.Names.WireNames[1], "A1:P1");
    }
}

// A generator time its panel refuses (a stored circuit of an older
// program, say) is refused before the core sees it, naming the object and
// the generator, never the network file.
TEST(NetworkFileTest, GeneratorTimesThePanelRefusesNameTheirObject) {
    Project p = ModelA();
    p.ZoneList[0].FunctionUnits[0].Ports[0].Circuit[0] = "V 1 0 1 1 0 1 1e-9 1e-8 -1e-9 0 0 V1";
    NetworkWriter w(p);
    NetworkRun settings = TimeRunAllPoints(p);
    std::string text;
    EXPECT_FALSE(w.BuildNetwork(settings, text));
    EXPECT_EQ(w.Numbers.ErrorMemo,
              (std::vector<std::string>{"Port P1 in U1 in Room: V1: " + base::LoadStr(694)}));
}

TEST(NetworkFileTest, ModelANumbering) {
    Project p = ModelA();
    NetworkNumbering n(p);
    ASSERT_EQ(n.NumberNetwork(), 9);
    EXPECT_EQ(n.Zones[0].NodeId, 0);
    EXPECT_EQ(n.Zones[0].UnitNodeId, (std::vector<int>{1, 2}));
    EXPECT_EQ(n.Zones[0].UnitPorts[0][0].FirstNode, 3);
    EXPECT_EQ(n.Zones[0].UnitPorts[0][0].OuterCount, 2);
    EXPECT_EQ(n.Zones[0].UnitPorts[1][0].FirstNode, 5);
    EXPECT_EQ(n.Zones[0].CableFirst[0], 7);
    EXPECT_EQ(p.ZoneList[0].Cables[0].NodeBase, 7);
    std::vector<int> e1, e2;
    ASSERT_TRUE(n.CableWireEndNodes(0, 0, 1, e1, e2));
    EXPECT_EQ(e1, std::vector<int>{4});
    EXPECT_EQ(e2, std::vector<int>{6});
}

class RoundTripTest : public TempDir {
protected:
    // The time run at every port of `p`, written and computed by the core.
    Eigen::MatrixXd VoltagesThroughTheCore(Project& p) {
        NetworkWriter w(p);
        NetworkRun settings = TimeRunAllPoints(p);
        const fs::path in = dir_ / "stsp.pkt", out = dir_ / "result.mat";
        EXPECT_TRUE(w.WriteNetworkFile(in, settings));
        std::string error;
        const bool ok = matrix::RunModule(
            [] { yrlapro::InitializeModule_yrlapro(); }, [&] { yrlapro::mlfYrlapro(in, out); },
            [] { yrlapro::TerminateModule_yrlapro(); }, [&](const std::string& t) { error = t; });
        EXPECT_TRUE(ok) << error;
        return ok ? matrix::LoadMat(out).Get("Vt").Real() : Eigen::MatrixXd();
    }
};

TEST_F(RoundTripTest, ModelAThroughTheCoreGivesTheMatchedLine) {
    Project p = ModelA();
    const Eigen::MatrixXd Vt = VoltagesThroughTheCore(p);
    ASSERT_EQ(Vt.rows(), 1001);
    // The two port references are tied to the zone's reference: no column of their own.
    ASSERT_EQ(Vt.cols(), 2);
    const double dt = 1e-7 / 1000;
    // Point "4 0 0" (near end) carries half the step from 10 ns, point "6 0 0"
    // (far end) from 15 ns: Z0 = sqrt(L/C) = 50 ohm, delay 1 m / 2e8 m/s.
    for (int k = 0; k < 1001; ++k) {
        const double t = k * dt;
        const double nearWant = t < 10e-9 - 1.5 * dt ? 0.0 : (t > 10e-9 + 1.5 * dt ? 0.5 : -1);
        const double farWant = t < 15e-9 - 1.5 * dt ? 0.0 : (t > 15e-9 + 1.5 * dt ? 0.5 : -1);
        if (nearWant >= 0) {
            ASSERT_NEAR(std::fabs(Vt(k, 0)), nearWant, 0.02) << "near end, t = " << t;
        }
        if (farWant >= 0) {
            ASSERT_NEAR(std::fabs(Vt(k, 1)), farWant, 0.02) << "far end, t = " << t;
        }
    }
}

TEST_F(RoundTripTest, ListsThatMissAnObjectGetItsSymbolBeforeTheCoreSeesThem) {
    // Lists last brought up to date before an object was added (or a port
    // deleted, its lead left behind): the object without a symbol would float,
    // and the open line's far end would read the whole 1 V step.
    struct Case {
        const char* what;
        TextList zone, load;
    };
    const Case cases[] = {
        {"zone lists only the source unit", {"J 1 1 -1 0 -1 U1", "X 1 0 1 1 0"}, {}},
        {"zone lists only the load unit", {"J 1 1 -1 1 -1 U2", "X 1 0 1 1 0"}, {}},
        {"load unit's list holds only a lead", {}, {"X 1 0 1 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = ModelA();
        p.ZoneList[0].Notes = c.zone;
        p.ZoneList[0].FunctionUnits[1].Notes = c.load;
        const Eigen::MatrixXd Vt = VoltagesThroughTheCore(p);
        // Both port references on the zone's reference: no column of their own.
        ASSERT_EQ(Vt.cols(), 2);
        ASSERT_EQ(Vt.rows(), 1001);
        // A 1 V step behind 50 ohm into a matched 50 ohm line: half of it at
        // the load once the step has arrived, to the last sample.
        for (Eigen::Index k : {Eigen::Index(500), Vt.rows() - 1})
            EXPECT_NEAR(std::fabs(Vt(k, 1)), 0.5, 0.02) << "sample " << k;
    }
}

TEST_F(RoundTripTest, SaveFaultsKeepTheOldFile) {
    Project p = ModelA();
    savefaults::ExpectSaveFaultsKeepOldFile(dir_ / "stsp.pkt", [&](const fs::path& path) {
        NetworkWriter w(p);
        NetworkRun settings = TimeRunAllPoints(p);
        EXPECT_FALSE(w.WriteNetworkFile(path, settings));
        std::string memo;
        for (const std::string& line : w.Numbers.ErrorMemo)
            memo += line + "\n";
        EXPECT_NE(memo.find(path.string()), std::string::npos) << memo;
        return memo;
    });
}

TEST_F(RoundTripTest, AnUnwritableFileIsAFailureWithItsMessage) {
    Project p = ModelA();
    NetworkWriter w(p);
    NetworkRun settings = TimeRunAllPoints(p);
    EXPECT_FALSE(w.WriteNetworkFile(dir_ / "missing" / "stsp.pkt", settings));
    ASSERT_FALSE(w.Numbers.ErrorMemo.empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing" / "stsp.pkt"));
}

// Terminal to node rules, one row per edge case.
TEST(NetworkNumberingTest, TerminalNodes) {
    const PortNumbers zonePort{10, 3, 2};
    EXPECT_EQ(ZonePortInsideNode(zonePort, 1), 11);
    EXPECT_EQ(ZonePortInsideNode(zonePort, 2), 12);
    EXPECT_EQ(ZonePortInsideNode(zonePort, 3), 10);
    EXPECT_EQ(ZonePortOutsideNode(zonePort, 1), 13);
    EXPECT_EQ(ZonePortOutsideNode(zonePort, 2), 14);
    EXPECT_EQ(ZonePortOutsideNode(zonePort, 3), 10);
    const PortNumbers unitPort{20, 0, 4};
    const int unitWant[] = {21, 22, 23, 20};
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(UnitPortTerminalNode(unitPort, t), unitWant[t - 1]) << t;
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(JunctionTerminalNode(5, t), 4 + t);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(CableEnd1Node(30, j), 29 + j);
        EXPECT_EQ(CableEnd2Node(30, 4, j), 32 + j);
    }
}

} // namespace
} // namespace analysis::test

namespace analysis::test {
namespace {

NetworkRun FrequencyRunAllPoints(const Project& p) {
    NetworkRun run = TimeRunAllPoints(p);
    run.AnalysisLine = "flog";
    run.AnalysisData = "1000 100000000 11";
    return run;
}

TEST(NetworkFileTest, HandBuiltModelsGiveTheirFilesAndKeepTheContract) {
    struct Case {
        const char* fixture;
        Project (*model)();
        NetworkRun (*run)(const Project&);
    };
    const Case cases[] = {
        {"model_a.pkt", ModelA, TimeRunAllPoints},
        {"model_b.pkt", ModelB, FrequencyRunAllPoints},
        {"model_c.pkt", ModelC, TimeRunAllPoints},
    };
    for (const Case& c : cases) {
        std::string first;
        for (int pass = 0; pass < 2; ++pass) {
            Project p = c.model();
            NetworkWriter w(p);
            NetworkRun settings = c.run(p);
            std::string text;
            ASSERT_TRUE(w.BuildNetwork(settings, text))
                << c.fixture << ::testing::PrintToString(w.Numbers.ErrorMemo);
            EXPECT_EQ(text, Fixture(c.fixture)) << c.fixture;
            EXPECT_EQ(CheckContract(text), "") << c.fixture;
            if (pass == 1) {
                EXPECT_EQ(text, first) << c.fixture;
            }
            first = text;
        }
    }
}

TEST_F(RoundTripTest, ModelCThroughTheJunction) {
    Project p = ModelC();
    NetworkWriter w(p);
    NetworkRun settings = TimeRunAllPoints(p);
    const fs::path in = dir_ / "stsp.pkt", out = dir_ / "result.mat";
    ASSERT_TRUE(w.WriteNetworkFile(in, settings));
    std::string error;
    ASSERT_TRUE(matrix::RunModule(
        [] { yrlapro::InitializeModule_yrlapro(); }, [&] { yrlapro::mlfYrlapro(in, out); },
        [] { yrlapro::TerminateModule_yrlapro(); }, [&](const std::string& t) { error = t; }))
        << error;
    const Eigen::MatrixXd Vt = matrix::LoadMat(out).Get("Vt").Real();
    ASSERT_EQ(Vt.cols(), 2);
    // 2.5 m of matched line: the far end steps at 10 + 12.5 ns.
    const double dt = 1e-7 / 1000;
    for (int k = 0; k < 1001; ++k) {
        const double t = k * dt;
        if (t < 22.5e-9 - 1.5 * dt) {
            ASSERT_NEAR(Vt(k, 1), 0.0, 0.02) << t;
        } else if (t > 22.5e-9 + 1.5 * dt) {
            ASSERT_NEAR(std::fabs(Vt(k, 1)), 0.5, 0.02) << t;
        }
    }
}

} // namespace
} // namespace analysis::test
