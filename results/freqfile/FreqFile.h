#pragma once
// Frequency-domain column files from result MAT-files: time runs transformed,
// sweeps as stored, and sinusoids, DC values and periodic harmonics drawn as
// narrow rectangles of width df on the sweep (or on zero without a sweep).
// Errors throw matrix::ModuleError.
#include "results/common/ResultData.h"

#include <Eigen/Core>

#include <filesystem>

namespace results {

void InitializeModule_mat2freqfile();
// System results: [entries of the node list, of the current list], or [0 0]
// when the file holds nothing to convert and nothing was written. With `kept`
// the files' tables go there unwritten.
Eigen::RowVector2d mlfMat2freqfile(const std::filesystem::path& matfilename,
                                   const std::filesystem::path& Vfdata,
                                   const std::filesystem::path& Ifdata,
                                   ColumnTables* kept = nullptr);
void TerminateModule_mat2freqfile();

void InitializeModule_matsom2freqfile();
// Circuit results: [voltage curves, current curves].
Eigen::RowVector2d mlfMatsom2freqfile(const std::filesystem::path& matfilename,
                                      const std::filesystem::path& Vfdata,
                                      const std::filesystem::path& Ifdata);
void TerminateModule_matsom2freqfile();

} // namespace results
