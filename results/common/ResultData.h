#pragma once
// Access to the variables of result MAT-files and writing of the result
// column files shared by the conversions. Failures throw matrix::ModuleError.
#include "platform/matrix/MatValue.h"

#include <Eigen/Core>

#include <filesystem>
#include <optional>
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
// The same without a copy where the value holds real numbers (a complex
// value's real part goes into `room`).
const Eigen::MatrixXd& RealMatrixOf(const matrix::MatValue& value, Eigen::MatrixXd& room);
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
// The number that text reads back as (the reader's rounding to seven
// figures); nullopt for a text that is no number (inf, nan).
std::optional<double> ValueAsWritten(double value);

// A conversion's column file as a table, for a caller that makes its curves
// from it instead of reading the file back.
struct ColumnTable {
    std::filesystem::path file;
    Eigen::MatrixXd values;
    Flags zeroColumns;
};
using ColumnTables = std::vector<ColumnTable>;

// A table of `rows` by `cols` for a conversion's file, its values still to be
// set: hundreds of megabytes for thousands of curves, its pages taken large
// and faulted in on the worker threads.
Eigen::MatrixXd ColumnFileTable(Eigen::Index rows, Eigen::Index cols);

// WriteColumnFile, or the table put into `kept` unwritten when it is given.
void WriteOrKeepColumnFile(const std::filesystem::path& file, Eigen::MatrixXd&& table,
                           Flags&& zeroColumns, ColumnTables* kept);
// The table kept for `file`; null when none is.
const ColumnTable* KeptTable(const ColumnTables& kept, const std::filesystem::path& file);

} // namespace results
