#pragma once
// The system simulation module: one call reads a computation file, builds the
// network, runs the analyses it asks for and writes the result MAT-file.
// Every failure throws matrix::ModuleError with its text; the caller deletes
// the result file then.
#include "platform/matrix/MatValue.h"

#include <filesystem>
#include <span>
#include <string>

namespace yrlapro {

// The most points a time axis or a frequency sweep of a computation may have.
inline constexpr int kMaxAxisPoints = 10'000'000;

// Module life, in the caller's order: initialise, entry, terminate (also after
// a failed entry). The entry refuses to run while the module is not initialised.
void InitializeModule_yrlapro();
void mlfYrlapro(const std::filesystem::path& filin, const std::filesystem::path& filut);
// The same entry called with an argument list: no outputs and at most the two
// file names; a name left out is absent and stops the run with the run time's
// undefined-value error where it is first needed.
void mlxYrlapro(int nlhs, std::span<matrix::MatValue> plhs, int nrhs,
                std::span<const matrix::MatValue> prhs);
void TerminateModule_yrlapro();

} // namespace yrlapro
