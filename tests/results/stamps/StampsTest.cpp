/*
 * Stamps a time with a name, and a list of node names, into a saved result file and reads them
 * back through text files, checking that the other variables come through unchanged. A helper
 * saves a result that already holds both stamped variables, so the writes replace values instead
 * of adding them. The failures covered are a names file and a result file that do not exist.
 */
#include "results/stamps/Stamps.h"

#include "tests/results/common/ResultFixture.h"

#include "platform/matrix/Module.h"

namespace results::test {
namespace {

using matrix::MatValue;

class Stamps : public ResultFiles {
protected:
    std::filesystem::path Result() {
        auto vars = EmptySystemResult();
        vars.Set("nollber", Flags({0, 1}));
        vars.Set("TimeName", MatValue::CellRow({MatValue::Text("old"), MatValue::Text("run")}));
        vars.Set("Nodnamn", MatValue::CellRow({MatValue::Text("n1")}));
        return Save(vars);
    }
};

TEST_F(Stamps, SavedTwiceLeavesOneVariableAndTheRestUnchanged) {
    const auto file = Result();
    const matrix::MatVariables before = matrix::LoadMat(file);
    mlfSavetimename(file, "2012-05-04; 13:07", "first");
    mlfSavetimename(file, "2012-05-04; 13:08", "Projekt ÅÄÖ");
    ASSERT_EQ(base::WriteFileAtomic(Path("names.txt"), "a\n\nc\n"), "");
    mlfSavenodenames(file, Path("names.txt"));
    mlfSavenodenames(file, Path("names.txt"));
    const matrix::MatVariables after = matrix::LoadMat(file);
    // Holds because Result already set TimeName and Nodnamn; a second copy or a dropped variable
    // would break it.
    EXPECT_EQ(after.Names(), before.Names());
    for (const auto& [name, value] : before) {
        if (name != "TimeName" && name != "Nodnamn") {
            EXPECT_EQ(after.Get(name), value) << name;
        }
    }

    mlfGettimename(file, Path("time.txt"));
    EXPECT_EQ(Read("time.txt"), "2012-05-04; 13:08\nProjekt ÅÄÖ");
    mlfGetnodenames(file, Path("nodes.txt"));
    EXPECT_EQ(Read("nodes.txt"), "a\n\nc"); // the final line break adds no name
}

TEST_F(Stamps, EdgeCasesOfNodeNames) {
    const auto file = Result();
    mlfGetnodenames(file, Path("one.txt"));
    EXPECT_EQ(Read("one.txt"), "n1");

    // No bytes means no names: the n1 stored by Result is replaced, not kept, and the text read
    // back is empty.
    ASSERT_EQ(base::WriteFileAtomic(Path("empty.txt"), ""), "");
    mlfSavenodenames(file, Path("empty.txt"));
    mlfGetnodenames(file, Path("none.txt"));
    EXPECT_EQ(Read("none.txt"), "");

    try {
        mlfSavenodenames(file, Path("missing.txt"));
        // Without this, a call that returns normally would skip the handler and the test would
        // pass.
        FAIL();
    } catch (const matrix::ModuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Filen " + Path("missing.txt").string() + " kunde inte öppnas");
    }
    EXPECT_THROW(mlfGettimename(Path("nofile.mat"), Path("t.txt")), matrix::ModuleError);
}

} // namespace
} // namespace results::test
