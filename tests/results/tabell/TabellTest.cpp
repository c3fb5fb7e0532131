/*
 * Converts saved system results to two text tables, V.dat and I.dat, and reads them back. The
 * cases fill in an empty result, save it, and compare the returned pair and the rows, which hold a
 * frequency followed by a real and an imaginary column per node or current.
 */
#include "results/tabell/Tabell.h"

#include "tests/results/common/ResultFixture.h"

#include "platform/matrix/Module.h"

#include <complex>

namespace results::test {
namespace {

using matrix::MatValue;
using cd = std::complex<double>;
using Rows = std::vector<std::vector<double>>;

class Tabell : public ResultFiles {
protected:
    Eigen::RowVector2d Convert(const matrix::MatVariables& vars) {
        return mlfMat2tabell(Save(vars), Path("V.dat"), Path("I.dat"));
    }
};

TEST_F(Tabell, NothingToTabulate) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    EXPECT_EQ(mlfMatistabell(Save(vars)), 0);
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(0, 0));
    EXPECT_FALSE(std::filesystem::exists(Path("V.dat")));
}

// The flags have opposite senses: a 1 in nollber marks a node without stored values, while a 0 in
// logIber marks such a current. So the 5 in V_DC lands at the second node, after a 0 0 pair, and
// the two stored currents go to places 1 and 3 of three.
TEST_F(Tabell, DcAndTwoSinusoidsZeroHertzFirst) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({1, 0}));
    vars.Set("logIber", Flags({1, 0, 1}));
    vars.Set("V_DC", MatValue::Scalar(5));
    vars.Set("I_DC", MatValue::Double(Eigen::RowVector2d(0.5, -0.5)));
    vars.Set("fsinus", Column({50, 100}));
    Eigen::MatrixXcd vs(2, 1), is(2, 2);
    vs << cd(1, 2), cd(3, -4);
    is << cd(0.1, 0.2), cd(0.3, 0.4), cd(0.5, 0.6), cd(0.7, 0.8);
    vars.Set("Vsinus", MatValue::Complex(vs));
    vars.Set("Isinus", MatValue::Complex(is));
    EXPECT_EQ(mlfMatistabell(Save(vars)), 1);
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(2, 3));
    EXPECT_EQ(Table("V.dat"), (Rows{{0, 0, 0, 5, 0}, {50, 0, 0, 1, 2}, {100, 0, 0, 3, -4}}));
    EXPECT_EQ(base::SplitLines(Read("V.dat")).front(),
              "   0.000000e+00  0  0   5.000000e+00   0.000000e+00");
    EXPECT_EQ(Table("I.dat"), (Rows{{0, 0.5, 0, 0, 0, -0.5, 0},
                                    {50, 0.1, 0.2, 0, 0, 0.3, 0.4},
                                    {100, 0.5, 0.6, 0, 0, 0.7, 0.8}}));
}

TEST_F(Tabell, SinusoidsWithoutDcAndMismatch) {
    auto vars = EmptySystemResult();
    vars.Set("nollber", Flags({0}));
    vars.Set("fsinus", Column({50}));
    vars.Set("Vsinus", MatValue::Complex(Eigen::MatrixXcd::Constant(1, 1, cd(1, -1))));
    EXPECT_EQ(Convert(vars), Eigen::RowVector2d(1, 0));
    EXPECT_EQ(Table("V.dat"), (Rows{{50, 1, -1}}));
    // With no currents, I.dat still gets its frequency column, and no line break ends the text.
    EXPECT_EQ(Read("I.dat"), "   5.000000e+01");

    // Two columns of values for the single node in nollber are refused.
    vars.Set("Vsinus", MatValue::Complex(Eigen::MatrixXcd::Zero(1, 2)));
    EXPECT_THROW(Convert(vars), matrix::ModuleError);
}

} // namespace
} // namespace results::test
