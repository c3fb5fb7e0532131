#include "solver/shell/Forms.h"

#include "platform/forms/Kit.h"
#include "solver/shell/AboutBox.h"
#include "solver/shell/BatchSimul.h"
#include "solver/shell/ComputeFarField.h"
#include "solver/shell/ComputeRadPower.h"
#include "solver/shell/FileConversionTimeToFreq.h"
#include "solver/shell/Interpolate.h"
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
        {"TComputeFarField",
         [] {
             static quill::SolverSettings settings;
             auto* f = new TComputeFarField(settings);
             f->ComputeNearField->setChecked(true);
             return f;
         }},
        {"TComputeRadPower",
         [] {
             static quill::SolverSettings settings;
             return new TComputeRadPower(settings);
         }},
        {"TInterpolate",
         [] {
             static quill::SolverSettings settings;
             auto* f = new TInterpolate(settings);
             f->OrgFileNameEdit->setText("/home/engineer/Quillex/Measurements/cable current 12.dat");
             return f;
         }},
        {"TFileConversionTimeToFreq",
         [] {
             static quill::SolverSettings settings;
             auto* f = new TFileConversionTimeToFreq(settings);
             f->UhighFileName->setText("/home/engineer/Quillex/Measurements/u over 1 kohm.csv");
             return f;
         }},
        {"quill::TAboutBox", [] { return new quill::TAboutBox; }},
        {"quill::TToolBox", [] { return new quill::TToolBox; }},
    });
}
