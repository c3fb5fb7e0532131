// The import of a filed project as the user drives it from File > "Import
// filed project...": the "Missing files" window with "Continue import" and
// "Stop import", and the refusals of the name-conflict table.
#include "platform/base/Files.h"
#include "shell/FilerFanns.h"
#include "shell/MissingFiles.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MenuInput.h"
#include "tests/support/TableInput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using testsupport::TypeInCell;
using testsupport::UserClick;

class ImportWindows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        filed = root / "filed";
        // Made with an earlier main window and gone with it.
        FilerFanns = nullptr;
        MissingFiles = nullptr;
        MakeWithProject();
        form->PathProject = Path("Projects/");
        fs::create_directories(root / "Projects");
        FirstActivationPending = false;
        form->show();
        forms::ProcessPendingEvents();
        opened = form->Model.CurrentProjectFile;
    }
    void TearDown() override {
        delete FilerFanns;
        FilerFanns = nullptr;
        delete MissingFiles;
        MissingFiles = nullptr;
        ShellTest::TearDown();
    }
    static void WriteText(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        ASSERT_EQ(base::WriteFileAtomic(file, text), "");
    }
    static std::string ReadText(const fs::path& file) {
        std::string text, error;
        return base::ReadFile(file, text, error) ? text : "<missing>";
    }
    // A filed project in "filed": its EMP file and its radio file came from
    // an old data library; `radioFiled` says whether the radio file's copy is
    // there.
    void FileProject(bool radioFiled) {
        const std::string old = "/old/Data library/";
        Project p;
        p.ZoneList.push_back(zon(p, 0, 10, 400, 300, 200, -1));
        p.ZoneList[0].EmpFile = old + "EMP/p.emp";
        p.ZoneList[0].RadioFile = old + "Radio/r.sre";
        fs::create_directories(filed);
        ASSERT_TRUE(p.WriteProjectFile((filed / "sys.pro").string()).ok());
        WriteText(filed / "sys.exp", "/old/Projects/sys.pro\n/old/Projects/sys.exp\n" + old +
                                         "EMP/p.emp\n" + old + "Radio/r.sre\n");
        WriteText(filed / "p.emp", "pulse");
        if (radioFiled)
            WriteText(filed / "r.sre", "radio");
    }
    // File > "Import filed project...", the open dialog answered with the
    // filed project and what follows by `next`.
    void ChooseImport(const std::function<void()>& next) {
        Script().ExpectOpenFile().Answer(QString::fromStdString((filed / "sys.pro").string()));
        next();
        testsupport::Choose(*form, "Arkiv1", "Importeraprojekt1");
        EXPECT_EQ(Script().Pending(), 0);
    }
    // Nothing imported: no project and no data file written, the open project kept.
    void ExpectNothingImported() {
        EXPECT_FALSE(fs::exists(root / "Projects" / "sys.pro"));
        EXPECT_FALSE(fs::exists(root / "Data library" / "Radio" / "r.sre"));
        EXPECT_EQ(form->Model.CurrentProjectFile, opened);
    }
    fs::path filed;
    std::string opened;
};

// The archived files that are not in the folder are listed; "Continue import"
// imports the others and leaves the references to the missing ones as they
// were, "Stop import" writes nothing.
TEST_F(ImportWindows, MissingFilesAreListedAndTheImportGoesOnOrStops) {
    FileProject(false);
    fs::create_directories(root / "Data library" / "EMP");
    fs::create_directories(root / "Data library" / "Radio");
    struct Case {
        const char* button;
        bool imported;
    } const cases[] = {{"Button2", false}, {"Button1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ChooseImport([&] {
            Script().ExpectForm<TMissingFiles>([&](TMissingFiles& w) {
                EXPECT_EQ(w.windowTitle(), "Missing files");
                EXPECT_EQ(forms::Find<QLabel>(w, "Label1").text(),
                          "The following files are missing:");
                EXPECT_EQ(w.Memo1->toPlainText().toStdString(), (filed / "r.sre").string());
                EXPECT_EQ(forms::Find<QPushButton>(w, "Button1").text(), "Continue import");
                EXPECT_EQ(forms::Find<QPushButton>(w, "Button2").text(), "Stop import");
                UserClick(forms::Find<QPushButton>(w, c.button));
            });
        });
        if (!c.imported) {
            ExpectNothingImported();
            EXPECT_FALSE(fs::exists(root / "Data library" / "EMP" / "p.emp"));
            continue;
        }
        EXPECT_EQ(form->Model.CurrentProjectFile, Path("Projects/sys.pro"));
        EXPECT_EQ(form->Model.ZoneList[0].EmpFile, Path("Data library/EMP/p.emp"));
        EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p.emp"), "pulse");
        EXPECT_EQ(form->Model.ZoneList[0].RadioFile, "/old/Data library/Radio/r.sre");
        EXPECT_FALSE(fs::exists(root / "Data library" / "Radio" / "r.sre"));
    }
}

// A filed project cut short is refused before anything is asked or copied:
// the open project stays, and the data library gets neither the damaged
// project nor its data files.
TEST_F(ImportWindows, ADamagedFiledProjectReplacesNothing) {
    const std::string kept = WriteProject("kept.pro", 3);
    Script().ExpectOpenFile().Answer(QString::fromStdString(kept));
    testsupport::Choose(*form, "Arkiv1", "ppnaprojekt1");
    ASSERT_EQ(form->Model.CurrentProjectFile, kept);
    opened = kept;
    FileProject(true);
    const std::string whole = ReadText(filed / "sys.pro");
    WriteText(filed / "sys.pro", whole.substr(0, whole.size() / 2));
    fs::create_directories(root / "Data library" / "EMP");
    fs::create_directories(root / "Data library" / "Radio");
    ChooseImport([&] {
        Script().ExpectMessage().WithCaption(Msg(1)).Containing(
            Msg(36) + ": " + (filed / "sys.pro").string() + ", line");
    });
    ExpectNothingImported();
    EXPECT_FALSE(fs::exists(root / "Data library" / "EMP" / "p.emp"));
    EXPECT_EQ(form->Model.ZoneList.size(), 3u);
    EXPECT_EQ(form->windowTitle().toStdString(), Msg(145) + kept);
}

// The conflict table refuses a new name that exists, one that is no plain
// file name, and (unless the user says so) a row left without a new name;
// only the new names can be edited, and Cancel abandons the import.
TEST_F(ImportWindows, TheConflictTableRefusesNamesThatWouldOverwrite) {
    FileProject(true);
    WriteText(root / "Data library" / "EMP" / "p.emp", "older");
    WriteText(root / "Data library" / "EMP" / "p2.emp", "other");
    fs::create_directories(root / "Data library" / "Radio");
    ChooseImport([&] {
        Script().ExpectForm<TFilerFanns>([&](TFilerFanns& t) {
            QTableWidget& grid = *t.StringGrid1;
            ASSERT_EQ(grid.rowCount(), 1);
            EXPECT_EQ(grid.item(0, 0)->text().toStdString(),
                      (root / "Data library" / "EMP").string() + "/");
            EXPECT_EQ(grid.item(0, 1)->text(), "p.emp");
            // The folder and the file name are not the user's to change.
            TypeInCell(grid, 0, 1, "x");
            EXPECT_EQ(grid.item(0, 1)->text(), "p.emp");
            struct Refusal {
                QString name;
                const char* caption;
                std::string text;
                int answer;
            } const refusals[] = {
                {"p2.emp", "Error !",
                 "File with name given in the column 'New filename' already exist", forms::mrOk},
                {"sub/x.emp", "Error !", "\"sub/x.emp\" is not a file name", forms::mrOk},
                {"", "Warning !",
                 "Files without a new name will be overwritten with name from the column "
                 "'Filename'. "
                 "Continue?",
                 forms::mrNo},
            };
            for (const Refusal& r : refusals) {
                SCOPED_TRACE(r.name.toStdString());
                TypeInCell(grid, 0, 2, r.name);
                EXPECT_EQ(grid.item(0, 2)->text(), r.name);
                Script().ExpectMessage().WithCaption(r.caption).WithText(r.text).Answer(r.answer);
                UserClick(forms::Find<QPushButton>(t, "Button3"));
                EXPECT_EQ(Script().Pending(), 0);
                EXPECT_TRUE(t.isVisible());
            }
            UserClick(forms::Find<QPushButton>(t, "Button2"));
        });
    });
    ExpectNothingImported();
    EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p.emp"), "older");
    EXPECT_EQ(ReadText(root / "Data library" / "EMP" / "p2.emp"), "other");
}

} // namespace
