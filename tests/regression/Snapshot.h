#pragma once
// The results of one regression deck as named quantities, their text form (the
// ".expected" files) and the comparison that reports every difference.
#include "platform/matrix/MatValue.h"

#include <complex>
#include <functional>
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

// What the columns of a real matrix stand for, where they are not plain
// numbers of one scale: each field takes one or two columns and belongs to a
// physical quantity (`group`), whose largest magnitude over the matrix is the
// scale its values are judged on. A phase counts only as much as its magnitude
// does, and a level in dB as the linear quantity it stands for.
enum class FieldUse {
    Plain,      // one column
    ReIm,       // real and imaginary part
    MagDegrees, // magnitude and phase in degrees
    PowerDb,    // 10 log10 of a power-like quantity
};
struct Field {
    FieldUse use = FieldUse::Plain;
    int column = 0; // 0-based
    int group = 0;  // fields of one group share their scale
};
// The fields of a matrix, the columns of a two-column field side by side.
using ColumnLayout = std::vector<Field>;
// Layouts by the name of a quantity without its index ("farfield" for
// "farfield[3]", not for "farfield[3].marker"), made for the matrix's column count. A quantity
// without one is plain numbers of one scale.
using ColumnLayouts = std::vector<std::pair<std::string, std::function<ColumnLayout(long cols)>>>;

// The blocks of the wire solver's four result files as the decks name them
// ("current[k]", "farfield[k]", "nearfield[k]", "sparam[k]"), by their header
// lines: a current's or a field's magnitude and phase are judged as the
// complex value they make, gains and cross-sections in dB as powers, and
// positions, currents, E and H each on their own scale.
const ColumnLayouts& SolverResultLayouts();

// One line per difference (deck, quantity, index, expected, got, relative
// error), at most `limit` lines and a count of the rest; empty when equal.
std::string CompareSnapshots(const std::string& deck, const Snapshot& expected, const Snapshot& got,
                             const ColumnLayouts& layouts = {}, int limit = 20);

} // namespace regression
