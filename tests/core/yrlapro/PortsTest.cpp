// Port rows and computation points at cable ends, read from small files.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Reader.h"
#include "platform/matrix/MatFile.h"

namespace yrlapro::test {
namespace {

class PortsTest : public RunFixture {
protected:
    RunState Read(const std::string& rest, const std::string& connections = "",
                  const std::string& points = "20 0 0\r\n21 0 0\r\n22 0 0\r\n23 0 0\r\n") {
        const std::string file = "Diagnostik\r\n-1\r\ntid\r\n1e-06 101\r\nNästa nodnummer\r\n"
                                 "40\r\nAnslutningar\r\n" +
                                 connections + "Beräkningsnoder\r\n" + points +
                                 "Z Room\r\n0\r\n0\r\n" + rest;
        return ReadComputationFile(Write("stsp.pkt", file));
    }
};

TEST_F(PortsTest, CircuitPortWithoutRowsPassesItsConductors) {
    // Node 24 is used by nothing and maps to 0; kind "c" swaps the halves first.
    const struct {
        const char* kind;
        std::vector<NodePair> pairs;
    } cases[] = {{"PC", {{21, 23}}}, {"Pc", {{23, 21}}}};
    for (const auto& c : cases) {
        const RunState s = Read(std::string(c.kind) + " P1\r\n20 21 22 23 24\r\n0\r\n");
        EXPECT_EQ(s.filterkortis, c.pairs) << c.kind;
    }
    // All port nodes unused: its rows are skipped whatever they hold.
    const RunState s = Read("PC P1\r\n20 30 31\r\n2\r\nnonsense\r\nmore\r\n");
    EXPECT_TRUE(s.filterkortis.empty());
    EXPECT_EQ(s.Ystr.Rows(), 0u);
}

TEST_F(PortsTest, EquivalentPortGetsSourcesAndImpedances) {
    matrix::SaveMat(dir_ / "ekv.mat",
                    {{"nollber", matrix::MatValue::Logical(Eigen::Vector3d(1, 0, 0))}},
                    matrix::MatSaveMode::Write);
    const RunState s = Read("PP P1\r\n20 21 22 23\r\n2\r\nE 5\r\nekv.mat\r\n");
    EXPECT_EQ(s.filterkortis, (std::vector<NodePair>{{21, 5}}));
    EXPECT_EQ(std::string(s.Ystr.ctyp.begin(), s.Ystr.ctyp.end()), "ZZVV");
    EXPECT_EQ(s.Ystr.nods, (std::vector<NodePair>{{5, 22}, {5, 23}, {-1, 22}, {-2, 23}}));
    ASSERT_EQ(s.Ystr.Vdata.size(), 2u);
    EXPECT_EQ(s.Ystr.Vdata[1], (GenRow{16, 1, 0, 0, 2, 1, 0}));
    EXPECT_EQ(s.filnamn, (std::vector<std::string>{"ekv.mat"}));
}

TEST_F(PortsTest, TestGeneratorPortSplitsConnectedNodes) {
    // Connection 20–21: the point at 20 measures into a new node 40.
    const RunState s = Read("PT\r\n0 21 22\r\n0\r\n", "20 21\r\n", "20 0 0\r\n");
    EXPECT_EQ(s.anslut, (std::vector<NodePair>{{40, 21}}));
    EXPECT_EQ(s.bernoder[0][2], 40);
    EXPECT_EQ(s.nnodnr, 41);
}

TEST_F(PortsTest, PointAtACableEndMeasuresIntoTheCable) {
    // Point 5 connected to 9 (a line-cable end) and to 7 (no cable node).
    const std::string cable = "F U\r\n0 5 7\r\n3\r\nR 1 1 2 1 10 R\r\nA 1 1 A\r\nA 2 1 B\r\n"
                              "KO K1\r\n0 9 10\r\n20\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n"
                              "1e-10\r\n0\r\n0\r\n";
    const RunState s = Read(cable, "5 9 7\r\n", "5 0 0\r\n");
    EXPECT_EQ(s.bernoder[0][2], 9);
    EXPECT_EQ(s.anslut, (std::vector<NodePair>{{5, 7}}));
    EXPECT_TRUE(s.logIber[0]);
}

} // namespace
} // namespace yrlapro::test
