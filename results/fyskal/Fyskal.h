#pragma once
// Scale from spectral densities to the physical spectrum: twice the frequency
// step of a frequency-domain result, else 1. Errors throw matrix::ModuleError.
#include <filesystem>

namespace results {

void InitializeModule_mat2fyskal();
double mlfMat2fyskal(const std::filesystem::path& matfilename);
void TerminateModule_mat2fyskal();

} // namespace results
