// The file editors headless: what they save, that an unchanged OK saves
// nothing, that Cancel leaves the model as it was before the show, their
// checks with message and focus, and that a cancelled save keeps them open.
#include "tests/environment/EnvFixture.h"

#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "results/forms/VisaGraf.h"
#include "tests/support/LastLineCases.h"
#include "tests/support/WindowInput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// A cell that was never filled has no item and item() returns null, so one is created first;
// setItem hands its ownership to the grid. Existing items are reused, which keeps pointers to them
// valid.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    if (!grid->item(row, column))
        grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(text);
}

using DefRadio = EnvForms;

// The rows go in as 200 and 123.4567 and must come out ascending in hertz: 123.4567 MHz is written
// as 1.23457e+08 and stands before 2e+08. The third number of each point is saved as 1 although no
// cell was filled for it.
TEST_F(DefRadio, SavesSortedSixDigitHertzAndTwoStarsBeforeAStarredNote) {
    const std::string file = F("new.sre");
    Script().ExpectForm<TDefRadio>([&](TDefRadio& d) {
        d.Memo1->setPlainText("*starred");
        SetCell(d.StringGrid1, 0, 0, "200");
        SetCell(d.StringGrid1, 0, 1, "1");
        SetCell(d.StringGrid1, 1, 0, "123.4567");
        SetCell(d.StringGrid1, 1, 1, "2.5");
        // A cancelled save keeps the editor open.
        Script().ExpectSaveFile().WithCaption("Save changes in file").Cancel();
        // The same button is pressed twice: the first press meets the cancelled dialog, the second
        // the answered one. Each dialog opens inside the press, so its answer has to be queued
        // beforehand.
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        Script()
            .ExpectSaveFile()
            .WithFilter("Radio transmitter (*.sre)|*.sre")
            .InFolder(dir.path().string() + "/")
            .Answer(forms::Q(file));
        forms::Click(d, "Button1");
    });
    TDefRadio& d = TDefRadio::Instance();
    d.DataFile = "Not defined";
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(d.DataFile, file);
    const std::string saved = "**starred\n0 0 0\n1.23457e+08 2.5 1\n2e+08 1 1\n";
    EXPECT_EQ(Read(file), saved);
    // Read back and saved again under another name: the same bytes.
    Script().ExpectForm<TDefRadio>([&](TDefRadio& d) {
        // The rounding happened in the first save, so 123.457 goes back to 1.23457e+08 and the
        // second file can match byte for byte.
        EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "123.457");
        // One star in the file marks the note line and is taken off again; the second belongs to
        // the note's own text.
        EXPECT_EQ(d.Memo1->toPlainText(), "*starred");
        d.Button8Click(); // sorting marks a change
        Script().ExpectSaveFile().WithFileName("new.sre").Answer(forms::Q(F("again.sre")));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(Read(F("again.sre")), saved);
}

// No save dialog is scripted in this test, neither for the unchanged OK nor for the cancelled
// session. The final read of tx.sre shows that working on empty.sre afterwards left it alone.
TEST_F(DefRadio, UnchangedOkSavesNothingAndCancelChangesNothing) {
    const std::string file = Write("tx.sre", "*n\n0 0 0\n1e+06 1 1\n");
    TDefRadio& d = TDefRadio::Instance();
    d.DataFile = file;
    Script().ExpectForm<TDefRadio>([](TDefRadio& d) { forms::Click(d, "Button1"); });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(d.DataFile, file);
    // Notes only and "0 0 0": an empty list; deleting the only row empties it.
    Write("empty.sre", "*only notes\n0 0 0\n");
    d.DataFile = F("empty.sre");
    Script().ExpectForm<TDefRadio>([](TDefRadio& d) {
        // An empty list still shows one blank row to type in, so the row count cannot tell whether
        // there are points; the chart's count can.
        EXPECT_EQ(d.StringGrid1->rowCount(), 1);
        EXPECT_EQ(d.Chart1->SeriesAt(0)->Count(), 0);
        Script().ExpectForm<TSetRaPkt>([](TSetRaPkt& s) {
            EXPECT_EQ(s.Edit1->text(), "1");
            // Asking for 0 rows still leaves the one blank row.
            s.Edit1->setText("0");
            forms::Click(s, "OKBtn");
        });
        d.Button5Click();
        EXPECT_EQ(d.StringGrid1->rowCount(), 1);
        Script().ExpectForm<TSetRaPkt>([](TSetRaPkt& s) {
            // 100001 is an integer but too large for this dialog, and it gets the same message as
            // a text that is no integer. The grid keeps its row.
            s.Edit1->setText("100001");
            forms::Click(s, "OKBtn");
        });
        Script().ExpectMessage().WithText("'100001' is not a valid integer value");
        d.Button5Click();
        EXPECT_EQ(d.StringGrid1->rowCount(), 1);
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(Read(file), "*n\n0 0 0\n1e+06 1 1\n");
}

// The rows of a grid as text, for comparing a grid before and after.
std::vector<QStringList> Cells(const QTableWidget* grid) {
    // A cell without an item is read as an empty string, so a blank cell compares equal whether or
    // not an item was ever created for it.
    std::vector<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c)
            row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows.push_back(row);
    }
    return rows;
}

// "Read file" refuses a file cut short, here at every place a cut shows,
// and one whose number is damaged (a NUL or stray bytes inside it, a word in
// its header), naming the file, the line and why; the list, the notes and
// the file shown stay as they were.
TEST_F(DefRadio, ReadFileRefusesACutFileAndKeepsTheList) {
    using namespace std::string_literals;
    const std::string whole = "*tx\n0 0 0\n1e+06 2.5 1\n1.5e+08 0.1 1\n";
    const std::string shown = Write("shown.sre", "*mine\n0 0 0\n2e+06 7 1\n");
    const std::string header = "the file ends before its first three numbers";
    const std::string point = "the file ends inside a point";
    const std::string number = "the file ends inside a number";
    const std::string byte = "a number holds a byte that is no part of one";
    const struct {
        // Texts with a NUL need the s suffix, since a conversion from a plain literal would stop
        // at the NUL. The literals are split after the escapes because "\006" would be read as one
        // octal escape and "\x02e6" as one long hexadecimal one.
        std::string text;
        size_t line; // 0: the message names no line
        // Where the cut falls decides the reason: cut before "e+08" the last line ends in 1.5, a
        // number in an unfinished point, while cut before "+08" it ends in 1.5e, which is no
        // number.
        std::string why;
    } cuts[] = {
        {"", 0, header},
        {"*tx\n", 1, header},                                // the notes only
        {"*tx\n0 0", 2, header},                             // inside the header
        {whole.substr(0, whole.find(" 2.5")), 3, point},     // a point's frequency only
        {whole.substr(0, whole.find(" 1\n1.5")), 3, point},  // a point's third number missing
        {whole.substr(0, whole.find(" 0.1")), 4, point},     // the last point's frequency only
        {whole.substr(0, whole.find("e+08")), 4, point},     // inside the last frequency
        {whole.substr(0, whole.find("+08")), 4, number},     // ... where it is no number
        {whole.substr(0, whole.find(" 1\n", whole.find("1.5"))), 4, point},
        {"*tx\n0 0 0\n1e\0" "06 2.5 1\n"s, 3, byte},           // a NUL in the first number
        {"*tx\n0 0 0\n1\x01\x02" "e6 2.5 1\n", 3, byte},         // garbage in it
        {"*tx\n0 0 0\n12#4 2.5 1\n", 3, "\"12#4\" is no number"},
        {"*tx\n0\0 0 0\n1e+06 2.5 1\n"s, 2, byte},            // in the header
        {"*tx\nfrequencies\n1e+06 2.5 1\n", 2, "\"frequencies\" is no number"},
        {"*tx\n0 0 0\n1e+06 2.5 one\n", 3, "\"one\" is no number"},
    };
    TDefRadio& d = TDefRadio::Instance();
    const std::string cut = F("cut.sre");
    // The hook answers with the same path at each press, and the loop rewrites the file behind it.
    // It refers to locals of this test, so it may be called only while the test body runs;
    // TearDown clears it.
    environment::ChooseLibraryFile = [&](environment::LibraryChoice& c) {
        c.fileName = cut;
        return true;
    };
    d.DataFile = shown;
    Script().ExpectForm<TDefRadio>([&](TDefRadio& d) {
        // Taken before the first refusal and compared after each one, so a refusal that altered
        // the grid would show at the case that caused it.
        const std::vector<QStringList> before = Cells(d.StringGrid1);
        ASSERT_EQ(before.size(), 1u);
        for (const auto& c : cuts) {
            Write("cut.sre", c.text);
            Script().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(36) + ": " + cut +
                (c.line ? ", line " + std::to_string(c.line) : "") + ": " + c.why);
            forms::Click(d, "Button7");
            EXPECT_EQ(Cells(d.StringGrid1), before) << c.text;
            EXPECT_EQ(d.Memo1->toPlainText(), "mine") << c.text;
            EXPECT_EQ(d.DataFile, shown) << c.text;
            EXPECT_FALSE(d.Modified) << c.text;
        }
        // The whole file reads, and so does one without a point.
        Write("cut.sre", whole);
        // The path is the same as in the refused reads, but now DataFile moves from shown.sre to
        // it, together with the two rows.
        forms::Click(d, "Button7");
        EXPECT_EQ(d.StringGrid1->rowCount(), 2);
        EXPECT_EQ(d.DataFile, cut);
        // The header makes the difference: with "0 0 0" the file is a valid empty list, while the
        // notes alone were refused above.
        Write("cut.sre", "*tx\n0 0 0\n");
        forms::Click(d, "Button7");
        EXPECT_EQ(d.Chart1->SeriesAt(0)->Count(), 0);
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
}

using DefRadEg = EnvForms;

// The path is set without writing a file. The editor still opens, with blank fields and no message
// scripted, and Cancel leaves the dead path in the unit instead of replacing it with "Not
// defined".
TEST_F(DefRadEg, DeletedFileShowsEmptyFieldsAndCancelKeepsTheReference) {
    U0().RadioFile = F("gone.rae");
    TDefRadEg& d = TDefRadEg::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0;
    Script().ExpectForm<TDefRadEg>([](TDefRadEg& d) {
        EXPECT_EQ(d.fstart->text(), "");
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(U0().RadioFile, F("gone.rae"));
}

// After the note the file holds fstart, fstop, bandwidth and emi, one to a line and in that order;
// the expected texts below depend on it.
TEST_F(DefRadEg, SameContentSavesNothingOtherwiseChecksAndSaves) {
    const std::string file = Write("rx.rae", "*Receiver\n1e+06\n3e+07\n10000\n20\n");
    U0().RadioFile = file;
    TDefRadEg& d = TDefRadEg::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0;
    // Typed back to what the file holds: no change, nothing written.
    Script().ExpectForm<TDefRadEg>([](TDefRadEg& d) {
        EXPECT_EQ(d.fstop->text(), "3e+07");
        // The same number in another spelling, so a comparison of the field's text alone would see
        // a change here.
        d.fstop->setText("30000000");
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(U0().RadioFile, file);

    Script().ExpectForm<TDefRadEg>([&](TDefRadEg& d) {
        // Each case sets all three fields, so no value is left over from the case before. A null
        // focus means that the focus is not checked. The fourth case shows that equal limits are
        // refused: the stop frequency has to lie above the start.
        struct Case {
            const char *fstart, *fstop, *bandwidth;
            int message;
            TNumEdit* focus;
        } const cases[] = {
            {"x", "3e7", "1e4", 260, nullptr},     {"0", "3e7", "1e4", 214, d.fstart},
            {"1e6", "0", "1e4", 214, d.fstop},     {"1e6", "1e6", "1e4", 237, d.fstart},
            {"1e6", "3e7", "0", 210, d.bandwidth},
        };
        for (const Case& c : cases) {
            d.fstart->setText(c.fstart);
            d.fstop->setText(c.fstop);
            d.bandwidth->setText(c.bandwidth);
            // The box comes up during the press, so it is queued first. The form must still be
            // visible afterwards, or the next case would have nothing to press.
            ExpectError(c.message);
            forms::Click(d, "Button1");
            EXPECT_TRUE(d.isVisible());
            if (c.focus)
                EXPECT_TRUE(c.focus->hasFocus()) << c.message;
        }
        d.fstart->setText("1e6");
        d.fstop->setText("2e6");
        d.bandwidth->setText("3e5");
        d.emi->setText("-10"); // any sign
        Script().ExpectSaveFile().WithFileName("rx.rae").Answer(forms::Q(F("rx2.rae")));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(U0().RadioFile, F("rx2.rae"));
    // Numbers are written with six significant digits, which gives 1e6 as 1e+06 but 3e5 as 300000.
    // The save under a new name moves the unit's reference and leaves rx.rae with its old
    // contents.
    EXPECT_EQ(Read(F("rx2.rae")), "*Receiver\n1e+06\n2e+06\n300000\n-10\n");
    EXPECT_EQ(Read(file), "*Receiver\n1e+06\n3e+07\n10000\n20\n");
}

TEST_F(DefRadEg, ComputedLevelFillsTheField) {
    TDefRadEg& d = TDefRadEg::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0;
    Script().ExpectForm<TDefRadEg>([](TDefRadEg& d) {
        // The inner form is queued from within the outer one because it opens during
        // computeemiClick. Its OK hands over a level although ComputeBtnClick is not called here,
        // and the level goes to the emi field. The outer Cancel then leaves the unit's file
        // reference as it was.
        Script().ExpectForm<TBerRadioLevel>([](TBerRadioLevel& l) {
            EXPECT_EQ(l.result->text(), "?");
            l.RadioButton3->setChecked(true);
            forms::Click(l, "Button1"); // speech
            forms::Click(l, "OkBtn");
        });
        d.computeemiClick();
        EXPECT_EQ(d.emi->text(), "33.21");
        forms::Click(d, "Button2");
    });
    d.ShowModal();
    EXPECT_EQ(U0().RadioFile, "Not defined");
}

using BerRadioLevel = EnvForms;

// The first part calls the handlers on the singleton without showing it. The three expected levels
// belong to the three radio buttons at the error probability the form starts with.
TEST_F(BerRadioLevel, LevelsAndRefusedProbabilities) {
    TBerRadioLevel& d = TBerRadioLevel::Instance();
    const char* expected[] = {"31.21", "30.7", "31.6"};
    QRadioButton* buttons[] = {d.RadioButton1, d.RadioButton2, d.RadioButton3};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setChecked(true);
        d.ComputeBtnClick();
        EXPECT_EQ(d.result->text(), expected[i]);
    }
    // The third radio button is still checked from the loop, so the step from 31.6 to 30.41 comes
    // from what Button2 sets.
    d.Button2->click();
    d.ComputeBtnClick();
    EXPECT_EQ(d.result->text(), "30.41");
    // Both ends of the range are refused, 0 as well as 0.5, and so is a value above it. The result
    // goes back to "?", so the level computed earlier cannot be taken for the answer to the
    // refused value.
    for (const char* bad : {"0.5", "0", "0.6"}) {
        d.maxbep->setText(bad);
        ExpectError(361);
        d.ComputeBtnClick();
        EXPECT_EQ(d.result->text(), "?");
    }
    // OK with a refused BEP stays open.
    Script().ExpectForm<TBerRadioLevel>([](TBerRadioLevel& d) {
        // The refusal relies on the 0.6 that the loop left in maxbep; nothing in this session
        // types a new value.
        ExpectError(361);
        forms::Click(d, "OkBtn");
        EXPECT_TRUE(d.isVisible());
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
}

using DefReRs = EnvForms;

// Follows one page from empty to saved and read back. The unit's list holds the single entry "Not
// defined", which still gives one page to fill.
TEST_F(DefReRs, NewEmissionPageSavesDistanceZeroAndLevelsAsFields) {
    TDefReRs& d = TDefReRs::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0, d.Emission = true;
    const TextList before = U0().Emission;
    Script().ExpectForm<TDefReRs>([&](TDefReRs& d) {
        ASSERT_EQ(d.Pages.size(), 1u);
        EXPECT_EQ(d.distance->text(), "0");
        // The empty row of a new page is refused per row.
        Script().ExpectMessage().WithCaption("Error ! - File 1").WithText(base::LoadStr(201));
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        QTableWidget* grid = d.Pages[0].grid;
        // The grid and the file use different units: 30 MHz is saved as 3e+07 Hz, and a level of
        // 120 as 1, because the grid shows 20 log10 of the file's value plus 120. By the same rule
        // 0.1 in a file shows as 100. The third column is saved as typed.
        SetCell(grid, 0, 0, "30");
        SetCell(grid, 0, 1, "120");
        SetCell(grid, 0, 2, "120000");
        Script().ExpectSaveFile().WithCaption("Save changes in emission file 1").Cancel();
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        // A page without a file proposes no name.
        Script().ExpectSaveFile().WithFileName("").Answer(forms::Q(F("e.ref")));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    // The memo is empty, so no starred line is written and the file begins with the line whose
    // first number is the distance, here 0.
    EXPECT_EQ(Read(F("e.ref")), "0 0 0\n3e+07 1 120000\n");
    EXPECT_EQ(U0().Emission, TextList{F("e.ref")});
    EXPECT_NE(U0().Emission, before);

    // Read back: 1 V/m shows as 120; Cancel leaves the unit's list as it was.
    Script().ExpectForm<TDefReRs>([](TDefReRs& d) {
        EXPECT_EQ(d.Pages[0].grid->item(0, 1)->text(), "120");
        EXPECT_EQ(d.Pages[0].grid->item(0, 0)->text(), "30");
        EXPECT_FALSE(d.Pages[0].changed);
        forms::Click(d, "AddPageBtn");
        // Showing all curves is possible now that there are two pages. It gives the chart three
        // series, and changing to the first tab brings it back to the two of a single page. The
        // added page is then dropped by Cancel and does not reach the unit's list.
        EXPECT_TRUE(d.VisaAllaKurvor->isEnabled());
        d.VisaAllaKurvorClick();
        EXPECT_EQ(d.Chart1->SeriesCount(), 3);
        d.PageControl1->setCurrentIndex(0);
        EXPECT_EQ(d.Chart1->SeriesCount(), 2);
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(U0().Emission, TextList{F("e.ref")});
}

// The third line has a star but stands after the first point, so it is read as numbers and stops
// the read with a message. The form must still leave its loading state, or the later edit of the
// notes would not count as a change.
TEST_F(DefReRs, AStoppedReadStillCountsLaterNoteEdits) {
    U0().Susceptibility = {Write("s.rsf", "*n\n1e6 10\n*stop 3\n")};
    TDefReRs& d = TDefReRs::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0, d.Emission = false;
    // The message comes while the form is shown, before the user's turn.
    Script().ExpectForm<TDefReRs>([](TDefReRs& d) {
        EXPECT_FALSE(d.Loading);
        EXPECT_FALSE(d.distance->isVisible());
        // Cleared by hand, so that the check after the edit proves the edit itself set the flag
        // and not the stopped read.
        d.Pages[0].changed = false;
        d.Memo1->setPlainText("edited");
        EXPECT_TRUE(d.Pages[0].changed);
        forms::Click(d, "Button2");
    });
    Script().ExpectMessage().WithText("'*stop' is not a valid floating point value");
    d.ShowModal();
    // A file with the wrong number of columns is refused whole.
    const std::string wrong = Write("w.rsf", "1e6 10 3\n");
    U0().Susceptibility = {wrong};
    Script().ExpectForm<TDefReRs>([](TDefReRs& d) { forms::Click(d, "Button2"); });
    ExpectError(50);
    d.ShowModal();
    EXPECT_EQ(U0().Susceptibility, TextList{wrong});
}

// "Read file" refuses an emission file whose last line was cut inside its
// numbers, naming the file, the line and why; the page keeps its points and
// file.
TEST_F(DefReRs, ReadFileRefusesAFileCutInsideItsLastLine) {
    const std::string whole = "*em\n3 0 0\n3e+07 0.001 120000\n1e+08 0.002 120000\n";
    const std::string shown = Write("shown.ref", "*mine\n3 0 0\n5e+07 0.01 9000\n");
    const std::string cutHere = ", and no line end follows it: the file was cut inside this line";
    const struct {
        std::string text;
        size_t line;
        // The last case cuts 120000 after its first digit and adds an x. The line then has three
        // words, so the count is right and the reason has to name the word "1x" instead.
        std::string why;
    } cuts[] = {
        {whole.substr(0, whole.find(" 0.001")), 3, "1 number where line 2 holds 3" + cutHere},
        {whole.substr(0, whole.find(" 120000")), 3, "2 numbers where line 2 holds 3" + cutHere},
        {whole.substr(0, whole.find(" 0.002")), 4, "1 number where line 2 holds 3" + cutHere},
        {whole.substr(0, whole.find(" 120000\n", whole.find("1e+08"))), 4,
         "2 numbers where line 2 holds 3" + cutHere},
        {whole.substr(0, whole.find("20000\n", whole.find("1e+08"))) + "x", 4,
         "\"1x\" is no number" + cutHere},
    };
    U0().Emission = {shown};
    const std::string cut = F("cut.ref");
    environment::ChooseLibraryFile = [&](environment::LibraryChoice& c) {
        c.fileName = cut;
        return true;
    };
    TDefReRs& d = TDefReRs::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0, d.Emission = true;
    Script().ExpectForm<TDefReRs>([&](TDefReRs& d) {
        // The page is compared with this copy after each refusal, along with its file name and
        // notes, as a read that filled the page while parsing would leave part of the cut file
        // behind.
        const std::vector<QStringList> before = Cells(d.Pages[0].grid);
        for (const auto& c : cuts) {
            Write("cut.ref", c.text);
            Script().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(36) + ": " + cut + ", line " + std::to_string(c.line) + ": " + c.why);
            forms::Click(d, "Button4");
            EXPECT_EQ(Cells(d.Pages[0].grid), before) << c.text;
            EXPECT_EQ(d.PageFiles[0], shown) << c.text;
            EXPECT_EQ(d.Memo1->toPlainText(), "mine") << c.text;
        }
        // With its line end back the same file is accepted: the page gets both points and names
        // the new file.
        Write("cut.ref", whole);
        forms::Click(d, "Button4");
        EXPECT_EQ(d.Pages[0].grid->rowCount(), 2);
        EXPECT_EQ(d.PageFiles[0], cut);
        forms::Click(d, "Button2");
    });
    d.ShowModal();
}

using DefAska = EnvForms;

// Takes one new file through a refusal for empty fields, a refusal for a zero, a mere notice and
// the save, and then reopens it along with some unreadable files.
TEST_F(DefAska, NewFileChecksAndSavesAndUnchangedOkSavesNothing) {
    TDefAska& d = TDefAska::Instance();
    Script().ExpectForm<TDefAska>([&](TDefAska& d) {
        EXPECT_EQ(d.Memo1->toPlainText(), "Lightning at 10m distance");
        ExpectError(200);
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        // The fields are listed in the order in which the file holds their values, one to a line
        // after the note. The first value is 0 on purpose, to bring up the next refusal and move
        // the focus to its field.
        const char* values[] = {"0", "1.2e-6", "5e-5", "130", "1.2e-6", "5e-5"};
        TNumEdit* fields[] = {d.et, d.tret, d.thet, d.ht, d.trht, d.thht};
        for (int i = 0; i < 6; ++i)
            fields[i]->setText(values[i]);
        ExpectError(496);
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.et->hasFocus());
        d.et->setText("50000");
        // Equal to tret, hence 1.2e-6 / 1.2e-6 = 1. The notice and the save dialog both come from
        // the one press below and are queued in the order in which they appear.
        d.thet->setText("1.2e-6"); // quotient 1: a notice, no refusal
        Script().ExpectMessage().WithCaption("Information").WithText(base::LoadStr(280));
        Script()
            .ExpectSaveFile()
            .WithCaption("Save changes in lightning file")
            .Answer(forms::Q(F("a.ask")));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(Read(F("a.ask")),
              "*Lightning at 10m distance\n50000\n1.2e-06\n1.2e-06\n130\n1.2e-06\n5e-05\n");
    EXPECT_EQ(d.DataFile, F("a.ask"));
    // The notice depends on the values and comes again at an unchanged OK; no save dialog is
    // queued, as nothing has changed.
    Script().ExpectForm<TDefAska>([](TDefAska& d) {
        Script().ExpectMessage().WithCaption("Information");
        forms::Click(d, "Button1");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrOk);
    // "1,5" is no number in a lightning file: the file cannot be read.
    const std::string comma = Write("c.ask", "1,5\n1\n1\n1\n1\n1\n");
    d.DataFile = comma;
    // The error box does not keep the editor from opening, so the form needs its own answer too.
    // DataFile still names the unreadable file after Cancel.
    Script().ExpectForm<TDefAska>([](TDefAska& d) { forms::Click(d, "Button2"); });
    Script().ExpectMessage().WithCaption("Error !").WithText(base::LoadStr(35) + ": " + comma +
                                                             ", line 1");
    d.ShowModal();
    EXPECT_EQ(d.DataFile, comma);
    // Without its last line end, as hand-made files end: read when whole,
    // else refused naming the file and the line.
    for (const lastline::Case& c : lastline::Cases(Read(F("a.ask")))) {
        SCOPED_TRACE(c.kind);
        const std::string hand = Write("hand.ask", c.text);
        d.DataFile = hand;
        Script().ExpectForm<TDefAska>([&](TDefAska& d) {
            if (c.expect == lastline::Expect::Reads)
                EXPECT_EQ(d.thht->text(), "5e-05");
            forms::Click(d, "Button2");
        });
        if (c.expect == lastline::Expect::Refused)
            Script().ExpectMessage().WithCaption("Error !").WithText(base::LoadStr(35) + ": " +
                                                                     hand + ", line 7");
        d.ShowModal();
    }
}

using DefRadar = EnvForms;

// No zone index is set, and the result is expected in zone 0, the outer zone. Its list starts with
// the one entry "Not defined", which gives the single page used here.
TEST_F(DefRadar, PercentIsSavedInSecondsUnderANewNameAndCancelKeepsTheZone) {
    TDefRadar& d = TDefRadar::Instance();
    Script().ExpectForm<TDefRadar>([&](TDefRadar& d) {
        ASSERT_EQ(d.Pages.size(), 1u);
        TDefRadar::Page& p = d.Pages[0];
        p.numedit[0]->setText("3e9");
        p.numedit[1]->setText("1000");
        // With 1000 in the field before it the limit is 1 / 1000 = 0.001 s, and the message names
        // that limit. The value typed is exactly the limit, so equality is refused as well.
        p.numedit[2]->setText("0.001");
        p.numedit[3]->setText("200");
        Script()
            .ExpectMessage()
            .WithCaption("Error ! - Radar 1")
            .WithText(base::LoadStr(273) + "0.001 s");
        forms::Click(d, "Button1");
        forms::Click(*p.radio2);
        EXPECT_EQ(p.label3->text(), base::LoadStr(25).c_str());
        // Now read as a percentage of 1 / 1000 s: 0.5 % of 0.001 s is 5e-06 s, the number found in
        // the file.
        p.numedit[2]->setText("0.5");
        Script()
            .ExpectSaveFile()
            .WithCaption("Save changes in Radar 1")
            .Answer(forms::Q(F("new radar.rad")));
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(Read(F("new radar.rad")), "3e+09\n1000\n5e-06\n200\n");
    EXPECT_EQ(P().ZoneList[0].RadarFiles, TextList{F("new radar.rad")});

    Script().ExpectForm<TDefRadar>([](TDefRadar& d) {
        // The file holds seconds and no trace of the percentage, so the page opens with the
        // seconds button checked whichever unit was used when it was saved.
        EXPECT_EQ(d.Pages[0].numedit[2]->text(), "5e-06");
        EXPECT_TRUE(d.Pages[0].radio1->isChecked());
        // Two added pages make three. Deleting the middle one moves the third to index 1, where
        // its caption has to change to "Radar 2".
        forms::Click(d, "Button5");
        forms::Click(d, "Button5");
        d.PageControl1->setCurrentIndex(1);
        forms::Click(d, "Button6");
        EXPECT_EQ(d.PageControl1->tabText(1), "Radar 2");
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(P().ZoneList[0].RadarFiles, TextList{F("new radar.rad")});
}

using DefRadioBakgr = EnvForms;

// The file is written to the library folder and BackgroundFile does not name it; the editor is
// expected to find it there and to hand its path back on OK.
TEST_F(DefRadioBakgr, PlotsFiftyPointsAndSavesOnlyChanges) {
    const std::string file = Write("Business.itu", "*b\n80\n30\n1e+06\n1e+08\n");
    TDefRadioBakgr& d = TDefRadioBakgr::Instance();
    d.BackgroundFile = "Not defined";
    Script().ExpectForm<TDefRadioBakgr>([](TDefRadioBakgr& d) {
        d.Button4Click();
        ASSERT_TRUE(d.BackgroundPlot);
        const chart::Series& s = *d.BackgroundPlot->Chart1->SeriesAt(0);
        EXPECT_EQ(s.title, "Bakgr 1");
        ASSERT_EQ(s.Count(), 50);
        // Both ends fit 80 - 30 log10 f + 20 log10 f - 95.5 with f in MHz: at 1 MHz this is 80 -
        // 95.5 = -15.5, and two decades up the level is 20 lower, -35.5.
        EXPECT_NEAR(s.Y(0), -15.5, 1e-9);
        EXPECT_NEAR(s.Y(49), -35.5, 1e-9);
        EXPECT_EQ(s.X(49), 1e8);
        // Now equal to the lower frequency, which is refused. The plot keeps its single series, so
        // the check must come before a curve is added.
        d.fmaxt->setText("1e6");
        ExpectError(237);
        d.Button4Click();
        EXPECT_EQ(d.BackgroundPlot->Chart1->SeriesCount(), 1);
        ExpectError(237);
        forms::Click(d, "Button1"); // refused: no save dialog, stays open
        EXPECT_TRUE(d.isVisible());
        d.fmaxt->setText("1e+08");
        // Editing the field has marked a change although the old text is back. The flag is cleared
        // by hand so that OK takes the path of an unchanged file.
        d.BackgroundModified = false;
        forms::Click(d, "Button1");
    });
    // The library's default file, loaded and unchanged: handed back without a save.
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(d.BackgroundFile, file);
    // The plot window was opened from the editor and must be gone once the editor has closed.
    EXPECT_FALSE(d.BackgroundPlot);
}

} // namespace

namespace {

TEST_F(DefRadar, AnUnchangedFileIsNotSavedAgain) {
    const std::string file = Write("r.rad", "*r\n3e+09\n1000\n1e-06\n200\n");
    P().ZoneList[0].RadarFiles = {F("gone.rad"), file};
    TDefRadar& d = TDefRadar::Instance();
    Script().ExpectForm<TDefRadar>([](TDefRadar& d) {
        ASSERT_EQ(d.Pages.size(), 1u); // the missing file has no page
        EXPECT_EQ(d.Pages[0].memo->toPlainText(), "r");
        forms::Click(d, "Button1");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    // After OK the zone's list holds the files of the pages that were shown, so the path of the
    // missing file drops out even though nothing was edited.
    EXPECT_EQ(P().ZoneList[0].RadarFiles, TextList{file});
}

// The file is in descending order on purpose, so that sorting visibly moves the rows: 1 MHz comes
// to the top of the grid.
TEST_F(DefReRs, ASortedOrEmptiedPageKeepsItsFile) {
    const std::string file = Write("s.rsf", "*s\n2e+06 3\n1e+06 10\n");
    U0().Susceptibility = {file};
    TDefReRs& d = TDefReRs::Instance();
    d.ZoneIndex = 1, d.UnitIndex = 0, d.Emission = false;
    Script().ExpectForm<TDefReRs>([](TDefReRs& d) {
        testsupport::UserClick(*d.Button8);
        EXPECT_EQ(d.Pages[0].grid->item(0, 0)->text(), "1");
        // Sorting does not count as a change here, unlike in the radio transmitter editor. OK
        // therefore asks for no file name, and the file keeps its descending order.
        EXPECT_FALSE(d.Pages[0].changed);
        testsupport::UserClick(*d.Button1);
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    EXPECT_EQ(Read(file), "*s\n2e+06 3\n1e+06 10\n");
    EXPECT_EQ(U0().Susceptibility, TextList{file});
    // "Delete list" empties every cell and the curve and keeps the rows,
    // without marking the page changed: OK refuses each empty row, nothing
    // is saved, and the file and the unit's list stay as they were.
    Script().ExpectForm<TDefReRs>([](TDefReRs& d) {
        testsupport::UserClick(*d.Button6);
        const QTableWidget* grid = d.Pages[0].grid;
        ASSERT_EQ(grid->rowCount(), 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(grid->item(r, c)->text(), "") << r << "," << c;
        EXPECT_TRUE(d.Chart1->SeriesAt(0)->XValues().empty());
        EXPECT_TRUE(d.Chart1->SeriesAt(1)->XValues().empty());
        EXPECT_FALSE(d.Pages[0].changed);
        // One press of OK checks both rows and raises a box for each, so two have to be queued
        // before it.
        for (int r = 0; r < 2; ++r)
            Script().ExpectMessage().WithCaption("Error ! - File 1").WithText(base::LoadStr(201));
        testsupport::UserClick(*d.Button1);
        EXPECT_TRUE(d.isVisible());
        testsupport::UserClick(*d.Button2);
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(Read(file), "*s\n2e+06 3\n1e+06 10\n");
    EXPECT_EQ(U0().Susceptibility, TextList{file});
}

} // namespace
