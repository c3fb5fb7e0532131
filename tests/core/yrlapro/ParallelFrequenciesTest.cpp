// A frequency run of a system with cables on several worker threads: the
// result file is the one-thread file to the byte (a time run's too, whose
// cable models and steps share the threads), and a failure at one
// frequency ends the run with the text the serial loop gives, that of the
// lowest failing frequency.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Cable.h"
#include "core/yrlapro/LineModels.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Parallel.h"

#include <cmath>

namespace yrlapro::test {
namespace {

// A driven port behind R and L, loads of R, L and C, a three-conductor cable
// given by L and C and a shielded cable (a tube) between them; by default a
// frequency run.
std::string CableSystem(const std::string& analysis = "flog",
                        const std::string& axis = "10000 1e9 61") {
    std::string s = ComputationFile(
        analysis, axis, 9, {"3 0 0", "4 0 0", "6 0 0", "8 0 0"}, "0 1 2 3 4 5 6 7 8",
        {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 2 1 50 RS", "L 2 1 3 1 1e-08 0 LS",
         "R 4 1 4 0 100 R4", "C 4 1 4 0 1e-11 0 C4", "R 5 1 5 0 75 R5", "L 5 1 5 0 1e-05 0 L5",
         "R 6 1 6 0 60 R6", "C 6 1 6 0 2e-11 0 C6", "R 7 1 7 0 80 R7", "R 8 1 8 0 90 R8",
         "A 1 1 A1", "A 2 1 A2", "A 3 1 A3", "A 4 1 A4", "A 5 1 A5", "A 6 1 A6", "A 7 1 A7",
         "A 8 1 A8"});
    s += "KO K1\r\n0 3 4 5 6 7 8\r\n2\r\n8\r\nMatrisdata\r\nLC\r\n"
         "5e-07 1e-07 2e-08\r\n1e-07 5e-07 1e-07\r\n2e-08 1e-07 5e-07\r\n"
         "1e-10 -2e-11 -4e-12\r\n-2e-11 1e-10 -2e-11\r\n-4e-12 -2e-11 1e-10\r\n0\r\n0\r\n";
    s += "KO K2\r\n0 2 4 0 7\r\n1.5\r\n5\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n0 0 1 1\r\n"
         "0 0.01 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 1 Tube\r\n"
         "0 0.01 0.001 0 2.2 1 1e9 C1\r\n0\r\n0\r\n";
    return s;
}

class ParallelFrequenciesTest : public RunFixture {
protected:
    void TearDown() override {
        matrix::SetWorkerThreads(0);
        SetInkabel({});
        RunFixture::TearDown();
    }
    // The result file's bytes of a run on `threads` threads after its
    // 128-byte header (whose text holds the time it was written), or the error.
    std::string RunOn(int threads, const std::string& file, std::string& error) {
        matrix::SetWorkerThreads(threads);
        error = Run(file);
        std::string bytes, readError;
        if (error.empty())
            EXPECT_TRUE(base::ReadFile(result_, bytes, readError)) << readError;
        return bytes.size() > 128 ? bytes.substr(128) : std::string();
    }
};

TEST_F(ParallelFrequenciesTest, ResultFileIsTheOneThreadFileToTheByte) {
    std::string error;
    const std::string serial = RunOn(1, CableSystem(), error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(serial.empty());
    // The run is not trivial: the far end of the cable sees the source.
    const Eigen::MatrixXcd Vf = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(Vf.rows(), 61);
    EXPECT_GT(Vf.cwiseAbs().maxCoeff(), 0);
    for (int threads : {2, 4, 7}) {
        SCOPED_TRACE(threads);
        const std::string parallel = RunOn(threads, CableSystem(), error);
        ASSERT_EQ(error, "");
        EXPECT_TRUE(parallel == serial);
    }
}

// A time run computes its cables' models (the tube's cross-section among
// them) on the worker threads too, with the same file.
TEST_F(ParallelFrequenciesTest, TimeRunFileIsTheOneThreadFileToTheByte) {
    std::string error;
    const std::string serial = RunOn(1, CableSystem("tid", "1e-07 401"), error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(serial.empty());
    const Eigen::MatrixXd Vt = Result().Get("Vt").Real();
    ASSERT_EQ(Vt.rows(), 401);
    EXPECT_GT(Vt.cwiseAbs().maxCoeff(), 0);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const std::string parallel = RunOn(threads, CableSystem("tid", "1e-07 401"), error);
        ASSERT_EQ(error, "");
        EXPECT_TRUE(parallel == serial);
    }
}

// Cables of one cross-section share its computation: a third cable with K2's
// rows over another length gives the file it gives when its rows are written
// with other number forms (the same cross-section, computed by itself), in a
// time run (its own delays) and a frequency run, on one thread and on several.
TEST_F(ParallelFrequenciesTest, CablesOfOneCrossSectionGiveTheFileOfTheirOwnComputations) {
    auto third = [](const std::string& diameter) {
        return "KO K3\r\n0 2 4 0 7\r\n2.75\r\n5\r\nGeometridata\r\n1 1 1e9 0 Ground\r\n"
               "0 0 1 1\r\n0 " +
               diameter + " 0.004 0.0005 0.0005 2.2 0 2.2 1 5.8e7 1 Tube\r\n"
               "0 0.01 0.001 0 2.2 1 1e9 C1\r\n0\r\n0\r\n";
    };
    for (const char* analysis : {"tid", "flog"}) {
        const std::string axis = analysis == std::string("tid") ? "1e-07 401" : "10000 1e9 61";
        const std::string system = CableSystem(analysis, axis);
        for (int threads : {1, 8}) {
            SCOPED_TRACE(std::string(analysis) + " on " + std::to_string(threads));
            std::string error;
            const std::string shared = RunOn(threads, system + third("0.01"), error);
            ASSERT_EQ(error, "");
            const std::string apart = RunOn(threads, system + third("1e-2"), error);
            ASSERT_EQ(error, "");
            ASSERT_FALSE(shared.empty());
            EXPECT_TRUE(shared == apart);
            // The third cable is in the network: without it the file differs.
            EXPECT_FALSE(RunOn(threads, system, error) == shared);
        }
    }
}

TEST_F(ParallelFrequenciesTest, FailureAtOneFrequencyGivesTheSerialRunsText) {
    // The cable model fails at the 20th and 40th frequencies (rows 19 and 39):
    // the serial run stops at the first; so must every other.
    RegisterCableModels();
    const InkabelRoutine shipped = Inkabel();
    ASSERT_TRUE(shipped);
    SetInkabel([shipped](cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& I,
                         const std::vector<kabeldata>& cables, const CableFrequencyData& d,
                         Eigen::Index ii) {
        if (ii == 19 || ii == 39)
            Fail("cable model failed at row " + std::to_string(ii));
        shipped(jw, Y, I, cables, d, ii);
    });
    std::string serialError, error;
    RunOn(1, CableSystem(), serialError);
    EXPECT_EQ(serialError, "cable model failed at row 19");
    for (int threads : {2, 4, 8}) {
        SCOPED_TRACE(threads);
        RunOn(threads, CableSystem(), error);
        EXPECT_EQ(error, serialError);
    }
}

// The cable models run on the worker threads too: two cables whose L·C has
// no positive eigenvalues stop every run with the first one's text.
TEST_F(ParallelFrequenciesTest, FailingCableModelsGiveTheFirstCablesText) {
    std::string file = CableSystem();
    const std::string good = "5e-07 1e-07 2e-08\r\n1e-07 5e-07 1e-07\r\n2e-08 1e-07 5e-07\r\n";
    const std::string bad =
        "-5e-07 1e-07 2e-08\r\n1e-07 -5e-07 1e-07\r\n2e-08 1e-07 -5e-07\r\n";
    file.replace(file.find(good), good.size(), bad);
    const size_t k1 = file.find("KO K1"), k2 = file.find("KO K2");
    std::string k3 = file.substr(k1, k2 - k1);
    k3.replace(0, 5, "KO K3");
    file += k3;
    std::string error;
    for (int threads : {1, 2, 4, 8}) {
        SCOPED_TRACE(threads);
        RunOn(threads, file, error);
        EXPECT_EQ(error, "Cable K1: L·C must have positive real eigenvalues");
    }
}

} // namespace
} // namespace yrlapro::test
