#pragma once
// The circuit editor as the object dialogs reach it. Its library sets these
// at start-up; while one is empty the dialog's button says the editor is not
// available.
#include "model/Project.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace circuitediting {

// A zone's grounding (reference plane) or a function unit's reference
// connection: the list in, the edited list on OK, nullopt on Cancel.
extern std::function<std::optional<TextList>(const TextList& lines, bool grounding)> EditList;
// A circuit handed over through a private file: the lines in, the lines of the
// file the editor ended on after OK; with editable false it is only shown.
// `owner` names what the circuit belongs to ("Port: P1"), for the editor's
// title in place of the private file.
extern std::function<std::optional<TextList>(const TextList& lines, const std::string& folder,
                                             bool editable, const std::string& owner)>
    EditLines;
// A circuit file of its own: the file the editor ended on after OK.
extern std::function<std::optional<std::string>(const std::string& file, const std::string& folder)>
    EditFile;

// Enables a button that opens the editor when its hook is set, else marks it
// not available.
void ShowAvailable(QWidget* button, bool available);

} // namespace circuitediting
