/*
 * Builds a main window with a known model and makes the object editors as the global forms the
 * program opens. The canvas variant adds the painted surface and its view on top. The model is
 * filled before the changed mark is cleared, so what a test then reads from the mark comes from
 * its own actions. Teardown deletes the editors before the window goes, and resets the globals.
 */
#pragma once
// A main window with a small model (outer zone 0, inner zone 1 holding two
// units, a junction and two cables, one with a coupling unit) and every
// object editor made once, as start-up makes them.
#include "canvas/Canvas.h"
#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditObject.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZPort.h"
#include "dialogs/EditZon.h"
#include "platform/forms/Controls.h"
#include "tests/shell/ShellFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class DialogsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Model() reaches into the form, so the window and its project must exist before the first
        // use.
        MakeWithProject();
        Project& p = Model();
        p.ZoneList.clear();
        p.ZoneList.push_back(zon(p, 0, 0, 1000, 1000, 1000, -1));
        p.ZoneList[0].Name = "Outer";
        p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
        // Zones refer to each other by their index in ZoneList; the child list is filled by hand
        // here.
        p.ZoneList[0].ChildZones = {1};
        zon& z = p.ZoneList[1];
        z.Name = "Z1";
        z.Ports.resize(1);
        z.Ports[0].Name = "zp";
        z.Ports[0].FilterFile = base::LoadStr(0);
        for (const char* name : {"U0", "U1"}) {
            fenhet f(p, 0, 200, 100, 700, 100, 1);
            f.Name = name;
            f.ParentZone = 1;
            f.Ports.resize(2);
            f.Ports[0].Name = std::string(name) + ".p1";
            f.Ports[1].Name = std::string(name) + ".p2";
            z.FunctionUnits.push_back(f);
        }
        z.Junctions.resize(1);
        z.Junctions[0].Name = "J0";
        for (const char* name : {"C0", "C1"}) {
            senhet c;
            c.Name = name;
            c.WireCount = 3;
            z.Cables.push_back(c);
        }
        // C0 from U0 port 1 to U1 port 1; C1 from U1 port 2 to the junction.
        z.Cables[0].Owner1 = 0, z.Cables[0].Port1 = 1;
        z.Cables[0].Owner2 = 1, z.Cables[0].Port2 = 1;
        // Owners and junctions are given by index from 0, ports by number from 1: Port1 = 2 is
        // Ports[1] of U1.
        z.Cables[1].Owner1 = 1, z.Cables[1].Port1 = 2;
        z.Cables[1].AtJunction2 = z.Cables[1].OnZone2 = true, z.Cables[1].Junction2 = 0;
        z.Cables[0].CouplingUnits.resize(1);
        z.Cables[0].CouplingUnits[0].Name = "K0";
        // Must come after the model is filled; Modified() then starts out false.
        form->SetModified(false, false);

        EditZon = forms::Create<TEditZon>();
        EditFE = forms::Create<TEditFE>();
        EditPort = forms::Create<TEditPort>();
        EditKnut = forms::Create<TEditKnut>();
        EditSe = forms::Create<TEditSe>();
        EditObject = forms::Create<TEditObject>();
        EditZPort = forms::Create<TEditZPort>();
    }
    void TearDown() override {
        // Each global is reset along with its form, so the next test does not meet a dangling
        // pointer.
        delete EditZon, EditZon = nullptr;
        delete EditFE, EditFE = nullptr;
        delete EditPort, EditPort = nullptr;
        delete EditKnut, EditKnut = nullptr;
        delete EditSe, EditSe = nullptr;
        delete EditObject, EditObject = nullptr;
        delete EditZPort, EditZPort = nullptr;
        ShellTest::TearDown();
    }
    Project& Model() { return form->Model; }
    bool Modified() { return !Model().ProjectSaved; }
    // A data file that exists.
    std::string DataFile(const std::string& name) {
        const std::string path = Path(name);
        // The unnamed stream closes at the end of the statement, so the file is complete when its
        // path is returned.
        std::ofstream(path) << "* " << name << "\n1\n";
        return path;
    }
    static QString Text(const forms::Form& f, const char* name) {
        return forms::Find<QPlainTextEdit>(f, name).toPlainText();
    }
    static void SetName(const forms::Form& f, const char* text) {
        forms::Find<QLineEdit>(f, "namned").setText(text);
    }
};

// The same with the canvas attached, on a 600 × 400 paint box at zoom 1.
class CanvasDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        // Comes before the base SetUp, which makes the window that form->Canvas is read from
        // below.
        AddCanvasForms();
        DialogsTest::SetUp();
        form->PBox->resize(600, 400);
        // A fresh view drops any earlier scroll or zoom. The height is set after it, since the
        // assignment would overwrite it, and equals the paint box's 400.
        Model().View = CanvasView{};
        Model().View.PaintBoxHeight = 400;
        canvas = static_cast<TCanvas*>(form->Canvas);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        // Takes the hook away so that a later test's window is made without the canvas.
        AttachCanvas = nullptr;
        DialogsTest::TearDown();
    }

    TCanvas* canvas = nullptr;
};
