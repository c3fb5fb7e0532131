// Help, documents and outside programs; the details report; the file check;
// the format updater; project filing and import; the error report.
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/system/Help.h"
#include "platform/system/Programs.h"
#include "platform/system/Registry.h"
#include "shell/CheckFiles.h"
#include "shell/ExportProject.h"
#include "shell/FelRap.h"
#include "shell/FelRapPassword.h"
#include "shell/FilFixare.h"
#include "shell/FilerFanns.h"
#include "shell/MainFormTools.h"
#include "shell/VisaDetaljer.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/core/SmtpServer.h"
#include "tests/support/Eventually.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTextEdit>

#include <csignal>
#include <sstream>

namespace {

// Missing parent folders are made first, so a test can name a file deep in a tree that does not
// exist yet. WriteFileAtomic answers with empty text on success. The ASSERT leaves only this
// helper: after a failed write the test is marked as failed but its body runs on.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_EQ(base::WriteFileAtomic(file, text), "");
}

// For files that must be there: a failed read counts as a failure of the test, with the path and
// the reason in its output. TextNow below is the one for polling.
std::string ReadText(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << file << error;
    return text;
}

// What `file` holds, or empty while it is not there.
std::string TextNow(const fs::path& file) {
    std::string text, error;
    // A failed read is no test failure here, so that Eventually can call this again and again
    // until the file turns up.
    return base::ReadFile(file, text, error) ? text : "";
}

// A stand-in solver: records its arguments, then runs until a file "go"
// appears beside it (a minute at most).
void WriteFakeSolver(const fs::path& folder) {
    const fs::path program = folder / "quillex";
    // The loop ends after 3000 rounds of 0.02 s, which is 60 s, if "go" never comes. Both files
    // are found through the script's own path, not the working folder, and the quotes keep a
    // folder name with blanks in one piece. The arguments are written before the wait begins.
    WriteText(program, "#!/bin/sh\nd=\"$(dirname \"$0\")\"\necho \"$@\" > \"$d/arguments\"\n"
                       "i=0; while [ ! -e \"$d/go\" ] && [ $i -lt 3000 ]; do sleep 0.02; "
                       "i=$((i + 1)); done\n");
    fs::permissions(program, fs::perms::owner_all);
}

} // namespace

// Runs on the bare temporary root, where no help file, document or tool has been put. The commands
// are called through member pointers, so a new command needs only a new row. Message 376 is shared
// by two document commands; StartMlabClick depends on PATH and has a test of its own.
TEST_F(ShellTest, MissingHelpDocumentAndToolEachGiveTheirMessage) {
    auto& f = MakeWithProject();
    struct Case {
        void (TMainFormTools::*command)();
        int message;
    } cases[] = {{&TMainFormTools::Innehll1Click, 498},
                 {&TMainFormTools::Manual1Click, 376},
                 {&TMainFormTools::Genvgarochmuskommandon1Click, 376},
                 {&TMainFormTools::BitBtn1Click, 152},
                 {&TMainFormTools::StartVarnelClick, 154},
                 {&TMainFormTools::StartKestroClick, 155},
                 {&TMainFormTools::StartParmunClick, 157},
                 {&TMainFormTools::StartDulbrekClick, 151},
                 {&TMainFormTools::BitBtn6Click, 193},
                 {&TMainFormTools::StartZorClick, 190}};
    // The messages are queued before the first command runs, since a command shows its box from
    // inside the call. Both loops walk the same table, which keeps the expected order equal to the
    // order of the calls.
    for (const Case& c : cases)
        Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(c.message));
    for (const Case& c : cases)
        (f.Tools->*c.command)();
}

TEST_F(ShellTest, HelpWhileTheViewerRunsStartsNoOther) {
    auto& f = MakeWithProject();
    // With the help file in place the command gets past message 498, which the test above expects,
    // and goes on to the viewer.
    WriteText(root / "YRLA.CHM", "chm");
    // A stand-in viewer that notes its process number, a line a start, and
    // stays open until it is ended.
    const fs::path bin = root / "viewer-bin";
    // The exec matters: sleep takes over the shell's process, so the number written by $$ is the
    // one that has to be ended below. Without it the signal would end the shell and leave sleep
    // running.
    WriteText(bin / "xchm", "#!/bin/sh\necho $$ >> \"$(dirname \"$0\")/starts\"\nexec sleep 60\n");
    fs::permissions(bin / "xchm", fs::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
    f.Tools->Innehll1Click();
    f.Tools->Innehll1Click();
    qputenv("PATH", path);
    // The shell's echo writes its line at once: a line there is whole.
    std::string starts;
    // The start is not waited for by the click, so the file may be absent or empty at first. The
    // last character must be a line end before the numbers are read, or a number could be cut
    // short.
    EXPECT_TRUE(testsupport::Eventually([&] {
        starts = TextNow(bin / "starts");
        return !starts.empty() && starts.back() == '\n';
    })) << "the viewer did not start";
    std::vector<pid_t> viewers;
    std::istringstream lines(starts);
    // One process number a line: a single start gives one entry, a second viewer would give two.
    for (pid_t pid = 0; lines >> pid;)
        viewers.push_back(pid);
    EXPECT_EQ(viewers.size(), 1u) << starts;
    // Ended here, so that no later help call finds it running.
    for (const pid_t pid : viewers)
        ::kill(pid, SIGTERM);
    // The signal only asks the process to end, so the test waits until the program itself sees
    // that no viewer runs.
    EXPECT_TRUE(testsupport::Eventually([] { return !sys::HelpViewerRunning(); }));
    // Read again at the end, so that a second viewer which was slow to note its start is caught
    // too: its line would make the text differ.
    EXPECT_EQ(TextNow(bin / "starts"), starts);
}

TEST_F(ShellTest, DocumentsOpenThroughTheDesktop) {
    auto& f = MakeWithProject();
    QStringList opened;
    // Takes the place of the desktop: it only notes the path and answers that the document was
    // opened, so no real viewer comes up during the test.
    sys::SetDocumentOpener([&](const QString& file) {
        opened << file;
        return true;
    });
    WriteText(root / "Documents" / "YRLA Users guide.pdf", "%PDF");
    f.Tools->Manual1Click();
    // The lambda holds a reference to the local `opened`, so it must be taken out before the test
    // returns.
    sys::SetDocumentOpener({});
    // The whole list is compared, so a second opening of the same file would fail as well as a
    // wrong path.
    EXPECT_EQ(opened, QStringList{QString::fromStdString((root / "Documents" / "YRLA Users guide.pdf").string())});
}

TEST_F(ShellTest, ToolsStartWithoutAShell) {
    auto& f = MakeWithProject();
    // A tool whose name a shell would take apart starts as the file it is.
    const fs::path tool = root / "Verktyg" / "VARNEL" / "varnel";
    WriteText(tool, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    f.Tools->StartVarnelClick();
    EXPECT_TRUE(testsupport::Eventually([&] { return fs::exists(tool.parent_path() / "ran"); }));
    try {
        // The arguments are joined with blanks in the error text, so {"a b", "c"} reads as "a b c"
        // there and the borders between them are not shown. Returning without an exception is the
        // failure on the next line.
        sys::StartProgram("/no/such/program", {"a b", "c"});
        ADD_FAILURE() << "started";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), "Program failed to execute properly. Command line: \"/no/such/program "
                               "a b c\". Error message: No such program file");
    }
}

// Goes from nothing to both programs in three steps. The octave script stays in place when matlab
// is added, so the last click shows which is preferred and not merely which is there.
TEST_F(ShellTest, MatlabRoutinesStartMatlabElseOctaveElseTheirMessage) {
    auto& f = MakeWithProject();
    const fs::path bin = root / "math-bin";
    fs::create_directories(bin);
    const fs::path ran = root / "ran";
    // Written beside and renamed: the file is there only with its line. PATH
    // holds only `bin`, so the script names its tools in full.
    const auto fake = [&](const char* name) {
        // The script writes its own name and its arguments, so one line tells both which program
        // was started and how, as in "octave --eval startelt".
        WriteText(bin / name, std::string("#!/bin/sh\necho ") + name + " \"$@\" > '" +
                                  ran.string() + ".part'\n/bin/mv '" + ran.string() + ".part' '" +
                                  ran.string() + "'\n");
        fs::permissions(bin / name, fs::perms::owner_all);
    };
    // Waits for the start, then takes the line and removes the file. Without the removal the next
    // call would find the old file at once and report the previous program.
    const auto started = [&] {
        EXPECT_TRUE(testsupport::Eventually([&] { return fs::exists(ran); }));
        const std::string line = TextNow(ran);
        fs::remove(ran);
        return line;
    };
    const QByteArray path = qgetenv("PATH");
    // The old PATH is left out altogether, so that a matlab or octave installed on the machine
    // cannot be found and the first click ends in message 156.
    qputenv("PATH", QByteArray::fromStdString(bin.string()));
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(156));
    f.Tools->StartMlabClick();
    fake("octave");
    f.Tools->StartMlabClick();
    EXPECT_EQ(started(), "octave --eval startelt\n");
    fake("matlab");
    f.Tools->StartMlabClick();
    EXPECT_EQ(started(), "matlab -r startelt\n");
    qputenv("PATH", path);
}

TEST_F(ShellTest, MomAnalysisMinimisesUntilTheSolverEnds) {
    auto& f = MakeWithProject();
    // A solver folder with a blank and a quote in its name.
    const fs::path solverFolder = root / "So lver's";
    WriteFakeSolver(solverFolder);
    f.PathSolver = solverFolder.string() + "/";
    // Maximised and not just shown, so that coming back to the earlier state can be told from
    // coming back to a normal window.
    f.showMaximized();
    f.Tools->MoManalys1Click();
    ASSERT_TRUE(f.Tools->SolverProcess);
    // The handler does not wait for the solver, which runs until told.
    EXPECT_EQ(f.Tools->SolverProcess->state(), QProcess::Running);
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
    WriteText(solverFolder / "go", "");
    // waitForFinished returns after the finished signal has been sent, so what the window does on
    // that signal is done and can be checked on the next lines.
    ASSERT_TRUE(f.Tools->SolverProcess->waitForFinished(testsupport::kPatience.count()));
    EXPECT_FALSE(f.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    // Written by the script itself, so it proves that the program in the folder with the blank and
    // the quote was the one that ran.
    EXPECT_TRUE(fs::exists(solverFolder / "arguments"));

    // A solver folder that holds none: 158 and the window as it was.
    f.PathSolver = (root / "nowhere").string() + "/";
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(158));
    f.Tools->MoManalys1Click();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

TEST_F(ShellTest, DetailsWindowShowsTheProjectAndSavesTextAndRichText) {
    auto& f = Make();
    ASSERT_TRUE(f.ReadProjectFile(WriteProject("two.pro", 2)));
    // The window title is built from this path but shows the file name alone, without its folder.
    f.Model.CurrentProjectFile = Path("two.pro");
    f.Tools->Detaljer1Click();
    ASSERT_TRUE(VisaDetaljer);
    EXPECT_EQ(VisaDetaljer->windowTitle(), "Details for two.pro");
    const QString text = VisaDetaljer->RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith("Zone: ")) << text.toStdString();
    EXPECT_TRUE(VisaDetaljer->RichEdit1->isReadOnly());
    // Shown again while open: not rebuilt.
    VisaDetaljer->RichEdit1->setPlainText("edited");
    f.Tools->Detaljer1Click();
    EXPECT_EQ(VisaDetaljer->RichEdit1->toPlainText(), "edited");

    // The number after the path goes with the kind of file: 2 with the plain text, 1 with the rich
    // text.
    Script().ExpectSaveFile().Answer(QString::fromStdString(Path("d.txt")), 2);
    VisaDetaljer->Sparaifil1Click();
    Script().ExpectSaveFile().Answer(QString::fromStdString(Path("d.rtf")), 1);
    VisaDetaljer->Sparaifil1Click();
    // The saved text ends with a line end that the editor's text does not have.
    EXPECT_EQ(ReadText(Path("d.txt")), "edited\n");
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // file starts with the rich text mark.
    EXPECT_EQ(ReadText(Path("d.rtf")).rfind("{\\rtf1", 0), 0u);
    VisaDetaljer->hide();
    delete VisaDetaljer;
    // The pointer is a global that outlives the test, so it must not be left pointing at the
    // deleted window.
    VisaDetaljer = nullptr;
}

// Three zone files are missing at their stored paths. Two have a namesake in a configured folder
// and are replaced together; the third has none and is chosen by hand through its row.
TEST_F(ShellTest, FileCheckReplacesByRowAndByFolder) {
    auto& f = MakeWithProject();
    zon& outer = f.Model.ZoneList[0];
    // A path with backslashes: the name x.emp has to be found in it on a platform where the
    // backslash is no folder separator.
    outer.EmpFile = "C:\\old\\x.emp";
    outer.RadioFile = "/old/r.sre";
    f.PathEMP = Path("emp/");
    f.PathRadiotransGen = Path("gen/");
    f.PathRadiotransMeas = Path("meas/");
    f.PathLightning = Path("ask/");
    outer.LightningFile = "/old/l.ask";
    WriteText(root / "emp" / "x.emp", "e");
    // Put only in the folder for measured data, with nothing in the "gen/" folder, so the radio
    // file is found only if both folders are searched.
    WriteText(root / "meas" / "r.sre", "r");
    WriteText(root / "chosen.ask", "a");
    // Clears the changed mark. Each way of replacing must set it again, which the ProjectSaved
    // checks inside the window show; it is cleared once more between the two.
    f.SetModified(false, false);

    Script().ExpectForm<TCheckFiles>([&](TCheckFiles& d) {
        ASSERT_EQ(d.StringGrid1->rowCount(), 3);
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "EMP");
        EXPECT_EQ(d.StringGrid1->item(1, 1)->text(), "Radio");
        EXPECT_EQ(d.StringGrid1->item(2, 1)->text(), "Åska");
        // Replaces by folder: x.emp is found in "emp/" and r.sre in "meas/", so their rows go.
        // "ask/" holds no l.ask, so of three rows one is left.
        forms::Click(d, "Button3");
        ASSERT_EQ(d.StringGrid1->rowCount(), 1);
        EXPECT_FALSE(f.Model.ProjectSaved);
        f.SetModified(false, false);
        d.StringGrid1->setCurrentCell(0, 0);
        // Opens the file dialog scripted below, which starts in the lightning folder with the old
        // name filled in. The file chosen has another name and lies elsewhere, and is taken all
        // the same.
        d.StringGrid1DblClick();
        EXPECT_EQ(d.StringGrid1->rowCount(), 0);
        EXPECT_FALSE(f.Model.ProjectSaved);
        forms::Click(d, "Button1");
    });
    Script().ExpectOpenFile().InFolder(QString::fromStdString(Path("ask/"))).WithFileName("l.ask").Answer(
        QString::fromStdString(Path("chosen.ask")));
    f.Tools->Kontrollerafilerochskvgar1Click();
    EXPECT_EQ(outer.EmpFile, Path("emp/x.emp"));
    EXPECT_EQ(outer.RadioFile, Path("meas/r.sre"));
    EXPECT_EQ(outer.LightningFile, Path("chosen.ask"));

    // The three paths now lead to existing files, so the second check shows only this message and
    // no window.
    Script().ExpectMessage().WithCaption(Msg(3)).WithText(Msg(81));
    f.Tools->Kontrollerafilerochskvgar1Click();
}

TEST_F(ShellTest, FormatUpdaterReportsEachFile) {
    Make();
    const std::string old = "Geometridata\n1 1 1e9 0\n0 0 1 0\n0 0 0.004 0.001 0.0002 2.3 2.1 1 5.8e7 1 S1\n";
    WriteText(Path("a.pro"), old);
    WriteText(Path("b.pro"), "no blocks\n");
    auto* fixer = forms::Create<TFilFixare>();
    Script().ExpectOpenFile().Answer(QStringList{QString::fromStdString(Path("a.pro")),
                                                 QString::fromStdString(Path("b.pro"))});
    fixer->SelectFilesClick();
    // One line a file, in the order they were chosen, by name without folder. A file without any
    // blocks counts as already up to date and not as an error.
    EXPECT_EQ(fixer->Memo2->toPlainText(),
              "a.pro - 1 ändringar utförda. Filen är nu uppdaterad\n"
              "b.pro - Filen är redan uppdaterad, inga ändringar utförda");
    delete fixer;
}

// A round trip: a project with one file from its data library and one from outside it is filed
// into a flat folder, then imported twice into another tree. The first import keeps both files of
// a clash by a new name, the second overwrites.
TEST_F(ShellTest, ProjectIsFiledAndImportedWithAConflictRenamed) {
    auto& f = MakeWithProject();
    const fs::path oldLib = root / "old" / "Data library";
    WriteText(oldLib / "EMP" / "p.emp", "pulse");
    WriteText(root / "outside" / "f.trm", "filter");
    f.Model.ZoneList[0].EmpFile = (oldLib / "EMP" / "p.emp").string();
    f.Model.ZoneList[0].addEport(f.Model, 1, 0, 100);
    f.Model.ZoneList[0].Ports[0].FilterFile = (root / "outside" / "f.trm").string();
    f.SetModified(true, true);
    fs::create_directories(root / "old" / "Projects");
    // Filing asks to save first.
    Script().ExpectMessage().Containing("has to be saved").Answer(forms::mrYes);
    // Saved beside the old tree's "Data library", so that p.emp belongs to the library of the
    // project's own tree while f.trm lies outside it.
    Script().ExpectSaveFile().Answer(QString::fromStdString(Path("old/Projects/sys.pro")));
    const fs::path filed = root / "filed";
    Script().ExpectForm<TExportProject>([&](TExportProject& d) {
        EXPECT_EQ(d.List.size(), 4u);
        d.destfolder->setText(QString::fromStdString(filed.string()));
        forms::Click(d, "Button1");
    });
    f.Tools->Exporteraprojekt1Click();
    EXPECT_TRUE(fs::exists(filed / "sys.pro"));
    EXPECT_TRUE(fs::exists(filed / "p.emp"));

    // Import into the data root, where p.emp exists already: renamed.
    f.PathProject = Path("Projects/");
    // Same name but other content than the filed "pulse", so the checks can tell which of the two
    // files ended up where.
    WriteText(root / "Data library" / "EMP" / "p.emp", "older");
    Script().ExpectOpenFile().Answer(QString::fromStdString((filed / "sys.pro").string()));
    // f.trm came from no library folder, so it has no place of its own in the new tree and goes to
    // "Unsorted", which this message tells.
    Script().ExpectMessage().WithCaption(Msg(3)).Containing("Unsorted");
    Script().ExpectForm<TFilerFanns>([](TFilerFanns& d) {
        // Only p.emp clashes; f.trm is new to this tree. Column 1 holds the name that is taken,
        // column 2 the new name to use instead.
        ASSERT_EQ(d.StringGrid1->rowCount(), 1);
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "p.emp");
        d.StringGrid1->item(0, 2)->setText("p2.emp");
        forms::Click(d, "Button3");
    });
    f.Tools->Importeraprojekt1Click();
    EXPECT_EQ(f.Model.CurrentProjectFile, Path("Projects/sys.pro"));
    // The imported project must follow the renaming: its zone points at p2.emp, not at the file
    // that had the name first.
    EXPECT_EQ(f.Model.ZoneList[0].EmpFile, Path("Data library/EMP/p2.emp"));
    EXPECT_EQ(f.Model.ZoneList[0].Ports[0].FilterFile, Path("Unsorted/f.trm"));
    EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p.emp"), "older");
    EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p2.emp"), "pulse");

    // Once more: "Overwrite all" empties the new names.
    Script().ExpectOpenFile().Answer(QString::fromStdString((filed / "sys.pro").string()));
    Script().ExpectMessage().WithCaption(Msg(3)).Containing("Unsorted");
    Script().ExpectForm<TFilerFanns>([](TFilerFanns& d) {
        // Every row gets a new name, x0, x1 and so on, to show that the button drops them:
        // afterwards the zone points at p.emp again.
        for (int r = 0; r < d.StringGrid1->rowCount(); ++r)
            d.StringGrid1->item(r, 2)->setText("x" + QString::number(r));
        forms::Click(d, "Button1");
    });
    f.Tools->Importeraprojekt1Click();
    EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p.emp"), "pulse");
    EXPECT_EQ(f.Model.ZoneList[0].EmpFile, Path("Data library/EMP/p.emp"));
}

TEST_F(ShellTest, AnUnsafeArchiveListWritesNothing) {
    auto& f = MakeWithProject();
    const fs::path filed = root / "filed";
    // A copy of a readable project, so that the list beside it is the only reason for refusing the
    // import.
    WriteText(filed / "sys.pro", ReadText(WriteProject("x.pro")));
    // The last entry climbs out of the exported tree: from "/a/Data library" one step up is "/a"
    // and the next is above it.
    WriteText(filed / "sys.exp", "/a/sys.pro\n/a/sys.exp\n/a/Data library/../../x\n");
    // The file named by that entry does exist in the filed folder, so the refusal cannot come from
    // a missing file.
    WriteText(filed / "x", "x");
    f.PathProject = Path("Projects/");
    Script().ExpectOpenFile().Answer(QString::fromStdString((filed / "sys.pro").string()));
    Script().ExpectMessage().WithCaption(Msg(1)).Containing("unsafe path");
    f.Tools->Importeraprojekt1Click();
    // The list is judged before anything is copied: even the project file, whose own entry is in
    // order, is left out.
    EXPECT_FALSE(fs::exists(root / "Projects" / "sys.pro"));
    EXPECT_FALSE(fs::exists(root / "x"));
}

// Adds certificates for a local mail server to the fixture. They are made anew for each test in
// its temporary root, and a test is skipped, not failed, where they cannot be made.
class ErrorReportTest : public ShellTest {
protected:
    void SetUp() override {
        // Must come first: it sets `root`, from which the certificate folder is built.
        ShellTest::SetUp();
        ca = root / "ca";
        fs::create_directories(ca);
        if (!smtptest::MakeCertificates(ca))
            GTEST_SKIP() << "openssl could not make the test certificates";
    }
    fs::path ca;
};

TEST_F(ErrorReportTest, SentWithTheProjectOnlyWhenTickedAndSaved) {
    auto& f = MakeWithProject();
    // The second argument chooses whether the server offers TLS; the last test passes false.
    smtptest::Server server(ca, true);
    ASSERT_GT(server.Port(), 0);
    f.EReceiver = "dev@example.se";
    f.EHost = "127.0.0.1:" + std::to_string(server.Port());
    // Written to disk and then marked as a named project: the report attaches the saved file, so
    // the project needs both a file and a name.
    ASSERT_TRUE(f.WriteProjectFile(Path("saved.pro")));
    f.Model.CurrentProjectFile = Path("saved.pro");
    f.Model.ProjectUntitled = false;

    auto* report = forms::Create<TFelRap>();
    report->CaFile = server.CaFile();
    FelRap = report;
    // CR LF in the sender: refused, nothing sent, the text kept.
    Script().ExpectForm<TFelRap>([](TFelRap& d) {
        d.Memo1->setPlainText("Det gick fel: åäö");
        // The line break would start a mail command of its own after the address. The window stays
        // open after the refusal, so the same visit corrects the sender and sends again with the
        // text still there.
        d.avs->setText("me@example.se\r\nRCPT TO:<x@y.z>");
        forms::Click(d, "Button2");
        d.avs->setText("me@example.se");
        d.CheckBox1->setChecked(true);
        forms::Click(d, "Button2");
    });
    // Expected once for two clicks on the send button: it belongs to the send that succeeds, not
    // to the refused one.
    Script().ExpectMessage().WithText(Msg(338));
    f.Tools->Felrapportering1Click();
    EXPECT_EQ(f.ESender, "me@example.se");
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // A copy, because `mails` is const and operator[] on a map needs one that can be changed.
    auto m = mails[0];
    EXPECT_EQ(m["from"], "me@example.se");
    EXPECT_EQ(m["to"], "dev@example.se");
    EXPECT_EQ(m["subject"], Msg(470));
    EXPECT_EQ(m["body"], "Det gick fel: åäö");
    EXPECT_EQ(m["attachment-0.name"], "saved.pro");
    EXPECT_EQ(m["attachment-0.data"], ReadText(Path("saved.pro")));
    // Saved after the success.
    sys::Registry store;
    // Read through a new store, so this is the stored value and not the one the main window holds.
    EXPECT_EQ(store.ReadString("Email", "ESender", ""), "me@example.se");
    delete report;
    FelRap = nullptr;
}

TEST_F(ErrorReportTest, APasswordIsAskedAtEachSendAndNeverKept) {
    auto& f = MakeWithProject();
    smtptest::Server server(ca, true);
    ASSERT_GT(server.Port(), 0);
    f.EReceiver = "dev@example.se";
    f.EHost = "127.0.0.1:" + std::to_string(server.Port());
    f.EUser = "anna";
    f.ESender = "me@example.se";
    ASSERT_TRUE(f.Model.ProjectUntitled);
    auto* report = forms::Create<TFelRap>();
    report->CaFile = server.CaFile();
    FelRap = report;
    // Unticked at start: sent without the project. Ticked on a project never
    // saved: nothing to attach either.
    EXPECT_FALSE(report->CheckBox1->isChecked());
    // The first round sends with the box unticked, the second with it ticked at the end of the
    // loop body. The first password has letters outside ASCII, which must reach the server
    // unchanged.
    for (const char* password : {"första", "second"}) {
        Script().ExpectForm<TFelRap>([](TFelRap& d) {
            d.Memo1->setPlainText("text");
            forms::Click(d, "Button2");
        });
        // Opened from inside the click on Button2 above, because a user name is set. The field
        // must be empty in the second round too, which shows that the first password was not
        // carried over.
        Script().ExpectForm<TFelRapPassword>([password](TFelRapPassword& d) {
            EXPECT_EQ(d.password->text(), "");
            d.password->setText(QString::fromUtf8(password));
            forms::Click(d, "Button1");
        });
        f.Tools->Felrapportering1Click();
        report->CheckBox1->setChecked(true);
    }
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].at("auth"), "anna:första");
    EXPECT_EQ(mails[1].at("auth"), "anna:second");
    for (const auto& m : mails)
        EXPECT_EQ(m.count("attachment-0.name"), 0u);
    // Cancelling the password sends nothing.
    Script().ExpectForm<TFelRap>([](TFelRap& d) {
        // The password window is cancelled during this click and the report stays open, so Button1
        // is needed to close it.
        forms::Click(d, "Button2");
        forms::Click(d, "Button1");
    });
    Script().ExpectForm<TFelRapPassword>([](TFelRapPassword& d) { forms::Click(d, "CancelBtn"); });
    f.Tools->Felrapportering1Click();
    EXPECT_EQ(server.Mails().size(), 2u);
    // No password in the stored settings.
    sys::Registry store;
    EXPECT_EQ(store.ReadString("Email", "EUser", ""), "anna");
    // Looks through every value of the section and not just a known name, so a password stored
    // under any name there would be found.
    for (const std::string& name : store.ValueNames("Email"))
        EXPECT_EQ(store.ReadString("Email", name, "").find("second"), std::string::npos) << name;
    delete report;
    FelRap = nullptr;
}

TEST_F(ErrorReportTest, WithoutAReceiverNothingIsAskedOrSent) {
    auto& f = MakeWithProject();
    smtptest::Server server(ca, true);
    ASSERT_GT(server.Port(), 0);
    f.EHost = "127.0.0.1:" + std::to_string(server.Port());
    // With a user name set, a send would ask for a password. No password window is scripted, so
    // the receiver has to be checked before that question.
    f.EUser = "anna";
    f.ESender = "me@example.se";
    auto* report = forms::Create<TFelRap>();
    report->CaFile = server.CaFile();
    FelRap = report;
    // No receiver is built in; a receiver of two addresses is none either.
    for (const char* receiver : {"", "a@b.se, c@d.se"}) {
        f.EReceiver = receiver;
        Script().ExpectForm<TFelRap>([](TFelRap& d) {
            forms::Click(d, "Button2");
            // mrNone means the report has not been closed by the failed send: the user can still
            // keep or copy the text.
            EXPECT_EQ(d.ModalResult(), forms::mrNone);
            forms::Click(d, "Button1");
        });
        Script().ExpectMessage().WithCaption(Msg(1)).Containing("No receiver");
        f.Tools->Felrapportering1Click();
    }
    EXPECT_TRUE(server.Mails().empty());
    delete report;
    FelRap = nullptr;
}

TEST_F(ErrorReportTest, AServerWithoutTlsReceivesNothing) {
    auto& f = MakeWithProject();
    smtptest::Server server(ca, false);
    ASSERT_GT(server.Port(), 0);
    f.EReceiver = "dev@example.se";
    f.EHost = "127.0.0.1:" + std::to_string(server.Port());
    f.ESender = "old@example.se";
    auto* report = forms::Create<TFelRap>();
    report->CaFile = server.CaFile();
    FelRap = report;
    Script().ExpectForm<TFelRap>([](TFelRap& d) {
        d.avs->setText("new@example.se");
        // The server offers no TLS, so the send is given up with message 338 and more text after
        // or around it, and the report stays open.
        forms::Click(d, "Button2");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        forms::Click(d, "Button1");
    });
    Script().ExpectMessage().Containing(Msg(338));
    f.Tools->Felrapportering1Click();
    EXPECT_TRUE(server.Mails().empty());
    // Not saved: no success.
    sys::Registry store;
    // The default "none" comes back only if nothing is stored, so neither the old sender nor the
    // new one was written.
    EXPECT_EQ(store.ReadString("Email", "ESender", "none"), "none");
    delete report;
    FelRap = nullptr;
}
