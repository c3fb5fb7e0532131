/*
 * Builds a numeric table from a matrix file in memory and writes it in one go as fixed-width text.
 * The prefix of "typ" selects the values and the layout: two columns for time data, three for
 * impedance, and two or three for frequency data depending on how the axis is stored. A stored
 * axis is preferred; otherwise one is computed from a count and an end value. The output file is
 * touched only after the table is complete, so the returns of 0 and the length errors leave an
 * older file in place.
 */
#include "results/queries/matdata/Matdata.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace matdata {

namespace {

// Larger axes than this are refused before anything is allocated.
constexpr double MaxPoints = 1e8;

// A variable that is absent and one that is stored empty are treated alike, which lets the caller
// fall through to the next source of an axis.
bool Empty(const matrix::MatVariables& v, const char* name) {
    const matrix::MatValue* m = v.Find(name);
    return !m || m->IsEmpty();
}

// Reads the first element without a size check, so callers test the variable with Empty first.
double Scalar(const matrix::MatVariables& v, const char* name) {
    return v.Get(name).Real()(0);
}

// nt or nf points evenly spaced from 0 to the end value, both ends included.
Eigen::VectorXd EvenAxis(double count, double end, const char* name) {
    // Written as a negation so that a NaN count is refused too. A count of 5 with end value 2
    // gives 0, 0.5, 1, 1.5, 2.
    if (!(count >= 1) || count > MaxPoints || count != std::floor(count))
        throw matrix::ModuleError(std::string("Invalid number of points in ") + name + ".");
    return matrix::linspace(0, end, count);
}

// Flattens row vectors and matrices alike, column by column. The returned vector owns its data, so
// the map onto the local matrix does not outlive it.
Eigen::VectorXcd Column(const matrix::MatValue& m) {
    const Eigen::MatrixXcd c = m.AsComplex();
    return Eigen::Map<const Eigen::VectorXcd>(c.data(), c.size());
}

Eigen::VectorXd Column(const Eigen::MatrixXd& m) {
    return Eigen::Map<const Eigen::VectorXd>(m.data(), m.size());
}

// Must run before the columns are joined with <<, because Eigen requires the blocks to have equal
// heights and checks that at most by an assertion.
void CheckLengths(const Eigen::VectorXd& axis, const Eigen::VectorXcd& values) {
    if (axis.size() != values.size())
        throw matrix::ModuleError("All matrices on a row in the bracketed expression must have "
                                  "the same number of rows.");
}

} // namespace

int mlfMatdata(const std::filesystem::path& matfilnamn, const std::filesystem::path& utdatanamn) {
    // Loads everything, because which variables are needed is known only after "typ" has been
    // read.
    const matrix::MatVariables v = matrix::LoadMat(matfilnamn);
    const matrix::MatValue& typ = v.Get("typ");
    if (typ.IsEmpty() || typ.Kind() != matrix::MatKind::Char)
        return 0;
    std::string u = typ.Text();
    u = base::AsciiUpper(u);
    auto starts = [&](const char* p) { return u.rfind(p, 0) == 0; };

    Eigen::MatrixXd table;
    if (starts("T")) {
        const Eigen::VectorXcd U0 = Column(v.Get("U0"));
        Eigen::VectorXd t;
        if (!Empty(v, "t"))
            t = Column(v.Get("t").Real());
        else if (!Empty(v, "nt") && !Empty(v, "tmax"))
            t = EvenAxis(Scalar(v, "nt"), Scalar(v, "tmax"), "nt");
        else
            return 0;
        CheckLengths(t, U0);
        table.resize(t.size(), 2);
        // Only the real part of the time values is kept.
        table << t, U0.real();
    } else if (starts("FD") || starts("Z")) {
        // Both kinds share the axis handling; they differ in the variable read and, with a stored
        // axis, in the columns written.
        const bool impedance = !starts("FD");
        const Eigen::VectorXcd values = Column(v.Get(impedance ? "Z" : "U0"));
        if (!Empty(v, "f")) {
            const Eigen::VectorXd f = Column(v.Get("f").Real());
            CheckLengths(f, values);
            if (impedance) {
                table.resize(f.size(), 3);
                table << f, values.real(), values.imag();
            } else {
                // A stored axis gives the magnitude only.
                table.resize(f.size(), 2);
                table << f, values.cwiseAbs();
            }
        } else if (!Empty(v, "nf") && !Empty(v, "fmax")) {
            const Eigen::VectorXd f = EvenAxis(Scalar(v, "nf"), Scalar(v, "fmax"), "nf");
            CheckLengths(f, values);
            table.resize(f.size(), 3);
            table << f, values.real(), values.imag();
        } else {
            return 0;
        }
    } else {
        return 0;
    }

    // Line ends go between the rows, so the last row has none. Each value fills 13 characters, and
    // even -1.0000e-100 takes only 12, so neighbouring columns stay separated by a blank.
    std::string text;
    for (Eigen::Index r = 0; r < table.rows(); ++r) {
        if (r > 0)
            text += '\n';
        for (Eigen::Index c = 0; c < table.cols(); ++c)
            text += matrix::FormatValues("%13.4e", Eigen::MatrixXd::Constant(1, 1, table(r, c)));
    }
    const std::string error = base::WriteFileAtomic(utdatanamn, text);
    if (!error.empty())
        throw matrix::ModuleError("The file " + utdatanamn.string() + " could not be written: " +
                                  error);
    return int(table.cols());
}

} // namespace matdata
