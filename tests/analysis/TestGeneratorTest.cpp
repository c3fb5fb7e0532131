/*
 * Checks how NetworkWriter builds a test generator from a file into the network of the port it
 * drives. The fixture writes the generator file, Model connects it to a port and Run describes a
 * computation at that same port. One test compares the network text with a stored one and then
 * takes the written file through the real core to a voltage; the other changes one setting at a
 * time and expects the build to fail with a message.
 */
#include "analysis/NetworkWriter.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "tests/analysis/ContractChecker.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <cmath>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

class TestGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "testgen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The name contains a comma and a blank, so a path with both passes through the writer in
        // these tests.
        generator_ = dir_ / "generator, 1.cir";
        // A 1 V step at 1e-08 s feeds node 1 2 through the resistor, and the A line puts terminal
        // A1 there, on the far side of the 50 ohm.
        ASSERT_EQ(base::WriteFileAtomic(generator_, "* step behind 50 ohm\n"
                                                    "V 1 0 1 1 8 1 1e-08 0 0 0 0 V1\n\n"
                                                    "R 1 1 1 2 50 R1\nA 1 2 A1\n"),
                  "");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Model (a) without its cable; U1's port P1 (a 50 ohm load) driven by the generator.
    Project Model() {
        Project p = ModelA();
        p.ZoneList[0].Cables.clear();
        eport& port = p.ZoneList[0].FunctionUnits[0].Ports[0];
        port.Circuit = LoadCircuit();
        port.TestGeneratorFile = generator_.string();
        port.TestGeneratorConnections.resize(2, 2);
        port.TestGeneratorConnections(1, 1) = 1;
        port.TestGeneratorConnections(2, 2) = 1;
        return p;
    }
    NetworkRun Run() {
        NetworkRun run;
        run.AnalysisLine = "tid";
        // 1001 points over 1E-7 s, so row n of the result is n * 0.1 ns. The three indices below
        // must name the port that Model connects to the generator.
        run.AnalysisData = "1E-7 1001";
        run.TestGenMode = true;
        run.PointZone = 0;
        run.PointUnit = 0;
        run.PointPort = 0;
        return run;
    }
    fs::path dir_, generator_;
};

TEST_F(TestGeneratorTest, FileByHandAndThroughTheCore) {
    Project p = Model();
    NetworkWriter w(p);
    NetworkRun run = Run();
    std::string text;
    ASSERT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    std::string expected, error;
    ASSERT_TRUE(base::ReadFile(fs::path(YRLA_TEST_DATA_DIR) / "testgen.pkt", expected, error));
    std::string crlf;
    // The network text has CR LF line ends and the stored file bare newlines, so each newline is
    // widened before comparing. A stored file already saved with CR LF would get a doubled CR and
    // fail.
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(text, crlf);
    EXPECT_EQ(CheckContract(text), "");
    EXPECT_EQ(w.Names.WireNames[1], "A1:Test generator in P1");

    const fs::path in = dir_ / "stsp.pkt", out = dir_ / "result.mat";
    ASSERT_TRUE(w.WriteNetworkFile(in, run));
    // The computation needs its module initialised before and terminated after it. RunModule is
    // given all three steps, and the last function receives the error text that is printed on
    // failure.
    ASSERT_TRUE(matrix::RunModule(
        [] { yrlapro::InitializeModule_yrlapro(); }, [&] { yrlapro::mlfYrlapro(in, out); },
        [] { yrlapro::TerminateModule_yrlapro(); }, [&](const std::string& t) { error = t; }))
        << error;
    const Eigen::MatrixXd Vt = matrix::LoadMat(out).Get("Vt").Real();
    // 1 V behind 50 ohm into 50 ohm: 0.5 V from 10 ns on.
    ASSERT_GE(Vt.cols(), 1);
    // Row 95 is 9.5 ns, before the step, and row 500 is 50 ns, well after it. The assertion above
    // keeps the column index from becoming -1.
    EXPECT_NEAR(Vt(95, Vt.cols() - 1), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(Vt(500, Vt.cols() - 1)), 0.5, 1e-6);
}

TEST_F(TestGeneratorTest, GeneratorsThatCannotBeUsed) {
    struct Case {
        const char* what;
        std::function<void(eport&)> change;
        std::string message;
    };
    // The file exists and can be read, but it holds only lines starting with an asterisk, so it
    // fails for having no circuit and not for being missing.
    const fs::path notes = dir_ / "notes.cir";
    ASSERT_EQ(base::WriteFileAtomic(notes, "* only notes\n*\n"), "");
    // An unnamed file and a missing one share a message. A table without rows counts as no
    // connections, while a 2 by 3 table does have entries but does not fit a port that works with
    // 2 by 2.
    const Case cases[] = {
        {"file not named", [](eport& e) { e.TestGeneratorFile = "Not defined"; },
         "Test generator is not defined"},
        {"file missing", [&](eport& e) { e.TestGeneratorFile = (dir_ / "none.cir").string(); },
         "Test generator is not defined"},
        {"no connections", [](eport& e) { e.TestGeneratorConnections.resize(0, 2); },
         "Test generator has no connections"},
        {"no circuit", [&](eport& e) { e.TestGeneratorFile = notes.string(); },
         "Specified test generator contains no circuit"},
        {"table of other width", [](eport& e) { e.TestGeneratorConnections.resize(2, 3); },
         "Check connection of test generator"},
    };
    for (const Case& c : cases) {
        Project p = Model();
        c.change(p.ZoneList[0].FunctionUnits[0].Ports[0]);
        NetworkWriter w(p);
        NetworkRun run = Run();
        std::string text;
        EXPECT_FALSE(w.BuildNetwork(run, text)) << c.what;
        // Must hold before back() is called, which is undefined on an empty list. Only the last
        // message is compared, so earlier ones would go unnoticed.
        ASSERT_FALSE(w.Numbers.ErrorMemo.empty()) << c.what;
        EXPECT_EQ(w.Numbers.ErrorMemo.back(), c.message) << c.what;
    }
}

} // namespace
} // namespace analysis::test
