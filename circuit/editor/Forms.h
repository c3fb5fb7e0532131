#pragma once
// The circuit editor's place in the program: made at start-up, opened from
// the main window's menu and handed circuits by the dialogs that own them.
#include "circuit/editor/DefSpice.h"

#include <optional>
#include <string>
#include <vector>

namespace forms {
class ProgramServices;
}

// Makes the editor (once) and sets the hooks of the dialogs that hand it
// circuits; the main window's menu item is connected when a main window is made.
void AddCircuitEditorForms();
void CreateCircuitEditorForms();
void DeleteCircuitEditorForms();
void ListCircuitEditorForms();

namespace circuiteditor {

// The menu item of the main window: the editor on its own.
void AttachCircuitEditor(forms::ProgramServices& program);
void ShowStandAlone();

// A caller's circuit through a private file (mode 0600, a unique name in the
// working folder, removed on every path): the lines in; on OK every line of
// the file the editor ended on (notes as "*" lines; an Open inside gives that
// circuit), nullopt on Cancel or when the editor is shown only. The editor is
// titled with `owner` while it shows the private file.
std::optional<std::vector<std::string>> EditCircuitLines(const std::vector<std::string>& lines,
                                                         const std::string& folder, bool editable,
                                                         const std::string& owner = {});
// A zone's grounding or a function unit's reference connection: the lines in
// the editor's list, the list back on OK.
std::optional<std::vector<std::string>> EditCircuitList(const std::vector<std::string>& lines,
                                                        Opening mode);
// A circuit file of its own (a test generator's): on OK the file the editor
// ended on (Open or Save as may change it).
std::optional<std::string> EditCircuitFile(const std::string& file, const std::string& folder);

} // namespace circuiteditor
