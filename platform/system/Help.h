#pragma once
// The help call of every dialog's Help button: opens a compiled HTML help file
// from the program folder in an installed viewer, at a context number.
#include <string_view>

namespace sys {

inline constexpr std::string_view kHelpFile = "YRLA.CHM";

// Opens `helpFile` (a file name in the program folder) at `context`; a context
// of 0 or below opens the file at its start. Viewers looked for on PATH, in
// order: xchm (given "-c <context>"), then kchmviewer (given the file only: it
// has no option for a context number). The current folder is not changed. A missing file, no viewer or a viewer that
// does not start is told in a message box. Returns true when a viewer started.
bool ShowHelp(int context, std::string_view helpFile = kHelpFile);

// A viewer that ShowHelp started is still running.
bool HelpViewerRunning();

} // namespace sys
