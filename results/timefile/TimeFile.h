#pragma once
// Time-domain column files from result MAT-files: time-domain runs as stored,
// other runs synthesised from spectra, DC values, sinusoids and periodic
// responses on one time axis. Errors throw matrix::ModuleError.
#include "results/common/ResultData.h"

#include <Eigen/Core>

#include <filesystem>

namespace results {

void InitializeModule_mat2timefile();
// System results: [columns of the voltage file, of the current file] after
// the time column, or [0 0] when nothing was written. With `kept` the files'
// tables go there unwritten.
Eigen::RowVector2d mlfMat2timefile(const std::filesystem::path& matfilename,
                                   const std::filesystem::path& Vtdata,
                                   const std::filesystem::path& Itdata,
                                   ColumnTables* kept = nullptr);
void TerminateModule_mat2timefile();

void InitializeModule_matsom2timefile();
// Circuit results: [voltage curves, current curves], or [0 0] for a sweep or
// when the file holds nothing to convert.
Eigen::RowVector2d mlfMatsom2timefile(const std::filesystem::path& matfilename,
                                      const std::filesystem::path& Vtdata,
                                      const std::filesystem::path& Itdata);
void TerminateModule_matsom2timefile();

} // namespace results
