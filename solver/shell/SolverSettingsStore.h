#pragma once
// The solver's settings in its settings store: section "Settings" with the
// settings dialog's values and section "LastProject" with the recent
// projects. Values read are kept within the dialog's ranges.
#include "solver/project/SolverSettings.h"

namespace sys {
class Registry;
}

// The per-user folder for projects when the store names none.
std::string DefaultSolverProjectFolder();

// Reads the settings; a missing "Settings" section is created with the
// defaults first.
quill::SolverSettings LoadSolverSettings(sys::Registry& store);
// Writes every stored value but "ShowKavloMeny"; an empty text on success,
// otherwise the reason.
std::string SaveSolverSettings(sys::Registry& store, const quill::SolverSettings& s);

// Shows why the settings could not be written (`reason`; empty when they
// were), once for a run of the same failure: at exit several windows write
// their settings, each into the same file, and the user hears of it once.
void TellSettingsFailure(const std::string& reason);
