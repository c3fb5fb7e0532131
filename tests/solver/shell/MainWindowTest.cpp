#include "solver/shell/MainWindow.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "solver/engine/Cavity.h"
#include "solver/project/ProjectFile.h"
#include "solver/shell/CellGridModel.h"
#include "solver/shell/SelectSolution.h"
#include "solver/shell/SetGreensFunction.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/ShowPower.h"
#include "solver/shell/SolverSettingsStore.h"
#include "solver/shell/Summary.h"
#include "tests/solver/project/GridRows.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/InterruptedSave.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace {

bool Enabled(TMain& w, const char* name) {
    auto* control = w.findChild<QWidget*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control && control->isEnabled();
}

// A half-metre dipole on 9 basis functions fed by 1 V, typed into the grids.
void TypeDipole(TMain& w) {
    auto* wires = w.WireGrid->model();
    const char* wire[] = {"0", "0", "-0.25", "0", "0", "0.25", "0.001", "9"};
    for (int c = 0; c < 8; ++c)
        wires->setData(wires->index(0, c + 1), wire[c], Qt::EditRole);
    auto* volts = w.VoltGrid->model();
    const char* source[] = {"1", "0.5", "1", "0"};
    for (int c = 0; c < 4; ++c)
        volts->setData(volts->index(0, c), source[c], Qt::EditRole);
}

// A command of the menu bar chosen through the titles of menu and item.
void ChooseMenu(QMainWindow& w, const QString& menu, const QString& item) {
    for (QAction* top : w.menuBar()->actions())
        if (top->text() == menu && top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == item) {
                    emit top->menu()->aboutToShow();
                    a->trigger();
                    return;
                }
    ADD_FAILURE() << "no " << menu.toStdString() << " > " << item.toStdString();
}

// Writes `p` at one frequency (MHz) in the cavity lx x ly x lz (m) of quality q.
void WriteCavityProject(const std::filesystem::path& path, quill::SolverProject& p,
                        const char* frequency, double lx, double ly, double lz, double q) {
    p.options.startfreq = p.options.stopfreq = frequency;
    p.options.Greens.GreenFreeSpace = false;
    p.options.Greens.CavityLx = lx;
    p.options.Greens.CavityLy = ly;
    p.options.Greens.CavityLz = lz;
    p.options.Greens.CavityQ = q;
    ASSERT_FALSE(quill::WriteProject(path, p, '.', "d"));
}

} // namespace

// The power budget of the example's 21 frequencies opens wide enough for its
// heading and five columns and stays scrolled to its heading while the lines
// come in.
TEST(MainWindow, PowerBudgetOpensOnItsHeadingAndColumns) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    settings.compeff = true;
    TMain w(settings);
    w.show();
    OpenExample(w, dir.path());
    StartSimulation(w);
    TShowPower& power = *w.ShowPower;
    ASSERT_TRUE(power.isVisible());
    QTextEdit& text = *power.RichEdit1;
    ASSERT_EQ(text.document()->blockCount(), 2 + 21) << text.toPlainText().toStdString();
    // Every column in sight, unless the screen is narrower than the heading.
    const int screen = power.screen()->availableGeometry().width();
    if (power.sizeHint().width() < screen)
        EXPECT_EQ(text.horizontalScrollBar()->maximum(), 0);
    else
        EXPECT_EQ(power.width(), screen);
    EXPECT_EQ(text.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(text.verticalScrollBar()->value(), 0);
    EXPECT_GT(text.verticalScrollBar()->maximum(), 0); // more lines than it shows
    EXPECT_GE(power.height(), 12 * text.fontMetrics().lineSpacing());
    // Centred on its screen, within a few pixels of frame and rounding.
    const QPoint off = power.frameGeometry().center() - power.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(off.x()), 3) << off.x();
    EXPECT_LE(std::abs(off.y()), 3) << off.y();
}

// Each switch keeps its dependent controls enabled exactly while it is on;
// file names stay in their edits while disabled.
TEST(MainWindow, SwitchesEnableTheirControls) {
    quill::SolverSettings settings;
    TMain w(settings);
    const struct {
        const char* box;
        std::vector<const char*> on;  // enabled while checked
        std::vector<const char*> off; // enabled while unchecked
    } cases[] = {
        {"compfarfield", {"labelfarfield", "farfieldfile", "browsefarfield"}, {}},
        {"compnearfield", {"labelnearfield", "nearfieldfile", "browsenearfield"}, {}},
        {"compspar", {"labelspar", "sparfile", "browsespar"}, {}},
        {"excplanewave", {"planetheta", "planephi", "planegamma", "planethetalabel"}, {}},
        {"checknearfieldpointfile",
         {"nearfieldpointfile", "browsenearfieldpointfile"},
         {"xstart", "zstep", "labelx1", "labelz3", "nearmeters", "nearmillimeters"}},
    };
    for (const auto& c : cases) {
        auto* box = w.findChild<QCheckBox*>(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        for (bool checked : {true, false}) {
            box->setChecked(checked);
            for (const char* name : c.on)
                EXPECT_EQ(Enabled(w, name), checked) << c.box << " " << name;
            for (const char* name : c.off)
                EXPECT_EQ(Enabled(w, name), !checked) << c.box << " " << name;
        }
    }
    w.sparfile->setText("keep.dat");
    w.compspar->setChecked(true);
    EXPECT_TRUE(w.Session.Modified);
    w.compspar->setChecked(false);
    EXPECT_EQ(w.sparfile->text(), "keep.dat");
    EXPECT_FALSE(w.Session.Modified); // as it was: nothing for a save to write
}

// The near-field unit renames the nine labels and leaves the numbers alone.
TEST(MainWindow, NearUnitRenamesLabelsOnly) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.Field("xstart")->setText("0.5");
    w.nearmillimeters->click();
    EXPECT_EQ(w.findChild<QLabel*>("labelx1")->text(), "X-start [mm]");
    EXPECT_EQ(w.findChild<QLabel*>("labelz3")->text(), "Z-step [mm]");
    EXPECT_EQ(w.Field("xstart")->text(), "0.5");
    EXPECT_EQ(w.Session.project.options.nearUnit, 3);
}

// F1 to F12 and the navigation bar reach the pages in order, and the Pages
// menu follows.
TEST(MainWindow, PagesInOrder) {
    quill::SolverSettings settings;
    TMain w(settings);
    const char* names[] = {"WirePage",        "VoltagePage",       "CurrentSourcePage",
                           "LoadingPage",     "PlaneWavePage",     "NotesPage",
                           "FarFieldPage",    "NearFieldPage",     "SimulationPage",
                           "ResultCurrentPage", "ResultRadiationPage", "ResultNearFieldPage"};
    const auto pageActions = w.findChildren<QAction*>();
    for (int k = 0; k < TMain::kPageCount; ++k) {
        QAction* key = nullptr;
        for (QAction* a : pageActions)
            if (a->shortcut() == QKeySequence(Qt::Key_F1 + k))
                key = a;
        ASSERT_NE(key, nullptr) << k;
        key->trigger();
        EXPECT_EQ(w.PageControl1->currentWidget()->objectName(), names[k]);
        EXPECT_TRUE(key->isChecked());
    }
}

// A click on a navigation group's header shows the page its list highlights:
// the one last chosen in that group, else the group's first page.
TEST(MainWindow, GroupHeaderShowsTheHighlightedPage) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    std::vector<QAbstractButton*> headers;
    for (QAbstractButton* tab : w.DCOutBar1->findChildren<QAbstractButton*>())
        if (tab->parentWidget() == w.DCOutBar1)
            headers.push_back(tab);
    ASSERT_EQ(headers.size(), 3u);
    const auto clickItem = [&](int group, int row) {
        auto* list = w.findChild<QListWidget*>(QString("DCOutBarGroup%1").arg(group));
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
        testsupport::UserClick(*list->viewport(), list->visualItemRect(list->item(row)).center());
    };
    struct Step {
        const char* what;
        int header; // the header clicked, or -1 for an item of the open group
        int row;
        const char* page;
    };
    const Step steps[] = {
        {"Results opens on its first page", 2, 0, "ResultCurrentPage"},
        {"the far-field item", -1, 1, "ResultRadiationPage"},
        {"Simulation opens on its first page", 1, 0, "FarFieldPage"},
        {"its third item", -1, 2, "SimulationPage"},
        {"back to the structure group's wire page", 0, 0, "WirePage"},
        {"Results again shows the far field it highlights", 2, 1, "ResultRadiationPage"},
        {"Simulation again shows its third page", 1, 2, "SimulationPage"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.header >= 0) {
            testsupport::UserClick(*headers[static_cast<std::size_t>(s.header)]);
        } else {
            clickItem(w.DCOutBar1->currentIndex(), s.row);
        }
        QApplication::processEvents();
        const int group = w.DCOutBar1->currentIndex();
        auto* list = w.findChild<QListWidget*>(QString("DCOutBarGroup%1").arg(group));
        EXPECT_EQ(w.PageControl1->currentWidget()->objectName(), s.page);
        EXPECT_EQ(list->currentRow(), s.row);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_TRUE(list->currentItem()->isSelected());
    }
}

// Options, cells and notes typed in the window are what is saved, and a
// reopened project shows them again, unmodified.
TEST(MainWindow, SaveAndReopenShowsWhatWasTyped) {
    TempDir dir;
    const std::string path = (dir / "cab.wip").string();
    quill::SolverSettings settings;
    {
        TMain w(settings);
        QLineEdit* start = w.Field("startfreq");
        start->setText("150");
        emit start->textEdited("150");
        w.compspar->setChecked(true);
        w.logfreq->click();
        w.Memo1->setPlainText("first\nsecond");
        auto* model = w.WireGrid->model();
        for (int c = 1; c <= 5; ++c)
            model->setData(model->index(0, c), "0", Qt::EditRole);
        model->setData(model->index(0, 6), "1", Qt::EditRole);
        model->setData(model->index(0, 7), "0.001", Qt::EditRole);
        model->setData(model->index(0, 8), "5", Qt::EditRole);
        ASSERT_TRUE(w.Session.Modified);
        w.Session.ProjectFile = path;
        w.Saveproject1Click();
        EXPECT_FALSE(w.Session.Modified);
        EXPECT_EQ(w.currentfile->text().toStdString(), (dir / "cab.current.dat").string());
    }
    ASSERT_EQ(settings.RecentProjects[0], path);
    TMain w(settings);
    w.OpenProject(path);
    EXPECT_EQ(w.Field("startfreq")->text(), "150");
    EXPECT_TRUE(w.compspar->isChecked());
    EXPECT_TRUE(w.sparfile->isEnabled());
    EXPECT_TRUE(w.logfreq->isChecked());
    EXPECT_EQ(w.Memo1->toPlainText(), "first\nsecond");
    EXPECT_EQ(w.WireGrid->model()->index(0, 8).data().toString(), "5");
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.windowTitle().toStdString(), "Quillex - " + path);
}

// Every number typed on the option pages, the near-field grid's included,
// is what the project then holds and saves.
TEST(MainWindow, EveryTypedNumberReachesTheProject) {
    quill::SolverSettings settings;
    TMain w(settings);
    int k = 0;
    for (const quill::NumericField& f : quill::NumericFields()) {
        SCOPED_TRACE(f.name);
        QLineEdit* edit = w.Field(f.name);
        ASSERT_NE(edit, nullptr);
        const QString typed = QString::number(17 + k++);
        edit->setText(typed);
        emit edit->textEdited(typed);
        EXPECT_EQ(w.Session.project.options.*f.text, typed.toStdString());
    }
}

// A listed result fills the page down to its foot instead of sharing the
// height with empty space; before it is listed the groups stay at the top.
TEST(MainWindow, ResultListTakesThePageHeight) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.resize(1000, 800);
    w.show();
    for (int page : {9, 10, 11}) {
        SCOPED_TRACE(page);
        w.ShowPage(page);
        QWidget* p = w.PageControl1->currentWidget();
        auto* grid = p->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        QApplication::processEvents();
        // Nothing listed yet: the file group keeps its own height at the top.
        auto* file = p->findChild<QWidget*>("ResultFileGroup");
        ASSERT_NE(file, nullptr);
        EXPECT_LE(file->height(), file->sizeHint().height() + 4);
        grid->setVisible(true);
        QApplication::processEvents();
        EXPECT_GT(grid->geometry().bottom(), p->height() - 30);
    }
}

// Choosing the cavity turns off and disables what it cannot have; free space
// enables them again, still off.
TEST(MainWindow, CavityDisablesPlanesFarFieldAndPlaneWave) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.groundplane->click();
    w.compfarfield->setChecked(true);
    w.excplanewave->setChecked(true);
    auto& script = forms::CurrentScript();
    script.ExpectForm<TSetGreensFunction>([](TSetGreensFunction& f) {
        f.Cavity->setChecked(true);
        f.Lxt->setText("1");
        f.Lyt->setText("2");
        f.Lzt->setText("0.5");
        forms::Click(f, "OkBtn");
    });
    w.findChild<QAction*>("SelectGreensFunction")->trigger();
    for (QCheckBox* box : {w.groundplane, w.pmcplane, w.compfarfield, w.excplanewave}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    const auto& o = w.Session.project.options;
    EXPECT_FALSE(o.compfarfield || o.excplanewave || w.Session.project.grids.groundplane);
    EXPECT_FALSE(o.Greens.GreenFreeSpace);
    script.ExpectForm<TSetGreensFunction>([](TSetGreensFunction& f) {
        f.FreeSpace->setChecked(true);
        forms::Click(f, "OkBtn");
    });
    w.findChild<QAction*>("SelectGreensFunction")->trigger();
    for (QCheckBox* box : {w.groundplane, w.pmcplane, w.compfarfield, w.excplanewave}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
    }
}

// The status bar names a ground plane beside free space as its box is ticked.
// Without the cavity library the panel stays empty, also after a project
// is opened.
TEST(MainWindow, StatusBarNamesTheGroundPlane) {
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "cavity library" : "no cavity library");
        if (library)
            ASSERT_TRUE(engine::LoadGreensLibrary()) << engine::GreensLibraryPath();
        quill::SolverSettings settings;
        TMain w(settings);
        auto* panel = w.findChild<QLabel*>("StatusPanel2");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text(), library ? "Free space" : "");
        const struct {
            QCheckBox* box;
            const char* text;
        } steps[] = {{w.groundplane, "Free space, PEC at z=0"},
                     {w.pmcplane, "Free space, PMC at z=0"},
                     {w.pmcplane, "Free space"}};
        for (const auto& step : steps) {
            forms::Click(*step.box);
            EXPECT_EQ(panel->text(), library ? step.text : "");
        }
        forms::CurrentScript().ExpectOpenFile().Answer(forms::Q(
            (std::filesystem::path(YRLA_SOURCE_DIR) / "examples/quillex/Half-wave dipole.wip")
                .string()));
        w.findChild<QAction*>("Openproject1")->trigger();
        ASSERT_EQ(w.Field("stopfreq")->text(), "400");
        EXPECT_EQ(panel->text(), library ? "Free space" : "");
        engine::UnloadGreensLibrary();
    }
}

// A start that the checks refuse shows the list and neither saves nor runs.
TEST(MainWindow, RefusedStartWritesNothing) {
    TempDir dir;
    const std::string path = (dir / "cab.wip").string();
    quill::SolverSettings settings;
    TMain w(settings);
    w.Session.ProjectFile = path;
    w.LoadControls();
    auto& script = forms::CurrentScript();
    script.ExpectForm<TShowError>([](TShowError& f) {
        ASSERT_FALSE(f.Lines().empty());
        EXPECT_EQ(f.Lines().back(), "Simulation aborted...");
        forms::Click(f, "OkButton");
    });
    StartSimulation(w);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir / "cab.current.dat"));
}

// Closing a changed project asks; Cancel keeps the window and the project.
TEST(MainWindow, CloseAsksWhenModified) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    w.Memo1->setPlainText("note");
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .WithText("Project has been changed, save changes?")
        .Answer(forms::mrCancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.Session.Modified);
    forms::CurrentScript().ExpectMessage().Answer(forms::mrNo);
    EXPECT_TRUE(w.close());
}

TEST(MainWindow, RecentCaptions) {
    EXPECT_EQ(RecentCaption(0, "/p/a.wip"), "&1 /p/a.wip");
    EXPECT_EQ(RecentCaption(4, " /p/b.wip"), "&5  /p/b.wip");
    EXPECT_EQ(RecentCaption(2, "   "), "");
}

// "Start simulation" on a checked dipole saves the project and runs it: the
// current file appears beside the project.
TEST(MainWindow, StartRunsTheProject) {
    TempDir dir;
    const std::string path = (dir / "dipole.wip").string();
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    TypeDipole(w);
    w.Session.ProjectFile = path;
    w.LoadControls();
    StartSimulation(w);
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(std::filesystem::exists(dir / "dipole.current.dat"));
    EXPECT_GT(std::filesystem::file_size(dir / "dipole.current.dat"), 100u);
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_TRUE(w.startsimulation->isEnabled());
}

namespace {

// Settings that show the summary before a run and no elapsed time after it.
quill::SolverSettings WithSummary() {
    quill::SolverSettings settings;
    settings.Showsummary = true;
    settings.Showtime = false;
    return settings;
}

} // namespace

// A plate of M x M cells in the plane z = 0.5 from the wire grid's first row
// on, one basis function a wire: (M + 1)(5M - 1) unknowns. Put in the
// project and shown, as an Open would.
void PutPlate(TMain& w, int cells) {
    auto& grid = w.Session.project.grids.WireGrid;
    std::size_t row = 0;
    const auto text = [](double v) { return QString::number(v).toStdString(); };
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j)
            for (bool across : {false, true}) {
                const double a = j / double(cells), b = (j + 1) / double(cells),
                             c = i / double(cells);
                grid.at(row++) = {"",
                                  text(across ? c : a),
                                  text(across ? a : c),
                                  "0.5",
                                  text(across ? c : b),
                                  text(across ? b : c),
                                  "0.5",
                                  "0.001",
                                  "1",
                                  ""};
            }
    w.LoadControls();
}

// "Start simulation" on a large structure: the window answers while the
// checks and the set-up run (a timer of the window fires before the summary
// comes, the start blocked meanwhile), and all is back after the run.
TEST(MainWindow, StartAnswersWhileItChecksALargeStructure) {
    TempDir dir;
    quill::SolverSettings settings = WithSummary();
    TMain w(settings);
    // A plate of 12 x 12 cells, one basis function a wire: 767 unknowns, fed
    // by the dipole's source on wire 1.
    TypeDipole(w);
    PutPlate(w, 12);
    w.Session.ProjectFile = (dir / "plate.wip").string();
    w.LoadControls();
    bool summaryShown = false;
    int answeredWhileChecking = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (summaryShown || w.startsimulation->isEnabled())
            return;
        ++answeredWhileChecking;
    });
    ticks.start(1);
    forms::CurrentScript().ExpectForm<TSummary>([&](TSummary& s) {
        summaryShown = true;
        EXPECT_EQ(s.nobas->text(), "767");
        forms::Click(s, "abort");
    });
    StartSimulation(w);
    ticks.stop();
    EXPECT_TRUE(summaryShown);
    EXPECT_GT(answeredWhileChecking, 0);
    EXPECT_TRUE(w.startsimulation->isEnabled());
    EXPECT_TRUE(w.WireGrid->isEnabled());
}

// "Abort simulation" shows while the checks of a start run, the only control
// of the window that takes a click then, and stops them: nothing is saved,
// no summary comes, and the window is back as it was for the next start.
TEST(MainWindow, AbortDuringTheChecksEndsTheStart) {
    TempDir dir;
    quill::SolverSettings settings = WithSummary();
    settings.WireGridRowCount = 8200;
    TMain w(settings);
    // 63 x 63 cells: 8064 wires, tens of millions of pairs to check.
    TypeDipole(w);
    PutPlate(w, 63);
    w.Session.ProjectFile = (dir / "plate.wip").string();
    w.LoadControls();
    w.show();
    bool pressed = false, gridClosed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (pressed || !w.abortbutton->isVisible())
            return;
        pressed = true;
        gridClosed = !w.WireGrid->isEnabled() && !w.startsimulation->isEnabled();
        testsupport::UserClick(*w.abortbutton);
    });
    user.start(1);
    StartSimulation(w);
    user.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(gridClosed);
    EXPECT_FALSE(std::filesystem::exists(dir / "plate.wip"));
    EXPECT_FALSE(w.abortbutton->isVisible());
    EXPECT_TRUE(w.startsimulation->isEnabled());
    EXPECT_TRUE(w.WireGrid->isEnabled());
    EXPECT_TRUE(w.menuBar()->isEnabled());
    bool summaryShown = false;
    forms::CurrentScript().ExpectForm<TSummary>([&](TSummary& s) {
        summaryShown = true;
        EXPECT_EQ(s.nobas->text(), "20096");
        forms::Click(s, "abort");
    });
    StartSimulation(w);
    EXPECT_TRUE(summaryShown);
}

// While a run waits in its summary, the File menu, the start, the sweep and
// the batch are blocked, and a New reaching the window changes nothing; all
// come back when the run has ended.
TEST(MainWindow, RunBlocksFileMenuStartSweepAndBatch) {
    TempDir dir;
    quill::SolverSettings settings = WithSummary();
    TMain w(settings);
    TypeDipole(w);
    w.Session.ProjectFile = (dir / "dipole.wip").string();
    w.LoadControls();
    QWidget* file = w.findChild<QMenu*>("File1");
    QAction* sweep = w.findChild<QAction*>("Sweepparameter1");
    QAction* batch = w.findChild<QAction*>("Batchsimulation1");
    ASSERT_TRUE(file && sweep && batch);
    bool asked = false;
    forms::CurrentScript().ExpectForm<TSummary>([&](TSummary& s) {
        asked = true;
        EXPECT_FALSE(file->isEnabled());
        EXPECT_FALSE(w.startsimulation->isEnabled());
        EXPECT_FALSE(sweep->isEnabled());
        EXPECT_FALSE(batch->isEnabled());
        w.New1Click();
        EXPECT_EQ(w.Session.project.grids.WireGrid[0][8], "9");
        forms::Click(s, "compute");
    });
    StartSimulation(w);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::filesystem::exists(dir / "dipole.current.dat"));
    EXPECT_TRUE(file->isEnabled());
    EXPECT_TRUE(w.startsimulation->isEnabled());
    EXPECT_TRUE(sweep->isEnabled());
    EXPECT_TRUE(batch->isEnabled());
}

// "Abort simulation" pressed during a long fill (ten wires of 70 basis
// functions in a cavity, seconds on one thread): the click is answered while
// the fill computes and the run ends "Computation aborted!" at once, before
// the whole fill could have been computed and without a factorisation. The
// time is the process's CPU time, which a loaded machine does not stretch.
TEST(MainWindow, AbortDuringTheFillEndsTheRunAtOnce) {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    const auto cpu = [] {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    using Cpu = decltype(cpu());
    ASSERT_TRUE(engine::LoadGreensLibrary());
    TempDir dir;
    const auto path = dir / "box.wip";
    {
        quill::SolverProject p(quill::InputGrids(10, 4, 4, 4));
        for (int i = 0; i < 10; ++i) {
            const std::string y = std::to_string(0.1 + 0.1 * (i % 4 + 0.5));
            const std::string z = std::to_string(0.1 + 0.15 * (i / 4 + 0.5));
            gridrows::Row(p.grids.WireGrid, i, {"0.2", y, z, "0.8", y, z, "0.001", "70"}, 1);
        }
        gridrows::Row(p.grids.VoltGrid, 0, {"1", "0.5", "1", "0"});
        WriteCavityProject(path, p, "500", 1, 0.6, 0.8, 1000);
    }
    ASSERT_FALSE(HasFatalFailure());
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    w.OpenProject(path.string());
    w.show();
    engine::EngineState& engineState = engine::Engine();
    engineState.FillThreads = 1;
    const long factorisations = engineState.Simul.Factorisations;
    std::optional<Clock::time_point> computing;
    std::optional<Cpu> computingCpu, pressedCpu;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!computing && w.StatusPanel[1]->text() == "Computing at frequency 1 of 1") {
            computing = Clock::now();
            computingCpu = cpu();
        }
        if (computing && !pressedCpu && Clock::now() - *computing > 200ms) {
            pressedCpu = cpu();
            testsupport::UserClick(*w.abortbutton);
        }
    });
    user.start(10);
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Computation done!")
        .WithText("Computation aborted!");
    StartSimulation(w);
    const Cpu ended = cpu();
    user.stop();
    engineState.FillThreads = 0;
    ASSERT_TRUE(pressedCpu);
    EXPECT_LT(ended - *pressedCpu, 2s);
    // One thread fills 700 unknowns of the cavity in several seconds.
    EXPECT_LT(ended - *computingCpu, 2500ms);
    EXPECT_EQ(engineState.Simul.Factorisations, factorisations);
    EXPECT_FALSE(w.abortbutton->isVisible());
    EXPECT_TRUE(w.startsimulation->isEnabled());
}

// The first start writes the design place; a place stored off every screen
// comes back onto one; the stored place is the window's.
TEST(MainWindow, WindowPlaceInTheStore) {
    TempDir dir;
    sys::WorkingFolders::UseRoot(dir.path());
    quill::SolverSettings settings;
    {
        sys::Registry store(sys::kSolverKey);
        TMain w(settings);
        RestoreMainBounds(store, w);
        EXPECT_EQ(store.ReadInteger("Startup", "Left", 0), 275);
        EXPECT_EQ(store.ReadInteger("Startup", "Height", 0), 519);
        EXPECT_GE(w.width(), 725);
        store.WriteInteger("Startup", "Left", -100000);
        store.WriteInteger("Startup", "Top", -100000);
        RestoreMainBounds(store, w);
        bool onScreen = false;
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(QRect(w.pos(), w.size()));
        EXPECT_TRUE(onScreen);
        w.move(40, 50);
        w.resize(900, 600);
        StoreMainBounds(store, w);
    }
    sys::Registry store(sys::kSolverKey);
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 0), 40);
    EXPECT_EQ(store.ReadInteger("Startup", "Width", 0), 900);
    sys::WorkingFolders::UseRoot({});
}

// The main window of a first start (the design place 275,155, 725 by 519)
// opens centred inside the screen's free area, its navigation groups and the
// wire grid's buttons whole where they can be clicked, and the grid showing
// every column where the screen has room. CTest runs it once more at twice
// the scale on a 1600 by 1000 screen, where the design place does not fit, at
// 1.75 and 2 on 1024 by 768, and on 1920 by 1080.
TEST(MainWindow, OpensInsideTheScreen) {
    TempDir dir;
    sys::WorkingFolders::UseRoot(dir.path());
    quill::SolverSettings settings;
    {
        sys::Registry store(sys::kSolverKey);
        TMain w(settings);
        RestoreMainBounds(store, w);
        w.show();
        QApplication::processEvents();
        const QRect area = w.screen()->availableGeometry();
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        EXPECT_TRUE(area.contains(w.frameGeometry()))
            << text(w.frameGeometry()) << " on " << text(area);
        // Centred within what a window manager's frame adds.
        const QPoint off = w.frameGeometry().center() - area.center();
        const QSize frame = w.frameGeometry().size() - w.size();
        EXPECT_LE(std::abs(off.x()), frame.width() + 1) << off.x();
        EXPECT_LE(std::abs(off.y()), frame.height() + 1) << off.y();
        if (w.frameGeometry().width() < area.width())
            EXPECT_EQ(w.findChild<QTableView*>("WireGrid")->horizontalScrollBar()->maximum(), 0)
                << "the wire grid scrolls sideways in a window " << w.width() << " wide";
        // Nothing of the window scrolls sideways off the screen.
        if (auto* whole = w.findChild<QScrollArea*>("ScreenScroll");
            whole && whole->parentWidget() == &w)
            EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
        std::vector<QWidget*> controls;
        for (const char* name : {"DeleteWireRow", "ClearWireGrid", "LoadGeo", "checkgeo"})
            controls.push_back(w.findChild<QPushButton*>(name));
        controls.push_back(w.findChild<QCheckBox*>("pmcplane"));
        // The grid's own scroll bar where it has one.
        if (QScrollBar* bar = w.findChild<QTableView*>("WireGrid")->verticalScrollBar();
            bar->isVisible())
            controls.push_back(bar);
        for (QAbstractButton* tab : w.DCOutBar1->findChildren<QAbstractButton*>())
            if (tab->parentWidget() == w.DCOutBar1)
                controls.push_back(tab);
        EXPECT_GE(controls.size(), 8u);
        for (QWidget* c : controls) {
            ASSERT_NE(c, nullptr);
            const std::string name = c->property("text").toString().toStdString();
            const QRect shown(c->mapToGlobal(QPoint(0, 0)), c->size());
            EXPECT_EQ(c->visibleRegion().boundingRect(), c->rect()) << name << " cut by the window";
            EXPECT_TRUE(area.contains(shown))
                << name << " at " << text(shown) << " on " << text(area);
        }
        // The tallest page scrolls to its last button, its scroll bar on the screen.
        w.ShowPage(8);
        auto* scroll = w.PageControl1->widget(8)->findChild<QScrollArea*>("ScreenScroll");
        ASSERT_NE(scroll, nullptr);
        if (scroll->verticalScrollBar()->isVisible())
            EXPECT_TRUE(area.contains(QRect(scroll->verticalScrollBar()->mapToGlobal(QPoint(0, 0)),
                                            scroll->verticalScrollBar()->size())))
                << "the simulation page's scroll bar off the screen";
        auto* start = w.findChild<QPushButton*>("startsimulation");
        ASSERT_NE(start, nullptr);
        scroll->ensureWidgetVisible(start);
        EXPECT_EQ(start->visibleRegion().boundingRect(), start->rect());
        // "Abort simulation" shown during a run changes nothing of the
        // page's height: no scroll bar comes with it.
        QApplication::processEvents();
        const int height = scroll->widget()->sizeHint().height();
        const bool bar = scroll->verticalScrollBar()->isVisible();
        w.abortbutton->setVisible(true);
        QApplication::processEvents();
        EXPECT_EQ(scroll->widget()->sizeHint().height(), height);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), bar);
        EXPECT_EQ(w.abortbutton->visibleRegion().boundingRect(), w.abortbutton->rect());
        w.abortbutton->setVisible(false);
        w.close();
    }
    sys::WorkingFolders::UseRoot({});
}

// Settings that cannot be written at exit are said once, though the main
// window's close and the program's last save each write them; a failure
// after a successful write is said again.
TEST(MainWindow, SettingsFailureAtExitIsSaidOnce) {
    TempDir dir;
    sys::WorkingFolders::UseRoot(dir.path());
    quill::SolverSettings settings;
    {
        sys::Registry store(sys::kSolverKey);
        settings = LoadSolverSettings(store);
        ASSERT_EQ(store.Sync(), "");
    }
    sys::Registry store(sys::kSolverKey);
    // The settings folder turned into a file: nothing can be written there.
    const std::filesystem::path folder = std::filesystem::path(store.FilePath()).parent_path();
    const std::string kept = [&] {
        std::ifstream in(store.FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    {
        TMain w(settings);
        w.show();
        forms::CurrentScript().ExpectMessage().Containing("could not be written");
        ChooseMenu(w, "File", "Exit");
        EXPECT_FALSE(w.isVisible());
        TellSettingsFailure(SaveSolverSettings(store, settings)); // as the program ends
    }
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(store.FilePath(), std::ios::binary) << kept;
    TellSettingsFailure(SaveSolverSettings(store, settings));
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    forms::CurrentScript().ExpectMessage().Containing("could not be written");
    TellSettingsFailure(SaveSolverSettings(store, settings));
    std::filesystem::remove(folder);
    sys::WorkingFolders::UseRoot({});
}

// A field that is not a number refuses the save: the box naming the field, its page
// and focus, no file, and the project stays modified.
TEST(MainWindow, SaveRefusedForAFieldThatIsNoNumber) {
    const struct {
        const char* field;
        const char* typed;
        const char* message;
        const char* page;
    } cases[] = {
        {"thetainc", "three", "Error in Theta inc. (far-field): Invalid floating point value",
         "FarFieldPage"},
        {"nofreq", "x1", "Error in number of frequencies: Invalid integer value", "SimulationPage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TempDir dir;
        const std::string path = (dir / "cab.wip").string();
        quill::SolverSettings settings;
        TMain w(settings);
        w.show();
        QLineEdit* field = w.Field(c.field);
        for (int k = 0; k < TMain::kPageCount; ++k)
            if (w.PageControl1->widget(k)->isAncestorOf(field))
                w.ShowPage(k);
        testsupport::UserType(*field, c.typed);
        ASSERT_EQ(field->text(), c.typed);
        w.ShowPage(0); // the refusal brings the field's page back
        w.Session.ProjectFile = path;
        forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(c.message);
        w.findChild<QAction*>("Saveproject1")->trigger();
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(w.Session.Modified);
        EXPECT_EQ(w.PageControl1->currentWidget()->objectName(), c.page);
        EXPECT_EQ(field->text(), c.typed);
    }
}

// "Save project" that fails part-way (a full disk at the geometry file)
// says the project was not saved; every file of the project is as it was
// and the window still marks it modified.
TEST(MainWindow, FailedSaveLeavesTheProjectsFiles) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    OpenExample(w, dir.path());
    std::map<std::string, std::string> before;
    const auto bytes = [&](const char* ext) {
        std::ifstream in(dir / (std::string("dip") + ext), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const char* const exts[] = {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"};
    for (const char* ext : exts)
        before[ext] = bytes(ext);
    w.WireGrid->model()->setData(w.WireGrid->model()->index(0, 8), "61", Qt::EditRole);
    ASSERT_EQ(w.StatusPanel[0]->text(), "Modified");
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Error !")
        .Containing((dir / "dip.geo").string() + "\nInput/output error\nThe project was not saved");
    base::FailNthAtomicWrite(2);
    ChooseMenu(w, "File", "Save project");
    base::FailNthAtomicWrite(0);
    for (const char* ext : exts)
        EXPECT_EQ(bytes(ext), before[ext]) << ext;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              6);
    EXPECT_EQ(w.StatusPanel[0]->text(), "Modified");
}

// "Add date" and "Add time" each start a new line, also after an empty last
// line, and mark the project modified.
TEST(MainWindow, NotesDateAndTimeOnNewLines) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    w.ShowPage(5);
    w.Memo1->setPlainText("first\n");
    w.Session.Modified = false;
    QWidget& notes = *w.Memo1->parentWidget();
    forms::Click(notes, "Button2");
    EXPECT_TRUE(w.Session.Modified);
    forms::Click(notes, "Button3");
    const QStringList lines = w.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "");
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_EQ(w.Session.project.notes.size(), 4u);
}

// First start: the five stay-on-top values are written as false. Stored
// values are read back; one that is missing or no number resets all five.
TEST(MainWindow, StayOnTopValuesInTheStore) {
    TempDir dir;
    sys::WorkingFolders::UseRoot(dir.path());
    sys::Registry store(sys::kSolverKey);
    EXPECT_EQ(RestoreStayOnTop(store), (std::array<bool, 5>{}));
    for (const char* name : {"View3DStayOnTop", "VisaGrafStayOnTop", "VisaPolarStayOnTop", "Pattern3DStayOnTop",
                             "Plot2DStayOnTop"})
        EXPECT_TRUE(store.ValueExists("Startup", name)) << name;
    store.WriteBool("Startup", "VisaGrafStayOnTop", true);
    store.WriteBool("Startup", "Plot2DStayOnTop", true);
    EXPECT_EQ(RestoreStayOnTop(store), (std::array<bool, 5>{false, true, false, false, true}));
    store.WriteString("Startup", "View3DStayOnTop", "yes");
    EXPECT_EQ(RestoreStayOnTop(store), (std::array<bool, 5>{}));
    EXPECT_FALSE(store.ReadBool("Startup", "VisaGrafStayOnTop", true));
    store.DeleteValue("Startup", "Pattern3DStayOnTop");
    store.WriteBool("Startup", "Plot2DStayOnTop", true);
    EXPECT_EQ(RestoreStayOnTop(store), (std::array<bool, 5>{}));
    EXPECT_TRUE(store.ValueExists("Startup", "Pattern3DStayOnTop"));
    sys::WorkingFolders::UseRoot({});
}

// First start: no recent entries, so neither entries nor their separator show.
TEST(MainWindow, FileMenuWithoutRecentProjects) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.File1Click();
    for (QAction* a : w.findChildren<QAction*>())
        if (a->objectName().startsWith("mru"))
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    settings.RecentProjects[1] = "/w/b.wip";
    w.File1Click();
    EXPECT_TRUE(w.findChild<QAction*>("mru2")->isVisible());
    EXPECT_EQ(w.findChild<QAction*>("mru2")->text(), "&2 /w/b.wip");
    EXPECT_FALSE(w.findChild<QAction*>("mru1")->isVisible());
}

// A long recent path is shortened in its middle, the file name kept whole, so
// the File menu stays narrow; the item still opens the whole path.
TEST(MainWindow, FileMenuShortensALongRecentPathInItsMiddle) {
    TempDir dir;
    std::string folder = dir.path().string();
    for (int i = 0; i < 20; ++i)
        folder += "/test campaign " + std::to_string(i);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Plate.wip";
    quill::SolverSettings settings;
    settings.RecentProjects[0] = path;
    TMain w(settings);
    w.show();
    QMenu* file = w.findChild<QMenu*>("File1");
    ASSERT_NE(file, nullptr);
    testsupport::UserClick(*w.menuBar(), w.menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(file->isVisible());
    const QString text = w.findChild<QAction*>("mru1")->text();
    EXPECT_TRUE(text.startsWith("&1 " + forms::Q(path.substr(0, 4)))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/Plate.wip")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_LT(file->width(), w.screen()->availableGeometry().width() * 3 / 4);
    file->close();
    w.close();
}

// Without the cavity library a cavity project stays a cavity project: saved
// with its cavity and dimensions, and a start is refused with the reason.
TEST(MainWindow, CavityProjectWithoutTheLibraryKeepsItsCavity) {
    engine::UnloadGreensLibrary();
    TempDir dir;
    const auto path = dir / "box.wip";
    {
        quill::SolverProject p(quill::InputGrids(4, 4, 4, 4));
        gridrows::Row(p.grids.WireGrid, 0, {"0.5", "0.5", "0.3", "0.5", "0.5", "0.7", "0.001", "5"}, 1);
        gridrows::Row(p.grids.VoltGrid, 0, {"1", "0.5", "1", "0"});
        p.grids.groundplane = false;
        WriteCavityProject(path, p, "100", 1, 1.5, 2, 250);
    }
    ASSERT_FALSE(HasFatalFailure());
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    w.OpenProject(path.string());
    ASSERT_FALSE(w.Session.project.options.Greens.GreenFreeSpace);
    w.Memo1->setPlainText("changed");
    w.Saveproject1Click();
    ASSERT_FALSE(w.Session.Modified);

    quill::SolverProject back(quill::InputGrids(4, 4, 4, 4));
    ASSERT_TRUE(quill::ReadProject(path, back, '.').projectRead);
    const auto& g = back.options.Greens;
    EXPECT_FALSE(g.GreenFreeSpace);
    EXPECT_EQ(g.CavityLy, 1.5);
    EXPECT_EQ(g.CavityLz, 2);
    EXPECT_EQ(g.CavityQ, 250);

    forms::CurrentScript().ExpectMessage().Containing("is not available");
    StartSimulation(w);
    EXPECT_FALSE(std::filesystem::exists(dir / "box.current.dat"));
    ASSERT_TRUE(quill::ReadProject(path, back, '.').projectRead);
    EXPECT_FALSE(back.options.Greens.GreenFreeSpace);
}

namespace {

void TypeRow(QAbstractItemModel* model, int row, const std::vector<const char*>& cells,
             int first = 0) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        model->setData(model->index(row, first + static_cast<int>(c)), cells[c], Qt::EditRole);
}

std::string Cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString().toStdString();
}

} // namespace

// The wire page's buttons: "Delete row" takes the wire and the sources on it
// and renumbers those above it; "Load..." adds a file's wires below, in
// metres; a file it cannot read says so and keeps the wires read before it;
// "Clear all" empties all four grids.
TEST(MainWindow, WirePageButtons) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    TMain w(settings);
    auto* wires = w.WireGrid->model();
    for (int r = 0; r < 3; ++r)
        TypeRow(wires, r,
                {"0", "0", "0", "0", "0",
                 r == 0   ? "1"
                 : r == 1 ? "2"
                          : "3",
                 "0.001", "5"},
                1);
    TypeRow(w.VoltGrid->model(), 0, {"3", "0.5", "1", "0"});
    TypeRow(w.CurrSourceGrid->model(), 0, {"2", "0.5", "1", "0"});
    TypeRow(w.ImpGrid->model(), 0, {"1", "0.5", "50", "0", "0"});
    w.Session.Modified = false;
    w.WireGrid->setCurrentIndex(wires->index(1, 3));
    forms::Click(w, "DeleteWireRow");
    EXPECT_EQ(Cell(w.WireGrid, 1, 6), "3");
    EXPECT_EQ(Cell(w.WireGrid, 2, 6), "");
    EXPECT_EQ(Cell(w.VoltGrid, 0, 0), "2");
    EXPECT_EQ(Cell(w.CurrSourceGrid, 0, 0), "");
    EXPECT_EQ(Cell(w.ImpGrid, 0, 0), "1");
    EXPECT_TRUE(w.Session.Modified);

    {
        std::ofstream geo(dir / "more.geo");
        geo << "* two wires in metres\n0\n0 1 0 0 1 1 7 0.002 left\n0 2 0 0 2 1 7 0.002\n";
        std::ofstream bad(dir / "bad.geo");
        bad << "0\n0 3 0 0 3 1 7 0.002\n0 4 0 zero\n";
    }
    w.Centimeters->click();
    auto& script = forms::CurrentScript();
    script.ExpectOpenFile()
        .WithCaption("Open geometry file...")
        .WithFilter("Geometry file (*.geo)|*.geo|All files (*.*)|*.*")
        .InFolder(forms::Q(dir.path().string()))
        .Answer(forms::Q((dir / "more.geo").string()));
    forms::Click(w, "LoadGeo");
    EXPECT_TRUE(w.Meters->isChecked());
    EXPECT_EQ(Cell(w.WireGrid, 1, 6), "3"); // back in metres
    EXPECT_EQ(Cell(w.WireGrid, 2, 2), "1");
    EXPECT_EQ(Cell(w.WireGrid, 2, 9), "left");
    EXPECT_EQ(Cell(w.WireGrid, 3, 2), "2");
    script.ExpectOpenFile().Answer(forms::Q((dir / "bad.geo").string()));
    script.ExpectMessage().WithCaption("Error!").Containing("Error reading file");
    forms::Click(w, "LoadGeo");
    EXPECT_EQ(Cell(w.WireGrid, 4, 2), "3");
    EXPECT_EQ(Cell(w.WireGrid, 5, 1), "");
    script.ExpectOpenFile().Cancel();
    forms::Click(w, "LoadGeo");

    forms::Click(w, "ClearWireGrid");
    for (QTableView* grid : {w.WireGrid, w.VoltGrid, w.ImpGrid})
        EXPECT_EQ(quill::LastFilledRow(w.Session.project.grids.Grid(
                                           static_cast<quill::GridKind>(grid == w.WireGrid   ? 0
                                                                        : grid == w.VoltGrid ? 1
                                                                                             : 3)),
                                       grid == w.WireGrid ? quill::GridKind::Wire
                                                          : quill::GridKind::Volt),
                  -1);
    EXPECT_EQ(Cell(w.WireGrid, 0, 0), "1"); // the wire ids stay
    EXPECT_EQ(Cell(w.ImpGrid, 0, 0), "");
}

// The source and load pages: "Load..." replaces the grid with the file's
// rows (a file it cannot read leaves the grid as it was), "Delete row" moves
// the rows below up, "Clear all" empties only its own grid.
TEST(MainWindow, SourceAndLoadPageButtons) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    TMain w(settings);
    TypeDipole(w);
    {
        std::ofstream(dir / "two.imp") << "1 0.25 50 0 0\n1 0.75 -1 0 0 *open end\n";
        std::ofstream(dir / "two.cxc") << "1 0.1 1 0\n1 0.9 0 1\n";
    }
    auto& script = forms::CurrentScript();
    const struct {
        int page;
        const char *load, *del, *clear, *caption, *filter, *file;
        QTableView* grid;
        const char* secondKey; // column 2 of the second row before it moves up
    } pages[] = {
        {3, "LoadImp", "DeleteImpRow", "ClearImpGrid", "Open impedance file...",
         "Impedance file (*.imp)|*.imp|All files (*.*)|*.*", "two.imp", w.ImpGrid, "INF"},
        {2, "LoadCurrExc", "DeleteCurrSourceRow", "ClearCurrSourceGrid",
         "Open current source excitation file...",
         "Current sources (*.cxc)|*.cxc|All files (*.*)|*.*", "two.cxc", w.CurrSourceGrid, "0"},
    };
    for (const auto& p : pages) {
        w.ShowPage(p.page);
        script.ExpectOpenFile().WithCaption(p.caption).WithFilter(p.filter).Answer(
            forms::Q((dir / p.file).string()));
        forms::Click(w, p.load);
        ASSERT_EQ(Cell(p.grid, 1, 2), p.secondKey) << p.file;
        p.grid->setCurrentIndex(p.grid->model()->index(0, 1));
        forms::Click(w, p.del);
        EXPECT_EQ(Cell(p.grid, 0, 2), p.secondKey) << p.file;
        EXPECT_EQ(Cell(p.grid, 1, 0), "") << p.file;
        forms::Click(w, p.clear);
        EXPECT_EQ(Cell(p.grid, 0, 0), "") << p.file;
    }
    EXPECT_EQ(Cell(w.WireGrid, 0, 8), "9");
    EXPECT_EQ(Cell(w.VoltGrid, 0, 0), "1");
    // A file that is not there: the message, and the grid as it was.
    // A file it cannot read: the message with the reason, and the grid as
    // it was.
    std::ofstream(dir / "bad.exc") << "2 0.5 1 0\n2 0.5 one 0\n";
    w.ShowPage(1);
    script.ExpectOpenFile().Answer(forms::Q((dir / "bad.exc").string()));
    script.ExpectMessage().WithCaption("Error!").Containing("Error reading file");
    forms::Click(w, "LoadExc");
    EXPECT_EQ(Cell(w.VoltGrid, 0, 0), "1");
    EXPECT_EQ(Cell(w.VoltGrid, 1, 0), "");
}

// "Check..." of the pages: the wire page shows nothing for an empty grid;
// the source pages say that there is no structure; a load with a negative
// resistance is named.
TEST(MainWindow, CheckButtonsOfThePages) {
    quill::SolverSettings settings;
    TMain w(settings);
    forms::Click(w, "checkgeo"); // empty: no list
    auto& script = forms::CurrentScript();
    script.ExpectForm<TShowError>([](TShowError& f) {
        EXPECT_EQ(f.Lines(), (quill::MessageList{"No wire structure defined", "",
                                                 "Checking of sources not possible..."}));
        forms::Click(f, "OkButton");
    });
    w.ShowPage(2);
    forms::Click(w, "CheckCurrSources");
    w.ShowPage(0);
    TypeDipole(w);
    TypeRow(w.ImpGrid->model(), 0, {"1", "0.5", "-5", "0", "0"});
    script.ExpectForm<TShowError>([](TShowError& f) {
        ASSERT_FALSE(f.Lines().empty());
        EXPECT_EQ(f.Lines()[0], "No errors found in geometry!");
        forms::Click(f, "OkButton");
    });
    forms::Click(w, "checkgeo");
    script.ExpectForm<TShowError>([](TShowError& f) {
        EXPECT_EQ(f.Lines(), (quill::MessageList{"Error: Resistance value in row 1 is negative"}));
        forms::Click(f, "OkButton");
    });
    w.ShowPage(3);
    forms::Click(w, "checkloading");
    script.ExpectForm<TShowError>([](TShowError& f) {
        EXPECT_EQ(f.Lines(), (quill::MessageList{"No errors found in voltage source excitation!"}));
        forms::Click(f, "OkButton");
    });
    w.ShowPage(1);
    forms::Click(w, "checkvoltsources");
}

// An open load ("inf" in any case) is taken in a locale whose "i" has no
// single-byte upper case: the keyword is folded without the locale.
TEST(MainWindow, CheckTakesAnOpenLoadInATurkishLocale) {
    testsupport::ScopedLocale turkish("tr_TR.UTF-8");
    if (!turkish.Active())
        GTEST_SKIP() << "no tr_TR.UTF-8 locale";
    for (const char* open : {"inf", "Inf", "INF"}) {
        SCOPED_TRACE(open);
        quill::SolverSettings settings;
        TMain w(settings);
        TypeDipole(w);
        TypeRow(w.ImpGrid->model(), 0, {"1", "0.5", open, "0", "0"});
        w.ShowPage(3);
        auto& script = forms::CurrentScript();
        script.ExpectForm<TShowError>([](TShowError& f) {
            EXPECT_EQ(f.Lines(), (quill::MessageList{"No errors found in loading!"}));
            forms::Click(f, "OkButton");
        });
        forms::Click(w, "checkloading");
    }
}

// "Check..." names the row and the column of a cell that is no number, as a
// save does, on each of the four grids.
TEST(MainWindow, CheckNamesTheRowAndColumnOfABadValue) {
    const struct {
        int page;
        const char* button;
        QTableView* TMain::*grid;
        int row;
        std::vector<const char*> cells;
        const char* line;
    } cases[] = {
        {0,
         "checkgeo",
         &TMain::WireGrid,
         1,
         {"0", "0", "0.25", "0", "0.1", "z", "0.001", "3"},
         "Error: Invalid value(s) in wiregrid row 2, column z2"},
        {0,
         "checkgeo",
         &TMain::WireGrid,
         1,
         {"0", "0", "0.25", "0", "0.1", "0.5", "0.001", "3.5"},
         "Error: Invalid value(s) in wiregrid row 2, column No. basis"},
        {1,
         "checkvoltsources",
         &TMain::VoltGrid,
         1,
         {"1", "0.5", "1", "j"},
         "Error: Invalid value(s) in voltage source grid row 2, column Imaginary part"},
        {2,
         "CheckCurrSources",
         &TMain::CurrSourceGrid,
         0,
         {"1", "half", "1", "0"},
         "Error: Invalid value(s) in current source grid row 1, column Position"},
        {3,
         "checkloading",
         &TMain::ImpGrid,
         0,
         {"1", "0.5", "INF", "1uH", "0"},
         "Error: Invalid value(s) in impedance grid row 1, column Inductance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        quill::SolverSettings settings;
        TMain w(settings);
        TypeDipole(w);
        // The wire grid's column 0 numbers its rows.
        TypeRow((w.*c.grid)->model(), c.row, c.cells, c.grid == &TMain::WireGrid ? 1 : 0);
        w.ShowPage(c.page);
        auto& script = forms::CurrentScript();
        script.ExpectForm<TShowError>([&](TShowError& f) {
            const quill::MessageList lines = f.Lines();
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
                << (lines.empty() ? "" : lines[0]);
            forms::Click(f, "OkButton");
        });
        forms::Click(w, c.button);
    }
}

namespace {

void Wheel(QWidget* at, int delta) {
    const QPointF pos(at->width() / 2.0, at->height() / 2.0);
    QWheelEvent event(pos, at->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system delivers it (sendEvent would make it a synthetic
    // one, which stays with its receiver): passed on to the parents while no
    // one takes it.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(at, &event);
}

} // namespace

// The wheel over the page turns the pages in a ring, one a notch (small
// steps add up); over a grid it scrolls the grid and never turns the page,
// also at the grid's top.
TEST(MainWindow, WheelTurnsThePages) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.resize(900, 600);
    w.show();
    QWidget* heading = w.PageControl1->widget(0)->findChild<QLabel*>("Heading");
    ASSERT_NE(heading, nullptr);
    Wheel(heading, 120);
    EXPECT_EQ(w.ActivePage(), 11);
    heading = w.PageControl1->widget(11)->findChild<QLabel*>("Heading");
    Wheel(heading, -120);
    EXPECT_EQ(w.ActivePage(), 0);
    heading = w.PageControl1->widget(0)->findChild<QLabel*>("Heading");
    Wheel(heading, -60);
    EXPECT_EQ(w.ActivePage(), 0);
    Wheel(heading, -60);
    EXPECT_EQ(w.ActivePage(), 1);
    w.ShowPage(0);
    Wheel(w.WireGrid->viewport(), 120);
    EXPECT_EQ(w.ActivePage(), 0);
    Wheel(w.WireGrid->viewport(), -120);
    EXPECT_EQ(w.ActivePage(), 0);
    EXPECT_GT(w.WireGrid->verticalScrollBar()->value(), 0);
}

// The solution-method items are there and hidden; the choice they make is
// what the runs take.
TEST(MainWindow, SolutionMethodItemsHidden) {
    quill::SolverSettings settings;
    TMain w(settings);
    for (const char* name : {"Solutionmethod1", "Selectsolutionmethod1"}) {
        auto* item = w.findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible()) << name;
    }
    forms::CurrentScript().ExpectForm<TSelectSolution>([](TSelectSolution& d) {
        d.RadioButton2->setChecked(true);
        d.NumEdit1->setText("1e-6");
        forms::Click(d, "Button1");
    });
    w.findChild<QAction*>("Selectsolutionmethod1")->trigger();
    EXPECT_FALSE(settings.UseLU);
    EXPECT_DOUBLE_EQ(settings.CGTolerance, 1e-6);
    const engine::SimulationInput in =
        quill::MakeSimulationInput(w.Session.project, settings, {}, {});
    EXPECT_FALSE(in.UseLU);
    EXPECT_DOUBLE_EQ(in.CGTolerance, 1e-6);
}

namespace {

// The shipped dipole saved as "a", its radius cell changed when `modified`.
void OpenSavedDipole(TMain& w, const std::filesystem::path& dir, bool modified) {
    OpenExample(w, dir);
    w.findChild<QAction*>("Saveprojectas1")->trigger();
    if (modified)
        w.WireGrid->model()->setData(w.WireGrid->model()->index(0, 7), "0.002", Qt::EditRole);
}

} // namespace

// Opening a project one of whose files ends early (or cannot be read) shows
// why, naming the file, and leaves the project that was open as it was: its
// grids, its name in the title and the recent list, its modified mark; a save
// then writes it, not the unread files.
TEST(MainWindow, FailedOpenKeepsTheOpenProject) {
    const struct {
        const char* file;
        const char* text; // nullptr: a folder in the file's place
    } damaged[] = {{"bad.wip", "Quillex project file v2\nd\n300 x"},
                   {"bad.geo", "0\r\n0 0 -0.25 0 0"},
                   {"bad.exc", "1 0.5"},
                   {"bad.cxc", "1 0.5 1"},
                   {"bad.imp", "1 0.5 50"},
                   {"bad.txt", nullptr}};
    const std::filesystem::path examples =
        std::filesystem::path(YRLA_SOURCE_DIR) / "examples" / "quillex";
    for (const auto& d : damaged)
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(std::string(d.file) + (modified ? " modified" : " saved"));
            TempDir dir;
            const std::string a = (dir / "a.wip").string(), bad = (dir / "bad.wip").string();
            for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
                std::filesystem::copy_file(examples / (std::string("Half-wave dipole") + ext),
                                           dir / (std::string("bad") + ext));
            const std::filesystem::path cut = dir / d.file;
            std::filesystem::remove(cut);
            if (d.text)
                std::ofstream(cut, std::ios::binary) << d.text;
            else
                std::filesystem::create_directory(cut);
            quill::SolverSettings settings;
            TMain w(settings);
            forms::CurrentScript().ExpectSaveFile().Answer(forms::Q(a));
            OpenSavedDipole(w, dir.path(), modified);
            const QString title = w.windowTitle(), status = w.StatusPanel[0]->text();
            ASSERT_EQ(title.toStdString(), "Quillex - " + a);

            if (modified)
                forms::CurrentScript()
                    .ExpectMessage()
                    .WithText("Project has been changed, save changes?")
                    .Answer(forms::mrNo);
            forms::CurrentScript().ExpectOpenFile().Answer(forms::Q(bad));
            forms::CurrentScript().ExpectMessage().Containing(d.file);
            w.findChild<QAction*>("Openproject1")->trigger();

            EXPECT_EQ(w.windowTitle(), title);
            EXPECT_EQ(w.Session.ProjectFile, a);
            EXPECT_EQ(w.Session.Modified, modified);
            EXPECT_EQ(w.StatusPanel[0]->text(), status);
            EXPECT_EQ(settings.RecentProjects[0], a);
            EXPECT_EQ(w.WireGrid->model()->index(0, 7).data().toString(),
                      modified ? "0.002" : "0.001");
            EXPECT_EQ(w.VoltGrid->model()->index(0, 2).data().toString(), "1");
            EXPECT_EQ(w.Field("stopfreq")->text(), "400");
            EXPECT_EQ(w.rescurrentfile->text().toStdString(), (dir / "a.current.dat").string());

            w.findChild<QAction*>("Saveproject1")->trigger();
            if (d.text) {
                std::ifstream back(cut, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), d.text);
            } else {
                EXPECT_TRUE(std::filesystem::is_directory(cut));
            }
            EXPECT_FALSE(w.Session.Modified);
            quill::SolverProject saved;
            ASSERT_TRUE(quill::ReadProject(a, saved, '.').Complete());
            EXPECT_EQ(saved.grids.WireGrid[0][8], "81");
            EXPECT_EQ(saved.grids.VoltGrid[0][2], "1");
        }
}

// The save question of Open answered Yes saves the project; when the open
// dialog is then cancelled, the window shows the saved project: no
// "Modified" in the status bar, its name in the caption.
TEST(MainWindow, SaveThroughOpensQuestionShowsTheSavedProject) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    forms::CurrentScript().ExpectSaveFile().Answer(forms::Q((dir / "a.wip").string()));
    OpenSavedDipole(w, dir.path(), true);
    ASSERT_EQ(w.StatusPanel[0]->text(), "Modified");
    const QString caption = w.windowTitle();

    forms::CurrentScript()
        .ExpectMessage()
        .WithText("Project has been changed, save changes?")
        .Answer(forms::mrYes);
    forms::CurrentScript().ExpectOpenFile().Cancel();
    ChooseMenu(w, "File", "Open project...");
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "");
    EXPECT_EQ(w.windowTitle(), caption);
    quill::SolverProject saved;
    ASSERT_TRUE(quill::ReadProject(dir / "a.wip", saved, '.').Complete());
    EXPECT_EQ(saved.grids.WireGrid[0][7], "0.002");

    // An unnamed project saved under a new name through the question: the
    // caption names it.
    ChooseMenu(w, "File", "New...");
    w.compspar->setChecked(true);
    ASSERT_EQ(w.StatusPanel[0]->text(), "Modified");
    forms::CurrentScript().ExpectMessage().Answer(forms::mrYes);
    forms::CurrentScript().ExpectSaveFile().Answer(forms::Q((dir / "b.wip").string()));
    forms::CurrentScript().ExpectOpenFile().Cancel();
    ChooseMenu(w, "File", "Open project...");
    EXPECT_EQ(w.StatusPanel[0]->text(), "");
    EXPECT_EQ(w.windowTitle().toStdString(), "Quillex - " + (dir / "b.wip").string());
}

// Modified means that a save would write something: a run saves the project
// and clears the mark in the status bar too, so File/New asks nothing; the
// wire unit, which no file holds, does not mark it, nor does a command that
// finds nothing to do or a cell typed back to its value; a typed cell does,
// and File/New then asks.
TEST(MainWindow, ModifiedMeansASaveWouldWriteSomething) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    forms::CurrentScript().ExpectSaveFile().Answer(forms::Q((dir / "a.wip").string()));
    OpenSavedDipole(w, dir.path(), true);
    ASSERT_EQ(w.StatusPanel[0]->text(), "Modified");

    StartSimulation(w);
    ASSERT_TRUE(std::filesystem::exists(dir / "a.current.dat"));
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "");

    w.ShowPage(0);
    forms::Click(*w.Millimeters);
    EXPECT_EQ(w.WireGrid->model()->index(0, 3).data().toString(), "-250");
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "");

    w.findChild<QAction*>("Deleteduplicatewires1")->trigger();
    EXPECT_FALSE(w.Session.Modified);

    QAbstractItemModel* wires = w.WireGrid->model();
    wires->setData(wires->index(0, 7), "3", Qt::EditRole);
    EXPECT_TRUE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "Modified");
    wires->setData(wires->index(0, 7), "2", Qt::EditRole); // 2 mm, as the run saved it
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "");
    wires->setData(wires->index(0, 7), "3", Qt::EditRole);
    forms::CurrentScript()
        .ExpectMessage()
        .WithText("Project has been changed, save changes?")
        .Answer(forms::mrNo);
    w.findChild<QAction*>("New1")->trigger();
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_EQ(w.windowTitle(), "Quillex");
}

// Two windows on one project: a save over files that the other window saved
// meanwhile asks first, naming the files that changed. No keeps the other
// window's save and saves nothing; Yes saves over it. Asked once for each
// change on disk: a window's own save asks nothing.
TEST(MainWindow, SaveAsksBeforeOverwritingAnotherWindowsSave) {
    TempDir dir;
    const std::string a = (dir / "a.wip").string();
    quill::SolverSettings settings;
    TMain first(settings), second(settings);
    first.show();
    second.show();
    forms::CurrentScript().ExpectSaveFile().Answer(forms::Q(a));
    OpenSavedDipole(first, dir.path(), false);
    forms::CurrentScript().ExpectOpenFile().Answer(forms::Q(a));
    ChooseMenu(second, "File", "Open project...");
    ASSERT_EQ(second.Session.ProjectFile, a);

    first.WireGrid->model()->setData(first.WireGrid->model()->index(0, 7), "0.002", Qt::EditRole);
    ChooseMenu(first, "File", "Save project"); // nothing changed on disk: nothing asked
    QLineEdit* stop = second.Field("stopfreq");
    for (int k = 0; k < TMain::kPageCount; ++k)
        if (second.PageControl1->widget(k)->isAncestorOf(stop))
            second.ShowPage(k);
    testsupport::UserType(*stop, "500");
    ASSERT_TRUE(second.Session.Modified);

    const auto saved = [&] {
        quill::SolverProject p;
        EXPECT_TRUE(quill::ReadProject(a, p, '.').Complete());
        return std::pair(p.grids.WireGrid[0][7], p.options.stopfreq);
    };
    const std::string question = base::Msg(992) + "a.geo" + base::Msg(993);
    forms::CurrentScript().ExpectMessage().WithText(forms::Q(question)).Answer(forms::mrNo);
    ChooseMenu(second, "File", "Save project");
    EXPECT_EQ(saved(), std::pair(std::string("0.002"), std::string("400")));
    EXPECT_TRUE(second.Session.Modified);
    EXPECT_EQ(second.StatusPanel[0]->text(), "Modified");

    forms::CurrentScript().ExpectMessage().WithText(forms::Q(question)).Answer(forms::mrYes);
    ChooseMenu(second, "File", "Save project");
    EXPECT_EQ(saved(), std::pair(std::string("0.001"), std::string("500")));
    EXPECT_FALSE(second.Session.Modified);
    ChooseMenu(second, "File", "Save project");

    forms::CurrentScript()
        .ExpectMessage()
        .WithText(forms::Q(base::Msg(992) + "a.wip, a.geo" + base::Msg(993)))
        .Answer(forms::mrNo);
    ChooseMenu(first, "File", "Save project");
    EXPECT_EQ(saved(), std::pair(std::string("0.001"), std::string("500")));
}

namespace {

// The files of a folder with their bytes.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Another program's save of the project `wip` with the stop frequency 500
// and other notes, killed after its first rename, its list then damaged.
void OtherProgramsKilledSave(const std::string& wip, interruptedsave::Damage damage) {
    quill::SolverProject other;
    ASSERT_TRUE(quill::ReadProject(wip, other, '.').Complete());
    other.options.stopfreq = "500";
    other.notes = {"the other program's notes"};
    interruptedsave::KilledAfterFirstRename(
        wip, [&] { ASSERT_TRUE(quill::WriteProject(wip, other, '.', "other date")); }, damage);
}

} // namespace

// Open of a project whose last save was killed between its renames and whose
// list of renames was then cut, or names a temporary file that is gone: the
// message names the list or the file, the project open stays, and the other
// project's files, list and temporaries are left as they were.
TEST(MainWindow, OpenRefusesAProjectWithADamagedListOfRenames) {
    using interruptedsave::Damage;
    for (const Damage damage :
         {Damage::CutAtLineEnd, Damage::CutInsideName, Damage::MissingTemporary}) {
        SCOPED_TRACE(int(damage));
        TempDir dir;
        const std::string a = (dir / "a.wip").string(), b = (dir / "b.wip").string();
        quill::SolverSettings settings;
        TMain w(settings);
        w.show();
        forms::CurrentScript().ExpectSaveFile().Answer(forms::Q(b));
        OpenSavedDipole(w, dir.path(), false);
        forms::CurrentScript().ExpectSaveFile().Answer(forms::Q(a));
        ChooseMenu(w, "File", "Save project as...");
        ASSERT_EQ(w.Session.ProjectFile, a);
        OtherProgramsKilledSave(b, damage);
        const auto files = FolderBytes(dir.path());

        forms::CurrentScript().ExpectOpenFile().Answer(forms::Q(b));
        forms::CurrentScript().ExpectMessage().WithCaption("Error !").Containing(
            forms::Q(base::Msg(991)));
        ChooseMenu(w, "File", "Open project...");
        EXPECT_EQ(w.Session.ProjectFile, a);
        EXPECT_EQ(w.windowTitle().toStdString(), "Quillex - " + a);
        EXPECT_EQ(w.Field("stopfreq")->text(), "400");
        EXPECT_EQ(FolderBytes(dir.path()), files);
    }
}

// A save over a project whose last save, by another program, was killed
// between its renames: that save is finished first, so the question names
// every file it changed, and No leaves its project whole, without its list
// of renames and its temporary files.
TEST(MainWindow, SaveFinishesAHalfRenamedSaveBeforeItAsks) {
    TempDir dir;
    const std::string a = (dir / "a.wip").string();
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    forms::CurrentScript().ExpectSaveFile().Answer(forms::Q(a));
    OpenSavedDipole(w, dir.path(), false);
    w.WireGrid->model()->setData(w.WireGrid->model()->index(0, 7), "0.002", Qt::EditRole);
    ASSERT_TRUE(w.Session.Modified);
    OtherProgramsKilledSave(a, interruptedsave::Damage::None);

    forms::CurrentScript()
        .ExpectMessage()
        .WithText(forms::Q(base::Msg(992) + "a.wip, a.txt" + base::Msg(993)))
        .Answer(forms::mrNo);
    ChooseMenu(w, "File", "Save project");
    EXPECT_TRUE(w.Session.Modified);
    quill::SolverProject saved;
    ASSERT_TRUE(quill::ReadProject(a, saved, '.').Complete());
    EXPECT_EQ(saved.options.stopfreq, "500");
    EXPECT_EQ(saved.grids.WireGrid[0][7], "0.001");
    std::set<std::string> names;
    for (const auto& [name, bytes] : FolderBytes(dir.path()))
        if (name.starts_with("a."))
            names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"a.cxc", "a.exc", "a.geo", "a.imp", "a.txt", "a.wip"}));
}
