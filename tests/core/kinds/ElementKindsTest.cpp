// Circuit-row letters: each once, looked up as written.
#include "core/kinds/ElementKinds.h"

#include <gtest/gtest.h>

#include <set>

namespace kinds {
namespace {

TEST(ElementKinds, EachLetterOnceAndEachBranchBlockOnce) {
    std::set<char> letters;
    std::set<BranchBlock> blocks;
    for (const ElementKind& e : Elements()) {
        EXPECT_TRUE(letters.insert(e.letter).second) << e.letter;
        EXPECT_EQ(FindElement(e.letter), &e);
        if (e.branch != BranchBlock::None) {
            EXPECT_TRUE(blocks.insert(e.branch).second) << e.letter;
        }
    }
    // The core's six blocks of branch rows, each held by one letter.
    EXPECT_EQ(blocks.size(), 6u);
}

TEST(ElementKinds, PointsOfRowsAndUnknownLetters) {
    struct Case {
        char letter;
        int points;
    };
    for (const Case c : {Case{'A', 1}, {'B', 1}, {'J', 1}, {'R', 2}, {'V', 2}, {'M', 0}}) {
        ASSERT_NE(FindElement(c.letter), nullptr) << c.letter;
        EXPECT_EQ(FindElement(c.letter)->points, c.points) << c.letter;
    }
    // "K" marks coupling entries built by the core, never a drawn row.
    for (char letter : {'K', 'r', 'z', '\0', ' '})
        EXPECT_EQ(FindElement(letter), nullptr) << int(letter);
}

} // namespace
} // namespace kinds
