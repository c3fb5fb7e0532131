#include "solver/shell/Forms.h"

#include "platform/forms/Kit.h"
#include "solver/shell/ShowError.h"

void ListSolverShellForms() {
    forms::ListForms({
        {"TShowError",
         [] {
             auto* f = new TShowError;
             f->SetLines({"Error: Wire id. in voltage source grid row 1 is out of range", "",
                          "Simulation aborted..."});
             return f;
         }},
    });
}
