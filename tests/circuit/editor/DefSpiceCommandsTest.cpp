// The circuit editor's commands as the user gives them: items chosen from the
// menu bar, buttons and keys pressed in the window, the wheel turned over the
// drawing. Each is checked by what it did to the circuit, the files, the
// settings or the clipboard.
#include "circuit/editor/Forms.h"
#include "circuit/editor/SetComponentSize.h"
#include "circuit/editor/SetSpiceStartUp.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/Forms.h"
#include "excitation/SetDefaultGenPara.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/MenuInput.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

namespace fs = std::filesystem;
using forms::CurrentScript;
using schematic::Tool;
using testsupport::Choose;
using testsupport::UserClick;
using testsupport::UserKey;
using testsupport::UserType;

std::string FileText(const fs::path& file) {
    std::string text, error;
    return base::ReadFile(file, text, error) ? text : "(unreadable: " + error + ")";
}

// A check box clicked on its box: the middle of a wide one is no part of it.
void Tick(QAbstractButton& box) {
    UserClick(box, QPoint(box.height() / 2, box.height() / 2));
}

// The wheel turned over `w` as the window system delivers it: an event the
// widget ignores goes on to its parents.
void TurnWheel(QWidget& w, bool towardUser) {
    const QPointF at(w.rect().center());
    QWheelEvent wheel(at, w.mapToGlobal(at), QPoint(), QPoint(0, towardUser ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Straight to notify, as sendEvent would mark it as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(&w, &wheel);
}

class EditorCommands : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path());
        for (const char* f : {"lib", "time", "freq", "Bin"})
            fs::create_directories(dir / f);
        program.folders.PathCircuit = (dir / "lib").string() + "/";
        program.folders.PathTimeData = (dir / "time").string() + "/";
        program.folders.PathFreqData = (dir / "freq").string() + "/";
        Start();
    }
    void TearDown() override {
        DeleteCircuitEditorForms();
        sys::WorkingFolders::UseRoot({});
    }
    // The editor as the main window's menu shows it, on a new circuit.
    void Start() {
        CreateCircuitEditorForms();
        e = DefSpice;
        e->Mode = circuiteditor::Opening::StandAlone;
        e->CurrentFile = base::LoadStr(0);
        e->DefaultFolder = program.folders.PathCircuit;
        e->resize(1200, 800);
        e->show();
    }
    // The program ends and starts again: what the editor keeps is in the settings.
    void Restart() {
        DeleteCircuitEditorForms();
        Start();
    }
    void Close() {
        Choose(*e, "Arkiv1", "Stng1");
        forms::ProcessPendingEvents();
    }
    int Px(double x) const { return int(e->Circuit.view.PixelX(x)); }
    int Py(double y) const { return int(e->Circuit.view.PixelY(y)); }
    // A tool button pressed, then a click in the drawing.
    void Place(Tool tool, int x, int y) {
        UserClick(*e->Tools[tool]);
        UserClick(*e->PaintBox1, QPoint(x, y));
    }
    // A circuit of one line, its panel open.
    void Show(const std::string& line) {
        e->Circuit.Reset({{}, {line}});
        e->Circuit.Select(0);
        e->Repaint();
    }
    const std::vector<std::string>& Lines() const { return e->Circuit.Lines(); }
    std::string Field(int n) const { return schematic::GetField(Lines().at(0), n); }
    std::string WriteFile(const char* name, const std::string& text) {
        const fs::path file = dir / name;
        EXPECT_EQ(base::WriteFileAtomic(file, text), "");
        return file.string();
    }
    // File > Open, choosing `file` in the library chooser.
    void Open(const std::string& file) {
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            EXPECT_EQ(f.Extension, "*.ckt");
            f.FileName = file;
            f.SetModalResult(forms::mrOk);
        });
        Choose(*e, "Arkiv1", "ppna1");
        EXPECT_EQ(e->CurrentFile, file);
    }
    // The recent-file items the File menu shows, in order.
    std::vector<std::string> RecentShown() {
        auto& m = forms::Find<QMenu>(*e, "Arkiv1");
        auto& bar = forms::Find<QMenuBar>(*e, "MainMenu1");
        UserClick(bar, bar.actionGeometry(m.menuAction()).center());
        std::vector<std::string> out;
        for (QAction* a : m.actions())
            if (a->objectName().startsWith("Recent") && a->isVisible())
                out.push_back(a->text().toStdString());
        UserKey(m, Qt::Key_Escape);
        return out;
    }
    void AnswerSave(int answer) {
        CurrentScript()
            .ExpectMessage()
            .WithCaption(base::LoadStr(4))
            .WithText(base::LoadStr(10))
            .Answer(answer);
    }

    TempDir dir;
    testsupport::StubProgram program{dir.path()};
    TDefSpice* e = nullptr;
};

// An unsaved new circuit: New, Open and closing ask first, and Cancel stops
// each of them with the circuit as it was.
TEST_F(EditorCommands, CancellingTheSaveQuestionStopsNewOpenAndClosing) {
    Place(Tool::R, Px(2.5), Py(1) - 2);
    ASSERT_EQ(Lines(), std::vector<std::string>{"R 2 1 3 1 100 R1"});
    for (const char* item : {"Nytt1", "ppna1", "Stng1"}) {
        SCOPED_TRACE(item);
        AnswerSave(forms::mrCancel);
        Choose(*e, "Arkiv1", item); // no chooser, no closing
        EXPECT_EQ(CurrentScript().Pending(), 0);
        EXPECT_EQ(Lines(), std::vector<std::string>{"R 2 1 3 1 100 R1"});
        EXPECT_EQ(e->CurrentFile, base::LoadStr(0));
        EXPECT_TRUE(e->isVisible());
    }
}

// Yes runs "Save as..."; a cancelled save asks again; a saved one lets New go on.
TEST_F(EditorCommands, NewSavesAnUnsavedCircuitThroughSaveAs) {
    Place(Tool::C, Px(2.5), Py(1) - 2);
    ASSERT_EQ(Lines().size(), 1u);
    const fs::path file = dir / "lib" / "first.ckt";
    AnswerSave(forms::mrYes);
    CurrentScript().ExpectSaveFile().WithCaption(base::LoadStr(690)).Cancel();
    AnswerSave(forms::mrYes);
    CurrentScript()
        .ExpectSaveFile()
        .WithFilter("Circuit (*.ckt)|*.ckt")
        .InFolder(program.folders.PathCircuit)
        .Answer((dir / "lib" / "first").string().c_str()); // the dialog adds ".ckt"
    Choose(*e, "Arkiv1", "Nytt1");
    EXPECT_EQ(CurrentScript().Pending(), 0);
    EXPECT_EQ(FileText(file), "C 2 1 3 1 1E-11 0 C1");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(e->CurrentFile, base::LoadStr(0));
    EXPECT_TRUE(e->Caption().endsWith(" - " + QString::fromStdString(base::LoadStr(0))));
    // An empty new circuit asks nothing.
    Choose(*e, "Arkiv1", "Nytt1");
    // No leaves the circuit unsaved and empties it.
    Place(Tool::L, Px(2.5), Py(1) - 2);
    AnswerSave(forms::mrNo);
    Choose(*e, "Arkiv1", "Nytt1");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(FileText(file), "C 2 1 3 1 1E-11 0 C1");
}

// A circuit changed since its file was read: Yes writes it to that file.
TEST_F(EditorCommands, NewSavesAChangedFileInPlace) {
    const std::string file = WriteFile("lib/a.ckt", "R 1 1 2 1 100 R1");
    Open(file);
    Choose(*e, "Arkiv1", "Nytt1"); // unchanged: no question
    EXPECT_TRUE(Lines().empty());
    Open(file);
    e->Circuit.Select(0);
    e->Repaint();
    UserType(*e->rlcvalue, "47");
    AnswerSave(forms::mrYes);
    Choose(*e, "Arkiv1", "Nytt1");
    EXPECT_EQ(FileText(file), "R 1 1 2 1 47 R1");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(EditorCommands, SaveAsWritesTheChosenFileAndMakesItCurrent) {
    Place(Tool::R, Px(2.5), Py(1) - 2);
    const fs::path file = dir / "lib" / "net.ckt";
    CurrentScript().ExpectSaveFile().WithCaption(base::LoadStr(690)).Answer(file.string());
    Choose(*e, "Arkiv1", "Sparasom1");
    EXPECT_EQ(FileText(file), "R 2 1 3 1 100 R1");
    EXPECT_EQ(e->CurrentFile, file.string());
    EXPECT_TRUE(e->Caption().endsWith(" - " + QString::fromStdString(file.string())));
    // Offered again under its name; a cancelled dialog changes nothing.
    e->Circuit.Select(0);
    e->Repaint();
    UserType(*e->rlcvalue, "220");
    CurrentScript().ExpectSaveFile().WithFileName("net").Cancel();
    Choose(*e, "Arkiv1", "Sparasom1");
    EXPECT_EQ(FileText(file), "R 2 1 3 1 100 R1");
    EXPECT_EQ(e->CurrentFile, file.string());
    EXPECT_EQ(Lines()[0], "R 2 1 3 1 220 R1"); // the panel was applied
}

// A save that fails (a full disk) says that the circuit was not saved, with
// the file and the reason; the file and the circuit's name stay as they were.
TEST_F(EditorCommands, FailedSaveSaysTheCircuitWasNotSaved) {
    const std::string file = WriteFile("lib/a.ckt", "R 1 1 2 1 100 R1");
    Open(file);
    e->Circuit.Select(0);
    e->Repaint();
    UserType(*e->rlcvalue, "47");
    CurrentScript()
        .ExpectMessage()
        .WithText("The circuit was not saved: " + file + ": Input/output error")
        .Answer(forms::mrOk);
    base::FailNthAtomicWrite(1);
    Choose(*e, "Arkiv1", "Spara1");
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(CurrentScript().Pending(), 0);
    EXPECT_EQ(FileText(file), "R 1 1 2 1 100 R1");
    EXPECT_EQ(e->CurrentFile, file);
}

// The same file twice stays once, at the top; a sixth drops the oldest; they
// survive a restart, and choosing one opens it.
TEST_F(EditorCommands, RecentFiles) {
    std::vector<std::string> files;
    for (int k = 1; k <= 6; ++k)
        files.push_back(WriteFile(("lib/c" + std::to_string(k) + ".ckt").c_str(),
                                  "R 1 1 2 1 " + std::to_string(k) + " R1"));
    const auto item = [](int n, const std::string& file) {
        return "&" + std::to_string(n) + " " + file;
    };
    EXPECT_TRUE(RecentShown().empty());
    Open(files[0]);
    Open(files[1]);
    Open(files[0]);
    EXPECT_EQ(RecentShown(), (std::vector<std::string>{item(1, files[0]), item(2, files[1])}));
    for (int k = 2; k < 6; ++k)
        Open(files[size_t(k)]);
    const std::vector<std::string> five = {item(1, files[5]), item(2, files[4]), item(3, files[3]),
                                           item(4, files[2]), item(5, files[0])};
    EXPECT_EQ(RecentShown(), five);
    Close();
    EXPECT_FALSE(e->isVisible());
    Restart();
    EXPECT_EQ(RecentShown(), five);
    Choose(*e, "Arkiv1", "Recent4");
    EXPECT_EQ(e->CurrentFile, files[2]);
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 1 1 2 1 3 R1"});
    EXPECT_EQ(RecentShown().front(), item(1, files[2]));
}

// Open shows the library's default circuit and keeps the one chosen there,
// but only when a file was opened.
TEST_F(EditorCommands, OpenKeepsTheLibrarysDefaultCircuit) {
    const std::string file = WriteFile("lib/a.ckt", "R 1 1 2 1 100 R1");
    const std::string other = WriteFile("lib/b.ckt", "R 1 1 2 1 200 R1");
    program.defaults.DefaultFilterFile = file;
    const struct {
        int result;
        std::string kept;
    } cases[] = {{forms::mrCancel, file}, {forms::mrOk, other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            EXPECT_EQ(f.DefaultFile, file);
            f.DefaultFile = other; // as its "Default" button leaves it
            f.FileName = file;
            f.SetModalResult(c.result);
        });
        Choose(*e, "Arkiv1", "ppna1");
        EXPECT_EQ(program.defaults.DefaultFilterFile, c.kept);
    }
    EXPECT_EQ(e->CurrentFile, file);
}

// A generator time its panel refuses refuses the file at Open, naming the
// file, its line and the generator; what was open stays.
TEST_F(EditorCommands, OpenRefusesAGeneratorTimeThePanelRefuses) {
    const std::string good = WriteFile("lib/good.ckt", "R 1 1 2 1 100 R1");
    Open(good);
    const struct {
        const char* row; // fields 6-12 of V1
        int message;
    } cases[] = {{"0 1 1E-9 -5E-9 1E-9 0 0", 693}, // trapezoid width
                 {"0 1 -1E-9 5E-9 1E-9 0 0", 692}, // rise
                 {"1 1 1E-8 -1E-7 0 0 0", 249},    // DEXP half-value time
                 {"7 1 1E-6 0 0 0 -1000", 725}};   // Dirac repetition
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string bad =
            WriteFile("lib/bad.ckt", std::string("*note\nR 1 1 2 1 100 R1\nV 0 0 0 1 ") + c.row +
                                         " V1\nR 0 1 1 1 50 R2");
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            f.FileName = bad;
            f.SetModalResult(forms::mrOk);
        });
        CurrentScript()
            .ExpectMessage()
            .Containing(bad + ", line 3: V1: " + base::LoadStr(c.message))
            .Answer(forms::mrOk);
        Choose(*e, "Arkiv1", "ppna1");
        EXPECT_EQ(e->CurrentFile, good);
        EXPECT_EQ(Lines(), std::vector<std::string>{"R 1 1 2 1 100 R1"});
    }
}

// A recent item asks about unsaved work first, as Open does.
TEST_F(EditorCommands, ARecentFileAsksAboutUnsavedWork) {
    const std::string file = WriteFile("lib/r.ckt", "C 1 1 2 1 1E-9 0 C1");
    Open(file);
    Choose(*e, "Arkiv1", "Nytt1");
    Place(Tool::R, Px(2.5), Py(1) - 2);
    AnswerSave(forms::mrCancel);
    Choose(*e, "Arkiv1", "Recent1");
    EXPECT_EQ(Lines(), std::vector<std::string>{"R 2 1 3 1 100 R1"});
    AnswerSave(forms::mrNo);
    Choose(*e, "Arkiv1", "Recent1");
    EXPECT_EQ(Lines(), std::vector<std::string>{"C 1 1 2 1 1E-9 0 C1"});
    EXPECT_EQ(e->CurrentFile, file);
}

// The grid-size dialog starts at the pitch; its up-down steps by 10; OK sets
// the pitch of this session, the stored default grid stays.
TEST_F(EditorCommands, GridSize) {
    const struct {
        const char* button;
        int pitch;
    } cases[] = {{"OkBtn", 80}, {"CancelBtn", 80}};
    int start = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CurrentScript().ExpectForm<TSetComponentSize>([&](TSetComponentSize& d) {
            EXPECT_EQ(d.UpDown1->value(), start);
            d.UpDown1->setFocus();
            UserKey(*d.UpDown1, Qt::Key_Up);
            UserKey(*d.UpDown1, Qt::Key_Up);
            EXPECT_EQ(d.UpDown1->value(), start + 20);
            UserClick(forms::Find<QPushButton>(d, c.button));
        });
        Choose(*e, "Instllningar1", "Gridstorlek1");
        EXPECT_EQ(e->Circuit.view.pitch, c.pitch);
        EXPECT_EQ(e->PaintBox1->Unit, c.pitch / 10);
        start = c.pitch;
    }
    Close();
    EXPECT_EQ(sys::Registry().ReadInteger("Circuit", "DefaultGrid", 0), 60);
}

TEST_F(EditorCommands, CopyPicturePutsTheDrawingOnTheClipboard) {
    Place(Tool::R, Px(2.5), Py(1) - 2);
    QApplication::clipboard()->clear();
    Choose(*e, "Redigera1", "Kopierabildtillklippbord1");
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), e->PaintBox1->size());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              e->PaintBox1->Picture.convertToFormat(QImage::Format_RGB32));
    // The resistor is in it: the drawing between its ends is not background.
    const QRgb background = copied.pixel(2, copied.height() / 2);
    bool drawn = false;
    for (int x = Px(2.2); x <= Px(2.8); ++x)
        for (int y = Py(1) - 8; y <= Py(1) + 8; ++y)
            drawn = drawn || copied.pixel(x, y) != background;
    EXPECT_TRUE(drawn);
    // A rejected panel stops the copy.
    e->Circuit.Select(0);
    e->Repaint();
    UserType(*e->rlcvalue, "-1");
    QApplication::clipboard()->clear();
    CurrentScript().ExpectMessage().WithText(base::LoadStr(707)).Answer(forms::mrOk);
    Choose(*e, "Redigera1", "Kopierabildtillklippbord1");
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

// Grid points, node list, names and values change the drawing or the window
// at once and are kept for the next start.
TEST_F(EditorCommands, ViewSwitches) {
    e->Circuit.Reset({{}, {"R 2 1 3 1 100 Rload"}});
    e->Repaint();
    const auto picture = [&] { return e->PaintBox1->Picture.copy(); };
    EXPECT_FALSE(e->NodList->isVisibleTo(e));
    Choose(*e, "Instllningar1", "Visanodlista1");
    EXPECT_TRUE(e->NodList->isVisibleTo(e));
    EXPECT_TRUE(e->Options.ShowNodList);

    auto& grid = forms::Find<QAction>(*e, "Visagridpunkter");
    ASSERT_TRUE(grid.isChecked());
    const QImage withGrid = picture();
    Choose(*e, "Instllningar1", "Visagridpunkter");
    EXPECT_FALSE(grid.isChecked());
    EXPECT_FALSE(e->Options.ShowGrid);
    EXPECT_NE(picture(), withGrid);
    const QImage names = picture();

    Choose(*e, "Instllningar1", "Visakomponentvarden");
    EXPECT_TRUE(e->Options.ShowValue);
    EXPECT_FALSE(e->Options.ShowName);
    EXPECT_FALSE(forms::Find<QAction>(*e, "Visakomponentnamn").isChecked());
    const QImage values = picture();
    EXPECT_NE(values, names);
    Choose(*e, "Instllningar1", "Visaingenting");
    EXPECT_FALSE(e->Options.ShowValue || e->Options.ShowName);
    EXPECT_NE(picture(), values);
    EXPECT_NE(picture(), names);
    Choose(*e, "Instllningar1", "Visakomponentnamn");
    EXPECT_EQ(picture(), names);

    Choose(*e, "Instllningar1", "Visakomponentvarden");
    AnswerSave(forms::mrNo);
    Close();
    Restart();
    EXPECT_FALSE(forms::Find<QAction>(*e, "Visagridpunkter").isChecked());
    EXPECT_TRUE(forms::Find<QAction>(*e, "Visanodlista1").isChecked());
    EXPECT_TRUE(e->NodList->isVisibleTo(e));
    EXPECT_TRUE(forms::Find<QAction>(*e, "Visakomponentvarden").isChecked());
}

// Opening the "Settings" menu applies the open panel first, so that its
// commands' repaint cannot refill the panel and drop what was typed.
TEST_F(EditorCommands, OpeningTheSettingsMenuAppliesTheOpenPanel) {
    Show("R 1 1 2 1 100 R1");
    UserType(*e->rlcvalue, "47");
    Choose(*e, "Instllningar1", "Visagridpunkter");
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 47 R1");
    EXPECT_FALSE(e->PanelRLC->isVisibleTo(e));
    // A value the panel refuses is said when the menu opens; the line keeps its own.
    Show("R 1 1 2 1 100 R1");
    UserType(*e->rlcvalue, "-3");
    CurrentScript().ExpectMessage().WithText(base::LoadStr(707)).Answer(forms::mrOk);
    Choose(*e, "Instllningar1", "Visagridpunkter");
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 100 R1");
}

// OK of the default-settings dialog takes every value, shows it at once and
// stores it; the generator parameters are taken on their own dialog's OK.
TEST_F(EditorCommands, DefaultSettingsDialog) {
    CreateExcitationForms();
    CurrentScript().ExpectForm<TSetSpiceStartUp>([&](TSetSpiceStartUp& d) {
        EXPECT_EQ(d.rest->text(), "100");
        EXPECT_EQ(d.UpDown1->value(), 60);
        EXPECT_TRUE(d.showgrid->isChecked());
        EXPECT_FALSE(d.shownodlist->isChecked());
        EXPECT_TRUE(d.shownames->isChecked());
        UserType(*d.rest, "150");
        Tick(*d.shownodlist);
        Tick(*d.showgrid);
        Tick(*d.showvalues);
        EXPECT_FALSE(d.shownames->isChecked()); // names or values
        d.UpDown1->setFocus();
        UserKey(*d.UpDown1, Qt::Key_Down);
        d.GenTypeCombo->setFocus();
        UserKey(*d.GenTypeCombo, Qt::Key_End); // "SSIN"
        CurrentScript().ExpectForm<TSetDefaultGenPara>([](TSetDefaultGenPara& p) {
            UserType(*p.NumEdit[0], "2");
            UserType(*p.NumEdit[1], "1000");
            UserType(*p.NumEdit[2], "2000");
            UserClick(*p.OkBtn);
        });
        UserClick(*d.SetPara);
        UserClick(*d.OkBtn);
    });
    Choose(*e, "Instllningar1", "Standardinstllningar1");
    EXPECT_EQ(CurrentScript().Pending(), 0);
    EXPECT_EQ(e->Circuit.view.pitch, 50);
    EXPECT_TRUE(e->NodList->isVisibleTo(e));
    EXPECT_FALSE(forms::Find<QAction>(*e, "Visagridpunkter").isChecked());
    EXPECT_TRUE(forms::Find<QAction>(*e, "Visakomponentvarden").isChecked());
    {
        sys::Registry r;
        EXPECT_EQ(r.ReadString("Circuit", "DefaultRes", ""), "150");
        EXPECT_EQ(r.ReadInteger("Circuit", "DefaultGrid", 0), 50);
        EXPECT_FALSE(r.ReadBool("Circuit", "ShowGrid", true));
        EXPECT_TRUE(r.ReadBool("Circuit", "ShowNodList", false));
        EXPECT_FALSE(r.ReadBool("Circuit", "ShowName", true));
        EXPECT_TRUE(r.ReadBool("Circuit", "ShowValue", false));
        EXPECT_EQ(r.ReadInteger("Circuit", "DefaultGenType", 0), 12);
    }
    // New components take the new defaults.
    e->Circuit.view.scrollX = e->Circuit.view.scrollY = 0;
    e->Repaint();
    Place(Tool::R, Px(2.5), Py(1) - 2);
    Place(Tool::V, Px(5) + 1, Py(1.5));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], "R 2 1 3 1 150 R1");
    EXPECT_EQ(schematic::GetField(Lines()[1], 6), "14");
    EXPECT_EQ(schematic::GetField(Lines()[1], 7), "2");
    EXPECT_EQ(schematic::GetField(Lines()[1], 8), "1000");
    EXPECT_EQ(schematic::GetField(Lines()[1], 9), "2000");

    // Cancel keeps the settings, but parameters taken with their own OK stay.
    CurrentScript().ExpectForm<TSetSpiceStartUp>([&](TSetSpiceStartUp& d) {
        EXPECT_EQ(d.rest->text(), "150");
        UserType(*d.rest, "33");
        CurrentScript().ExpectForm<TSetDefaultGenPara>([](TSetDefaultGenPara& p) {
            UserType(*p.NumEdit[0], "5");
            UserClick(*p.OkBtn);
        });
        UserClick(*d.SetPara);
        UserClick(forms::Find<QPushButton>(d, "CancelBtn"));
    });
    Choose(*e, "Instllningar1", "Standardinstllningar1");
    EXPECT_EQ(e->Circuit.defaults.res, 150);
    EXPECT_EQ(e->Circuit.defaults.genP[0], 5);
    DeleteExcitationForms();
}

// OK refuses each value in turn with its message and the focus on its field;
// each "Reset" puts the program's value back and the focus on OK.
TEST_F(EditorCommands, DefaultSettingsRefusalsAndResets) {
    const struct {
        QLineEdit* TSetSpiceStartUp::*field;
        const char *typed, *reset, *resetValue;
        int message;
    } cases[] = {
        {&TSetSpiceStartUp::rest, "-1", "resetres", "100", 707},
        {&TSetSpiceStartUp::indt, "-1E-9", "resetind", "1E-6", 708},
        {&TSetSpiceStartUp::capt, "x", "resetcap", "1E-11", 200},
        {&TSetSpiceStartUp::capt, "-2", "resetcap", "1E-11", 709},
        {&TSetSpiceStartUp::mutualt, "1.5", "resetmutual", "0.8", 689},
    };
    CurrentScript().ExpectForm<TSetSpiceStartUp>([&](TSetSpiceStartUp& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            QLineEdit& field = *(d.*c.field);
            UserType(field, c.typed);
            CurrentScript()
                .ExpectMessage()
                .WithCaption(base::LoadStr(1))
                .WithText(base::LoadStr(c.message))
                .Answer(forms::mrOk);
            UserClick(*d.OkBtn);
            EXPECT_EQ(CurrentScript().Pending(), 0);
            ASSERT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), &field);
            UserClick(forms::Find<QPushButton>(d, c.reset));
            EXPECT_EQ(field.text(), c.resetValue);
            EXPECT_EQ(d.focusWidget(), d.OkBtn);
        }
        UserClick(*d.UpDown1); // read-only: stepped only
        d.UpDown1->setFocus();
        UserKey(*d.UpDown1, Qt::Key_Up);
        UserClick(forms::Find<QPushButton>(d, "resetgrid"));
        EXPECT_EQ(d.UpDown1->value(), 60);
        EXPECT_TRUE(d.ComboFormat->isEnabled());
        Tick(*d.showfrequencydomainresults);
        EXPECT_FALSE(d.ComboFormat->isEnabled());
        UserClick(*d.OkBtn);
    });
    Choose(*e, "Instllningar1", "Standardinstllningar1");
    EXPECT_FALSE(e->Options.ShowFrequencyDomainResults);
    EXPECT_FALSE(sys::Registry().ReadBool("Circuit", "ShowFrequencyDomainResults", true));
    EXPECT_EQ(e->Circuit.defaults.mutual, 0.8);
}

// Toward the user the next tool of the ring, away the one before; the tool's
// button goes down and the status bar names it.
TEST_F(EditorCommands, TheWheelOverTheDrawingStepsThroughTheTools) {
    const Tool ring[] = {Tool::Pointer, Tool::R, Tool::L, Tool::C, Tool::D, Tool::S, Tool::M,
                         Tool::Lead,    Tool::V, Tool::I, Tool::Y, Tool::A, Tool::B, Tool::Pointer};
    for (size_t k = 1; k < std::size(ring); ++k) {
        TurnWheel(*e->PaintBox1, true);
        EXPECT_EQ(e->ActiveTool(), ring[k]) << k;
        EXPECT_TRUE(e->Tools[ring[k]]->isChecked()) << k;
    }
    EXPECT_EQ(e->Status[0]->text().toStdString(), base::LoadStr(670));
    TurnWheel(*e->PaintBox1, false);
    EXPECT_EQ(e->ActiveTool(), Tool::B);
    EXPECT_EQ(e->Status[0]->text().toStdString(), base::LoadStr(702));
    TurnWheel(*e->PaintBox1, false);
    EXPECT_EQ(e->ActiveTool(), Tool::A);
    // A rejected panel keeps its tool.
    TurnWheel(*e->PaintBox1, true);
    TurnWheel(*e->PaintBox1, true);
    Show("R 2 1 3 1 100 R1");
    UserType(*e->rlcvalue, "x");
    CurrentScript().ExpectMessage().Containing(base::LoadStr(200)).Answer(forms::mrOk);
    TurnWheel(*e->PaintBox1, true);
    EXPECT_EQ(e->ActiveTool(), Tool::Pointer);
    EXPECT_EQ(Lines()[0], "R 2 1 3 1 100 R1");
}

// A circuit shown only: the wheel chooses no tool.
TEST_F(EditorCommands, TheWheelChoosesNoToolInAViewOnlyEditor) {
    e->hide();
    CurrentScript().ExpectForm<TDefSpice>([&](TDefSpice& d) {
        TurnWheel(*d.PaintBox1, true);
        EXPECT_EQ(d.ActiveTool(), Tool::Pointer);
        UserClick(*d.OkBtn);
    });
    EXPECT_FALSE(circuiteditor::EditCircuitLines({"R 1 1 2 1 100 R1"}, "", false));
}

// The diode's zener box and "Flip direction" rewrite its line at once.
TEST_F(EditorCommands, DiodeZenerBoxAndFlipDirection) {
    Show("D 1 1 2 1 0.7 -5.6 1.1 10000000 2 0 0 D1");
    ASSERT_TRUE(e->PanelDiod->isVisibleTo(e));
    EXPECT_FALSE(e->vzvalue->isEnabled());
    Tick(*e->zenercheck);
    EXPECT_EQ(Field(12), "1");
    EXPECT_TRUE(e->vzvalue->isEnabled() && e->rzvalue->isEnabled());
    auto& flip = forms::Find<QPushButton>(*e, "Button1");
    UserClick(flip);
    EXPECT_EQ(Lines()[0], "D 1 1 2 1 0.7 -5.6 1.1 10000000 2 1 1 D1");
    UserClick(flip);
    EXPECT_EQ(Lines()[0], "D 1 1 2 1 0.7 -5.6 1.1 10000000 2 0 1 D1");
    Tick(*e->zenercheck);
    EXPECT_EQ(Lines()[0], "D 1 1 2 1 0.7 -5.6 1.1 10000000 2 0 0 D1");
    EXPECT_FALSE(e->vzvalue->isEnabled() || e->rzvalue->isEnabled());
}

// Each trigger kind shows its own part; the line takes the kind and its
// values when the panel is left, the other kinds' values as they were.
TEST_F(EditorCommands, SwitchKindButtons) {
    const struct {
        QRadioButton* TDefSpice::*button;
        QLineEdit* TDefSpice::*field;
        const char* typed;
        const char* line;
    } cases[] = {
        {&TDefSpice::typevoltage, &TDefSpice::uclose, "5", "S 1 1 2 1 1E-6 5 0.1 2 1 0 S1"},
        {&TDefSpice::typecurrent, &TDefSpice::iopen2, "0.25", "S 1 1 2 1 1E-6 1 0.25 3 1 0 S1"},
        {&TDefSpice::typetime, &TDefSpice::taction, "2E-6", "S 1 1 2 1 2E-6 1 0.1 1 1 0 S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Show("S 1 1 2 1 1E-6 1 0.1 1 1 0 S1");
        UserClick(*(e->*c.button));
        QWidget* parts[] = {e->PanelTimeTrig, e->PanelVoltTrig, e->PanelCurrTrig};
        for (QWidget* part : parts)
            EXPECT_EQ(part->isVisibleTo(e), part == (e->*c.field)->parentWidget())
                << part->objectName().toStdString();
        UserType(*(e->*c.field), c.typed);
        UserClick(*e->Tools[Tool::Pointer]);
        EXPECT_EQ(Lines()[0], c.line);
    }
}

// A step of a control-node spinner moves the node in the line at once.
TEST_F(EditorCommands, ControlNodeSpinnersRewriteTheLine) {
    Show("Y 1 1 1 2 2 1 2 2 1 10 Y1");
    ASSERT_TRUE(e->PanelControlledSource->isVisibleTo(e));
    const struct {
        QSpinBox* TDefSpice::*spinner;
        int key;
        const char* line;
    } steps[] = {
        {&TDefSpice::x4t, Qt::Key_Up, "Y 1 1 1 2 2 1 3 2 1 10 Y1"},
        {&TDefSpice::y4t, Qt::Key_Up, "Y 1 1 1 2 2 1 3 3 1 10 Y1"},
        {&TDefSpice::x3t, Qt::Key_Down, "Y 1 1 1 2 1 1 3 3 1 10 Y1"},
        {&TDefSpice::y3t, Qt::Key_Down, "Y 1 1 1 2 1 0 3 3 1 10 Y1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        QSpinBox& spinner = *(e->*s.spinner);
        spinner.setFocus();
        UserKey(spinner, s.key);
        EXPECT_EQ(Lines()[0], s.line);
    }
}

// "Read frequency data from file" turns the resistance negative and shows the
// file controls; its "Browse..." starts in the frequency-data library.
TEST_F(EditorCommands, ResistorFileBox) {
    Show("R 1 1 2 1 100 R1");
    EXPECT_FALSE(e->ResFileBrowse->isVisibleTo(e));
    Tick(*e->ReadResistanceFromFile);
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 -100 R1");
    EXPECT_FALSE(e->rlcvalue->isEnabled());
    EXPECT_TRUE(e->ResFileName->isVisibleTo(e) && e->ResFileBrowse->isVisibleTo(e));
    Tick(*e->ReadResistanceFromFile);
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 100 R1");
    EXPECT_TRUE(e->rlcvalue->isEnabled());
    EXPECT_FALSE(e->ResFileBrowse->isVisibleTo(e));

    const std::string data = WriteFile("freq/r.dat", "1 10 0\n1E6 20 5\n");
    Tick(*e->ReadResistanceFromFile);
    CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
        EXPECT_EQ(f.Extension, "*.dat");
        EXPECT_EQ(f.EditFolder->text().toStdString(), program.folders.PathFreqData);
        f.FileName = data;
        f.SetModalResult(forms::mrOk);
    });
    UserClick(*e->ResFileBrowse);
    EXPECT_EQ(e->ResFileName->text().toStdString(), data);
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 -100 R1 '" + data + "'");
    // A file that is not there is refused when the panel is left.
    UserType(*e->ResFileName, QString::fromStdString((dir / "freq" / "none.dat").string()));
    CurrentScript()
        .ExpectMessage()
        .WithText(base::LoadStr(912) + ": " + (dir / "freq" / "none.dat").string() +
                  ": no such file")
        .Answer(forms::mrOk);
    UserClick(*e->Tools[Tool::Pointer]);
    EXPECT_TRUE(e->PanelRLC->isVisibleTo(e));
    EXPECT_EQ(Lines()[0], "R 1 1 2 1 -100 R1 '" + data + "'");
}

// The data-file generators' "Browse...": the time or frequency library, the
// chosen file into the line; a file of the wrong kind, or one cut inside its
// last line, is refused naming the file, the line and why.
TEST_F(EditorCommands, GeneratorDataFileBrowse) {
    const std::string two = WriteFile("time/t.dat", "0 0\n1E-6 1\n");
    const std::string three = WriteFile("freq/f.dat", "1 2 3\n10 4 5\n");
    const std::string word = WriteFile("freq/w.dat", "1 2 3\n1e8 0.1 abc");
    const std::string cut = WriteFile("freq/c.dat", "1 2 3\n1e8 0.1 4e");
    const std::string refused = base::LoadStr(912) + ": ";
    const std::string cutHere = ", and no line end follows it: the file was cut inside this line";
    const struct {
        const char* line;
        const char* button;
        QLineEdit* TDefSpice::*field;
        std::string folder, file;
        std::string refusal; // empty: it fits
        std::string expected;
    } cases[] = {
        {"V 1 1 1 2 15 1 0 0 0 0 0 V1", "BrowseTdatBtn", &TDefSpice::TdatFileName,
         program.folders.PathTimeData, two, "", "V 1 1 1 2 15 1 0 0 0 0 0 V1 '" + two + "'"},
        {"I 1 1 1 2 16 1 0 0 0 0 0 I1", "BrowseFdatBtn", &TDefSpice::FdatFileName,
         program.folders.PathFreqData, three, "", "I 1 1 1 2 16 1 0 0 0 0 0 I1 '" + three + "'"},
        {"I 1 1 1 2 16 1 0 0 0 0 0 I1", "BrowseFdatBtn", &TDefSpice::FdatFileName,
         program.folders.PathFreqData, two,
         refused + two + ": its lines hold 2 numbers, and 3 are needed",
         "I 1 1 1 2 16 1 0 0 0 0 0 I1"},
        {"I 1 1 1 2 16 1 0 0 0 0 0 I1", "BrowseFdatBtn", &TDefSpice::FdatFileName,
         program.folders.PathFreqData, word,
         refused + word + ", line 2: \"abc\" is no number" + cutHere,
         "I 1 1 1 2 16 1 0 0 0 0 0 I1"},
        {"I 1 1 1 2 16 1 0 0 0 0 0 I1", "BrowseFdatBtn", &TDefSpice::FdatFileName,
         program.folders.PathFreqData, cut,
         refused + cut + ", line 2: 2 numbers where line 1 holds 3" + cutHere,
         "I 1 1 1 2 16 1 0 0 0 0 0 I1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.button);
        Show(c.line);
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            EXPECT_EQ(f.Extension, "*.dat");
            EXPECT_EQ(f.EditFolder->text().toStdString(), c.folder);
            f.FileName = c.file;
            f.SetModalResult(forms::mrOk);
        });
        if (!c.refusal.empty())
            CurrentScript().ExpectMessage().WithText(c.refusal).Answer(forms::mrOk);
        UserClick(forms::Find<QPushButton>(*e, c.button));
        EXPECT_EQ(CurrentScript().Pending(), 0);
        EXPECT_EQ((e->*c.field)->text().toStdString(), c.file);
        EXPECT_EQ(Lines()[0], c.expected);
    }
    // A cancelled chooser keeps what the field holds.
    Show("V 1 1 1 2 15 1 0 0 0 0 0 V1 '" + two + "'");
    CurrentScript().ExpectForm<TListFiles>(
        [](TListFiles& f) { f.SetModalResult(forms::mrCancel); });
    UserClick(forms::Find<QPushButton>(*e, "BrowseTdatBtn"));
    EXPECT_EQ(e->TdatFileName->text().toStdString(), two);
    UserClick(*e->Tools[Tool::Pointer]);
    EXPECT_EQ(Lines()[0], "V 1 1 1 2 15 1 0 0 0 0 0 V1 '" + two + "'");
}

// File > Open inside a port's editor starts in the caller's library folder,
// not in the working folder that holds the hand-over's private file; a
// library file opened there is a recent file, the private one never.
TEST_F(EditorCommands, OpenInAHandOverStartsInTheCallersFolder) {
    e->hide();
    const std::string ports = (dir / "ports").string() + "/";
    fs::create_directories(ports);
    const std::string library = WriteFile("ports/filter.ckt", "C 1 1 2 1 1E-9 0 C1");
    CurrentScript().ExpectForm<TDefSpice>([&](TDefSpice& d) {
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            EXPECT_EQ(f.EditFolder->text().toStdString(), ports);
            f.SetModalResult(forms::mrCancel);
        });
        Choose(d, "Arkiv1", "ppna1");
        EXPECT_TRUE(d.RecentFiles.front().empty());
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& f) {
            f.FileName = library;
            f.SetModalResult(forms::mrOk);
        });
        Choose(d, "Arkiv1", "ppna1");
        UserClick(*d.OkBtn);
    });
    EXPECT_TRUE(circuiteditor::EditCircuitLines({"R 1 1 2 1 100 R1"}, ports, true));
    EXPECT_EQ(e->RecentFiles.front(), library);
}

// "Save as..." of a handed-over circuit writes a copy; the caller still takes
// the edit back through its own file.
TEST_F(EditorCommands, SaveAsInAHandOverWritesACopy) {
    e->hide();
    const fs::path copy = dir / "lib" / "copy.ckt";
    std::string privateFile;
    CurrentScript().ExpectForm<TDefSpice>([&](TDefSpice& d) {
        privateFile = d.CurrentFile;
        d.Circuit.Select(0);
        d.Repaint();
        UserType(*d.rlcvalue, "47");
        CurrentScript().ExpectSaveFile().WithFileName("").Answer(copy.string());
        Choose(d, "Arkiv1", "Sparasom1");
        EXPECT_EQ(d.CurrentFile, privateFile);
        UserClick(*d.OkBtn);
    });
    const auto lines = circuiteditor::EditCircuitLines({"R 1 1 2 1 100 R1"}, "", true);
    EXPECT_EQ(FileText(copy), "R 1 1 2 1 47 R1");
    EXPECT_EQ(lines, std::optional<std::vector<std::string>>({"R 1 1 2 1 47 R1"}));
    EXPECT_FALSE(fs::exists(privateFile));
}

} // namespace
