#pragma once
// The system simulation module: one call reads a computation file, builds the
// network, runs the analyses it asks for and writes the result MAT-file.
// Every failure throws matrix::ModuleError with its text; the caller deletes
// the result file then.
#include <filesystem>
#include <string>

namespace yrlapro {

// Module life, in the caller's order: initialise, entry, terminate (also after
// a failed entry). The entry refuses to run while the module is not initialised.
void InitializeModule_yrlapro();
void mlfYrlapro(const std::filesystem::path& filin, const std::filesystem::path& filut);
void TerminateModule_yrlapro();

} // namespace yrlapro
