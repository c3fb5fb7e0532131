// Faulty and awkward computation files: each stops with a clear text or gives
// the sound result.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;

class FaultsTest : public RunFixture {
protected:
    // The run's error text must contain `part`.
    void ExpectError(const std::string& file, const std::string& part) {
        const std::string error = Run(file);
        EXPECT_NE(error.find(part), std::string::npos) << "error: " << error;
    }
};

const std::vector<std::string> kRc = {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                      "C 2 1 2 0 1e-06 0 C1", "A 2 1 A1"};

TEST_F(FaultsTest, BadFilesStopWithAText) {
    const std::string good = ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1", kRc);
    ASSERT_EQ(Run(good), "");
    const struct {
        std::string file;
        std::string part;
    } cases[] = {
        // A keyword with a trailing blank is no keyword (not a "flog" run).
        {ComputationFile("flin ", "0 10 11", 2, {"1 0 0"}, "0 1", kRc),
         "unknown analysis keyword \"flin \""},
        // The end of the file inside the connections or the points.
        {"Diagnostik\n-1\ntid\n0.001 11\nNästa nodnummer\n2\nAnslutningar\n1 2\n",
         "ends inside the connection section"},
        {"Diagnostik\n-1\ntid\n0.001 11\nNästa nodnummer\n2\nAnslutningar\nBeräkningsnoder\n"
         "1 0 0\n",
         "ends inside the computation-point section"},
        // Counts and node numbers are checked before they are used.
        {good.substr(0, good.find("4\r\nV 1")) + "9\r\n" + good.substr(good.find("V 1")),
         "stsp.pkt, line 12: row count 9 does not fit the file"},
        {ComputationFile("tid", "0.001 11", 2, {"1.5 0 0"}, "0 1", kRc),
         "\"1.5\" is not a node number"},
        {ComputationFile("tid", "0.001 1", 2, {"1 0 0"}, "0 1", kRc), "at least two points"},
        // Messages of the circuit rows, Swedish for a selector of 0 or more.
        {ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "V 1 1 1 0 13 2 0 0 0 0 0 V2",
                          "R 1 1 2 1 10 R1", "A 2 1 A1"},
                         "1"),
         "Spänningsgeneratorer kan inte vara parallellkopplade"},
        {ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1", {"R 1 0 2 0 10 R1"}),
         "Node list is empty, only grounded nodes defined."},
        // Nothing drives the network.
        {ComputationFile(
             "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
             {"R 1 1 2 1 1000 R1", "C 2 1 2 0 1e-06 0 C1", "R 1 1 1 0 5 R2", "A 2 1 A1"}),
         "No contact between any generator and point for computation"},
        // Two voltage sources of two blocks on one node pair: singular.
        {ComputationFile("tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                         {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 1 0 10 R1", "A 1 1 A1"}) +
             "F Unit\r\n0 1\r\n3\r\nV 1 0 1 1 13 2 0 0 0 0 0 V2\r\nR 1 1 1 0 10 R2\r\nA 1 1 "
             "A1\r\n",
         "The network equations are singular (time-domain analysis, t = 0 s)"},
    };
    for (const auto& c : cases)
        ExpectError(c.file, c.part);
    EXPECT_EQ(RunFile(dir_ / "missing.pkt"),
              "Filen " + (dir_ / "missing.pkt").string() +
                  " kunde inte öppnas: No such file or directory");
}

TEST_F(FaultsTest, ShortedDiodeTakesOnlyItsOwnData) {
    // D1 (forward drop 5 V) is shorted by the connection 1–2 and leaves; D2
    // (0.3 V) must keep its own data: 1 V DC through D2 into 1 kΩ.
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n0.001 3\r\nNästa nodnummer\r\n4\r\nAnslutningar\r\n1 2\r\n"
        "Beräkningsnoder\r\n3 0 0\r\nZ Room\r\n0 1 2 3\r\n7\r\n"
        "V 1 0 1 1 13 1 0 0 0 0 0 V1\r\nD 1 1 2 1 5 0 0.1 1e6 0 0 0 D1\r\n"
        "D 2 1 3 1 0.3 0 0.1 1e6 0 0 0 D2\r\nR 3 1 3 0 1000 R1\r\nA 1 1 A1\r\nA 2 1 A2\r\n"
        "A 3 1 A3\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    EXPECT_NEAR(Vt(2, 0), (1 - 0.3 * (1 - 0.1 / 1e6)) * 1000 / 1000.1, 1e-9);
}

TEST_F(FaultsTest, UncoupledWindingKeepsItsInductance) {
    // L1 ends between ground and ground, so its pair goes; L2 becomes a plain
    // inductor of 1 mH: a 1 V step through 1 Ω gives v_L = q^k, q = 1/(1 + R·dt/L).
    const std::string file =
        "Diagnostik\r\n-1\r\ntid\r\n1e-05 11\r\nNästa nodnummer\r\n5\r\nAnslutningar\r\n4 0\r\n"
        "Beräkningsnoder\r\n1 0 0\r\nZ Room\r\n0 1 4\r\n7\r\n"
        "V 1 0 1 1 8 1 0 0 0 0 0 V1\r\nR 1 1 2 1 1 R1\r\nL 2 0 2 1 0.001 0 L2\r\n"
        "L 5 0 5 1 0.001 0 L1\r\nM L1 L2 0.5\r\nA 2 1 A1\r\nA 5 1 A2\r\n";
    ASSERT_EQ(Run(file), "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    const double q = 1 / (1 + 1e-6 / 1e-3);
    for (int k = 1; k <= 11; ++k)
        EXPECT_NEAR(Vt(k - 1, 0), std::pow(q, k), 1e-12) << k;
}

TEST_F(FaultsTest, CurrentControlThroughTheNamedVoltageSource) {
    // V2 (3 V, 2 kΩ) comes first and shares its first node with V1 (1 V, 1 kΩ);
    // the source copies 2 × V1's current (1 mA) into 1 kΩ: 2 V, not V2's 3 V.
    ASSERT_EQ(
        Run(ComputationFile("tid", "0.001 3", 2, {"1 0 0"}, "0 1",
                            {"V 7 0 7 1 13 3 0 0 0 0 0 V2", "R 7 1 8 1 1000 R3",
                             "R 8 1 8 0 1000 R4", "V 1 0 1 1 13 1 0 0 0 0 0 V1",
                             "R 1 1 2 1 1000 R1", "R 2 1 2 0 1e-3 R2", "Y 5 0 5 1 1 0 1 1 4 2 Y1",
                             "R 5 1 6 1 1000 RL", "R 6 1 6 0 1e-3 R5", "A 5 1 A1"})),
        "");
    EXPECT_NEAR(std::fabs(Result().Get("Vt").Real()(2, 0)), 2.0, 1e-5);
}

TEST_F(FaultsTest, DataFilesResolveBesideTheComputationFile) {
    Write("ramp.tdat", "* a ramp\n0 0\n0.001 2\n");
    ASSERT_EQ(Run(ComputationFile(
                  "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                  {"V 1 0 1 1 15 1 0 0 0 1 0 V1 'ramp.tdat'", "R 1 1 1 0 10 R1", "A 1 1 A1"})),
              "");
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    EXPECT_NEAR(Vt(5, 0), 1.0, 1e-9);
    Write("empty.tdat", "* nothing\n*\n");
    ExpectError(ComputationFile(
                    "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
                    {"V 1 0 1 1 15 1 0 0 0 1 0 V1 'empty.tdat'", "R 1 1 1 0 10 R1", "A 1 1 A1"}),
                "Filter data file contains no data");
}

TEST_F(FaultsTest, AllZeroPointsGiveZeroColumns) {
    // Swedish texts: the title's "å" must read back through an independent reader.
    ASSERT_EQ(Run(ComputationFile("tid", "0.001 11", 2, {"1 1 0", "0 0 0"}, "0 1", kRc, "0")), "");
    EXPECT_EQ(Result().Get("typ").Text(), "Resultatfil från simulering i YRLA");
    EXPECT_TRUE(Python("check_result_mat.py", "zeros 11 0 0 2"));
}

// Two computation points on terminals joined to each other, both led to the
// same cable end: their two current branches lie in parallel and share their
// current in no definite way. Refused with the points named instead of a
// singular system. Apart, the two terminals each keep their own branch: a
// 1 V step behind 50 Ω at terminal 1 and 50 Ω at terminal 2, both on a 1 m
// line of 50 Ω and 5 ns left open, read V = Vs·Z/(50 + Z) at both, Z being
// 50 Ω beside the open line's −jZ0·cot βℓ.
TEST_F(FaultsTest, TwoPointsOnOneCurrentBranch) {
    std::string file =
        ComputationFile("flist", "1000000", 7, {"1 0 0", "2 0 0"}, "0 1 2",
                        {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 50 RS", "A 2 1 A1",
                         "R 3 1 3 0 50 R2", "A 3 1 A2"}) +
        "KO K1\r\n0 5 6\r\n1\r\n4\r\nMatrisdata\r\nLC\r\n2.5e-07\r\n1e-10\r\n0\r\n0\r\n";
    const size_t at = file.find("Anslutningar\r\n") + 14;
    std::string apart = file;
    apart.insert(at, "1 5\r\n2 5\r\n");
    ASSERT_EQ(Run(apart), "");
    const cd jw(0, 2 * std::numbers::pi * 1e6);
    const cd Vs = std::exp(-jw * 1e-8) / jw;
    const cd Zin = cd(0, -50) / std::tan(jw.imag() * 5e-9);
    const cd Z = 50.0 * Zin / (50.0 + Zin);
    const cd V = Vs * Z / (50.0 + Z);
    const Eigen::MatrixXcd Vf = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(Vf.cols(), 2);
    for (Eigen::Index c = 0; c < 2; ++c)
        EXPECT_LT(std::abs(Vf(0, c) - V), 1e-9 * std::abs(V)) << "point " << c + 1;
    std::string joined = file;
    joined.insert(at, "1 5\r\n2 5\r\n1 2\r\n");
    EXPECT_EQ(Run(joined),
              "Computation points 1 and 2 measure their currents on terminals joined to each "
              "other and led to the same cable end, so the current divides between them in no "
              "definite way. Compute the current at one of them only.");
}
} // namespace
} // namespace yrlapro::test
