// The transfer-impedance file test on text and MAT files of both kinds, and
// on files that are neither.
#include "cable/checkzt/checkzt.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "tests/cable/checkzt/fuzz/CheckztCheck.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes small transfer-impedance files into a temporary folder and hands their paths to the
// check. Text and Mat each use one fixed file name, so a second call replaces the first file and a
// path has to be checked before the next call.
class checkztTest : public ::testing::Test {
protected:
    fs::path Text(const std::string& body) {
        const fs::path p = dir_ / "zt.ztr";
        EXPECT_EQ(base::WriteFileAtomic(p, body), "");
        return p;
    }
    fs::path Mat(double firstF, bool withZt) {
        const fs::path p = dir_ / "zt.mat";
        Eigen::MatrixXd f(2, 1);
        // The second frequency is fixed at 1e6, so firstF has to stay below it for the frequencies
        // to rise.
        f << firstF, 1e6;
        Eigen::MatrixXcd zt(2, 1);
        zt << std::complex<double>(1e-3, 0), std::complex<double>(2e-3, 5e-4);
        matrix::MatVariables v{{"f", matrix::MatValue::Double(f)}};
        if (withZt)
            v.Set("Zt", matrix::MatValue::Complex(zt));
        matrix::SaveMat(p, v, matrix::MatSaveMode::Write);
        return p;
    }
    TempDir temp_;
    // Has to stay below temp_: members are initialised in the order they are declared, and this
    // one takes its value from temp_.
    const fs::path dir_ = temp_.path();
};

TEST_F(checkztTest, TextFiles) {
    struct Case {
        const char* what;
        const char* body;
        int K;
    };
    // K is 2 when the first frequency is 0, 1 when it is higher and 0 for a refusal. An accepted
    // line holds three numbers, the frequency first, and the frequencies must rise.
    const Case cases[] = {
        {"header, empty line, from 0 Hz", "* Zt of a braid\n\n0 1e-3 0\n1e6 2e-3 5e-4\n", 2},
        {"from 1 MHz", "* Zt of a braid\n\n1e6 2e-3 5e-4\n2e6 3e-3 6e-4\n", 1},
        {"two numbers a line", "0 1e-3\n1e6 2e-3\n", 0},
        {"header lines only", "* one\n* two\n", 0},
        {"empty file", "", 0},
        {"a word among the numbers", "0 1e-3 0\n1e6 x 5e-4\n", 0},
        {"frequencies going down", "1e6 2e-3 5e-4\n0 1e-3 0\n", 0},
    };
    for (const Case& c : cases) {
        const kabel::ZtFileCheck r = kabel::checkzt(Text(c.body));
        EXPECT_EQ(r.K, c.K) << c.what;
        // A reason is given exactly when the file is refused.
        EXPECT_EQ(r.reason.empty(), c.K != 0) << c.what << ": " << r.reason;
    }
}

TEST_F(checkztTest, MatFiles) {
    EXPECT_EQ(kabel::checkzt(Mat(0, true)).K, kabel::StartsAtZero);
    EXPECT_EQ(kabel::checkzt(Mat(10, true)).K, kabel::StartsAboveZero);
    EXPECT_EQ(kabel::checkzt(Mat(0, false)).K, kabel::NotTransferImpedance);
}

TEST_F(checkztTest, MissingOrNoFile) {
    EXPECT_EQ(kabel::checkzt(dir_ / "none.ztr").K, kabel::NotTransferImpedance);
    // A folder and an empty path are ordinary refusals too; an exception would fail the test.
    EXPECT_EQ(kabel::checkzt(dir_).K, kabel::NotTransferImpedance);
    const kabel::ZtFileCheck none = kabel::checkzt({});
    EXPECT_EQ(none.K, kabel::NotTransferImpedance);
    EXPECT_FALSE(none.reason.empty());
}

TEST(checkztFuzzSeeds, EverySeedPasses) {
    const std::vector<fs::path> files = fuzzseeds::Files("cable/checkzt", "checkzt");
    // Without a minimum, an empty or misplaced seed folder would let the loop pass with nothing
    // checked.
    ASSERT_GE(files.size(), 2u);
    for (const fs::path& file : files)
        EXPECT_EQ(checkztcheck::Check(fuzzseeds::Bytes(file)), "") << file.filename();
}

} // namespace
