#include "solver/shell/Forms.h"

#include "platform/forms/Kit.h"
#include "solver/shell/AboutBox.h"
#include "solver/shell/BatchSimul.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/SettingsDialog.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/ToolBox.h"

#include <QRadioButton>
#include "solver/shell/SetGreensFunction.h"
#include "solver/shell/ShowError.h"

void ListSolverShellForms() {
    forms::ListForms({
        {"TMain",
         [] {
             // The window keeps a reference: one set of settings for the test run.
             static quill::SolverSettings settings;
             auto* f = new TMain(settings);
             f->ShowPage(8);
             return f;
         }},
        {"TSetGreensFunction",
         [] {
             auto* f = new TSetGreensFunction;
             f->Settings.GreenFreeSpace = false;
             f->Settings.CavityConstantQ = false;
             f->FormActivate();
             return f;
         }},
        {"TShowError",
         [] {
             auto* f = new TShowError;
             f->SetLines({"Error: Wire id. in voltage source grid row 1 is out of range", "",
                          "Simulation aborted..."});
             return f;
         }},
        {"TSettingsDialog",
         [] {
             static quill::SolverSettings settings;
             settings.Projectfolder = "/home/engineer/Quillex/Projects/Cable harness studies";
             return new TSettingsDialog(settings);
         }},
        {"TBatchSimul",
         [] {
             auto* f = new TBatchSimul;
             f->AddFiles({"/home/engineer/Quillex/Projects/dipole.wip",
                          "/home/engineer/Quillex/Projects/Cable harness studies/harness 12.wip"});
             return f;
         }},
        {"TSweepParam",
         [] {
             auto* f = new TSweepParam;
             f->sweepradius->setChecked(true);
             f->radiotag->setChecked(true);
             return f;
         }},
        {"quill::TAboutBox", [] { return new quill::TAboutBox; }},
        {"quill::TToolBox", [] { return new quill::TToolBox; }},
    });
}
