/*
 * Checks the code mattyp gives for a saved result file, by rewriting result.mat in the scratch
 * folder for each case and reading it back.
 */
#include "results/common/MatFileType.h"

#include "tests/results/common/ResultFixture.h"

namespace results::test {
namespace {

class MatFileType : public ResultFiles {};

TEST_F(MatFileType, KindFromTheLeadingLetters) {
    struct Case {
        const char* typ;
        double code;
    };
    // Letters after the first decide: FIlter gives 1, FDATA 3 and fdtd 5, while a lone F gives -1,
    // as an unknown text does.
    const Case cases[] = {{"Ekvivalent", 0}, {"FIlter", 1},   {"Tidsdata", 2}, {"FDATA", 3},
                          {"Zdata", 4},      {"Resultat", 5}, {"Krets", 6},    {"MoM", 7},
                          {"fdtd", 5},       {"F", -1},       {"x", -1},       {"", -1}};
    for (const Case& c : cases) {
        Save({{"typ", matrix::MatValue::Text(c.typ)}});
        EXPECT_EQ(mattyp(Path("result.mat")), c.code) << c.typ;
    }
    Save({{"typ", matrix::MatValue::Scalar(6)}});
    EXPECT_EQ(mattyp(Path("result.mat")), 6);
    Save({{"x", matrix::MatValue::Scalar(1)}});
    EXPECT_EQ(mattyp(Path("result.mat")), -1);
    EXPECT_EQ(mattyp(Path("missing.mat")), -1);
}

} // namespace
} // namespace results::test
