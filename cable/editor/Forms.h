#pragma once
// Puts the cross-section editor's forms in the form kit's list.
void ListCableEditorForms();
// Puts the editor in the start-up table and enables the main window's
// command that opens it.
void AddCableEditorForms();
// Lets the line-parameter chooser's first choice open the editor on its file.
class TDefTraType;
void OpenEditorFromChooser(TDefTraType& chooser);
