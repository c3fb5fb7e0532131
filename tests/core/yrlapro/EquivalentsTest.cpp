// Equivalents of small networks: written, read back by an independent reader,
// and used as generators in place of the network they stand for.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/Equivalents.h"

#include <clocale>
#include <cmath>
#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;

std::string EquivalentFile(const std::string& keyword, const std::string& axis, int next,
                           const std::vector<std::string>& points, const std::string& nodes,
                           const std::vector<std::string>& rows, const std::string& sveng = "-1") {
    std::string s = ComputationFile(keyword, axis, next, points, nodes, rows, sveng);
    s.replace(s.find("Beräkningsnoder"), 15, "Ekvivalentnoder");
    return s;
}

class EquivalentsTest : public RunFixture {
protected:
    matrix::MatVariables Ekvdata() const { return matrix::LoadMat(dir_ / "ekvdata.mat"); }
    // Page l of Z.
    Eigen::MatrixXcd Page(const matrix::MatVariables& v, Eigen::Index l) const {
        const matrix::MatValue& Z = v.Get("Z");
        const Eigen::Index p = Z.Rows();
        return Z.ComplexValues().middleCols(l * p, p);
    }
    std::string Text(const std::string& name) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(dir_ / name, text, error)) << error;
        return text;
    }
};

// A Dirac of 1 V behind 50 Ω across 50 Ω: 0.5 V from 25 Ω at every frequency.
const std::vector<std::string> kDivider = {"V 1 0 1 1 7 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1",
                                           "R 2 1 2 0 50 R2", "A 2 1 A1"};

TEST_F(EquivalentsTest, TheveninOfADivider) {
    ASSERT_EQ(Run(EquivalentFile("flin", "0 1000000 5", 2, {"1 0 0"}, "0 1", kDivider)), "");
    EXPECT_FALSE(fs::exists(result_)) << "an equivalent writes no result skeleton";
    const matrix::MatVariables v = Ekvdata();
    const Eigen::MatrixXcd U0 = v.Get("U0").ComplexValues();
    ASSERT_EQ(U0.rows(), 5);
    ASSERT_EQ(U0.cols(), 1);
    for (Eigen::Index l = 0; l < 5; ++l) {
        EXPECT_NEAR(std::abs(U0(l, 0) - 0.5), 0, 1e-12);
        EXPECT_NEAR(std::abs(Page(v, l)(0, 0) - 25.0), 0, 1e-9);
    }
    EXPECT_EQ(v.Get("fmax").ToScalar(), 1e6);
    EXPECT_EQ(v.Get("typ").Text(), "Equivalent");
    EXPECT_EQ(Text("ekvinfo.txt"),
              "Number of nodes: 1\nNumber of frequencies: 5\nHighest frequency: 1 MHz\n");
}

TEST_F(EquivalentsTest, TwoPortsOfATee) {
    // Arms of 10 and 20 Ω to a 30 Ω leg; 1 A (a Dirac) into the first port.
    ASSERT_EQ(Run(EquivalentFile("flin", "0 1000 3", 3, {"1 0 0", "2 0 0"}, "0 1 2",
                                 {"I 1 0 1 1 7 1 0 0 0 0 0 I1", "R 1 1 2 1 10 R1",
                                  "R 3 1 2 1 20 R2", "R 2 1 2 0 30 R3", "A 1 1 A1", "A 3 1 A2"},
                                 "0")),
              "");
    const matrix::MatVariables v = Ekvdata();
    Eigen::Matrix2cd want;
    want << 40.0, 30.0, 30.0, 50.0;
    for (Eigen::Index l = 0; l < 3; ++l) {
        EXPECT_NEAR((Page(v, l) - want).norm(), 0, 1e-9) << "page " << l;
        EXPECT_NEAR(std::abs(v.Get("U0").ComplexValues()(l, 0) - 40.0), 0, 1e-9);
        EXPECT_NEAR(std::abs(v.Get("U0").ComplexValues()(l, 1) - 30.0), 0, 1e-9);
    }
    EXPECT_EQ(v.Get("typ").Text(), "Ekvivalent");
    EXPECT_EQ(Text("ekvinfo.txt"),
              "Antal noder: 2\nAntal frekvenser: 3\nHögsta frekvens: 1000 Hz\n");
    // Names, order, classes and shapes as another program reads them.
    result_ = dir_ / "ekvdata.mat";
    EXPECT_TRUE(Python("check_equivalent_mat.py", "2 2 3 1000 Ekvivalent 40 30 30 50"));
}

TEST_F(EquivalentsTest, ParallelRcAndAZeroPoint) {
    const double R = 100, C = 1e-6;
    ASSERT_EQ(Run(EquivalentFile("flin", "0 10000 11", 2, {"1 0 0", "1 1 0"}, "0 1",
                                 {"I 1 0 1 1 7 1 0 0 0 0 0 I1", "R 1 1 1 0 100 R1",
                                  "C 1 1 2 0 1e-06 0 C1", "A 1 1 A1"})),
              "");
    const matrix::MatVariables v = Ekvdata();
    EXPECT_EQ(v.Get("nP").ToScalar(), 2);
    EXPECT_EQ(v.Get("nollber").Real(), Eigen::Vector2d(0, 1));
    ASSERT_EQ(v.Get("Z").Dimensions(), (matrix::MatValue::Dims{1, 1, 11}));
    for (Eigen::Index l = 0; l < 11; ++l) {
        // A sweep from 0 Hz starts a millionth of a step above 0.
        const double w = 2 * std::numbers::pi * 1000.0 * (l == 0 ? 1e-6 : double(l));
        const cd want = R / cd(1, w * R * C);
        EXPECT_NEAR(std::abs(Page(v, l)(0, 0) - want) / std::abs(want), 0, 1e-9) << l;
    }
}

// The equivalent of a network, loaded, gives what the network gives loaded.
TEST_F(EquivalentsTest, UsedAsAGeneratorItMatchesTheNetwork) {
    const std::vector<std::string> net = {"V 1 0 1 1 7 1 0 0 0 0 0 V1", "R 1 1 2 1 10 R1",
                                          "C 2 1 2 0 1e-06 0 C1",       "R 2 1 3 1 20 R2",
                                          "R 3 1 3 0 30 R3",            "A 2 1 A1",
                                          "A 3 1 A2"};
    const std::vector<std::string> loads = {"R 1 1 1 0 50 RL1", "R 2 1 2 0 70 RL2", "A 1 1 B1",
                                            "A 2 1 B2"};
    const std::string axis = "0 20000 21";
    ASSERT_EQ(Run(EquivalentFile("flin", axis, 3, {"1 0 0", "2 0 0"}, "0 1 2", net)), "");
    fs::rename(dir_ / "ekvdata.mat", dir_ / "ekv.mat");
    std::vector<std::string> loaded = net;
    loaded.insert(loaded.end(), {"R 2 1 4 0 50 RL1", "R 3 1 5 0 70 RL2"});
    ASSERT_EQ(Run(ComputationFile("flin", axis, 3, {"1 0 0", "2 0 0"}, "0 1 2", loaded)), "");
    const Eigen::MatrixXcd full = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(Run(ComputationFile("flin", axis, 3, {"1 0 0", "2 0 0"}, "0 1 2", loads) +
                  "PP P1\r\n0 1 2\r\n2\r\nE 0\r\nekv.mat\r\n"),
              "");
    const Eigen::MatrixXcd viaEquivalent = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(viaEquivalent.rows(), full.rows());
    ASSERT_EQ(viaEquivalent.cols(), 2);
    // The file holds its data from 0 Hz; a sweep from 0 Hz starts a millionth
    // of a step above it, where the data are interpolated.
    for (Eigen::Index l = 0; l < full.rows(); ++l)
        EXPECT_LT((viaEquivalent.row(l) - full.row(l)).cwiseAbs().maxCoeff(), l == 0 ? 1e-6 : 1e-9)
            << l;
}

// Analysis above the stored frequencies: the impedances hold their last page
// (the voltages there fall to 0, as for any frequency-data generator).
TEST_F(EquivalentsTest, ImpedancesHoldAboveTheirData) {
    ASSERT_EQ(Run(EquivalentFile("flin", "0 1000 5", 2, {"1 0 0"}, "0 1", kDivider)), "");
    fs::rename(dir_ / "ekvdata.mat", dir_ / "ekv.mat");
    // Loaded by 25 Ω: 0.25 V where the stored 0.5 V applies.
    ASSERT_EQ(Run(ComputationFile("flin", "0 2000 9", 2, {"1 0 0"}, "0 1",
                                  {"R 1 1 1 0 25 RL", "A 1 1 B1"}) +
                  "PP P1\r\n0 1\r\n2\r\nE 0\r\nekv.mat\r\n"),
              "");
    const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(v.rows(), 9);
    for (Eigen::Index l = 0; l <= 3; ++l)
        EXPECT_NEAR(std::abs(v(l, 0) - 0.25), 0, 1e-9) << l;
    for (Eigen::Index l = 5; l < 9; ++l)
        EXPECT_EQ(v(l, 0), cd(0)) << l;
}

TEST_F(EquivalentsTest, AnAxisTheFileCannotHoldStops) {
    // A DC source, which every axis keeps.
    const std::vector<std::string> dc = {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1",
                                         "R 2 1 2 0 50 R2", "A 2 1 A1"};
    const std::string msg =
        "An equivalent needs analysis frequencies evenly spaced from 0 Hz (\"flin\" from 0)";
    for (const auto& [keyword, axis] : std::vector<std::pair<std::string, std::string>>{
             {"flog", "10 1000 3"}, {"flin", "10 1000 3"}, {"flist", "0 10 30"}, {"tid", "1e-6 11"}}) {
        SCOPED_TRACE(keyword + " " + axis);
        EXPECT_EQ(Run(EquivalentFile(keyword, axis, 2, {"1 0 0"}, "0 1", dc)), msg);
        EXPECT_FALSE(fs::exists(dir_ / "ekvdata.mat"));
    }
    // An even list from 0 is the same axis as "flin".
    EXPECT_EQ(Run(EquivalentFile("flist", "0 10 20", 2, {"1 0 0"}, "0 1", dc)), "");
    EXPECT_NEAR(std::abs(Page(Ekvdata(), 2)(0, 0) - 25.0), 0, 1e-9);
}

TEST(EquivalentInfo, FrequencyText) {
    const struct {
        double fmax, sveng;
        const char* line;
    } cases[] = {{1e6, 0, "Högsta frekvens: 1 MHz"},
                 {999999.5, -1, "Highest frequency: 999999.5 Hz"},
                 {2.5e7, 1, "Highest frequency: 25 MHz"}};
    // The same text under a decimal comma, which must not cut "999999.5" short.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "sv_SE.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_NUMERIC, locale)) << locale;
        for (const auto& c : cases)
            EXPECT_EQ(EquivalentInfo(3, 100, c.fmax, c.sveng)[2], c.line) << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(EquivalentsTest, InfoFileTakesTextsListsAndNumbers) {
    using matrix::MatValue;
    const struct {
        const char* name;
        MatValue info;
        std::string text;
    } cases[] = {
        {"cell list", MatValue::CellRow({MatValue::Text("Number of nodes: 3"), MatValue::Text(""),
                                         MatValue::Scalar(2.5)}),
         "Number of nodes: 3\n\n2.5\n"},
        {"character matrix", MatValue::CharMatrix({"first", "second line"}),
         "first\nsecond line\n"},
        {"number", MatValue::Scalar(42), "42\n"},
    };
    for (const auto& c : cases) {
        ekvinfofil(c.info, dir_);
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(dir_ / "ekvinfo.txt", text, error)) << error;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(EquivalentsTest, ErrorFileGrowsByALineAndAFailedAppendKeepsIt) {
    const fs::path file = dir_ / "error.txt";
    hittafelfil(3, dir_);
    hittafelfil(-12, dir_);
    hittafelfil(2.5, dir_); // not an integer: %i writes it as %e
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file, text, error)) << error;
    EXPECT_EQ(text, "3\n-12\n2.500000e+00\n");
    base::FailNthAtomicWrite(1);
    EXPECT_NE(ModuleErrorOf([&] { hittafelfil(7, dir_); }), "");
    base::FailNthAtomicWrite(0);
    std::string after;
    ASSERT_TRUE(base::ReadFile(file, after, error)) << error;
    EXPECT_EQ(after, text);
}

} // namespace
} // namespace yrlapro::test
