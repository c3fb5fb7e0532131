#pragma once
// Adds the dialogs of this library to the start-up form table.
void AddDialogForms();
