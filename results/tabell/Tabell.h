#pragma once
// Result tables: DC values and sinusoid amplitudes of a result MAT-file, one
// line per table frequency (0 Hz for DC first), real and imaginary part per
// curve. Errors throw matrix::ModuleError.
#include <Eigen/Core>

#include <filesystem>

namespace results {

void InitializeModule_matistabell();
// 1 when the file holds sinusoid frequencies or DC values, else 0.
double mlfMatistabell(const std::filesystem::path& matfilnamn);
void TerminateModule_matistabell();

void InitializeModule_mat2tabell();
// [entries of the node list, of the current list], or [0 0] when the file
// holds neither DC values nor sinusoids and nothing was written.
Eigen::RowVector2d mlfMat2tabell(const std::filesystem::path& matfilnamn,
                                 const std::filesystem::path& Vfil,
                                 const std::filesystem::path& Ifil);
void TerminateModule_mat2tabell();

} // namespace results
