#pragma once
// Puts the cross-section editor's forms in the form kit's list.
void ListCableEditorForms();
