// The settings, batch and sweep dialogs, the tool box, the splash and the
// flashing label, and the main program's start with a window.
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Script.h"
#include "results/forms/VisaGraf.h"
#include "solver/engine/ResultFiles.h"
#include "solver/project/ProjectFile.h"
#include "solver/shell/BatchSimul.h"
#include "solver/shell/FlashLabel.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/SettingsDialog.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/Splash.h"
#include "solver/shell/Summary.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/ToolBox.h"
#include "tests/solver/project/GridRows.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBox>

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using gridrows::Row;

namespace {

// A 0.5 m dipole on 9 basis functions fed in its middle, at 300 MHz.
quill::SolverProject Dipole() {
    quill::SolverProject p(quill::InputGrids(4, 2, 2, 2));
    Row(p.grids.WireGrid, 0, {"0", "0", "-0.25", "0", "0", "0.25", "0.001", "9"}, 1);
    Row(p.grids.VoltGrid, 0, {"1", "0.5", "1", "0"});
    p.options.startfreq = p.options.stopfreq = "300";
    return p;
}

void WriteDipole(const std::filesystem::path& wip, const std::function<void(quill::SolverProject&)>& change = {}) {
    quill::SolverProject p = Dipole();
    if (change)
        change(p);
    ASSERT_FALSE(quill::WriteProject(wip, p, '.', "d"));
}

// Delivers what the windows have queued for themselves (the showing, a
// resize, the layouts): on the offscreen screen all of it is in this process,
// so rounds of event processing settle it, however loaded the machine.
void Settle() {
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// The caller's start is the window's first activation, which its showing queues.
void RunFirstActivation(TMain& w) {
    ASSERT_TRUE(testsupport::Eventually([&] {
        QApplication::processEvents();
        return !w.FirstActivation;
    }));
}

} // namespace

// OK refuses a reference impedance without magnitude or with a negative
// resistance and stays open; a purely reactive one is taken.
TEST(SettingsDialog, ReferenceImpedanceAtOk) {
    quill::SolverSettings settings;
    TempDir dir;
    settings.Projectfolder = dir.path().string();
    TSettingsDialog dialog(settings);
    auto& script = forms::CurrentScript();
    script.ExpectForm<TSettingsDialog>([](TSettingsDialog& d) {
        const struct {
            const char *re, *im, *message;
        } refused[] = {{"0", "0", "Absolut value of reference impedance must be greater than zero"},
                       {"-1", "0", "Real-part (resistance) must be positive or zero"}};
        for (const auto& r : refused) {
            d.sre->setText(r.re);
            d.sim->setText(r.im);
            forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(r.message);
            forms::Click(d, "OkBtn");
            EXPECT_EQ(d.ModalResult(), forms::mrNone) << r.re;
        }
        d.sre->setText("0");
        d.sim->setText("50");
        d.compeff->setChecked(true);
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrOk);
    EXPECT_EQ(settings.ReferenceImpedance, engine::Complex(0, 50));
    EXPECT_TRUE(settings.compeff);
}

// Fewer rows than the last filled one are refused at OK (the grid keeps its
// rows); the same count as the last filled row is taken and applied.
TEST(SettingsDialog, RowCountCannotDropFilledRows) {
    quill::SolverSettings settings;
    TempDir dir;
    settings.Projectfolder = dir.path().string();
    settings.VoltGridRowCount = 300;
    TMain w(settings);
    Row(w.Session.project.grids.VoltGrid, 249, {"1", "0.5", "1", "0"});
    auto& script = forms::CurrentScript();
    script.ExpectForm<TSettingsDialog>([](TSettingsDialog& d) {
        d.VoltUpDown->setValue(200);
        forms::CurrentScript().ExpectMessage().Containing("250");
        forms::Click(d, "OkBtn");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        d.VoltUpDown->setValue(250);
        forms::Click(d, "OkBtn");
    });
    w.Settings1Click();
    EXPECT_EQ(settings.VoltGridRowCount, 250);
    EXPECT_EQ(w.Session.project.grids.VoltGrid.size(), 250u);
    EXPECT_EQ(w.VoltGrid->model()->rowCount(), 250);
    EXPECT_EQ(w.Session.project.grids.VoltGrid[249][0], "1");
}

// A folder that does not exist: No keeps the old folder and closes; Yes
// creates it.
TEST(SettingsDialog, MissingProjectFolder) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    TSettingsDialog dialog(settings);
    const std::string wanted = (dir / "new" / "projects").string();
    for (const int answer : {forms::mrNo, forms::mrYes}) {
        forms::CurrentScript().ExpectForm<TSettingsDialog>([&](TSettingsDialog& d) {
            d.profolder->setText(QString::fromStdString(wanted));
            forms::CurrentScript()
                .ExpectMessage()
                .WithCaption("Confirm")
                .Containing("doesn't exist")
                .Answer(answer);
            forms::Click(d, "OkBtn");
        });
        EXPECT_EQ(dialog.ShowModal(), forms::mrOk);
        EXPECT_EQ(settings.Projectfolder, answer == forms::mrNo ? dir.path().string() : wanted);
        EXPECT_EQ(std::filesystem::is_directory(wanted), answer == forms::mrYes);
    }
}

// "Show toolbox" acts at once and Cancel takes it back; closing the tool box
// unticks the setting; clearing the recent list empties it.
TEST(SettingsDialog, ImmediateBoxesAndCancel) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    settings.RecentProjects = {"a", "b", "", "", ""};
    TMain w(settings);
    w.show();
    forms::CurrentScript().ExpectForm<TSettingsDialog>([&w](TSettingsDialog& d) {
        d.showtoolbox->click();
        EXPECT_TRUE(w.ToolBox->isVisible());
        d.showoutbar->click();
        EXPECT_FALSE(w.DCOutBar1->isVisible());
        forms::Click(d, "CancelBtn");
    });
    w.Settings1Click();
    EXPECT_FALSE(w.ToolBox->isVisible());
    EXPECT_TRUE(w.DCOutBar1->isVisible());
    EXPECT_FALSE(settings.Showtoolbox);
    EXPECT_TRUE(settings.Showoutbar);

    forms::CurrentScript().ExpectForm<TSettingsDialog>([](TSettingsDialog& d) {
        d.showtoolbox->click();
        forms::Click(d, "OkBtn");
    });
    w.Settings1Click();
    ASSERT_TRUE(w.ToolBox->isVisible());
    EXPECT_TRUE(settings.Showtoolbox);
    w.ToolBox->close();
    EXPECT_FALSE(settings.Showtoolbox);
    EXPECT_FALSE(w.SettingsDialog->showtoolbox->isChecked());

    bool cleared = false;
    w.SettingsDialog->RecentCleared = [&] { cleared = true; };
    forms::CurrentScript().ExpectForm<TSettingsDialog>([](TSettingsDialog& d) {
        forms::CurrentScript().ExpectMessage().WithCaption("Confirm!").Answer(forms::mrYes);
        forms::Click(d, "ClearMru");
        forms::Click(d, "CancelBtn");
    });
    w.Settings1Click();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(settings.RecentProjects, (std::array<std::string, 5>{}));
}

// The tool box follows the active page and chooses pages; a result page
// chosen there opens its navigation group.
TEST(ToolBox, FollowsAndChoosesPages) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.ShowPage(10);
    w.ToolBox->show();
    EXPECT_EQ(w.ToolBox->Page(), 10);
    w.ToolBox->Button(2)->click();
    EXPECT_EQ(w.ActivePage(), 2);
    EXPECT_EQ(w.DCOutBar1->currentIndex(), 0);
    w.ToolBox->Button(9)->click();
    EXPECT_EQ(w.ActivePage(), 9);
    EXPECT_EQ(w.DCOutBar1->currentIndex(), 2);
}

// Adding files twice appends; the list always ends with one empty row; an
// empty list starts nothing.
TEST(BatchSimul, FileListAndEmptyJob) {
    TBatchSimul dialog;
    int runs = 0;
    dialog.Run = [&](std::vector<quill::BatchRow>&, const quill::BatchHooks&) {
        ++runs;
        return true;
    };
    dialog.Button3Click();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(dialog.Button1->isHidden());
    EXPECT_TRUE(dialog.Button5->isHidden());
    dialog.AddFiles({"/p/a.wip", "/p/b.wip"});
    dialog.AddFiles({"/p/a.wip"});
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 4);
    EXPECT_EQ(dialog.StringGrid1->item(2, 1)->text(), "/p/a.wip");
    EXPECT_EQ(dialog.StringGrid1->item(2, 0)->text(), "Pending");
    EXPECT_EQ(dialog.StringGrid1->item(3, 1), nullptr);
    EXPECT_EQ(dialog.Rows().size(), 3u);
    dialog.Button2Click();
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 1);
}

// A job through the main window's menu: an unreadable project and a good one
// give "Error" (its reason over its row) and "Finished" without a box, the good one's current file
// beside it. The window still shows the project it showed before the job, a
// changed one included, with its name and modified mark and without a
// question, so a save writes that project and not the last one listed.
TEST(BatchSimul, JobThroughTheMainWindowKeepsItsProject) {
    TempDir dir;
    WriteDipole(dir / "good.wip");
    {
        std::ofstream bad(dir / "bad.wip");
        bad << "not a project\n";
    }
    WriteDipole(dir / "mine.wip",
                [](quill::SolverProject& p) { p.grids.WireGrid[0][7] = "0.002"; });
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "saved");
        quill::SolverSettings settings;
        settings.Projectfolder = dir.path().string();
        TMain w(settings);
        w.OpenProject((dir / "mine.wip").string());
        if (changed)
            w.Memo1->setPlainText("typed");
        const QString title = w.windowTitle(), status = w.StatusPanel[0]->text();
        forms::CurrentScript().ExpectForm<TBatchSimul>([&](TBatchSimul& b) {
            forms::Click(b, "Button1");
            forms::Click(b, "Button3");
            EXPECT_EQ(b.StringGrid1->item(0, 0)->text(), "Error");
            EXPECT_EQ(b.StringGrid1->item(1, 0)->text(), "Finished");
            // The error's reason shows over its row.
            for (const int c : {0, 1})
                EXPECT_TRUE(b.StringGrid1->item(0, c)->toolTip().contains("bad.wip"))
                    << b.StringGrid1->item(0, c)->toolTip().toStdString();
            EXPECT_EQ(b.StringGrid1->item(1, 0)->toolTip(), "");
            forms::Click(b, "Button4");
        });
        forms::CurrentScript().ExpectOpenFile().Answer(
            QStringList{QString::fromStdString((dir / "bad.wip").string()),
                        QString::fromStdString((dir / "good.wip").string())});
        w.findChild<QAction*>("Batchsimulation1")->trigger();
        EXPECT_TRUE(std::filesystem::exists(dir / "good.current.dat"));
        EXPECT_EQ(w.Session.ProjectFile, (dir / "mine.wip").string());
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(w.Session.Modified, changed);
        EXPECT_EQ(w.StatusPanel[0]->text(), status);
        EXPECT_EQ(w.Memo1->toPlainText(), changed ? "typed" : "");
        EXPECT_EQ(w.WireGrid->model()->index(0, 7).data().toString(), "0.002");
        EXPECT_TRUE(w.startsimulation->isEnabled());
        std::filesystem::remove(dir / "good.current.dat");
    }
}

// What the dialog refuses before anything runs, each with the field at fault.
TEST(SweepParam, RefusalsNameTheirField) {
    quill::SolverProject p = Dipole();
    TSweepParam d;
    d.Grids = &p.grids;
    int runs = 0;
    d.ValidateProject = [] { return true; };
    d.Run = [&](const quill::SweepSpec&, const quill::SweepHooks&) {
        ++runs;
        return quill::SweepOutcome{true, 1, {}};
    };
    const struct {
        const char* name;
        std::function<void(TSweepParam&)> set;
        const char* message;
        const char* focus;
    } cases[] = {
        {"points not an integer", [](TSweepParam& f) { f.nostepst->setText("2.5"); }, nullptr, "nostepst"},
        {"unknown tag",
         [](TSweepParam& f) {
             f.radiotag->setChecked(true);
             f.tagt->setText("Dip");
         },
         "Tag was not found in wire structure, check spelling", "tagt"},
        {"wire number not an integer", [](TSweepParam& f) { f.stopt->setText("x"); },
         "Invalid integer value in wire number", "stopt"},
        {"wire number 0", [](TSweepParam& f) { f.startt->setText("0"); },
         "Invalid wire number, sweep couldn't be performed", "startt"},
        {"length step zero", [](TSweepParam& f) { f.dlengtht->setText("0"); },
         "Length increment must be greater than zero", "dlengtht"},
        {"radius step not a number",
         [](TSweepParam& f) {
             f.sweepradius->setChecked(true);
             f.dradiust->setText("a");
         },
         "Invalid floating point value for radius increment", "dradiust"},
        {"basis step zero",
         [](TSweepParam& f) {
             f.sweepnobas->setChecked(true);
             f.dnobast->setText("0");
         },
         "Basis functions increment must be greater than zero", "dnobast"},
        {"move by nothing", [](TSweepParam& f) { f.sweepmove->setChecked(true); },
         "All increments are equal to zero", "dxt"},
        {"move not a number",
         [](TSweepParam& f) {
             f.sweepmove->setChecked(true);
             f.findChild<QLineEdit*>("dyt")->setText("1 m");
         },
         "Invalid floating point value in increment", "dyt"},
        {"rotation point not a number",
         [](TSweepParam& f) {
             f.sweeprotate->setChecked(true);
             f.findChild<QLineEdit*>("yt")->setText("y");
         },
         "Invalid floating point value", "yt"},
        {"rotation by nothing", [](TSweepParam& f) { f.sweeprotate->setChecked(true); },
         "All rotation increments are zero", "rxt"},
    };
    d.show();
    for (const auto& c : cases) {
        for (const char* name : {"dxt", "dyt", "dzt", "xt", "yt", "zt", "rxt", "ryt", "rzt"})
            d.findChild<QLineEdit*>(name)->setText("0");
        d.nostepst->setText("2");
        d.startt->setText("1");
        d.stopt->setText("1");
        d.dlengtht->setText("1e-3");
        d.sweeplength->setChecked(true);
        d.radiowire->setChecked(true);
        c.set(d);
        auto expect = forms::CurrentScript().ExpectMessage().WithCaption("Error !");
        if (c.message)
            expect.WithText(c.message);
        d.ExecuteBtnClick();
        EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                  c.focus)
            << c.name;
    }
    EXPECT_EQ(runs, 0);
}

// A length sweep of three points from the window: markers 0, 0.001, 0.002 in
// one current file, the grid text as before, the counter hidden again.
TEST(SweepParam, RunsThroughTheMainWindow) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    TMain w(settings);
    w.Session.project = Dipole();
    w.Session.ProjectFile = (dir / "dip.wip").string();
    w.LoadControls();
    const engine::CellTable before = w.Session.project.grids.WireGrid;
    TSweepParam& d = *w.SweepParam;
    d.nostepst->setText("3");
    d.sweeplength->setChecked(true);
    d.ExecuteBtnClick();
    EXPECT_EQ(w.Session.project.grids.WireGrid, before);
    EXPECT_TRUE(d.status->isHidden());
    EXPECT_FALSE(d.ExecuteBtn->isHidden());
    EXPECT_TRUE(d.Button3->isHidden());
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile((dir / "dip.current.dat").string(), engine::ResultKind::Current, data, error))
        << error;
    ASSERT_EQ(data.blocks.size(), 3u);
    EXPECT_EQ(data.blocks[0].value, 0);
    EXPECT_DOUBLE_EQ(data.blocks[1].value, 0.001);
    EXPECT_DOUBLE_EQ(data.blocks[2].value, 0.002);
    EXPECT_FALSE(w.Session.Modified);
}

// A sweep writes the files the simulation page names, and replaces results
// that are there (an ordinary run's) only after a Yes.
TEST(SweepParam, AsksBeforeReplacingResults) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    w.Session.project = Dipole();
    w.Session.ProjectFile = (dir / "dip.wip").string();
    w.LoadControls();
    StartSimulation(w);
    std::string ordinary, now, error;
    ASSERT_TRUE(base::ReadFile(dir / "dip.current.dat", ordinary, error)) << error;
    TSweepParam& d = *w.SweepParam;
    d.nostepst->setText("2");
    d.sweeplength->setChecked(true);
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .Containing("dip.current.dat")
        .Answer(forms::mrNo);
    d.ExecuteBtnClick();
    ASSERT_TRUE(base::ReadFile(dir / "dip.current.dat", now, error));
    EXPECT_EQ(now, ordinary);

    // Another name on the page: nothing to replace, the ordinary run's stays.
    w.currentfile->setText(forms::Q((dir / "lengths.dat").string()));
    d.ExecuteBtnClick();
    engine::ResultData data;
    ASSERT_TRUE(engine::ReadResultFile((dir / "lengths.dat").string(), engine::ResultKind::Current,
                                       data, error))
        << error;
    EXPECT_EQ(data.blocks.size(), 2u);
    ASSERT_TRUE(base::ReadFile(dir / "dip.current.dat", now, error));
    EXPECT_EQ(now, ordinary);

    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .Containing("lengths.dat")
        .Answer(forms::mrYes);
    d.nostepst->setText("3");
    d.ExecuteBtnClick();
    ASSERT_TRUE(engine::ReadResultFile((dir / "lengths.dat").string(), engine::ResultKind::Current,
                                       data, error));
    EXPECT_EQ(data.blocks.size(), 3u);
}

// The main program's start with a window: a project whose geometry fails
// keeps the window open and normal on the geometry check, and the program
// would end with 1; a good one minimised without "CloseApp" runs without a
// box and stays open with the project loaded.
TEST(CallerStart, FailedGeometryKeepsTheWindowOnTheCheck) {
    TempDir dir;
    WriteDipole(dir / "cab.wip", [](quill::SolverProject& p) { p.grids.WireGrid[0][6] = "-0.25"; });
    quill::SolverSettings settings;
    TMain w(settings);
    w.Caller = quill::ParseCallerArguments(
        {"YRLAisCalling", "\"" + (dir / "cab.wip").string() + "\"", "wsNormal", "CloseApp", "3"});
    forms::CurrentScript().ExpectForm<TShowError>([](TShowError& f) {
        bool geometry = false;
        for (const std::string& line : f.Lines())
            geometry = geometry || line.find("End points on wire 1 coincide") != std::string::npos;
        EXPECT_TRUE(geometry);
        forms::Click(f, "OkButton");
    });
    w.showMinimized();
    RunFirstActivation(w);
    EXPECT_FALSE(w.FirstActivation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(w.CallerExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "cab.current.dat"));
    // The caller's wires (3 of them) are drawn in red, their numbers not.
    auto* wires = w.WireGrid->model();
    EXPECT_EQ(wires->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(wires->index(2, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(wires->index(3, 1).data(Qt::ForegroundRole).isValid());
    // A later activation starts nothing.
    w.FormActivate();
}

TEST(CallerStart, GoodProjectMinimisedRunsWithoutABox) {
    TempDir dir;
    WriteDipole(dir / "cab.wip");
    quill::SolverSettings settings;
    TMain w(settings);
    w.Caller = quill::ParseCallerArguments({"YRLAisCalling", (dir / "cab.wip").string(), "wsMinimized"});
    w.show();
    RunFirstActivation(w);
    EXPECT_EQ(w.CallerExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "cab.current.dat"));
    EXPECT_EQ(w.Session.ProjectFile, (dir / "cab.wip").string());
    EXPECT_FALSE(w.Session.Modified);
    EXPECT_TRUE(settings.Showsummary);
    EXPECT_TRUE(settings.Showtime);
}

// Without the window system's opacity the splash is opaque at once; it still
// shrinks around its centre and closes.
TEST(Splash, ShrinksAndClosesWithoutFading) {
    QPointer<quill::TSplash> splash = new quill::TSplash(false);
    splash->show();
    EXPECT_EQ(splash->Opacity, 20);
    splash->Timer2Timer();
    EXPECT_EQ(splash->Opacity, 20);
    const QRect start = splash->geometry();
    splash->Timer1Timer();
    EXPECT_FALSE(splash->Timer1->isActive());
    EXPECT_TRUE(splash->Timer3->isActive());
    splash->Timer3Timer();
    EXPECT_EQ(splash->Shrinking(), QRect(start.x() + 3, start.y() + 1, start.width() - 6, start.height() - 2));
    for (int k = 0; k < 1000 && splash; ++k) {
        splash->Timer3Timer();
        QApplication::processEvents();
    }
    EXPECT_TRUE(splash.isNull());
}

TEST(Splash, FadesFromATenthToFull) {
    quill::TSplash splash(true);
    for (int k = 0; k < 79; ++k)
        splash.Timer2Timer();
    EXPECT_EQ(splash.Opacity, 99);
    splash.Timer2Timer();
    splash.Timer2Timer();
    EXPECT_EQ(splash.Opacity, 100);
}

// Switched off, the label stays visible; the rate is the timer's interval.
TEST(FlashLabel, BlinksAndStops) {
    TFlashLabel label;
    label.show();
    label.OnTimer();
    EXPECT_TRUE(label.isHidden());
    label.SetFlashRate(250);
    EXPECT_EQ(label.Timer()->interval(), 250);
    label.SetFlashEnabled(false);
    EXPECT_FALSE(label.isHidden());
    EXPECT_FALSE(label.Timer()->isActive());
}

// Widening the window widens the source grid's columns by one amount, inside
// the grid.
TEST(MainWindowLayout, ColumnsShareTheWidth) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.resize(1400, 600);
    w.show();
    w.ShowPage(1);
    Settle();
    auto widths = [&w] {
        std::vector<int> out;
        for (int j = 0; j < w.VoltGrid->model()->columnCount(); ++j)
            out.push_back(w.VoltGrid->columnWidth(j));
        return out;
    };
    const std::vector<int> before = widths();
    const int viewport = w.VoltGrid->viewport()->width();
    w.resize(1800, 600);
    Settle();
    const std::vector<int> after = widths();
    ASSERT_EQ(after.size(), before.size());
    const int step = after[0] - before[0];
    EXPECT_GT(w.VoltGrid->viewport()->width(), viewport);
    EXPECT_GT(step, 0);
    int sum = 0;
    for (std::size_t j = 0; j < after.size(); ++j) {
        EXPECT_EQ(after[j] - before[j], step) << j;
        sum += after[j];
    }
    EXPECT_LT(sum, w.VoltGrid->viewport()->width());
}

// A long number typed into a grid or listed from a result file is shown
// whole: its column widens past what the shared width gives it.
TEST(MainWindowLayout, LongNumbersShowWhole) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    w.resize(900, 600);
    w.show();
    w.ShowPage(0);
    Settle();
    const QString coordinate = "-3.67394039744206E-17";
    auto* wires = w.WireGrid->model();
    wires->setData(wires->index(0, 1), coordinate, Qt::EditRole);
    Settle();
    EXPECT_GT(w.WireGrid->columnWidth(1), w.WireGrid->fontMetrics().horizontalAdvance(coordinate));

    {
        std::ofstream out(dir / "long.current.dat");
        out << "n wire x y z re im abs arg\n-1 -1 300000000 0 0 0 0 0 0\n"
               "0 1 0 0 -0.123456789012345 1.23456789012345e-05 -3.67394039744206e-17 "
               "1.23456789012345e-05 -179.999999999999\n";
    }
    w.ShowPage(9);
    w.rescurrentfile->setText(QString::fromStdString((dir / "long.current.dat").string()));
    w.findChild<QPushButton*>("loadcurrentfile")->click();
    Settle();
    QTableView* grid = w.findChild<QTableView*>("currentgrid");
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString text = grid->model()->index(0, c).data().toString();
        EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text)) << c;
    }
}

namespace {

// A V(f)/Z(f) file of `rows` rows from `from` to `to` Hz.
void FrequencyFile(const std::filesystem::path& file, double from, double to, int rows) {
    std::ofstream out(file);
    out << "f re im\n";
    for (int k = 0; k < rows; ++k)
        out << from + (to - from) * k / (rows - 1) << " 1 0\n";
}

} // namespace

// "Frequencies from files": voltage files over 1-10 MHz (10 rows) and a load
// file over 5-20 MHz (31 rows) give 5 to 10 MHz in 31 steps; files that do
// not overlap change nothing and say so.
TEST(FrequencyFilesInTheWindow, FrequenciesFromFiles) {
    TempDir dir;
    FrequencyFile(dir / "v.dat", 1e6, 10e6, 10);
    FrequencyFile(dir / "z.dat", 5e6, 20e6, 31);
    FrequencyFile(dir / "late.dat", 30e6, 40e6, 5);
    quill::SolverSettings settings;
    TMain w(settings);
    w.Session.ProjectFile = (dir / "p.wip").string();
    quill::InputGrids& g = w.Session.project.grids;
    Row(g.VoltGrid, 0, {"1", "0.5", "", "", "v.dat"});
    Row(g.ImpGrid, 0, {"1", "0.2", "", "", "", "z.dat"});
    w.LoadControls();
    w.FreqFromFilesBtnClick();
    EXPECT_EQ(w.Field("startfreq")->text(), "5");
    EXPECT_EQ(w.Field("stopfreq")->text(), "10");
    EXPECT_EQ(w.Field("nofreq")->text(), "31");
    EXPECT_EQ(w.Session.project.options.nofreq, "31");
    EXPECT_TRUE(w.Session.Modified);

    g.ImpGrid[0][5] = "late.dat";
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Error!")
        .WithText("Frequencies in files are not overlapping. Frequencies couldn't be determined.");
    w.FreqFromFilesBtnClick();
    EXPECT_EQ(w.Field("startfreq")->text(), "5");
}

// The file menu of a grid row: "Analyze file..." lists the file's range,
// "Plot file..." adds two curves named after the file; a plot window left open
// keeps its curves, a closed one starts empty.
TEST(FrequencyFilesInTheWindow, AnalyzeAndPlotFromTheFileMenu) {
    TempDir dir;
    {
        std::ofstream out(dir / "gen.part.dat");
        out << "frequency real imaginary\n1e6 1 0\n2e6 3 2\n3e6 5 4\n";
    }
    quill::SolverSettings settings;
    TMain w(settings);
    w.Session.ProjectFile = (dir / "p.wip").string();
    Row(w.Session.project.grids.VoltGrid, 0, {"1", "0.5", "", "", "gen.part.dat"});
    w.LoadControls();
    QMenu* empty = w.FileMenuFor(quill::GridKind::Volt, 1);
    ASSERT_EQ(empty->actions().size(), 3);
    EXPECT_TRUE(empty->actions()[0]->isEnabled());
    EXPECT_FALSE(empty->actions()[1]->isEnabled());
    QMenu* menu = w.FileMenuFor(quill::GridKind::Volt, 0);
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    forms::CurrentScript().ExpectForm<TShowError>([](TShowError& f) {
        ASSERT_EQ(f.Lines().size(), 3u);
        EXPECT_EQ(f.Lines()[0], "Number of data points: 3");
        forms::Click(f, "OkButton");
    });
    menu->actions()[1]->trigger();

    w.FileMenuFor(quill::GridKind::Volt, 0)->actions()[2]->trigger();
    ASSERT_NE(w.VisaGraf, nullptr);
    w.FileMenuFor(quill::GridKind::Volt, 0)->actions()[2]->trigger();
    ASSERT_EQ(w.VisaGraf->Chart1->SeriesCount(), 4);
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesAt(0)->title, "Re-part(gen)");
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesAt(1)->title, "Im-part(gen)");
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesAt(1)->Y(1), 2);
    EXPECT_EQ(w.VisaGraf->Chart1->BottomAxis().title, "Frequency (Hz)");
    w.VisaGraf->close();
    w.FileMenuFor(quill::GridKind::Volt, 0)->actions()[2]->trigger();
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesCount(), 2);
}

// A double click on a file cell opens the grid's file menu; its "Browse..."
// puts the chosen file into that cell and marks the project modified, and a
// cancelled dialog changes nothing.
TEST(FrequencyFilesInTheWindow, BrowseFromTheFileMenu) {
    const struct {
        int page;
        QTableView* TMain::*grid;
        const char* menu;
        int column;
    } grids[] = {{1, &TMain::VoltGrid, "VoltGridPopup", 4},
                 {3, &TMain::ImpGrid, "ImpGridPopup", 5}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.menu);
        TempDir dir;
        // A saved dipole with a source and a load in row 1 of their grids.
        WriteDipole(dir / "cab.wip", [](quill::SolverProject& p) {
            Row(p.grids.ImpGrid, 0, {"1", "0.2", "50", "0", "0"});
        });
        quill::SolverSettings settings;
        settings.Projectfolder = dir.path().string();
        TMain w(settings);
        w.resize(1000, 700);
        w.show();
        ASSERT_TRUE(w.OpenProject((dir / "cab.wip").string()));
        w.ShowPage(g.page);
        QApplication::processEvents();
        QTableView& grid = *(w.*g.grid);
        const QModelIndex cell = grid.model()->index(0, g.column);
        const auto doubleClick = [&] {
            const QPointF at = grid.visualRect(cell).center();
            QMouseEvent press(QEvent::MouseButtonDblClick, at, grid.viewport()->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid.viewport(), &press);
            auto* menu = w.findChild<QMenu*>(g.menu);
            EXPECT_TRUE(menu && menu->isVisible());
            return menu;
        };
        const auto browse = [](QMenu* menu) {
            for (QAction* item : menu->actions())
                if (item->text() == "Browse...") {
                    EXPECT_TRUE(item->isEnabled());
                    item->trigger();
                }
            menu->close();
        };
        const std::string chosen = (dir / "gen.dat").string();
        std::ofstream(chosen) << "1e6 1 0\n";
        forms::CurrentScript()
            .ExpectOpenFile()
            .WithCaption("Open file...")
            .WithFilter("Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|All files (*.*)|*.*")
            .InFolder(forms::Q(dir.path().string()))
            .Cancel();
        QMenu* menu = doubleClick();
        ASSERT_NE(menu, nullptr);
        browse(menu);
        EXPECT_EQ(cell.data().toString(), "");
        EXPECT_FALSE(w.Session.Modified);

        forms::CurrentScript().ExpectOpenFile().Answer(forms::Q(chosen));
        menu = doubleClick();
        ASSERT_NE(menu, nullptr);
        browse(menu);
        EXPECT_EQ(cell.data().toString().toStdString(), chosen);
        EXPECT_TRUE(w.Session.Modified);
        EXPECT_EQ(w.StatusPanel[0]->text(), "Modified");
    }
}

// The marker alone: nothing to load, the checks fail, the window opens normal
// without wires, and the empty geometry check shows no list. A source on a
// missing wire fails the checks while the geometry check shown finds nothing.
TEST(CallerStart, MarkerAloneAndASourceOnAMissingWire) {
    {
        quill::SolverSettings settings;
        TMain w(settings);
        w.Caller = quill::ParseCallerArguments({"YRLAisCalling"});
        w.show();
        RunFirstActivation(w);
        EXPECT_EQ(w.CallerExitCode, 1);
        EXPECT_FALSE(w.isMinimized());
        EXPECT_TRUE(w.Session.project.grids.WireGrid[0][1].empty());
    }
    TempDir dir;
    WriteDipole(dir / "cab.wip", [](quill::SolverProject& p) { p.grids.VoltGrid[0][0] = "7"; });
    quill::SolverSettings settings;
    TMain w(settings);
    w.Caller = quill::ParseCallerArguments({"YRLAisCalling", (dir / "cab.wip").string(), "wsMinimized", "x"});
    forms::CurrentScript().ExpectForm<TShowError>([](TShowError& f) {
        ASSERT_FALSE(f.Lines().empty());
        EXPECT_EQ(f.Lines()[0], "No errors found in geometry!");
        forms::Click(f, "OkButton");
    });
    w.show();
    RunFirstActivation(w);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(w.CallerExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "cab.current.dat"));
}

// "Results" > "Far-field" in the navigation bar opens page 10 without its data
// selection and grid, checks its Pages item; the result pages carry the
// project's result names and the grids their titles.
TEST(ResultPages, NavigationHidesTheSelectionAndNamesTheFiles) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.Session.ProjectFile = "/w/cab.wip";
    w.LoadControls();
    w.show();
    EXPECT_EQ(w.rescurrentfile->text(), "/w/cab.current.dat");
    EXPECT_EQ(w.resfarfieldfile->text(), "/w/cab.farfield.dat");
    EXPECT_EQ(w.resnearfieldfile->text(), "/w/cab.nearfield.dat");
    EXPECT_EQ(w.ResultGrid[1]->model()->headerData(6, Qt::Horizontal).toString(), "gain [dBi]");
    EXPECT_EQ(w.ResultGrid[2]->model()->columnCount(), 9);
    w.ResultSelection[1]->setVisible(true);
    w.ResultGrid[1]->setVisible(true);
    auto* results = w.findChild<QListWidget*>("DCOutBarGroup2");
    ASSERT_NE(results, nullptr);
    emit results->itemClicked(results->item(1));
    EXPECT_EQ(w.ActivePage(), 10);
    EXPECT_TRUE(w.ResultSelection[1]->isHidden());
    EXPECT_TRUE(w.ResultGrid[1]->isHidden());
    QAction* item = nullptr;
    for (QAction* a : w.findChildren<QAction*>())
        if (a->text() == "Result - Far-field")
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    // Loading and the 3D pattern are there.
    EXPECT_TRUE(w.findChild<QPushButton*>("loadfarfieldfile")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>("PlotRad3D")->isEnabled());
}

// Started in the normal state, the caller's run shows the summary even when
// the settings have it off, runs after "Compute..." and shows no elapsed time;
// the settings keep their values for the next normal start.
TEST(CallerStart, NormalWindowShowsTheSummaryFirst) {
    TempDir dir;
    WriteDipole(dir / "cab.wip");
    quill::SolverSettings settings;
    settings.Showsummary = false;
    settings.Showtime = true;
    TMain w(settings);
    w.Caller = quill::ParseCallerArguments(
        {"YRLAisCalling", "\"" + (dir / "cab.wip").string() + "\"", "wsNormal", "CloseApp", "1"});
    bool shown = false;
    forms::CurrentScript().ExpectForm<TSummary>([&shown, &dir](TSummary& s) {
        shown = true;
        EXPECT_FALSE(std::filesystem::exists(dir / "cab.current.dat"));
        forms::Click(s, "compute");
    });
    w.show();
    RunFirstActivation(w);
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.CallerExitCode, 0);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(std::filesystem::exists(dir / "cab.current.dat"));
    EXPECT_FALSE(settings.Showsummary);
    EXPECT_TRUE(settings.Showtime);
}
