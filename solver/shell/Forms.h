#pragma once
// Lists the solver's windows in the form kit's list.
void ListSolverShellForms();
