/*
 * Saves small result files that differ in f and Svep and compares the scale that is read back from
 * each.
 */
#include "results/fyskal/Fyskal.h"

#include "tests/results/common/ResultFixture.h"

#include "platform/matrix/Module.h"

namespace results::test {
namespace {

class Fyskal : public ResultFiles {};

TEST_F(Fyskal, TwiceTheFrequencyStep) {
    struct Case {
        std::vector<double> f;
        double svep;
        double scale;
    };
    // Steps of 10 give 2 · 10 = 20; an empty f, or Svep 1 in spite of steps of 10, gives 1.
    for (const Case& c : {Case{{0, 10, 20, 30}, 0, 20}, Case{{}, 0, 1}, Case{{0, 10, 20}, 1, 1}}) {
        auto vars = EmptySystemResult();
        vars.Set("f", Column(c.f));
        vars.Set("Svep", matrix::MatValue::Scalar(c.svep));
        EXPECT_EQ(mlfMat2fyskal(Save(vars)), c.scale);
    }
    // A single frequency has no step to double, so it throws, unlike the empty list.
    auto one = EmptySystemResult();
    one.Set("f", Column({0}));
    EXPECT_THROW(mlfMat2fyskal(Save(one)), matrix::ModuleError);
}

} // namespace
} // namespace results::test
