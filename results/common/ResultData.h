#pragma once
// Access to the variables of result MAT-files and writing of the result
// column files shared by the conversions. Failures throw matrix::ModuleError.
#include "platform/matrix/MatValue.h"

#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

namespace results {

using Flags = std::vector<bool>;

// The named variables the file holds; a missing one fails at its first use
// (MatVariables::Get: "Undefined variable ...").
matrix::MatVariables LoadResultVariables(const std::filesystem::path& file,
                                         const std::vector<std::string>& names);

// All elements of a numeric variable in column order.
Eigen::VectorXd RealVector(const matrix::MatValue& value);
Eigen::MatrixXd RealMatrix(const matrix::MatValue& value);
Eigen::MatrixXcd ComplexMatrix(const matrix::MatValue& value);
Flags FlagVector(const matrix::MatValue& value);
// A scalar flag; an empty value counts as false.
bool IsTrue(const matrix::MatValue& value);
Eigen::Index CountOf(const Flags& flags, bool state);
// p, q, r → p, p, q, q, r, r: one flag for each real and imaginary column.
Flags DoubledFlags(const Flags& flags);

// Fails unless the matrix has `cols` columns (or is empty when allowEmpty).
void CheckWidth(const Eigen::MatrixXcd& values, Eigen::Index cols, const std::string& name);

// A table with one line per row: each element "%15.6e", except the columns
// marked in `zeroColumns` written as "%3i" of 0; line ends between lines, none
// after the last. Written whole or not at all, as a working file (not flushed
// to disk): the conversions' files, which the presentation reads back at once.
void WriteColumnFile(const std::filesystem::path& file, const Eigen::MatrixXd& table,
                     const Flags& zeroColumns);

// The "%15.6e" text of one value, "." always.
void AppendValueField(std::string& out, double value);

} // namespace results
