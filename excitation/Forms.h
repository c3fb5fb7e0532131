#pragma once
// The excitation forms: made once at start-up and tied to each other and to
// the editors that open them; their place in the form list.
void CreateExcitationForms();
// Deletes them again and unties them (the tests' clean-up).
void DeleteExcitationForms();
void ListExcitationForms();
// Shows and connects the Simulation menu's entry of the equivalent editor.
void AttachEquivalentEditor();
