#pragma once
// The main window on a small project with every form of both programs listed
// (forms::ListedForms), for the tests that open them all.
#include "analysis/run/SystemAnalysis.h"
#include "cable/DefTra.h"
#include "cable/editor/Forms.h"
#include "canvas/Canvas.h"
#include "circuit/analysis/Forms.h"
#include "circuit/editor/Forms.h"
#include "dialogs/CircuitEditing.h"
#include "dialogs/Forms.h"
#include "results/forms/Forms.h"
#include "shell/StartUp.h"
#include "solver/shell/Forms.h"
#include "tests/shell/ShellFixture.h"

class EveryForm : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddShellForms();
        AddDialogForms();
        AddCanvasForms();
        AddComputationForms();
        AddCircuitEditorForms(); // as the program starts: its menu item and hand-overs
        ListShellForms();
        ListDialogForms();
        ListCanvasForms();
        ListComputationForms();
        ListPlotForms();
        ListCableForms();
        ListCableEditorForms();
        ListSolverShellForms();
        ListCircuitEditorForms();
        ListCircuitAnalysisForms();
        MakeWithProject();
        FirstActivationPending = false; // showing the window must not start a project
        form->resize(1280, 1000);
        // A zone with what every editor edits, its port with a long name.
        Project& p = form->Model;
        p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
        p.ZoneList[0].ChildZones = {1};
        zon& z = p.ZoneList[1];
        z.Name = "Z1";
        fenhet f(p, 0, 200, 100, 700, 100, 1);
        f.Name = "U0";
        f.ParentZone = 1;
        f.Ports.resize(1);
        f.Ports[0].Name = "Port to the far end of the long cable harness";
        z.FunctionUnits.push_back(f);
        z.Junctions.resize(1);
        z.Junctions[0].Name = "J0";
        z.Ports.resize(1);
        z.Ports[0].Name = "Zone port to the cable duct of the hall";
        z.Ports[0].FilterFile = base::LoadStr(0);
        z.Cables.resize(1);
        z.Cables[0].Name = "C0";
        z.Cables[0].WireCount = 3;
        // From the unit's port to the junction.
        z.Cables[0].Owner1 = 0, z.Cables[0].Port1 = 1;
        z.Cables[0].AtJunction2 = z.Cables[0].OnZone2 = true, z.Cables[0].Junction2 = 0;
        z.Cables[0].CouplingUnits.resize(1);
        z.Cables[0].CouplingUnits[0].Name = "Excitation 1";
    }
    void TearDown() override {
        base::SwedishUI = false;
        AttachCanvas = nullptr;
        AttachComputation = nullptr;
        DeleteCircuitEditorForms();
        circuitediting::EditList = nullptr;
        circuitediting::EditLines = nullptr;
        circuitediting::EditFile = nullptr;
        ShellTest::TearDown();
    }
};
