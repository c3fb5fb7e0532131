// The computation file written and read back.
#include "RunCircuit.h"

#include <cmath>

namespace somnaber::test {
namespace {

class ComputationFileTest : public CircuitRun {};

TEST_F(ComputationFileTest, RoundTripKeepsNumbersNamesAndQuotedPaths) {
    ComputationFile file;
    file.swedish = true;
    file.analysis = "tid";
    file.numbers = {0.0015, 512};
    file.components = {"V 0 0 0 1 15 2,5 0 0 0 0 0 V1 'data folder/puls.dat'",
                       "R 0 1 1 1 50 R1", "C 1 0 1 1 1E-6 0,5 C1"};
    file.points = {"v(C1)", "i(R1)"};
    const fs::path path = dir_ / "computation.kt";
    ASSERT_EQ(WriteComputationFile(path, file), "");
    EXPECT_EQ(Text(path), "SV\ntid 0.0015 512\n"
                          "V 0 0 0 1 15 2.5 0 0 0 0 0 V1 'data folder/puls.dat'\n"
                          "R 0 1 1 1 50 R1\nC 1 0 1 1 1E-6 0.5 C1\nv(C1)\ni(R1)\n");
    const Circuit c = in2Yber(path);
    EXPECT_TRUE(c.swedish);
    EXPECT_EQ(c.analysis.kind, AnalysisKind::Tid);
    EXPECT_EQ(c.analysis.numbers, (std::vector<double>{0.0015, 512}));
    ASSERT_EQ(c.V.size(), 1u);
    EXPECT_EQ(c.V[0].name, "V1");
    EXPECT_EQ(c.V[0].data, (GenRow{15, 2.5, 0, 0, 0, 1, 0})); // column 6: its file's position
    EXPECT_EQ(c.filnamn, (std::vector<std::string>{"data folder/puls.dat"}));
    EXPECT_EQ(c.folder, dir_);
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_TRUE(c.points[0].voltage);
    EXPECT_EQ(c.points[1].R, 50);
    EXPECT_EQ(c.n, 2);
    // The capacitor's initial term: C·v0 on its branch row.
    EXPECT_NEAR(c.init.sum(), 0.5e-6, 1e-20);
}

TEST_F(ComputationFileTest, StepIntoAnRcWrittenAndComputed) {
    // A step through 50 Ω onto 1 µF, 1 ms in 512 points: the file as written,
    // then v(C1) = 1 − q^k and i(R1), counted from its second end to its first, −q^k/50.
    ComputationFile file;
    file.analysis = "tid";
    file.numbers = {0.001, 512};
    file.components = {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1", "C 2 0 2 1 1E-6 0 C1"};
    file.points = {"v(C1)", "i(R1)"};
    const fs::path path = dir_ / "computation.kt";
    ASSERT_EQ(WriteComputationFile(path, file), "");
    EXPECT_EQ(Text(path), "EN\ntid 0.001 512\nV 1 0 1 1 8 1 0 0 0 0 0 V1\nR 1 1 2 1 50 R1\n"
                          "C 2 0 2 1 1E-6 0 C1\nv(C1)\ni(R1)\n");
    bool ok = matrix::RunModule([] { InitializeModule_somnaber(); }, [&] { mlfSomnaber(path, mat_, trans_, perm_); },
                                [] { TerminateModule_somnaber(); }, {});
    ASSERT_TRUE(ok) << matrix::mlfLasterr();
    const Eigen::MatrixXd v = Real("VIt");
    ASSERT_EQ(v.rows(), 512);
    const double q = 1 / (1 + (0.001 / 511) / 50e-6);
    // Row k is t = k·dt: the step's full 1 V across R1 at t = 0.
    for (int k = 0; k < 512; ++k) {
        ASSERT_NEAR(v(k, 0), 1 - std::pow(q, k), 1e-9) << k;
        ASSERT_NEAR(v(k, 1), -std::pow(q, k) / 50, 1e-9) << k;
    }
}

TEST_F(ComputationFileTest, AloneKeywordHasNoTrailingBlank) {
    ComputationFile file;
    file.analysis = "flist";
    file.components = {"V 0 0 0 1 13 1 0 0 0 0 0 V1"};
    const fs::path path = dir_ / "computation.kt";
    ASSERT_EQ(WriteComputationFile(path, file), "");
    EXPECT_EQ(Text(path), "EN\nflist\nV 0 0 0 1 13 1 0 0 0 0 0 V1\n");
}

TEST_F(ComputationFileTest, FailedWriteLeavesTheOldFile) {
    const fs::path path = Write("computation.kt", "old");
    ComputationFile file;
    file.analysis = "flist";
    base::FailNthAtomicWrite(1); // as a full disk would
    EXPECT_NE(WriteComputationFile(path, file), "");
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(Text(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

} // namespace
} // namespace somnaber::test
