#pragma once
// The results of one regression deck as named quantities, their text form (the
// ".expected" files) and the comparison that reports every difference.
#include "platform/matrix/MatValue.h"

#include <complex>
#include <string>
#include <string_view>
#include <vector>

namespace regression {

enum class QuantityKind { Real, Complex, Text };

// A matrix of numbers (column order) or a list of text rows.
struct Quantity {
    std::string name;
    QuantityKind kind = QuantityKind::Real;
    long rows = 0, cols = 0;
    std::vector<std::complex<double>> values; // Real: imaginary parts 0
    std::vector<std::string> text;
};

struct Snapshot {
    std::vector<Quantity> quantities;

    void AddReal(const std::string& name, const Eigen::MatrixXd& m);
    void AddComplex(const std::string& name, const Eigen::MatrixXcd& m);
    void AddText(const std::string& name, std::vector<std::string> rows);
    // Every variable of a MAT-file: cells as "name{k}", structs as "name(k).field".
    void AddMat(const matrix::MatVariables& vars);
    void AddMat(const std::string& name, const matrix::MatValue& v);
};

// The ".expected" text: "name rows cols kind", then one line per value
// ("re" or "re im", shortest round-trip form) or per text row ("|row").
std::string SnapshotText(const Snapshot& s, const std::string& title);
// The reverse; false with the line and reason in `error`.
bool ReadSnapshotText(std::string_view text, Snapshot& out, std::string& error);

// Relative tolerance of the comparison, and the floor below which a value
// counts as zero: this fraction of the largest magnitude of its quantity.
inline constexpr double kRelativeTolerance = 1e-12;
inline constexpr double kZeroFraction = 1e-2;

// One line per difference (deck, quantity, index, expected, got, relative
// error), at most `limit` lines and a count of the rest; empty when equal.
std::string CompareSnapshots(const std::string& deck, const Snapshot& expected, const Snapshot& got,
                             int limit = 20);

} // namespace regression
