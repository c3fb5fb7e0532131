// The emission and susceptibility editor's page and grid commands pressed
// through its window: "Delete tab", "Read file", "No. points" and "Delete
// row", checked in the unit's list, the files, the grid and the chart.
#include "tests/environment/EnvFixture.h"

#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "tests/support/TableInput.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using testsupport::ClickCell;
using testsupport::TypeInCell;
using testsupport::UserClick;
using testsupport::UserType;

class EmissionEditor : public EnvForms {
protected:
    // Shows the editor on U0's emission or susceptibility files and runs `work` in it.
    int Show(bool emission, const std::function<void(TDefReRs&)>& work) {
        TDefReRs& d = TDefReRs::Instance();
        d.ZoneIndex = 1, d.UnitIndex = 0, d.Emission = emission;
        Script().ExpectForm<TDefReRs>([&](TDefReRs& f) {
            work(f);
            EXPECT_EQ(Script().Pending(), 0);
        });
        return d.ShowModal();
    }
    static void ClickTab(TDefReRs& d, int page) {
        QTabBar& bar = *d.PageControl1->tabBar();
        UserClick(bar, bar.tabRect(page).center());
    }
    static QStringList Row(const QTableWidget& grid, int row) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << (grid.item(row, c) ? grid.item(row, c)->text() : QString());
        return cells;
    }
    static QStringList Captions(const TDefReRs& d) {
        QStringList captions;
        for (int k = 0; k < d.PageControl1->count(); ++k)
            captions << d.PageControl1->tabText(k);
        return captions;
    }
    static int Points(const TDefReRs& d) { return int(d.Chart1->SeriesAt(0)->XValues().size()); }
};

// "Delete tab" removes the active page and its file, numbers the others
// again and shows the page that takes its place; the only page stays.
TEST_F(EmissionEditor, DeleteTabDropsTheActivePageButNeverTheLast) {
    const std::string a = Write("a.ref", "*page a\n3 0 0\n1e+06 1 1000\n");
    const std::string b = Write("b.ref", "*page b\n3 0 0\n2e+06 1 1000\n3e+06 0.1 1000\n");
    const std::string c = Write("c.ref", "*page c\n10 0 0\n4e+06 1 1000\n");
    U0().Emission = {a, b, c};
    EXPECT_EQ(Show(true,
                   [&](TDefReRs& d) {
                       ASSERT_EQ(d.Pages.size(), 3u);
                       ClickTab(d, 1);
                       ASSERT_EQ(d.Active(), 1);
                       EXPECT_EQ(d.Memo1->toPlainText(), "page b");
                       UserClick(*d.DeletePageBtn);
                       EXPECT_EQ(d.PageFiles, (std::vector<std::string>{a, c}));
                       EXPECT_EQ(Captions(d), (QStringList{"File 1", "File 2"}));
                       // The page now shown is the one the editor shows beside it.
                       const std::string shown = d.PageFiles[size_t(d.Active())];
                       EXPECT_EQ(d.Memo1->toPlainText(), shown == a ? "page a" : "page c");
                       EXPECT_EQ(d.distance->text(), shown == a ? "3" : "10");
                       EXPECT_EQ(Points(d), 1);
                       EXPECT_TRUE(d.VisaAllaKurvor->isEnabled());
                       ClickTab(d, 0);
                       UserClick(*d.DeletePageBtn);
                       EXPECT_EQ(d.PageFiles, std::vector<std::string>{c});
                       EXPECT_EQ(Captions(d), QStringList{"File 1"});
                       EXPECT_EQ(d.Memo1->toPlainText(), "page c");
                       EXPECT_FALSE(d.VisaAllaKurvor->isEnabled());
                       // The only page cannot be deleted.
                       UserClick(*d.DeletePageBtn);
                       EXPECT_EQ(d.Pages.size(), 1u);
                       EXPECT_EQ(d.PageFiles, std::vector<std::string>{c});
                       EXPECT_EQ(d.Memo1->toPlainText(), "page c");
                       UserClick(*d.Button1);
                   }),
              forms::mrOk);
    // Unchanged pages are not saved again; the unit keeps only the page left.
    EXPECT_EQ(U0().Emission, TextList{c});
    EXPECT_EQ(Read(a), "*page a\n3 0 0\n1e+06 1 1000\n");
}

// "Read file" reads the chosen library file into the active page in the
// grid's units and keeps the chooser's default; a file of the wrong kind is
// refused and leaves the page, and the file it names, as they were.
TEST_F(EmissionEditor, ReadFileFillsTheActivePageAndARefusedFileChangesNothing) {
    const std::string first = Write("first.ref", "*first\n3 0 0\n1e+06 1 1000\n");
    const std::string measured =
        Write("measured.ref", "*measured\n*at 10 m\n10 0 0\n3e+07 1 120000\n1e+08 0.1 1e+06\n");
    const std::string wrong = Write("wrong.ref", "3e+07 1\n");
    U0().Emission = {first};
    std::vector<environment::LibraryChoice> asked;
    std::string answer = measured;
    environment::ChooseLibraryFile = [&](environment::LibraryChoice& c) {
        asked.push_back(c);
        c.fileName = answer;
        c.defaultFile = measured;
        return true;
    };
    EXPECT_EQ(Show(true,
                   [&](TDefReRs& d) {
                       ClickTab(d, 0);
                       UserClick(*d.AddPageBtn);
                       ASSERT_EQ(d.Active(), 1);
                       UserClick(*d.Button4);
                       ASSERT_EQ(asked.size(), 1u);
                       EXPECT_EQ(asked[0].folder, program.folders.PathRE);
                       EXPECT_EQ(asked[0].extension, "*.ref");
                       EXPECT_EQ(asked[0].fileName, "Not defined");
                       EXPECT_EQ(asked[0].defaultFile, "Not defined");
                       EXPECT_EQ(d.PageFiles, (std::vector<std::string>{first, measured}));
                       const QTableWidget& grid = *d.Pages[1].grid;
                       ASSERT_EQ(grid.rowCount(), 2);
                       EXPECT_EQ(Row(grid, 0), (QStringList{"30", "120", "120000"}));
                       EXPECT_EQ(Row(grid, 1), (QStringList{"100", "100", "1000000"}));
                       EXPECT_EQ(d.Memo1->toPlainText(), "measured\nat 10 m");
                       EXPECT_EQ(d.distance->text(), "10");
                       EXPECT_EQ(Points(d), 2);
                       EXPECT_FALSE(d.Pages[1].changed);
                       EXPECT_EQ(program.defaults.DefaultEmissionFile, measured);
                       // Two columns in an emission file: refused, nothing changes.
                       answer = wrong;
                       ExpectError(50);
                       UserClick(*d.Button4);
                       EXPECT_EQ(asked.back().fileName, measured);
                       EXPECT_EQ(d.PageFiles, (std::vector<std::string>{first, measured}));
                       EXPECT_EQ(Row(grid, 0), (QStringList{"30", "120", "120000"}));
                       EXPECT_EQ(d.Memo1->toPlainText(), "measured\nat 10 m");
                       EXPECT_EQ(program.defaults.DefaultEmissionFile, measured);
                       UserClick(*d.Button1);
                   }),
              forms::mrOk);
    EXPECT_EQ(U0().Emission, (TextList{first, measured}));
}

// "No. points" sets the active page's number of rows through the point-count
// dialog (0 leaves one row, a text that is no integer is refused) and marks
// the page changed, so that OK saves it.
TEST_F(EmissionEditor, NumberOfPointsSetsTheRowsOfTheActivePage) {
    const std::string file = Write("s.rsf", "*s\n1e+06 10\n2e+06 3\n");
    U0().Susceptibility = {file};
    const std::string saved = F("saved.rsf");
    struct Case {
        const char* typed;
        int rows;
    } const cases[] = {{"4", 4}, {"0", 1}, {"-3", 1}, {"2", 2}, {"two", 2}};
    EXPECT_EQ(Show(false,
                   [&](TDefReRs& d) {
                       QTableWidget& grid = *d.Pages[0].grid;
                       EXPECT_FALSE(d.Pages[0].changed);
                       int shown = grid.rowCount();
                       for (const Case& c : cases) {
                           SCOPED_TRACE(c.typed);
                           Script().ExpectForm<TSetRaPkt>([&](TSetRaPkt& p) {
                               EXPECT_EQ(p.Edit1->text(), QString::number(shown));
                               UserType(*p.Edit1, c.typed);
                               UserClick(forms::Find<QPushButton>(p, "OKBtn"));
                           });
                           if (c.typed == std::string("two"))
                               Script().ExpectMessage().WithText(
                                   "'two' is not a valid integer value");
                           UserClick(*d.Button5);
                           EXPECT_EQ(grid.rowCount(), c.rows);
                           shown = grid.rowCount();
                       }
                       // Rows kept keep their points; the chart shows them.
                       EXPECT_EQ(Row(grid, 0), (QStringList{"1", "10"}));
                       EXPECT_EQ(Row(grid, 1), (QStringList{"", ""}));
                       EXPECT_EQ(Points(d), 1);
                       EXPECT_TRUE(d.Pages[0].changed);
                       // The empty row is refused on OK; typed, the page is saved.
                       Script().ExpectMessage().WithText(base::LoadStr(201));
                       UserClick(*d.Button1);
                       ASSERT_TRUE(d.isVisible());
                       TypeInCell(grid, 1, 0, "5");
                       TypeInCell(grid, 1, 1, "2");
                       EXPECT_EQ(Row(grid, 1), (QStringList{"5", "2"}));
                       Script().ExpectSaveFile().Answer(forms::Q(saved));
                       UserClick(*d.Button1);
                   }),
              forms::mrOk);
    EXPECT_EQ(Read(saved), "*s\n1e+06 10\n5e+06 2\n");
    EXPECT_EQ(Read(file), "*s\n1e+06 10\n2e+06 3\n");
    EXPECT_EQ(U0().Susceptibility, TextList{saved});
}

// "Delete row" takes the current row out and moves the rows below it up,
// emptying the last one; the chart follows and OK saves what is left.
TEST_F(EmissionEditor, DeleteRowMovesTheRowsBelowUp) {
    const std::string file =
        Write("e.ref", "*e\n3 0 0\n1e+06 1 1000\n2e+06 0.1 2000\n3e+06 0.01 3000\n");
    U0().Emission = {file};
    EXPECT_EQ(Show(true,
                   [&](TDefReRs& d) {
                       QTableWidget& grid = *d.Pages[0].grid;
                       ClickCell(grid, 1, 0);
                       ASSERT_EQ(grid.currentRow(), 1);
                       UserClick(*d.Button7);
                       ASSERT_EQ(grid.rowCount(), 3);
                       EXPECT_EQ(Row(grid, 0), (QStringList{"1", "120", "1000"}));
                       EXPECT_EQ(Row(grid, 1), (QStringList{"3", "80", "3000"}));
                       EXPECT_EQ(Row(grid, 2), (QStringList{"", "", ""}));
                       EXPECT_EQ(Points(d), 2);
                       EXPECT_TRUE(d.Pages[0].changed);
                       // The emptied last row, deleted itself, stays empty.
                       ClickCell(grid, 2, 0);
                       UserClick(*d.Button7);
                       EXPECT_EQ(Row(grid, 1), (QStringList{"3", "80", "3000"}));
                       EXPECT_EQ(Row(grid, 2), (QStringList{"", "", ""}));
                       Script().ExpectForm<TSetRaPkt>([](TSetRaPkt& p) {
                           UserType(*p.Edit1, "2");
                           UserClick(forms::Find<QPushButton>(p, "OKBtn"));
                       });
                       UserClick(*d.Button5);
                       Script().ExpectSaveFile().WithFileName("e.ref").Answer(forms::Q(file));
                       UserClick(*d.Button1);
                   }),
              forms::mrOk);
    EXPECT_EQ(Read(file), "*e\n3 0 0\n1e+06 1 1000\n3e+06 0.01 3000\n");
}

} // namespace
