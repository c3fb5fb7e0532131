/*
 * Checks that matrix parameter files survive the way from values to text and back, and that
 * damaged or unsuitable input is refused. A MatrixPar holds H/m and F/m; WriteMatrixPar and
 * MatrixParText turn it into text, and ReadMatrixPar and ReadMatrixParText parse that text again.
 * GridsFromPar then fills text cells in µH/m and pF/m, CheckGrid corrects their signs in place,
 * and ParFromGrids converts them back for saving. Success is message 0 or an empty error string.
 * Tests that write files do so in a folder of their own, the others work on strings.
 */
#include "cable/ParFile.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cable::MatrixKind;
using cable::MatrixPar;
using Lines = std::vector<std::string>;

class ParFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string, and pattern holds
        // the real folder name afterwards. If it fails, dir_ stays empty and the test body is
        // skipped.
        std::string pattern = (fs::temp_directory_path() / "parfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Bytes(const fs::path& path) {
        std::string data, error;
        // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function
        // returning void. After a failed read the caller's comparison still runs on whatever data
        // holds.
        EXPECT_TRUE(base::ReadFile(path, data, error)) << error;
        return data;
    }
    fs::path dir_;
};

// Paul's three-wire ribbon cable with the outer wire as reference, in µH/m and pF/m.
MatrixPar RibbonCable() {
    MatrixPar par;
    par.kind = MatrixKind::LC;
    // The size must be set first: Eigen's comma initialiser fills an existing matrix row by row
    // and does not resize it. The permittivity is left alone because an LC file has no line for
    // it.
    par.first.resize(2, 2);
    par.first << 0.7485e-6, 0.5077e-6, 0.5077e-6, 1.0154e-6;
    par.second.resize(2, 2);
    par.second << 37.432e-12, -18.716e-12, -18.716e-12, 24.982e-12;
    return par;
}

TEST_F(ParFileTest, InductanceFileLineByLine) {
    MatrixPar par;
    par.kind = MatrixKind::Le;
    par.eps = 2;
    par.first.resize(2, 2);
    par.first << 0.5e-6, 0.1e-6, 0.1e-6, 0.5e-6;
    const fs::path path = dir_ / "le.par";
    ASSERT_EQ(cable::WriteMatrixPar(path, par), "");
    const std::string text = Bytes(path);
    // The values 0.5e-6 and 0.1e-6 come out as 5e-07 and 1e-07, with a blank after each number,
    // the last one included. The topology gives the conductor count, then 2 5 for two rows of five
    // numbers, each row ending in the conductor's name.
    EXPECT_EQ(base::SplitLines(text),
              (Lines{"*Induktansmatris, Epsilon", "Matrisdata", "Le", "2", "5e-07 1e-07 ",
                     "1e-07 5e-07 ", "Topologi", "2", "2 5", "3 1 1 3 0 L1", "3 2 2 3 1 L2"}));
    // The list above shows no empty last item although the text ends in a line break, so the break
    // needs its own check.
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ParFileTest, EachKindHasItsNoteLineAndMatrices) {
    // Le and Ce carry one matrix and a permittivity line after the kind; LC and CC carry two
    // matrices and no permittivity. With one conductor each matrix is a single row, so matrixRows
    // is also the number of matrices.
    const struct {
        MatrixKind kind;
        Lines head; // up to the first matrix row
        int matrixRows;
    } cases[] = {
        {MatrixKind::Le, {"*Induktansmatris, Epsilon", "Matrisdata", "Le", "2.5"}, 1},
        {MatrixKind::Ce, {"*Kapacitansmatris, Epsilon", "Matrisdata", "Ce", "2.5"}, 1},
        {MatrixKind::LC, {"*Induktans- och kapacitansmatris", "Matrisdata", "LC"}, 2},
        {MatrixKind::CC,
         {"*Två kapacitansmatriser, fri rymd följd av generell", "Matrisdata", "CC"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(cable::KindWord(c.kind)));
        MatrixPar par;
        par.kind = c.kind;
        par.eps = 2.5;
        par.first = Eigen::MatrixXd::Constant(1, 1, 3e-12);
        // Set for every kind on purpose: for Le and Ce the expected lines hold no 4e-12, so a
        // second matrix that does not belong to the kind must be left out.
        par.second = Eigen::MatrixXd::Constant(1, 1, 4e-12);
        const Lines lines = base::SplitLines(cable::MatrixParText(par));
        Lines want = c.head;
        want.push_back("3e-12 ");
        if (c.matrixRows == 2)
            want.push_back("4e-12 ");
        for (const char* tail : {"Topologi", "1", "1 5", "3 1 1 3 0 L1"})
            want.push_back(tail);
        EXPECT_EQ(lines, want);
        EXPECT_EQ(cable::FlavourOf(lines), cable::ParFlavour::Matrix);
        EXPECT_EQ(cable::TopologyConductorCount(lines), 1);
    }
}

TEST(ParNumbers, SixSignificantDigitsInGeneralFormat) {
    const struct {
        double value;
        const char* text;
    } table[] = {
        {0.0005, "0.0005"}, {1e-05, "1e-05"},           {2, "2"},
        {0.1, "0.1"},       {123456789, "1.23457e+08"}, {-18.716e-12, "-1.8716e-11"},
        {1e9, "1e+09"},     {100000, "100000"},         {1234567, "1.23457e+06"},
    };
    // The table holds both edges of the plain form: 100000 stays as it is while 1234567 gets an
    // exponent, and 0.0005 stays while 1e-05 gets one. Trailing zeros are dropped, so 2 has no
    // decimal point.
    for (const auto& row : table)
        EXPECT_EQ(cable::FormatParNumber(row.value), row.text) << row.value;
}

TEST_F(ParFileTest, WrittenReadAndWrittenAgainIsByteIdentical) {
    const fs::path first = dir_ / "first.par", second = dir_ / "second.par";
    ASSERT_EQ(cable::WriteMatrixPar(first, RibbonCable()), "");

    // As the dialog does: file to grids, check, grids to file.
    const cable::MatrixParRead read = cable::ReadMatrixPar(first);
    ASSERT_TRUE(read.ok());
    cable::MatrixGrids grids = cable::GridsFromPar(read);
    EXPECT_EQ(grids.size, 2);
    // Cell counts grids from 1 but rows and columns from 0. The first cell is 7.485e-07 H/m
    // divided by 1e-6, giving 0.7485.
    EXPECT_EQ(grids.Cell(1, 0, 0), "0.7485");  // µH/m
    EXPECT_EQ(grids.Cell(2, 0, 1), "-18.716"); // pF/m
    EXPECT_EQ(cable::CheckGrid(grids, 1).message, 0);
    EXPECT_EQ(cable::CheckGrid(grids, 2).message, 0);
    const std::optional<MatrixPar> again = cable::ParFromGrids(grids, 2);
    ASSERT_TRUE(again);
    ASSERT_EQ(cable::WriteMatrixPar(second, *again), "");
    // Bytes are compared, not doubles: scaling to µH/m and back may move the last bit of a value,
    // which six significant digits hide.
    EXPECT_EQ(Bytes(second), Bytes(first));
}

TEST_F(ParFileTest, CommaLocaleStillWritesAndReadsPoints) {
    const fs::path inC = dir_ / "c.par", inSwedish = dir_ / "sv.par";
    ASSERT_EQ(cable::WriteMatrixPar(inC, RibbonCable()), "");
    // The Swedish locale has to be installed on the machine, otherwise the test fails here instead
    // of being skipped.
    ASSERT_NE(std::setlocale(LC_ALL, "sv_SE.UTF-8"), nullptr);
    // Without a decimal comma actually in force, the comparisons below would pass without testing
    // anything.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const std::string written = cable::WriteMatrixPar(inSwedish, RibbonCable());
    const cable::MatrixParRead read = cable::ReadMatrixPar(inC);
    cable::MatrixGrids grids = cable::GridsFromPar(read);
    // Restored before the results are looked at: a failing ASSERT leaves the function at once, and
    // the locale is shared by the whole process, so later tests would run with commas.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(written, "");
    EXPECT_EQ(Bytes(inSwedish), Bytes(inC));
    EXPECT_EQ(Bytes(inC).find(','), std::string::npos);
    ASSERT_TRUE(read.ok());
    // Exact equality holds because 1.0154e-6 has only five significant digits, so nothing is lost
    // in the text. A reader that obeyed the locale would stop at the point.
    EXPECT_EQ(read.first(1, 1), 1.0154e-6);
    EXPECT_EQ(grids.Cell(1, 1, 1), "1.0154");
}

TEST_F(ParFileTest, WrongSignsAreCorrectedAndSavedNegated) {
    const struct {
        MatrixKind kind;
        int grid;
        Lines typed, shown; // row-major 2 × 2
    } cases[] = {
        // A capacitance: positive off-diagonal and negative diagonal negated.
        {MatrixKind::CC, 1, {"40", "18.5", "-18.5", "-25"}, {"40", "-18.5", "-18.5", "25"}},
        {MatrixKind::CC, 2, {"40", "18.5", "18.5", "25"}, {"40", "-18.5", "-18.5", "25"}},
        {MatrixKind::LC, 2, {"-40", "-18.5", "18.5", "25"}, {"40", "-18.5", "-18.5", "25"}},
        {MatrixKind::Ce, 1, {"40", "0", "1e-3", "25"}, {"40", "0", "-0.001", "25"}},
        // An inductance: every negative element negated.
        {MatrixKind::Le, 1, {"-0.75", "-0.5", "0.5", "1"}, {"0.75", "0.5", "0.5", "1"}},
        {MatrixKind::LC, 1, {"0.75", "-0.5", "-0.5", "-1"}, {"0.75", "0.5", "0.5", "1"}},
    };
    // In LC grid 1 is the inductance and grid 2 the capacitance, while both grids of CC are
    // capacitances, so the sign rule depends on kind and grid together. A corrected cell is
    // written anew in the number format, 1e-3 becoming -0.001, whereas a zero is left as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(cable::KindWord(c.kind)) + " grid " + std::to_string(c.grid));
        cable::MatrixGrids grids;
        grids.kind = c.kind;
        grids.Resize(2);
        // The grid not under test is filled too, because an empty cell counts as an invalid
        // number. Index i runs row by row: 2 is row 1, column 0.
        for (int g : {1, 2})
            for (int i = 0; i < 4; ++i)
                grids.Cell(g, i / 2, i % 2) = g == c.grid ? c.typed[i] : "1";
        // A wrong sign is no error: the check corrects it and still answers 0.
        ASSERT_EQ(cable::CheckGrid(grids, c.grid).message, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grids.Cell(c.grid, i / 2, i % 2), c.shown[i]) << i;
        // Saved as shown, in H/m or F/m.
        const std::optional<MatrixPar> par = cable::ParFromGrids(grids, 2);
        ASSERT_TRUE(par);
        const Eigen::MatrixXd& saved = c.grid == 1 ? par->first : par->second;
        // The same typed number means different units by grid: -18.5 in a capacitance grid is
        // saved as -1.85e-11 F/m, and 0.75 in an inductance grid as 7.5e-07 H/m.
        const double unit = cable::IsInductance(c.kind, c.grid) ? 1e-6 : 1e-12;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(saved(i / 2, i % 2), std::stod(c.shown[i]) * unit) << i;
    }
}

TEST(MatrixGrids, BadCellGivesMessage382AndChangesNothing) {
    EXPECT_EQ(base::LoadStr(382), "Matrix contains invalid numbers");
    cable::MatrixGrids grids;
    grids.kind = MatrixKind::Ce;
    grids.Resize(2);
    // The 18,5 is a positive off-diagonal capacitance, which a successful check would negate. It
    // stands before the bad cell, so finding it unchanged shows that no sign is touched until all
    // cells have parsed. The x is only a placeholder, replaced in each round.
    const Lines typed{"40", "18,5", "x", "25"};
    for (const char* bad : {"x", "", "1.2.3", "5p", "1,5e"}) {
        SCOPED_TRACE(bad);
        for (int i = 0; i < 4; ++i)
            grids.Cell(1, i / 2, i % 2) = i == 2 ? bad : typed[i];
        const cable::GridCheck check = cable::CheckGrid(grids, 1);
        EXPECT_EQ(check.message, 382);
        EXPECT_EQ(check.row, 1);
        EXPECT_EQ(check.col, 0);
        EXPECT_EQ(grids.Cell(1, 0, 1), "18,5"); // no sign corrected
        // ParFromGrids refuses the bad cell by itself, so nothing can be saved even if the caller
        // ignores the check.
        EXPECT_FALSE(cable::ParFromGrids(grids, 2));
    }
    // Both decimal marks and surrounding blanks are accepted.
    EXPECT_EQ(cable::ParseGridCell(" 18,5 "), 18.5);
    EXPECT_EQ(cable::ParseGridCell("1.5e-3"), 1.5e-3);
}

TEST(MatrixParRead, FilesThatAreNoMatrixFileGiveMessage50) {
    EXPECT_EQ(base::LoadStr(50), "The file format is not correct");
    std::string wide = "*x\nMatrisdata\nLC\n";
    // The first matrix row sets the number of conductors, here 101 against a limit of 100. The
    // rows that are missing would not cause the refusal, since short files are accepted.
    for (int i = 0; i < 101; ++i)
        wide += "1 ";
    // After Le or Ce the next line is the permittivity, so the lone 2 in two of these texts is not
    // taken for a matrix of one conductor.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"geometry file", "*Kabel\nGeometridata\n0.01 0 1e+09 1 1\n2 0 0\nTopologi\n2\n"},
        {"unknown kind", "*x\nMatrisdata\nLX\n1e-07\n"},
        {"only notes", "*x\n*y\n"},
        {"empty", ""},
        {"no matrix row", "*x\nMatrisdata\nLe\n2\n"},
        {"first row not numbers", "*x\nMatrisdata\nCe\n2\nTopologi\n"},
        {"more than 100 conductors", wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cable::MatrixParRead read = cable::ReadMatrixParText(c.text);
        EXPECT_EQ(read.message, 50);
        EXPECT_FALSE(read.ok());
    }
}

TEST(MatrixParRead, KindsPermittivityAndShortFiles) {
    // CR LF, blanks around the words, several notes; both matrices in CC.
    const cable::MatrixParRead cc = cable::ReadMatrixParText(
        "*a\r\n*b\r\nMatrisdata\r\n CC \r\n3e-11 -1e-11 \r\n-1e-11 3e-11 \r\n"
        "4e-11 -2e-11\r\n-2e-11 5e-11\r\nTopologi\r\n2\r\n");
    ASSERT_TRUE(cc.ok());
    EXPECT_EQ(cc.kind, MatrixKind::CC);
    const cable::MatrixGrids grids = cable::GridsFromPar(cc);
    EXPECT_EQ(grids.Cell(1, 0, 0), "30"); // free space, pF/m
    EXPECT_EQ(grids.Cell(2, 1, 1), "50"); // with dielectrics
    EXPECT_EQ(grids.Cell(2, 0, 1), "-20");

    // The first matrix row holds one number, so N is 1 and the 3e-7 on the next line is not taken
    // into the matrix. The permittivity is kept as text, without its blanks.
    const cable::MatrixParRead le =
        cable::ReadMatrixParText("*n\nMatrisdata\nLe\n 2.25 \n4e-7\n3e-7\n");
    ASSERT_TRUE(le.ok());
    EXPECT_EQ(le.epsText, "2.25");
    EXPECT_EQ(le.first.rows(), 1);
    EXPECT_EQ(le.first(0, 0), 4e-7);

    // Fewer numbers than N × N: read as far as they go, the rest left empty.
    const cable::MatrixParRead shortFile =
        cable::ReadMatrixParText("*n\nMatrisdata\nLC\n1e-6 2e-7\n2e-7\nTopologi\n2\n");
    ASSERT_TRUE(shortFile.ok());
    const cable::MatrixGrids partial = cable::GridsFromPar(shortFile);
    EXPECT_EQ(partial.Cell(1, 1, 0), "0.2");
    EXPECT_EQ(partial.Cell(1, 1, 1), "");
    EXPECT_EQ(partial.Cell(2, 0, 0), "");
    EXPECT_TRUE(std::isnan(shortFile.second(1, 1)));
}

TEST(MatrixParRead, DamagedFilesNeverCrash) {
    const std::string good = cable::MatrixParText(RibbonCable());
    // Cuts at every length from nothing to the whole text. Some shortened files are still
    // readable, so either outcome is accepted, but a refusal must be message 50.
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        const cable::MatrixParRead read = cable::ReadMatrixParText(good.substr(0, cut));
        EXPECT_TRUE(read.ok() || read.message == 50) << cut;
    }
    // The fixed seed repeats the same damage on each run with a given C library, so a failing
    // trial can be reproduced.
    std::srand(7);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string damaged = good;
        for (int k = 0; k < 3; ++k)
            damaged[std::size_t(std::rand()) % damaged.size()] = char(std::rand() % 256);
        const cable::MatrixParRead read = cable::ReadMatrixParText(damaged);
        // Damage may leave a readable file or alter the width of the first row, so what is
        // accepted must still have between one and the maximum number of conductors.
        if (read.ok()) {
            EXPECT_GE(read.first.rows(), 1);
            EXPECT_LE(read.first.rows(), cable::kMaxMatrixConductors);
        }
    }
}

TEST_F(ParFileTest, RefusesMatricesThatDoNotFit) {
    MatrixPar par = RibbonCable();
    // The first matrix stays 2 × 2, so the two no longer agree in size. The refusal must come
    // before anything is created on disk.
    par.second.resize(3, 3);
    const fs::path path = dir_ / "bad.par";
    EXPECT_NE(cable::WriteMatrixPar(path, par), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ParFileTest, SaveFaultsKeepTheOldFile) {
    savefaults::ExpectSaveFaultsKeepOldFile(dir_ / "ribbon.par", [](const fs::path& path) {
        return cable::WriteMatrixPar(path, RibbonCable());
    });
}

TEST(ParFileRules, KeywordTopologyAndConductivity) {
    const Lines geometry{"*note",    "*more", "Geometridata", "0.01 0 1e+09 1 1",
                         "Topologi", "3 1",   "4 5"};
    // The index counts from 0 and passes over both note lines. The conductor count is the first
    // number after Topologi, so 3 and not the 4 of the line below.
    EXPECT_EQ(cable::KeywordLineIndex(geometry), 2u);
    EXPECT_EQ(cable::FlavourOf(geometry), cable::ParFlavour::Geometry);
    EXPECT_EQ(cable::TopologyConductorCount(geometry), 3);

    const Lines bare{"  3e-11  -1e-11", "  -1e-11  3e-11", "  5e-07  1e-07", "  1e-07  5e-07"};
    EXPECT_EQ(cable::FlavourOf(bare), cable::ParFlavour::NoKeyword);
    EXPECT_EQ(cable::TopologyConductorCount(bare), std::nullopt);
    EXPECT_FALSE(cable::KeywordLineIndex(Lines{"*only a note"}));

    // The limit lies above 5.8e7 and at or below 1e8, and 1e8 itself counts as perfect.
    EXPECT_TRUE(cable::IsPerfectConductor(1e8));
    EXPECT_TRUE(cable::IsPerfectConductor(cable::kPerfectPlaneConductivity));
    EXPECT_FALSE(cable::IsPerfectConductor(5.8e7));
}

TEST(MatrixGrids, ResizeKeepsTheCellsThatStay) {
    cable::MatrixGrids grids;
    grids.Resize(2);
    grids.Cell(1, 0, 1) = "5";
    grids.Cell(2, 1, 1) = "7";
    // Cells must keep their row and column, not their position in storage: row by row, element (1,
    // 1) is number 3 in a 2 × 2 grid but number 4 in a 3 × 3 one.
    grids.Resize(3);
    EXPECT_EQ(grids.Cell(1, 0, 1), "5");
    EXPECT_EQ(grids.Cell(2, 1, 1), "7");
    EXPECT_EQ(grids.Cell(2, 2, 2), "");
    grids.Resize(1);
    EXPECT_EQ(grids.Cell(1, 0, 0), "");
    // After shrinking, an old position throws instead of reaching a neighbouring cell.
    EXPECT_THROW(grids.Cell(1, 0, 1), std::out_of_range);
}

} // namespace
