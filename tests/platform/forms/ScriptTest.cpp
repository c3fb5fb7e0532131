// The dialog service under a test script: answers, what is recorded, and the
// failures a script reports (checked here with scripts of the tests' own).
#include "TestForms.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace forms;
using ::testing::HasSubstr;

TEST(ScriptFailure, UnexpectedMessageBoxFailsNamingItAndGetsTheSafeAnswer) {
    OwnScript own;

    // Nothing is queued, so the script reports the box and answers with the safe button. For Yes,
    // No and Cancel that is mrCancel, which lets the calling code carry on without agreeing to
    // anything.
    const int answer = MessageBox("The file x.par could not be read", "Error !", Icon::Warning,
                                  buttons::YesNoCancel);

    EXPECT_EQ(answer, mrCancel);
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_EQ(own.failures[0],
              "unexpected message box \"Error !\": \"The file x.par could not be read\"");
    ASSERT_EQ(own.script.Log().size(), 1u);
    // Unexpected boxes are logged as well, marked as such, so the log shows all that came up and
    // not just what was planned.
    EXPECT_FALSE(own.script.Log()[0].expected);
    EXPECT_EQ(own.script.Log()[0].result, mrCancel);
}

TEST(ScriptFailure, MismatchKeepsTheExpectationForTheRealOne) {
    OwnScript own;
    // The box "boom" differs in both caption and text, and the failure names each difference. The
    // expectation is not used up by it: the WarningBox further down, with the caption "Warning !"
    // and a text containing "missing", still meets it and adds no failure.
    own.script.ExpectMessage().WithCaption("Warning !").Containing("missing").Answer(mrOk);

    EXPECT_EQ(MessageBox("boom", "Error !", Icon::Error, buttons::OKCancel), mrCancel);
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("unexpected message box \"Error !\": \"boom\"; the "
                                           "script expects next: message box with caption "
                                           "\"Warning !\", text containing \"missing\""));
    EXPECT_THAT(own.failures[0], HasSubstr("its caption is \"Error !\", not \"Warning !\""));
    EXPECT_THAT(own.failures[0], HasSubstr("its text does not contain \"missing\""));

    WarningBox("file missing");
    EXPECT_EQ(own.failures.size(), 1u);
    EXPECT_EQ(own.script.Pending(), 0);
}

TEST(ScriptFailure, AnotherKindThanExpectedFails) {
    OwnScript own;
    // An expectation also fixes the kind of dialog. A message box cannot use up one made for an
    // open-file dialog, even though that one sets no other condition.
    own.script.ExpectOpenFile().Cancel();

    ErrorBox("boom");
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("the script expects next: open-file dialog"));
}

TEST(ScriptFailure, ExpectationsLeftAreReportedWithWhereTheyWereMade) {
    std::vector<std::pair<std::string, int>> failures;
    Script script;
    // The handler receives the file and line where the expectation was made, not where the script
    // found it unmet, so a failure leads back to the test's own code.
    script.OnFailure([&](const std::string& message, const char* file, int line) {
        EXPECT_THAT(file, HasSubstr("ScriptTest.cpp"));
        failures.emplace_back(message, line);
    });
    script.ExpectMessage().WithCaption("Error !").Answer(mrOk);
    // Relies on the save-file expectation standing directly below; anything put between the two,
    // even a comment, makes the line check fail.
    const int line = __LINE__ + 1;
    script.ExpectSaveFile().WithFilter("Text (*.txt)|*.txt").Cancel();

    {
        // The script is in use only within this block. ErrorBox meets the first expectation, and
        // the save-file one is left pending.
        ScopedScript use(script);
        ErrorBox("shown");
    }
    EXPECT_EQ(script.Pending(), 1);
    // Reports each expectation left and then drops it, which is why Pending goes from 1 to 0 and
    // the same one is not reported again.
    script.VerifyAllConsumed();

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first,
              "the expected save-file dialog with filter \"Text (*.txt)|*.txt\" was never shown");
    EXPECT_EQ(failures[0].second, line);
    EXPECT_EQ(script.Pending(), 0);
}

TEST(ScriptFailure, ChoicesNeedAnAnswerThatTheBoxOffers) {
    OwnScript own;
    // A box with a choice must be told its answer, and the answer must be a button it has. Both
    // mistakes use up their expectation, as the second failure speaks of the second one, and both
    // boxes fall back to mrNo, the safe answer of a Yes/No box.
    own.script.ExpectMessage().WithCaption("Confirm delete");              // no answer
    own.script.ExpectMessage().WithCaption("Confirm delete").Answer(mrOk); // not a button

    EXPECT_EQ(MessageBox("Delete?", "Confirm delete", Icon::Question, buttons::YesNo), mrNo);
    EXPECT_EQ(MessageBox("Delete?", "Confirm delete", Icon::Question, buttons::YesNo), mrNo);
    ASSERT_EQ(own.failures.size(), 2u);
    EXPECT_THAT(own.failures[0], HasSubstr("gives no answer for the message box"));
    EXPECT_THAT(own.failures[1], HasSubstr("answers mrOk to the message box"));
    EXPECT_THAT(own.failures[1], HasSubstr("which has no such button"));
}

TEST(Script, OneButtonBoxNeedsNoAnswer) {
    // With OK as the sole button there is nothing to choose, so the script fills in mrOk by
    // itself.
    CurrentScript().ExpectMessage().WithText("Done").WithIcon(Icon::Information);
    InfoBox("Done");
    EXPECT_EQ(CurrentScript().Log().at(0).result, mrOk);
}

struct BoxCase {
    const char* name;
    // Shows the box under test, always with the text "the text", so that the cases differ only in
    // the function called and the argument's type.
    std::function<void()> show;
    const char* caption;
    Icon icon;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class CommonBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CommonBox, HasTheProgramsCaptionIconAndOk) {
    // An expectation without conditions accepts any message box, so a wrong caption or icon shows
    // up in the checks below, with both values printed, rather than as a script mismatch.
    CurrentScript().ExpectMessage(); // one button: no answer needed
    GetParam().show();
    const Interaction& shown = CurrentScript().Log().at(0);
    EXPECT_EQ(shown.caption, GetParam().caption);
    EXPECT_EQ(shown.text, "the text");
    EXPECT_EQ(shown.icon, GetParam().icon);
    EXPECT_EQ(shown.buttons, buttons::OK);
}

// The error box carries the warning icon, as does the print handler; they differ from the warning
// box by caption. Between them the cases pass a std::string, a QString and plain literals.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CommonBox,
    ::testing::Values(
        BoxCase{"Error", [] { ErrorBox(std::string("the text")); }, "Error !", Icon::Warning},
        BoxCase{"Warning", [] { WarningBox("the text"); }, "Warning !", Icon::Warning},
        BoxCase{"Information", [] { InfoBox(QString("the text")); }, "Information",
                Icon::Information},
        BoxCase{"MatlabPrint", [] { MatlabPrintHandler("the text"); }, "Error !", Icon::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Script, AskYesNoIsTrueOnlyForYes) {
    auto& script = CurrentScript();
    script.ExpectMessage().WithCaption("Confirm delete").WithButtons(buttons::YesNo).Answer(mrYes);
    // The second expectation looks at the icon and the first at the caption and buttons, so
    // together they pin down what AskYesNo shows as well as what it returns.
    script.ExpectMessage().WithIcon(Icon::Question).Answer(mrNo);
    EXPECT_TRUE(AskYesNo("Delete zone 'Z1' and connected cables?", "Confirm delete"));
    EXPECT_FALSE(AskYesNo("Delete zone 'Z1' and connected cables?", "Confirm delete"));
}

TEST(Script, MatlabPrintHandlerShowsNothingForBlankText) {
    // No expectation is queued, so a box would be reported as unexpected; the empty log then
    // confirms that none came up.
    MatlabPrintHandler("  \n\t");
    EXPECT_TRUE(CurrentScript().Log().empty());
}

// --- file and folder dialogs -------------------------------------------------

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // An empty file is enough: the open dialog's answers must name files that exist, and their
        // content is not read. It is closed when SetUp ends.
        existing = dir.filePath("a.txt");
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QString existing;
    // Filters are counted from 1, so index 1 is the text filter and index 2 is "All".
    const QString filter = "Text (*.txt)|*.txt|All (*.*)|*.*";
};

TEST_F(FileDialogs, OpenAnswersThePathAndRecordsWhatWasShown) {
    // The expected folder ends in a slash and the one given to the dialog does not, so folders are
    // matched as places and not letter for letter. The answer names no filter, which leaves the
    // index at the 2 the dialog was opened with.
    CurrentScript().ExpectOpenFile().WithFilter(filter).InFolder(dir.path() + "/").Answer(existing);

    const auto choice = OpenFile({.caption = "Open project",
                                  .filter = filter,
                                  .filterIndex = 2,
                                  .folder = dir.path(),
                                  .fileName = "a.txt",
                                  .defaultExt = "*.txt"});

    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path(), existing);
    EXPECT_EQ(choice->filterIndex, 2);
    const Interaction& shown = CurrentScript().Log().at(0);
    EXPECT_EQ(shown.kind, Interaction::Kind::OpenFile);
    EXPECT_EQ(shown.caption, "Open project");
    EXPECT_EQ(shown.filter, filter);
    EXPECT_EQ(shown.folder, dir.path());
    EXPECT_EQ(shown.fileName, "a.txt");
    EXPECT_TRUE(shown.mustExist);
    EXPECT_EQ(shown.result, mrOk);
    EXPECT_EQ(shown.paths, QStringList{existing});
}

TEST_F(FileDialogs, CancelGivesNothing) {
    CurrentScript().ExpectOpenFile().Cancel();
    CurrentScript().ExpectSaveFile().Cancel();
    // A cancelled dialog gives an empty result, which callers must test before they read a path.
    EXPECT_FALSE(OpenFile({.filter = filter}));
    EXPECT_FALSE(SaveFile({.filter = filter}));
    EXPECT_EQ(CurrentScript().Log().at(0).result, mrCancel);
    EXPECT_TRUE(CurrentScript().Log().at(1).paths.isEmpty());
}

struct SaveCase {
    const char* typed;
    const char* defaultExt;
    // The filter the scripted user picks; 0 means no pick, and the dialog keeps its own, which is
    // 1 unless the caller sets another.
    int filterIndex;
    const char* saved;
    int savedIndex;
    friend void PrintTo(const SaveCase& c, std::ostream* os) {
        *os << '"' << c.typed << "\" + \"" << c.defaultExt << "\", filter " << c.filterIndex;
    }
};

// Takes the parameter through WithParamInterface because FileDialogs already derives from the test
// base class, and TestWithParam would bring in that base a second time.
class SaveAnswer : public FileDialogs, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveAnswer, GetsTheDefaultExtensionAsTheRealDialogGivesIt) {
    const SaveCase& c = GetParam();
    // The name is answered as typed, without its extension. No such file exists, which a save
    // dialog, unlike an open one, accepts.
    CurrentScript().ExpectSaveFile().Answer(dir.filePath(c.typed), c.filterIndex);

    const auto choice =
        SaveFile({.filter = filter, .folder = dir.path(), .defaultExt = c.defaultExt});

    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path(), dir.filePath(c.saved));
    EXPECT_EQ(choice->filterIndex, c.savedIndex);
    // The caller did not ask for the overwrite prompt, so this checks that it is on by default.
    EXPECT_TRUE(CurrentScript().Log().at(0).overwritePrompt);
}

// For example, "out" with "*.pro" and no pick is saved as "out.pro" under filter 1, and with "pro"
// and pick 2 it keeps filter 2. The name "out.txt" already has an extension and stays, while an
// empty default or "*.*" adds nothing.
INSTANTIATE_TEST_SUITE_P(Names, SaveAnswer,
                         ::testing::Values(SaveCase{"out", "*.pro", 0, "out.pro", 1},
                                           SaveCase{"out", ".pro", 0, "out.pro", 1},
                                           SaveCase{"out", "pro", 2, "out.pro", 2},
                                           SaveCase{"out.txt", "pro", 0, "out.txt", 1},
                                           SaveCase{"out", "", 0, "out", 1},
                                           SaveCase{"out", "*.*", 0, "out", 1}));

TEST_F(FileDialogs, MultiSelectGivesEveryFileInOrder) {
    const QString second = dir.filePath("b.txt");
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Answered with b.txt before a.txt, so a result sorted by name would be caught.
    CurrentScript().ExpectOpenFile().Answer(QStringList{second, existing});

    const auto choice = OpenFile({.filter = filter, .multiSelect = true});

    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->paths, (QStringList{second, existing}));
}

TEST_F(FileDialogs, AnswersTheRealDialogWouldRefuseFail) {
    OwnScript own;
    // The three answers break one rule each: a file that does not exist, two files where
    // multiSelect is off, and a file given as a folder. Each is used up and reported, and the
    // caller gets the same empty result as for a cancel.
    own.script.ExpectOpenFile().Answer(dir.filePath("missing.txt"));
    own.script.ExpectOpenFile().Answer(QStringList{existing, existing});
    own.script.ExpectFolder().Answer(existing);

    EXPECT_FALSE(OpenFile({.filter = filter}));
    EXPECT_FALSE(OpenFile({.filter = filter}));
    EXPECT_FALSE(ChooseFolder("Select folder", dir.path()));
    ASSERT_EQ(own.failures.size(), 3u);
    EXPECT_THAT(own.failures[0], HasSubstr("which accepts only existing files"));
    EXPECT_THAT(own.failures[1], HasSubstr("lets the user choose one"));
    EXPECT_THAT(own.failures[2], HasSubstr("is not an existing folder"));
}

TEST_F(FileDialogs, FolderAnswerAndItsStart) {
    auto& script = CurrentScript();
    script.ExpectFolder()
        .WithCaption("Select folder in the tree structure")
        .InFolder(dir.path())
        .Answer(dir.path());
    // The first expectation checks the caption and the starting folder; this one shows that a
    // cancel gives nothing, even though the dialog was given a valid folder to start from.
    script.ExpectFolder().Cancel();

    EXPECT_EQ(ChooseFolder("Select folder in the tree structure", dir.path()), dir.path());
    EXPECT_FALSE(ChooseFolder("Select folder in the tree structure", dir.path()));
}

// --- print set-up, font and colour ---------------------------------------------

TEST(Script, PrintSetupAcceptsWithTheUsersChoicesOrCancels) {
    QPrinter printer;
    auto& script = CurrentScript();
    // The function receives the caller's printer and changes it as a user would in the dialog, so
    // the landscape setting can be read from that printer once PrintSetup returns true.
    script.ExpectPrintSetup().WithCaption("Print - Overview").Accept([](QPrinter& p) {
        p.setPageOrientation(QPageLayout::Landscape);
    });
    script.ExpectPrintSetup().Cancel();

    EXPECT_TRUE(PrintSetup(printer, "Print - Overview", true));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(script.Log().at(0).allowPrintToFile);
    EXPECT_FALSE(PrintSetup(printer));
}

// "Apply" hands the fonts over in order while the box stays open; Cancel
// afterwards leaves the value as it was, though applied.
TEST(Script, FontBoxApplyHandsOverEachFontBeforeTheAnswer) {
    QFont font("Sans", 10);
    const QFont first("Serif", 12), second("Mono", 9), chosen("Serif", 14);
    std::vector<QFont> applied;
    // Passing this function is what gives the box its Apply button. It gathers the fonts in order,
    // so the test can tell those applied from the one confirmed.
    const auto apply = [&](const QFont& f) { applied.push_back(f); };
    auto& script = CurrentScript();
    script.ExpectFont().Apply(first).Apply(second).Answer(chosen);
    // Applies one more font and then cancels. The count of applied fonts rises from 2 to 3, while
    // the value keeps the Serif 14 confirmed in the first box.
    script.ExpectFont().Apply(first).Cancel();

    EXPECT_TRUE(FontBox(font, "Font", apply));
    EXPECT_EQ(applied, (std::vector<QFont>{first, second}));
    EXPECT_EQ(font, chosen);
    EXPECT_FALSE(FontBox(font, "Font", apply));
    EXPECT_EQ(applied.size(), 3u);
    EXPECT_EQ(font, chosen);
}

TEST(ScriptFailure, ApplyOnAFontBoxWithoutItFails) {
    OwnScript own;
    QFont font("Sans", 10);
    // The box is shown without an apply function, so the Apply step is reported. The answer after
    // it still counts, and FontBox returns true.
    own.script.ExpectFont().Apply(QFont("Serif", 12)).Answer(QFont("Serif", 14));

    EXPECT_TRUE(FontBox(font));
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("without an Apply button"));
}

TEST(Script, FontAndColourBoxesChangeTheValueOnlyWhenConfirmed) {
    QFont font("Sans", 10);
    QColor colour(Qt::red);
    QFont chosenFont("Serif", 14);
    auto& script = CurrentScript();
    script.ExpectFont().Answer(chosenFont);
    script.ExpectFont().Cancel();
    // Expectations are met in the order queued, so the calls below must follow it: two font boxes,
    // then two colour boxes. In each pair the cancel comes second and must leave the value
    // confirmed just before it.
    script.ExpectColour().Answer(Qt::blue);
    script.ExpectColour().Cancel();

    EXPECT_TRUE(FontBox(font));
    EXPECT_EQ(font, chosenFont);
    EXPECT_FALSE(FontBox(font));
    EXPECT_EQ(font, chosenFont);
    EXPECT_EQ(script.Log().at(1).font, chosenFont); // what the second box started from
    EXPECT_TRUE(ColourBox(colour));
    EXPECT_EQ(colour, QColor(Qt::blue));
    EXPECT_FALSE(ColourBox(colour));
    EXPECT_EQ(colour, QColor(Qt::blue));
}
