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
    // The circuit module reads a grounding row's two ends, and every row as
    // far as its name after its points and values.
    struct Case {
        char letter;
        int points, circuitEnds, circuitFields;
    };
    for (const Case c : {Case{'A', 1, 1, 4},
                         {'B', 1, 1, 4},
                         {'J', 1, 2, 6},
                         {'R', 2, 2, 7},
                         {'V', 2, 2, 13},
                         {'M', 0, 0, 5},
                         {'X', 2, 2, 6},
                         {'Y', 2, 2, 12}}) {
        ASSERT_NE(FindElement(c.letter), nullptr) << c.letter;
        EXPECT_EQ(FindElement(c.letter)->points, c.points) << c.letter;
        EXPECT_EQ(FindElement(c.letter)->circuitEnds, c.circuitEnds) << c.letter;
        EXPECT_EQ(FindElement(c.letter)->circuitFields, c.circuitFields) << c.letter;
    }
    // A row holds at least its letter, its ends' coordinates and its name.
    for (const ElementKind& e : Elements())
        EXPECT_GE(e.circuitFields, 2 + 2 * e.circuitEnds) << e.letter;
    // "K" marks coupling entries built by the core, never a drawn row.
    for (char letter : {'K', 'r', 'z', '\0', ' '})
        EXPECT_EQ(FindElement(letter), nullptr) << int(letter);
}

} // namespace
} // namespace kinds
