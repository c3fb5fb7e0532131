#pragma once
// Adds the dialogs of this library to the start-up form table.
void AddDialogForms();
// Lists this library's forms in the form kit's list, each opened on the
// first object of its kind in the main window's project.
void ListDialogForms();
