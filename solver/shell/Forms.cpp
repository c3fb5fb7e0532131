#include "solver/shell/Forms.h"

#include "platform/forms/Kit.h"
#include "solver/shell/MainWindow.h"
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
    });
}
