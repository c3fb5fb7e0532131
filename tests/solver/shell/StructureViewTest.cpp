// The structure view on the main window: the menu command, the current
// colouring of a computed dipole, the colour-map editor and the pictures.
#include "solver/shell/StructureView.h"

#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "solver/project/CallerRun.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/SelectFreq.h"
#include "solver/shell/SetGreensFunction.h"
#include "solver/shell/ShapeDialog.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/SweepParam.h"
#include "solver/view3d/ColorMap.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using view3d::Primitive;

namespace {

// A copy of the shipped half-wave dipole, opened and computed.
void OpenDipole(TMain& w, const fs::path& dir) {
    const fs::path examples = fs::path(YRLA_SOURCE_DIR) / "examples" / "quillex";
    for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
        fs::copy_file(examples / (std::string("Half-wave dipole") + ext),
                      dir / (std::string("dipole") + ext));
    w.OpenProject((dir / "dipole.wip").string());
}

std::vector<Primitive> Lines(const view3d::Scene& s) {
    std::vector<Primitive> out;
    for (const Primitive& p : s.Items)
        if (p.Shape == Primitive::Kind::Line)
            out.push_back(p);
    return out;
}

} // namespace

// The dipole's currents at 300 MHz (21 blocks, 200 to 400 MHz): the feed in
// the top colour, both ends in colour 0.
TEST(SolverStructureView, ColoursTheComputedDipoleAtTheChosenFrequency) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    OpenDipole(w, dir.path());
    StartSimulation(w);
    ASSERT_TRUE(fs::exists(w.rescurrentfile->text().toStdString()))
        << w.rescurrentfile->text().toStdString();

    QAction* menu = w.findChild<QAction*>("View3Dofstructure1");
    ASSERT_TRUE(menu && menu->isEnabled());
    menu->trigger();
    auto* view = w.findChild<quill::TView3D*>("View3D");
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_EQ(view->ViewExtent, 0.25);
    EXPECT_TRUE(view->plotcurrent->isEnabled());

    bool asked = false;
    forms::CurrentScript().ExpectForm<quill::TSelectFreq>([&](quill::TSelectFreq& f) {
        asked = true;
        EXPECT_EQ(f.combocurrfreq->count(), 21);
        f.combocurrfreq->setCurrentIndex(f.combocurrfreq->findText("300"));
        forms::Click(f, "OkBtn");
    });
    forms::Click(*view->plotcurrent);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(view->plotcurrent->isChecked());
    view->showaxis->setChecked(false);
    const auto lines = Lines(view->Scene(400, 300));
    ASSERT_EQ(lines.size(), 83u); // N + 2 segments of the 81 basis functions
    const std::vector<int> colors = quill::DefaultColorMap();
    EXPECT_EQ(lines[41].Stroke.Color, colors.back()); // basis function 41 is fed
    EXPECT_EQ(lines.front().Stroke.Color, colors.front());
    EXPECT_EQ(lines.back().Stroke.Color, colors.front());

    view->Draw3D1->resize(800, 600);
    view->resize(800, 600);
    EXPECT_TRUE(view->Draw3D1->Picture().save(
        QString::fromStdString((dir.path() / "view3d_dipole.png").string())));
    view->close();
}

// A Green's function chosen from the menu shows at once in the open view,
// also when no ground plane or other switch had to go off with it: the
// cavity's box comes with the choice and goes with free space.
TEST(SolverStructureView, GreensChoiceRepaintsTheView) {
    quill::SolverSettings settings;
    TMain w(settings);
    quill::TView3D* view = quill::AttachStructureView(w);
    view->show();
    view->ViewExtent = 1; // no wires to fit to
    QApplication::processEvents();
    std::vector<bool> painted; // free space at each paint
    const auto paint = view->Draw3D1->OnPaint;
    view->Draw3D1->OnPaint = [&](TCanvas3D& c) {
        painted.push_back(w.Session.project.options.Greens.GreenFreeSpace);
        paint(c);
    };
    for (const bool cavity : {true, false}) {
        forms::CurrentScript().ExpectForm<TSetGreensFunction>([cavity](TSetGreensFunction& f) {
            (cavity ? f.Cavity : f.FreeSpace)->setChecked(true);
            forms::Click(f, "OkBtn");
        });
        painted.clear();
        w.findChild<QAction*>("SelectGreensFunction")->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(painted.empty()) << (cavity ? "cavity" : "free space");
        EXPECT_EQ(painted.back(), !cavity);
        const auto dotted = std::ranges::count_if(
            Lines(view->Scene(400, 300)), [](const Primitive& p) { return p.Stroke.Dotted; });
        EXPECT_EQ(dotted, cavity ? 12 : 0); // the box's edges
    }
    view->close();
}

// Every grid edit refreshes the connection marks while they show; a wire
// being typed stops them there, without a message.
TEST(SolverStructureView, GridEditsRefreshTheConnections) {
    quill::SolverSettings settings;
    TMain w(settings);
    quill::TView3D* view = quill::AttachStructureView(w);
    view->show();
    forms::Click(*view->showconnections);
    auto* wires = w.WireGrid->model();
    const char* rows[2][8] = {{"0", "0", "0", "1", "0", "0", "0.001", "9"},
                              {"1", "0", "0", "1", "1", "0", "0.001", "9"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c)
            wires->setData(wires->index(r, c + 1), rows[r][c], Qt::EditRole);
    EXPECT_EQ(view->Marks.size(), 2u);
    wires->setData(wires->index(1, 1), "1.", Qt::EditRole);
    wires->setData(wires->index(1, 2), "-", Qt::EditRole);
    EXPECT_EQ(view->Marks.size(), 0u);
    view->close();
}

// The colour map's OK takes the edited table and range; Cancel keeps both.
TEST(SolverStructureView, ColorMapEditorHandsBackTableAndRange) {
    quill::TView3D view;
    forms::CurrentScript().ExpectForm<quill::TPatternColorMap>([](quill::TPatternColorMap& f) {
        EXPECT_FALSE(f.BackgroundBtn->isVisibleTo(&f));
        f.DrawGrid1->setCurrentRow(0); // yellow, the top
        f.SpeedButton3Click();
        f.autoscale->setChecked(false);
        f.autoscaleClick();
        f.min->setText("0.5");
        f.max->setText("2");
        f.logscale->setChecked(true);
        f.OkBtnClick();
    });
    view.colormapClick();
    EXPECT_EQ(view.Currents.colors, (std::vector<int>{0, 16711680, 32768, 255}));
    EXPECT_EQ(view.Currents.max, 2);
    EXPECT_EQ(view.Currents.min, 0.5);
    EXPECT_TRUE(view.Currents.logarithmic);
}

// A length sweep of three points previewed in the shown view: one paint a
// step, nothing computed, no result file; no preview for a radius sweep or
// with the view hidden.
TEST(SolverStructureView, SweepPreviewDrawsTheStepsOnly) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    w.Session.ProjectFile = (dir.path() / "dipole.wip").string();
    auto* wires = w.WireGrid->model();
    const char* wire[] = {"0", "0", "-0.25", "0", "0", "0.25", "0.001", "9"};
    for (int c = 0; c < 8; ++c)
        wires->setData(wires->index(0, c + 1), wire[c], Qt::EditRole);
    auto* volts = w.VoltGrid->model();
    const char* source[] = {"1", "0.5", "1", "0"};
    for (int c = 0; c < 4; ++c)
        volts->setData(volts->index(0, c), source[c], Qt::EditRole);
    w.LoadControls();
    quill::TView3D* view = quill::AttachStructureView(w);
    TSweepParam& sweep = *w.SweepParam;
    forms::Click(*sweep.sweepradius);
    forms::Click(*sweep.sweeplength);
    EXPECT_FALSE(sweep.PreViewBtn->isVisibleTo(&sweep)); // the view is hidden
    view->show();
    forms::Click(*sweep.sweepradius);
    forms::Click(*sweep.sweeplength);
    ASSERT_TRUE(sweep.PreViewBtn->isVisibleTo(&sweep));
    sweep.nostepst->setText("3");
    sweep.startt->setText("1");
    sweep.stopt->setText("1");
    sweep.dlengtht->setText("0.1");
    std::vector<double> tops;
    const auto paint = view->Draw3D1->OnPaint;
    view->Draw3D1->OnPaint = [&](TCanvas3D& c) {
        tops.push_back(std::stod(w.Session.project.grids.WireGrid[0][6]));
        paint(c);
    };
    forms::Click(*sweep.PreViewBtn);
    // The three steps and the structure put back (the window may paint a
    // step more than once).
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_NEAR(tops[1], 0.3, 1e-12);
    EXPECT_NEAR(tops[2], 0.35, 1e-12);
    EXPECT_NEAR(tops[3], 0.25, 1e-12);
    EXPECT_EQ(w.Session.project.grids.WireGrid[0][6], "0.25");
    EXPECT_FALSE(fs::exists(w.ResultNames().currentfile));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    forms::Click(*sweep.sweepradius);
    EXPECT_FALSE(sweep.PreViewBtn->isVisibleTo(&sweep));

    // A structure that a run would refuse is refused by the preview too: the
    // list says why, and no step is played.
    volts->setData(volts->index(0, 2), "one", Qt::EditRole);
    forms::Click(*sweep.sweeplength);
    bool listed = false;
    forms::CurrentScript().ExpectForm<TShowError>([&](TShowError& f) {
        for (const std::string& line : f.Lines())
            listed = listed || line.find("Invalid value(s)") != std::string::npos;
        forms::Click(f, "OkButton");
    });
    tops.clear();
    forms::Click(*sweep.PreViewBtn);
    EXPECT_TRUE(listed);
    EXPECT_EQ(std::ranges::count_if(tops, [](double top) { return top != 0.25; }), 0);
    EXPECT_EQ(w.Session.project.grids.WireGrid[0][6], "0.25");
    view->close();
}

// The main program's start with a negative wire count: a project that fails
// its checks shows the structure, not the geometry check's list.
TEST(SolverStructureView, CallerWithNegativeWireCountSeesTheStructure) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    OpenDipole(w, dir.path());
    {
        std::ofstream geo(dir.path() / "dipole.geo", std::ios::binary);
        geo << "0\r\n0 0 0.25 0 0 0.25 81 0.001 dipole\r\n"; // ends coincide
    }
    w.Caller = quill::ParseCallerArguments(
        {"YRLAisCalling", (dir.path() / "dipole.wip").string(), "wsNormal", "CloseApp", "-1"});
    w.FormActivate();
    auto* view = w.findChild<quill::TView3D*>("View3D");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(w.CallerExitCode, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "dipole.current.dat"));
    view->close();
}

namespace {

// How far the drawn wires reach from the centre of a 400 x 300 canvas, in
// canvas units (the axes' 50-unit lines left out).
int WireReach(quill::TView3D& view) {
    int reach = 0;
    for (const Primitive& p : Lines(view.Scene(400, 300)))
        if (p.Stroke.Color == view.Style.colors.Wire)
            for (const view3d::Point3& q : {p.A, p.B})
                reach = std::max({reach, std::abs(q.X - 400), std::abs(q.Y - 300), std::abs(q.Z)});
    return reach;
}

} // namespace

// A body made by a shape generator or the CAN-bus set-up shows at once in
// the open view, fitted as its Reset fits it (the farthest point 200 units
// from the centre), in an empty view and beside the half-metre dipole; the
// view keeps its rotation.
TEST(SolverStructureView, MadeShapesShowAtOnce) {
    const struct {
        const char* item;
        std::function<QAbstractButton*(TMain&)> add;
    } makers[] = {
        {"Helix1", [](TMain& w) { return w.Shapes.at("DefHelix")->Button1; }},
        {"Sphere1", [](TMain& w) { return w.Shapes.at("DefSphere")->Button1; }},
        {"Cylinder1", [](TMain& w) { return w.Shapes.at("DefCylinder")->Button1; }},
        {"Box1", [](TMain& w) { return w.Shapes.at("DefBox")->Button1; }},
        {"Definebus1",
         [](TMain& w) { return &forms::Find<QAbstractButton>(*w.CanBus, "AddToStructureBtn"); }},
    };
    for (const auto& m : makers)
        for (const bool dipole : {false, true}) {
            if (dipole && std::string(m.item) == "Definebus1")
                continue; // a bus beside wires asks how to add it
            SCOPED_TRACE(std::string(m.item) + (dipole ? " beside the dipole" : " alone"));
            TempDir dir;
            quill::SolverSettings settings;
            TMain w(settings);
            if (dipole)
                OpenDipole(w, dir.path());
            w.findChild<QAction*>("View3Dofstructure1")->trigger();
            auto* view = w.findChild<quill::TView3D*>("View3D");
            ASSERT_NE(view, nullptr);
            QApplication::processEvents();
            view->Draw3D1->Options.Rotation = 300;
            ASSERT_EQ(WireReach(*view), dipole ? 200 : 0);
            int paints = 0;
            const auto paint = view->Draw3D1->OnPaint;
            view->Draw3D1->OnPaint = [&](TCanvas3D& c) {
                ++paints;
                paint(c);
            };
            w.findChild<QAction*>(m.item)->trigger();
            forms::Click(*m.add(w));
            QApplication::processEvents();
            EXPECT_GT(paints, 0);
            EXPECT_NEAR(WireReach(*view), 200, 1);
            EXPECT_EQ(view->Draw3D1->Options.Rotation, 300);
            view->close();
        }
}

// Opening a project while the view shows fits it anew, the same file again
// too (after a helix made the view larger).
TEST(SolverStructureView, OpeningAProjectFitsTheView) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    quill::TView3D* view = quill::AttachStructureView(w);
    view->show();
    EXPECT_EQ(view->ViewExtent, 0);
    view->Draw3D1->Options.Zoom = 300;
    OpenDipole(w, dir.path());
    EXPECT_EQ(view->ViewExtent, 0.25);
    EXPECT_EQ(view->Draw3D1->Options.Zoom, 100);

    forms::Click(*w.Shapes.at("DefHelix")->Button1);
    ASSERT_EQ(view->ViewExtent, 2);
    view->Draw3D1->Options.Zoom = 300;
    forms::CurrentScript()
        .ExpectMessage()
        .WithText("Project has been changed, save changes?")
        .Answer(forms::mrNo);
    forms::CurrentScript().ExpectOpenFile().Answer(forms::Q((dir / "dipole.wip").string()));
    w.findChild<QAction*>("Openproject1")->trigger();
    EXPECT_EQ(view->ViewExtent, 0.25);
    EXPECT_EQ(view->Draw3D1->Options.Zoom, 100);
    view->close();
}

// "Id" highlights the wire of the typed row and shares its group with "Show
// current"; the line width follows its edit.
TEST(SolverStructureView, IdentifyAndLineWidth) {
    static quill::SolverProject project{quill::InputGrids(4, 1, 1, 1)};
    project.grids.WireGrid[0] = {"1", "0", "0", "0", "0", "0", "1", "0.001", "3"};
    project.grids.WireGrid[1] = {"2", "0", "1", "0", "0", "1", "1", "0.001", "3"};
    quill::TView3D view;
    view.Project = [] { return &project; };
    view.ViewExtent = 1;
    view.showaxis->setChecked(false);
    view.show();
    forms::Click(*view.Identify);
    EXPECT_TRUE(view.PanelIdentify->isVisible());
    view.wireno->setValue(2);
    forms::Click(*view.SetLine);
    view.lw->setValue(3);
    auto lines = Lines(view.Scene(400, 300));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Stroke, (view3d::Pen{view.Style.colors.Wire, 3}));
    EXPECT_EQ(lines[1].Stroke, (view3d::Pen{view.Style.colors.IdWire, 5}));
    view.plotcurrent->setEnabled(true);
    forms::CurrentScript().ExpectMessage().WithCaption("Error").Answer(forms::mrOk);
    forms::Click(*view.plotcurrent); // no current file: refused, released
    EXPECT_FALSE(view.Identify->isChecked());
    EXPECT_FALSE(view.PanelIdentify->isVisible());
    EXPECT_FALSE(view.plotcurrent->isChecked());
    lines = Lines(view.Scene(400, 300));
    EXPECT_EQ(lines[1].Stroke.Color, view.Style.colors.Wire);
    view.close();
}

namespace {

// Whether a wire of the drawing takes the current map's top colour, which
// the largest current (the dipole's feed) takes and a plain wire never does.
bool Coloured(quill::TView3D& view) {
    view.showaxis->setChecked(false);
    const int top = quill::DefaultColorMap().back();
    for (const Primitive& line : Lines(view.Scene(400, 300)))
        if (line.Stroke.Color == top)
            return true;
    return false;
}

// "Show current", at 300 MHz when the file holds several frequencies.
void ShowCurrent(quill::TView3D& view, bool choose) {
    if (choose)
        forms::CurrentScript().ExpectForm<quill::TSelectFreq>([](quill::TSelectFreq& f) {
            f.combocurrfreq->setCurrentIndex(f.combocurrfreq->findText("300"));
            forms::Click(f, "OkBtn");
        });
    forms::Click(*view.plotcurrent);
}

} // namespace

// Currents are shown only for the structure of the run that wrote them: a
// new, opened or edited structure drops the colouring and the button until a
// run; a change of the wire unit is no change of the structure.
TEST(SolverStructureView, CurrentsOnlyForTheStructureOfTheRun) {
    const struct {
        const char* change;
        bool drops;
        std::function<void(TMain&, const fs::path&)> apply;
    } cases[] = {
        {"wire unit", false,
         [](TMain& w, const fs::path&) {
             w.ShowPage(0);
             forms::Click(*w.Centimeters);
         }},
        {"edited radius", true,
         [](TMain& w, const fs::path&) {
             w.WireGrid->model()->setData(w.WireGrid->model()->index(0, 7), "0.002", Qt::EditRole);
         }},
        {"File/New and a new wire", true,
         [](TMain& w, const fs::path&) {
             w.findChild<QAction*>("New1")->trigger();
             const char* wire[] = {"0", "0", "-1", "0", "0", "1", "0.001", "81"};
             for (int c = 0; c < 8; ++c)
                 w.WireGrid->model()->setData(w.WireGrid->model()->index(0, c + 1), wire[c],
                                              Qt::EditRole);
             const char* source[] = {"1", "0.5", "1", "0"};
             for (int c = 0; c < 4; ++c)
                 w.VoltGrid->model()->setData(w.VoltGrid->model()->index(0, c), source[c],
                                              Qt::EditRole);
         }},
        {"opened project without results", true,
         [](TMain& w, const fs::path& dir) {
             for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
                 fs::copy_file(dir / (std::string("dipole") + ext),
                               dir / (std::string("other") + ext));
             forms::CurrentScript().ExpectOpenFile().Answer(
                 QString::fromStdString((dir / "other.wip").string()));
             w.findChild<QAction*>("Openproject1")->trigger();
         }},
        // Its current file may be older than its last save.
        {"opened project with its current file", true,
         [](TMain& w, const fs::path& dir) {
             ASSERT_TRUE(fs::exists(dir / "dipole.current.dat"));
             forms::CurrentScript().ExpectOpenFile().Answer(
                 QString::fromStdString((dir / "dipole.wip").string()));
             w.findChild<QAction*>("Openproject1")->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir;
        quill::SolverSettings settings;
        settings.Showsummary = settings.Showtime = false;
        TMain w(settings);
        OpenDipole(w, dir.path());
        StartSimulation(w);
        w.findChild<QAction*>("View3Dofstructure1")->trigger();
        auto* view = w.findChild<quill::TView3D*>("View3D");
        ASSERT_TRUE(view && view->isVisible());
        ShowCurrent(*view, true);
        ASSERT_TRUE(Coloured(*view));

        c.apply(w, dir.path());
        EXPECT_EQ(view->plotcurrent->isChecked(), !c.drops);
        EXPECT_EQ(view->plotcurrent->isEnabled(), !c.drops);
        EXPECT_EQ(Coloured(*view), !c.drops);
        // Shown again, the view keeps the button up while the file is another structure's.
        view->close();
        w.findChild<QAction*>("View3Dofstructure1")->trigger();
        EXPECT_EQ(view->plotcurrent->isEnabled(), !c.drops);

        // A run of the structure on screen brings the currents back.
        if (w.Session.ProjectFile == quill::kNotDefined)
            forms::CurrentScript().ExpectSaveFile().Answer(
                QString::fromStdString((dir.path() / "new.wip").string()));
        StartSimulation(w);
        ASSERT_TRUE(view->plotcurrent->isEnabled());
        ShowCurrent(*view, w.Field("nofreq")->text() != "1");
        EXPECT_TRUE(Coloured(*view));
        view->close();
    }
}

// A basis-count sweep leaves the wires where they are, so its blocks colour
// the structure on screen, the last one of other basis counts too; a length
// sweep's blocks are of other structures and keep the button off.
TEST(SolverStructureView, CurrentsOfASweepThatKeepsTheWires) {
    const struct {
        const char *kind, *step, *by;
        bool shown;
    } cases[] = {
        {"sweepnobas", "dnobast", "2", true},
        {"sweeplength", "dlengtht", "0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        quill::SolverSettings settings;
        settings.Showsummary = settings.Showtime = false;
        TMain w(settings);
        OpenDipole(w, dir.path());
        RunSweepThroughItsDialog(w, c.kind, c.step, c.by);
        ASSERT_TRUE(fs::exists(dir.path() / "dipole.current.dat"));

        w.findChild<QAction*>("View3Dofstructure1")->trigger();
        auto* view = w.findChild<quill::TView3D*>("View3D");
        ASSERT_TRUE(view && view->isVisible());
        EXPECT_EQ(view->plotcurrent->isEnabled(), c.shown);
        if (c.shown) {
            forms::CurrentScript().ExpectForm<quill::TSelectFreq>([](quill::TSelectFreq& f) {
                ASSERT_EQ(f.combocurrfreq->count(), 3);
                f.combocurrfreq->setCurrentIndex(2);
                forms::Click(f, "OkBtn");
            });
            forms::Click(*view->plotcurrent);
            EXPECT_TRUE(Coloured(*view));
        }
        view->close();
    }
}
