// The shape generators and wire edit dialogs on the main window: what marks
// the project modified and what leaves it alone, sweeps that move and rotate
// the example dipole, and a generated box run by the caller-started program.
#include "common/NumEdit.h"
#include "platform/forms/Script.h"
#include "solver/engine/ResultFiles.h"
#include "solver/project/ProjectFile.h"
#include "solver/project/WireEdit.h"
#include "solver/shell/ConnectionMatrix.h"
#include "solver/shell/CopyWires.h"
#include "solver/shell/DefBox.h"
#include "solver/shell/Kavlo_CAN_BUS.h"
#include "solver/shell/Kavlo_HowToAdd.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/ShapeDialog.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/WireEditDialog.h"
#include "tests/solver/project/GridRows.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Three wires tagged "a" and a voltage source on the second.
void ThreeWires(TMain& w) {
    quill::InputGrids& g = w.Session.project.grids;
    for (std::size_t r = 0; r < 3; ++r)
        gridrows::Row(g.WireGrid, r,
                      {std::to_string(r), "0", "0", std::to_string(r), "0", "1", "0.001", "3", "a"},
                      1);
    gridrows::Row(g.VoltGrid, 0, {"2", "0.5", "1", "0"});
    w.LoadControls();
    w.Session.Modified = false;
    w.LoadControls();
}

void SetField(QWidget& form, const char* name, const QString& text) {
    auto* f = form.findChild<QLineEdit*>(name);
    ASSERT_TRUE(f) << name;
    f->setText(text);
}

// Sets the field when the form has it.
void SetIfAny(QWidget& form, const char* name, const QString& text) {
    if (auto* f = form.findChild<QLineEdit*>(name))
        f->setText(text);
}

} // namespace

// Every command: accepted input marks the project modified (flag and status
// panel); a refused field, "No" to the tag question and a wire number 0 leave
// the grid and the mark alone.
TEST(GeometryForms, WhatMarksTheProjectModified) {
    struct Case {
        std::string name;
        std::function<void(TMain&)> act;
        bool changes;
        bool gridChanges = changes;
    };
    std::vector<Case> cases;
    for (const char* shape : {"DefTriangle", "DefBilinearSurface", "DefEllipse", "DefTetraHedron",
                              "DefBox", "DefCylinder", "DefSphere", "DefHelix"}) {
        cases.push_back({shape, [shape](TMain& w) { w.Shapes.at(shape)->Button1Click(); }, true});
        cases.push_back({std::string(shape) + " radius not a number",
                         [shape](TMain& w) {
                             TShapeDialog& d = *w.Shapes.at(shape);
                             SetField(d, "radiust", "x");
                             forms::CurrentScript().ExpectMessage().WithCaption("Error !");
                             d.Button1Click();
                         },
                         false});
        cases.push_back({std::string(shape) + " tag question answered No",
                         [shape](TMain& w) {
                             TShapeDialog& d = *w.Shapes.at(shape);
                             d.tagt->setText("a");
                             forms::CurrentScript()
                                 .ExpectMessage()
                                 .WithCaption("Confirm")
                                 .WithText("Tag is already used, continue any way?")
                                 .Answer(forms::mrNo);
                             d.Button1Click();
                         },
                         false});
    }
    for (const char* edit : {"RemoveWires", "MoveWires", "RotateWires", "CopyWires", "EditRadius",
                             "EditBas", "SetTag"}) {
        cases.push_back({edit,
                         [edit](TMain& w) {
                             TWireEditDialog& d = *w.WireEdits.at(edit);
                             SetIfAny(d, "dxt", "0.5");
                             SetIfAny(d, "rxt", "90");
                             SetIfAny(d, "radiust", "2e-3");
                             SetIfAny(d, "nobast", "7");
                             d.tagt->setText("b");
                             d.Button1Click();
                         },
                         true});
        cases.push_back({std::string(edit) + " wire number 0",
                         [edit](TMain& w) {
                             TWireEditDialog& d = *w.WireEdits.at(edit);
                             SetIfAny(d, "dxt", "0.5");
                             d.startt->setText("0");
                             d.Button1Click();
                         },
                         false});
    }
    cases.push_back({"surface area",
                     [](TMain& w) {
                         w.WireEdits.at("WireSurface")->Button1Click();
                         EXPECT_EQ(
                             w.WireEdits.at("WireSurface")->findChild<QLabel*>("arealabel")->text(),
                             "0.006283");
                     },
                     false});
    cases.push_back({"copy not moved",
                     [](TMain& w) {
                         forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                             "Copy must be moved");
                         w.WireEdits.at("CopyWires")->Button1Click();
                     },
                     false});
    cases.push_back({"radius range",
                     [](TMain& w) {
                         TWireEditDialog& d = *w.WireEdits.at("EditRadius");
                         SetField(d, "radiust", "0");
                         forms::CurrentScript().ExpectMessage().WithCaption("Error !");
                         d.Button1Click();
                     },
                     false});
    cases.push_back({"move by tag",
                     [](TMain& w) {
                         TWireEditDialog& d = *w.WireEdits.at("MoveWires");
                         d.radiotag->setChecked(true);
                         d.tagt->setText("a");
                         SetField(d, "dzt", "1");
                         d.Button1Click();
                     },
                     true});
    // The two whole-grid commands mark the project also when nothing was deleted.
    cases.push_back(
        {"delete duplicates", [](TMain& w) { w.DeleteDuplicatewires1Click(); }, true, false});
    cases.push_back({"delete in ground plane", [](TMain& w) { w.DeleteWiresInGroundPlane1Click(); },
                     true, false});

    for (const Case& c : cases) {
        quill::SolverSettings settings;
        TMain w(settings);
        ThreeWires(w);
        const quill::CellTable before = w.Session.project.grids.WireGrid;
        c.act(w);
        EXPECT_EQ(w.Session.project.grids.WireGrid != before, c.gridChanges) << c.name;
        EXPECT_EQ(w.Session.Modified, c.changes) << c.name;
        EXPECT_EQ(w.StatusPanel[0]->text(), c.changes ? "Modified" : "") << c.name;
    }
}

// Deleting wire 1 from its dialog keeps the source on the wire it stood on.
TEST(GeometryForms, DeletingKeepsSourcesOnTheirWires) {
    quill::SolverSettings settings;
    TMain w(settings);
    ThreeWires(w);
    w.WireEdits.at("RemoveWires")->Button1Click();
    EXPECT_EQ(w.Session.project.grids.VoltGrid[0][0], "1");
    EXPECT_EQ(w.Session.project.grids.WireGrid[0][1], "1");
    EXPECT_EQ(w.VoltGrid->model()->index(0, 0).data().toString(), "1");
}

// The menu items show their windows beside the main window.
TEST(GeometryForms, MenuShowsTheTools) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    for (const auto& [item, form] :
         {std::pair{"Helix1", "DefHelix"}, {"Rotatewires1", "RotateWires"}}) {
        auto* action = w.findChild<QAction*>(item);
        ASSERT_TRUE(action) << item;
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(w.GeometryTool(form)->isVisible()) << form;
        w.GeometryTool(form)->hide();
    }
}

namespace {

std::vector<double> Markers(const std::filesystem::path& file) {
    engine::ResultData data;
    std::string error;
    EXPECT_TRUE(engine::ReadResultFile(file.string(), engine::ResultKind::Current, data, error))
        << error;
    std::vector<double> values;
    for (const auto& b : data.blocks)
        values.push_back(b.value);
    return values;
}

} // namespace

// Three points of a move by (0.1, 0, 0) m and of a turn by 30 degrees about
// x: the markers carry 0, |d|, 2|d| and 0, 30, 60; the grid text comes back.
TEST(GeometryForms, SweepMovesAndRotatesTheExampleDipole) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Projectfolder = dir.path().string();
    TMain w(settings);
    OpenExample(w, dir.path());
    const quill::CellTable before = w.Session.project.grids.WireGrid;
    TSweepParam& d = *w.SweepParam;
    d.nostepst->setText("3");
    d.sweepmove->setChecked(true);
    SetField(d, "dxt", "0.1");
    d.ExecuteBtnClick();
    EXPECT_EQ(w.Session.project.grids.WireGrid, before);
    const std::vector<double> moved = Markers(dir / "dip.current.dat");
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0], 0);
    EXPECT_DOUBLE_EQ(moved[1], 0.1);
    EXPECT_DOUBLE_EQ(moved[2], 0.2);

    d.sweeprotate->setChecked(true);
    SetField(d, "rxt", "30");
    // The first sweep's results are there: the second asks before replacing them.
    forms::CurrentScript().ExpectMessage().Containing("The sweep replaces the result files").Answer(
        forms::mrYes);
    d.ExecuteBtnClick();
    EXPECT_EQ(w.Session.project.grids.WireGrid, before);
    EXPECT_EQ(Markers(dir / "dip.current.dat"), (std::vector<double>{0, 30, 60}));
    EXPECT_FALSE(w.Session.Modified);
}

// The 0.5 m cube of 8 × 8 × 8 from the box dialog keeps 588 wires, lit by a
// plane wave it is saved and run by the program as the main program starts it.
TEST(GeometryForms, GeneratedBoxRunsInTheCallerStartedProgram) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    TShapeDialog& box = *w.Shapes.at("DefBox");
    const char* half[] = {"x2t", "x3t", "y3t", "y4t", "z5t", "x6t",
                          "z6t", "x7t", "y7t", "z7t", "y8t", "z8t"};
    for (const char* name : half)
        SetField(box, name, "0.5");
    for (const char* name : {"npt", "nst", "ntt"})
        SetField(box, name, "8");
    box.Button1Click();
    quill::SolverProject& p = w.Session.project;
    ASSERT_EQ(quill::WireCount(p.grids.WireGrid), 588);
    p.options.excplanewave = true;
    p.options.startfreq = p.options.stopfreq = "100";
    const std::filesystem::path wip = dir / "box.wip";
    ASSERT_FALSE(quill::WriteProject(wip, p, '.', "d"));

    QProcess run;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("YRLA_ROOT", QString::fromStdString((dir / "root").string()));
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    run.setProcessEnvironment(env);
    run.start(QUILLEX_PROGRAM, {"YRLAisCalling", QString::fromStdString(wip.string()),
                                "wsMinimized", "CloseApp", "1"});
    ASSERT_TRUE(run.waitForFinished(300000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::exists(dir / "box.current.dat"));
}

// The subdivision's arrows set n and show the n x n small triangles of a
// face; the mesh is cut by n: 3n(n + 1)/2 wires for the triangle.
TEST(GeometryForms, TheSubdivisionShowsItsSmallTriangles) {
    quill::SolverSettings settings;
    TMain w(settings);
    for (const char* shape : {"DefTriangle", "DefTetraHedron"}) {
        SCOPED_TRACE(shape);
        auto* n = w.Shapes.at(shape)->findChild<QSpinBox*>("nstt");
        ASSERT_TRUE(n);
        EXPECT_EQ(n->text(), "1");
        n->stepBy(2);
        EXPECT_EQ(n->value(), 3);
        EXPECT_EQ(n->text(), "9");
        n->stepBy(20);
        EXPECT_EQ(n->value(), 15);
        EXPECT_EQ(n->text(), "225");
        n->stepBy(-12);
    }
    w.Shapes.at("DefTriangle")->Button1Click();
    EXPECT_EQ(quill::WireCount(w.Session.project.grids.WireGrid), 18);
}

// A typed number of triangles that is no square becomes the nearest that
// is, within 1 to 225; the mesh then has that subdivision.
TEST(GeometryForms, ATypedNumberOfTrianglesTakesTheNearestSquare) {
    quill::SolverSettings settings;
    TMain w(settings);
    auto& dialog = *w.Shapes.at("DefTriangle");
    dialog.show();
    // Tab moves the focus, and so ends the typing, in the active window only.
    dialog.activateWindow();
    QApplication::processEvents();
    auto* n = dialog.findChild<QSpinBox*>("nstt");
    ASSERT_TRUE(n);
    const struct {
        const char* typed;
        const char* shown;
        int subdivision;
    } cases[] = {{"4", "4", 2}, {"2", "1", 1}, {"3", "4", 2}, {"7", "9", 3},
                 {"12", "9", 3}, {"13", "16", 4}, {"1000", "225", 15}, {"0", "1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        testsupport::UserType(*n, c.typed);
        testsupport::UserKey(*n, Qt::Key_Tab);
        EXPECT_EQ(n->text(), c.shown);
        EXPECT_EQ(n->value(), c.subdivision);
    }
    testsupport::UserType(*n, "5");
    testsupport::UserKey(*n, Qt::Key_Tab);
    ASSERT_EQ(n->value(), 2);
    forms::Click(dialog, "Button1");
    EXPECT_EQ(quill::WireCount(w.Session.project.grids.WireGrid), 9);
}

// The CAN-bus on an empty window: 20 wires, 2 sources and 14 loads in a
// metre grid with the PEC plane on; closing then asks to save. A second bus
// asks how to add it, and "Modify" from wire 5 overwrites rows 5 to 24.
TEST(GeometryForms, CanBusFromItsWindow) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.Centimeters->click();
    w.Session.Modified = false;
    auto& bus = *static_cast<TKavlo_CAN_BUS*>(w.CanBus);
    bus.Fields.at("rg1t")->setText("inf");
    bus.AddToStructureBtnClick();
    const quill::InputGrids& g = w.Session.project.grids;
    EXPECT_EQ(quill::WireCount(g.WireGrid), 20);
    EXPECT_EQ(g.ImpGrid[0][2], "INF");
    EXPECT_EQ(g.VoltGrid[1][5], "U2Tx");
    EXPECT_TRUE(w.Meters->isChecked());
    EXPECT_TRUE(w.groundplane->isChecked());
    EXPECT_TRUE(w.Session.Modified);
    EXPECT_EQ(w.StatusPanel[0]->text(), "Modified");

    forms::CurrentScript().ExpectForm<TKavlo_HowToAdd>([](TKavlo_HowToAdd& d) {
        d.ModifyRadioBtn->setChecked(true);
        d.widt->setText("5");
        d.OkBtnClick();
    });
    bus.AddToStructureBtnClick();
    EXPECT_EQ(quill::WireCount(g.WireGrid), 24);
    EXPECT_EQ(g.WireGrid[4][9], "Bus Hi (T1-Tx)");

    bus.Fields.at("drxt")->setText("1.49");
    forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
        "The Tx and Rx coincide");
    bus.AddToStructureBtnClick();
    EXPECT_EQ(quill::WireCount(g.WireGrid), 24);

    forms::CurrentScript()
        .ExpectMessage()
        .WithText("Project has been changed, save changes?")
        .Answer(forms::mrCancel);
    EXPECT_FALSE(w.close());
}

// A resistance typed as -1 is refused like -2, with nothing added; "INF" in
// any case is still an infinite resistance.
TEST(GeometryForms, CanBusRefusesATypedMinusOne) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    w.findChild<QAction*>("Definebus1")->trigger();
    auto& bus = *static_cast<TKavlo_CAN_BUS*>(w.CanBus);
    ASSERT_TRUE(bus.isVisible());
    TNumEdit& r1 = *bus.Fields.at("r1rxt");
    const quill::InputGrids& g = w.Session.project.grids;
    for (const char* typed : {"-1", "-2", "-1.0"}) {
        testsupport::UserType(r1, typed);
        ASSERT_EQ(r1.text(), typed);
        forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
            "The resistance (R1) must be greater or equal to zero");
        testsupport::UserClick(*bus.AddToStructureBtn);
        EXPECT_EQ(quill::WireCount(g.WireGrid), 0) << typed;
        EXPECT_EQ(bus.focusWidget(), &r1) << typed;
    }
    testsupport::UserType(r1, "Inf");
    testsupport::UserClick(*bus.AddToStructureBtn);
    EXPECT_EQ(quill::WireCount(g.WireGrid), 20); // the branch stays for its C1
    const auto z1 = std::find_if(g.ImpGrid.begin(), g.ImpGrid.end(),
                                 [](const auto& row) { return row[6] == "Z1Rx"; });
    ASSERT_NE(z1, g.ImpGrid.end());
    EXPECT_EQ((*z1)[2], "INF");
    EXPECT_EQ((*z1)[4], "1.2E-11");
}

// Points and pairs typed into the matrices land in the grid's unit; a fault
// goes to the message list and nothing is added.
TEST(GeometryForms, ConnectionMatrixFromItsWindow) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.Centimeters->click();
    w.Session.Modified = false;
    auto& m = *static_cast<TConnectionMatrix*>(w.ConnectionMatrix);
    const auto put = [](QTableWidget* t, int r, QStringList cells) {
        for (int c = 0; c < cells.size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(cells[c]));
    };
    put(m.StringGrid1, 0, {"0", "0", "0"});
    put(m.StringGrid1, 1, {"0", "0", "1"});
    put(m.StringGrid2, 0, {"1", "2", "0.001", "5", "a"});
    m.Button1Click();
    const quill::InputGrids& g = w.Session.project.grids;
    EXPECT_EQ(g.WireGrid[0][6], "100");
    EXPECT_EQ(g.WireGrid[0][7], "0.1");
    EXPECT_EQ(g.WireGrid[0][9], "a");
    EXPECT_TRUE(w.Session.Modified);

    put(m.StringGrid2, 1, {"2", "3", "0.001", "5"});
    forms::CurrentScript().ExpectForm<TShowError>([](TShowError& f) {
        EXPECT_EQ(f.Lines().front(), "Error: Wire in connection matrix row 2 have end point(s) out "
                                     "of range of coordinate index");
        f.SetModalResult(forms::mrOk);
    });
    m.Button1Click();
    EXPECT_EQ(quill::WireCount(g.WireGrid), 1);
}
