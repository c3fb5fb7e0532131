/*
 * Checks the grid cell model without a view: text goes in through setData, and the tests read back
 * the stored cell, the change signal and the titles. The model works on the caller's grids, so
 * tests can inspect or alter those directly.
 */
#include "solver/shell/CellGridModel.h"

#include "solver/project/InputGrids.h"

#include <gtest/gtest.h>

using quill::GridKind;

// Typing: a foreign decimal mark is corrected once; the modified mark
// follows the columns that carry input.
TEST(CellGridModel, TypingCorrectsTheMarkAndReportsChanges) {
    // Correction goes by grid and column, not by whether the text is a number: "t.1" changes in
    // Imp column 6, while "tag.x" stays in Volt column 5.
    const struct {
        GridKind kind;
        int column;
        const char* typed;
        const char* stored;
        bool modified;
    } cases[] = {
        {GridKind::Wire, 1, "1.5", "1,5", true},   {GridKind::Wire, 9, "a.b.c", "a,b.c", true},
        {GridKind::Volt, 5, "tag.x", "tag.x", false}, {GridKind::Volt, 4, "v.dat", "v.dat", false},
        {GridKind::Volt, 2, "2.5", "2,5", true},   {GridKind::Imp, 6, "t.1", "t,1", true},
        {GridKind::Imp, 5, "z.dat", "z.dat", false}, {GridKind::CurrSource, 3, "0,5", "0,5", true},
    };
    for (const auto& c : cases) {
        quill::InputGrids grids(3, 3, 3, 3);
        CellGridModel model(grids, c.kind, ',');
        int modified = 0;
        // Counting emissions, rather than setting a flag, also catches a signal sent twice for one
        // edit.
        QObject::connect(&model, &CellGridModel::Modified, [&] { ++modified; });
        ASSERT_TRUE(model.setData(model.index(1, c.column), QString(c.typed), Qt::EditRole));
        EXPECT_EQ(grids.Grid(c.kind)[1][static_cast<std::size_t>(c.column)], c.stored) << c.typed;
        EXPECT_EQ(modified, c.modified ? 1 : 0) << c.typed;
    }
}

TEST(CellGridModel, WireIdsAreFixedAndTitlesCarryTheUnit) {
    quill::InputGrids grids(3, 1, 1, 1);
    CellGridModel model(grids, GridKind::Wire, '.');
    // Column 0 shows the row index plus one, so row 2 reads "3".
    EXPECT_FALSE(model.setData(model.index(2, 0), QString("9"), Qt::EditRole));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "3");
    EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Radius [m]");
    // Changed after the model was built: titles must follow the current unit, 1000 giving mm.
    grids.WireGridUnit = 1000;
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "x1 [mm]");
    CellGridModel imp(grids, GridKind::Imp, '.');
    EXPECT_EQ(imp.columnCount(), 7);
    EXPECT_EQ(imp.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Resistance [Ohm]");
}
