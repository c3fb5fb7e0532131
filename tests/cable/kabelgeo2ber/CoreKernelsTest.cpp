// The simulation core's variants of the kernels and its array functions.
#include "cable/kabelgeo2ber/CoreKernels.h"

#include "platform/matrix/Module.h"
#include "tests/cable/kabelgeo2ber/TestGeometry.h"

#include <gtest/gtest.h>

#include <string>

using Eigen::MatrixXd;
using Eigen::VectorXd;
using namespace kabeltest;

namespace {

// Capacitance scales with the permittivity, so a solver result found with kEps0Kernel, times this
// ratio, is what the core's moment method must give.
const double kRatio = kabel::kEps0Closed / kabel::kEps0Kernel;
// One row of zeros, paired with a segment count of 0 below, is how these calls say that there are
// no strips.
const MatrixXd kNoStrips = MatrixXd::Zero(1, 2);
const VectorXd kNoSegments = VectorXd::Zero(1);

TEST(CoreKernels, MomentMethodTakesTheClosedFormPermittivity) {
    const MatrixXd yzr = rows({{0, 5, 0.5}, {3, 5, 0.7}});
    const VectorXd td = vec({0.2, 0}), er = vec({3, 1});
    const MatrixXd x = rows({{-4, -2}}), y = rows({{1, 1}});
    const kabel::Capacitances solver = kabel::CEcirkmom(-1, yzr, td, er, 4, x, y, vec({30}));
    const kabel::Capacitances core = kabel::core::CEcirkmom(-1, yzr, td, er, 4, x, y, vec({30}));
    // The difference is measured against the norm of the whole matrix, so a small coupling term is
    // not held to 1e-12 of its own size.
    EXPECT_LT((core.ct - kRatio * solver.ct).norm() / solver.ct.norm(), 1e-12);
    EXPECT_LT((core.c0t - kRatio * solver.c0t).norm() / solver.c0t.norm(), 1e-12);

    const MatrixXd inner = rows({{1, 0, 0.5}, {-1, 0.5, 0.4}});
    const kabel::Capacitances tubeSolver =
        kabel::ljCtubmom(4, 90, inner, vec({0.2, 0}), vec({2, 1}), 4, 1.5);
    const kabel::Capacitances tubeCore =
        kabel::core::ljCtubmom(4, 90, inner, vec({0.2, 0}), vec({2, 1}), 4, 1.5);
    EXPECT_LT((tubeCore.ct - kRatio * tubeSolver.ct).norm() / tubeSolver.ct.norm(), 1e-12);
}

TEST(CoreKernels, ClosedFormsAreTheSolversOwn) {
    // A single bare wire has a closed form, which takes kEps0Closed in the solver already. The
    // results must therefore be equal to the last bit, with no kRatio between them.
    const MatrixXd wire = rows({{0, 10, 1}});
    EXPECT_EQ(
        kabel::core::CEcirkmom(-1, wire, vec({0}), vec({1}), 6, kNoStrips, kNoStrips, kNoSegments)
            .ct,
        kabel::CEcirkmom(-1, wire, vec({0}), vec({1}), 6, kNoStrips, kNoStrips, kNoSegments).ct);
    const MatrixXd off = rows({{1, 1, 0.5}});
    EXPECT_EQ(kabel::core::ljCtubmom(4, 300, off, vec({0}), vec({1}), 8, 2).ct,
              kabel::ljCtubmom(4, 300, off, vec({0}), vec({1}), 8, 2).ct);
}

TEST(CoreKernels, NoColumnMessageOfTheSolver) {
    try {
        // The wire rows have two columns where the other calls pass three, so the call must throw;
        // reaching FAIL() means that the bad table was accepted.
        kabel::core::CEcirkmom(1, rows({{0, 0}, {3, 0}}), vec({0, 0}), vec({1, 1}), 2, kNoStrips,
                               kNoStrips, kNoSegments);
        FAIL();
    } catch (const matrix::ModuleError& e) {
        EXPECT_EQ(std::string(e.what()).find("indata"), std::string::npos);
    }
}

TEST(CoreKernels, Plankorsning2KeepsTheCutStripsAttributes) {
    const MatrixXd one = rows({{0, 1, 0, 0, 1, 2, 3, 4}});
    EXPECT_EQ(kabel::core::plankorsning2(one), one);
    // The strips cross at (2, 2). The first is cut into two pieces that keep its last four
    // columns, and the second stays whole as row 2.
    const MatrixXd in = rows({{0, 4, 2, 2, 1, 2, 3, 5}, {2, 2, 0, 4, 6, 7, 8, 5}});
    const MatrixXd out = kabel::core::plankorsning2(in);
    ASSERT_EQ(out.rows(), 3);
    EXPECT_EQ(out.row(0).tail(4), in.row(0).tail(4));
    EXPECT_EQ(out.row(1).tail(4), in.row(0).tail(4));
    EXPECT_EQ(out.row(2), in.row(1));
    // The same cross with five columns, the width that the solver's own plankorsning2 takes, is
    // refused here.
    EXPECT_THROW(kabel::core::plankorsning2(rows({{0, 4, 2, 2, 1}, {2, 2, 0, 4, 1}})),
                 matrix::ModuleError);
}

TEST(CoreKernels, NdgridBlkdiagCreduce) {
    const kabel::core::Grid g = kabel::core::ndgrid(vec({1, 2, 3}), vec({7, 8}));
    ASSERT_EQ(g.X1.rows(), 3);
    ASSERT_EQ(g.X1.cols(), 2);
    // X1 repeats the first vector down the rows and X2 the second along the columns, so entry (2,
    // 1) pairs 3 with 8.
    EXPECT_EQ(g.X1(2, 1), 3);
    EXPECT_EQ(g.X2(2, 1), 8);
    EXPECT_EQ(kabel::core::ndgrid(vec({1, 2})).X2(0, 1), 2);
    const MatrixXd b = kabel::core::blkdiag({MatrixXd::Ones(1, 1), MatrixXd::Constant(2, 2, 3)});
    EXPECT_EQ(b, rows({{1, 0, 0}, {0, 3, 3}, {0, 3, 3}}));
    EXPECT_EQ(kabel::core::blkdiag({}).size(), 0);
    EXPECT_EQ(kabel::core::Creduce({2}, b), b);
}

TEST(CoreKernels, IpermuteUndoesAPermutation) {
    const MatrixXd a = rows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(kabel::core::ipermute(a, {2, 1}), a.transpose());
    EXPECT_EQ(kabel::core::ipermute(a, {1, 2}), a);
    // permute(c, [3 1 2]) of a column c is a row: ipermute brings it back.
    EXPECT_EQ(kabel::core::ipermute(rows({{1, 2, 3}}), {3, 1, 2}), rows({{1}, {2}, {3}}));
    // Undoing {3, 1, 2} on a 2 by 3 matrix would give 3 by 1 by 2, which no matrix can hold.
    EXPECT_THROW(kabel::core::ipermute(a, {3, 1, 2}), matrix::ModuleError);
    // A repeated dimension is not a permutation.
    EXPECT_THROW(kabel::core::ipermute(a, {1, 1}), matrix::ModuleError);
}

} // namespace
