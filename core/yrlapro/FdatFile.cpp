#include "core/yrlapro/FdatFile.h"

#include "core/yrlapro/Generators.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Numerics.h"

#include <Eigen/LU>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

namespace yrlapro {

namespace {

using matrix::MatValue;
using matrix::MatVariables;

// Far more points than any analysis asks for; a count above it is damage.
constexpr double kMaxDataPoints = 1e7;

std::string FdatWhere(const std::string& name, const std::string& variable) {
    return "The frequency-data file " + name + ": the variable " + variable;
}

// A stored vector of numbers (a row or a column), finite.
Eigen::VectorXd StoredVector(const MatVariables& v, const std::string& var,
                             const std::string& name) {
    const MatValue& x = v.Get(var);
    if (!x.IsNumeric() || x.Kind() == matrix::MatKind::Complex ||
        (x.Rows() > 1 && x.Cols() > 1) || x.Dimensions().size() > 2)
        Fail(FdatWhere(name, var) + " is not a row or column of real numbers");
    const Eigen::MatrixXd& m = x.Real();
    if (!m.allFinite())
        Fail(FdatWhere(name, var) + " holds a value that is not finite");
    return Eigen::Map<const Eigen::VectorXd>(m.data(), m.size());
}

double StoredScalar(const MatVariables& v, const std::string& var, const std::string& name) {
    const MatValue& x = v.Get(var);
    if (!x.IsNumeric() || x.Kind() == matrix::MatKind::Complex || x.Numel() != 1 ||
        !std::isfinite(x.Real()(0, 0)))
        Fail(FdatWhere(name, var) + " is not one finite number");
    return x.Real()(0, 0);
}

// A stored two-dimensional table of `rows` rows.
Eigen::MatrixXcd StoredTable(const MatVariables& v, const std::string& var, Eigen::Index rows,
                             const std::string& name) {
    const MatValue& x = v.Get(var);
    if (!x.IsNumeric() || x.Dimensions().size() > 2 || x.Rows() != rows)
        Fail(FdatWhere(name, var) + " has " + std::to_string(x.Rows()) + " rows where " +
             std::to_string(rows) + " frequencies are stored");
    const Eigen::MatrixXcd z = x.AsComplex();
    if (!z.allFinite())
        Fail(FdatWhere(name, var) + " holds a value that is not finite");
    return z;
}

// nf points from 0 to fmax, both included.
Eigen::VectorXd EvenAxis(const MatVariables& v, const std::string& name) {
    const double nf = StoredScalar(v, "nf", name);
    const double fmax = StoredScalar(v, "fmax", name);
    if (!(nf >= 1 && nf <= kMaxDataPoints && nf == std::floor(nf)))
        Fail(FdatWhere(name, "nf") + " is not a count of frequencies (" +
             base::FormatShortest(nf) + ")");
    if (!(fmax >= 0))
        Fail(FdatWhere(name, "fmax") + " is below 0 Hz");
    return matrix::linspace(0, fmax, nf);
}

// The MAT-file forms, by the first letter of `typ`; nothing when the file is
// no MAT-file or lacks `typ`, so that it is read as text.
std::optional<FdatTable> MatForm(const std::filesystem::path& path, const std::string& name) {
    MatVariables v;
    try {
        v = matrix::LoadMatIfPresent(path, {"typ", "U0", "nf", "fmax", "I0", "f", "z"});
    } catch (const matrix::ModuleError&) {
        return std::nullopt;
    }
    // A file without a title is taken by what it holds (older generator files
    // store U0 alone).
    const MatValue* typ = v.Find("typ");
    std::string t;
    if (typ && typ->Kind() == matrix::MatKind::Char && !typ->TextRows().empty())
        t = typ->TextRows()[0];
    const char kind = !t.empty() ? t[0] : v.Contains("U0") ? 'E' : ' ';
    auto need = [&](std::initializer_list<const char*> vars) {
        for (const char* var : vars)
            if (!v.Contains(var))
                Fail("The frequency-data file " + name + " lacks the variable " + var);
    };
    // nf points from 0 to fmax, or the stored f where nf is absent or empty.
    auto axis = [&]() {
        const MatValue* nf = v.Find("nf");
        if (nf && !nf->IsEmpty()) {
            need({"fmax"});
            return EvenAxis(v, name);
        }
        need({"f"});
        return StoredVector(v, "f", name);
    };
    const char* value = kind == 'E' ? "U0" : kind == 'M' ? "I0" : "z";
    need({value});
    FdatTable d;
    d.kind = kind;
    if (kind == 'M') {
        need({"f"});
        d.f = StoredVector(v, "f", name);
    } else {
        d.f = axis();
    }
    d.z = StoredTable(v, value, d.f.size(), name);
    if (d.z.rows() == 0 || d.z.cols() == 0)
        Fail(FdatWhere(name, value) + " holds no values");
    return d;
}

} // namespace

GeneratorFiles RunGeneratorFiles(const std::vector<std::string>* filnamn,
                                 std::filesystem::path folder) {
    GeneratorFiles files{filnamn, std::move(folder)};
    files.readFdat = [](const std::filesystem::path& path, const std::string& name) {
        FdatTable d = lasFDAT(path, name);
        return pulses::FdatData{std::move(d.f), std::move(d.z)};
    };
    return files;
}

FdatTable lasFDAT(const std::filesystem::path& path, const std::string& name) {
    if (std::optional<FdatTable> d = MatForm(path, name))
        return *d;
    std::string text, error;
    if (!base::ReadFile(path, text, error))
        Fail("Filen " + name + " kunde inte öppnas");
    const Eigen::MatrixXd m = DataRows(text, name, true);
    if (m.rows() == 0)
        Fail("The frequency-data file " + name + " holds no data rows");
    if (m.cols() != 3)
        Fail("The frequency-data file " + name +
             " needs a frequency, a real and an imaginary part on every line");
    if (!m.allFinite())
        Fail("The frequency-data file " + name + " holds a value that is not finite");
    FdatTable d;
    d.f = m.col(0);
    d.z = m.col(1).cast<std::complex<double>>() + std::complex<double>(0, 1) * m.col(2);
    return d;
}

void MoMekvber(const std::filesystem::path& matfil, const std::string& genfun,
               const std::string& name) {
    using cd = std::complex<double>;
    const std::vector<double> g = lasradNum(genfun);
    if (g.empty() || !std::isfinite(g[0]))
        Fail("The wire-solver cable " + name + " has no waveform line");
    // Checked as a number first: converting a code beyond int's range is undefined.
    if (!(g[0] == std::floor(g[0]) && ((g[0] >= 0 && g[0] < 9) || g[0] == 14)))
        Fail("The wire-solver cable " + name + ": waveform code " + base::FormatShortest(g[0]) +
             " has no spectrum for a wire-solver equivalent (codes 0 to 8 and 14 have)");
    const int code = int(g[0]);
    const MatVariables v = matrix::LoadMatIfPresent(matfil, {"f", "fMoM", "Ifr", "Ohm"});
    for (const char* var : {"f", "Ifr", "Ohm"})
        if (!v.Contains(var) && !(std::string(var) == "f" && v.Contains("fMoM")))
            Fail("The wire-solver file " + name + " lacks the variable " + var);
    // The solver's frequencies, kept once; every call derives f from them.
    const bool kept = v.Contains("fMoM");
    const Eigen::VectorXd fs = StoredVector(v, kept ? "fMoM" : "f", name);
    const Eigen::Index nf = fs.size();
    if (nf == 0)
        Fail("The wire-solver file " + name + " holds no frequencies");
    const MatValue& ifr = v.Get("Ifr");
    if (!ifr.IsNumeric() || ifr.Dimensions().size() > 2 || ifr.Rows() != nf || ifr.Cols() != 6)
        Fail(FdatWhere(name, "Ifr") + " is " + ifr.Describe() + " where " + std::to_string(nf) +
             "x6 currents are needed");
    const Eigen::MatrixXcd I = ifr.AsComplex();
    const double R = StoredScalar(v, "Ohm", name);
    if (!I.allFinite() || R == 0)
        Fail("The wire-solver file " + name + " holds currents or a resistance that cannot be used");
    Eigen::VectorXd f = fs;
    Eigen::RowVectorXcd s(nf);
    if (code == 14) {
        f(0) *= 0.999999;
        s.setConstant(g.size() > 1 ? g[1] : 0.0);
    } else {
        f(0) = 0;
        const Eigen::RowVectorXcd jw = cd(0, 2 * std::numbers::pi) * f.transpose().cast<cd>();
        s = fgenerator(jw, GenRow(g.begin(), g.end()), GeneratorFiles{}).z;
    }
    Eigen::MatrixXcd I0(nf, 2);
    Eigen::MatrixXcd Z(2, 2 * nf);
    for (Eigen::Index k = 0; k < nf; ++k) {
        // The ends' Norton admittance: a load R at end 1 (end 2 shorted) gives
        // I3 = I1 - y11 R I3 and I4 = I2 - y21 R I3, and the same at end 2.
        // Its source admittance in the network is this Y: a Y of the opposite
        // sign fed the loaded ends' currents back with the wrong sign.
        const cd y11 = (I(k, 0) / I(k, 2) - 1.0) / R;
        const cd y22 = (I(k, 1) / I(k, 5) - 1.0) / R;
        const cd y21 = (I(k, 1) - I(k, 3)) / I(k, 2) / R;
        const cd y12 = (I(k, 0) - I(k, 4)) / I(k, 5) / R;
        const cd ym = (y12 + y21) / 2.0;
        const cd det = y11 * y22 - ym * ym;
        if (!std::isfinite(std::abs(det)) || std::abs(det) == 0)
            Fail("The wire-solver file " + name + ": the admittance of the cable ends is singular at " +
                 base::FormatShortest(fs(k)) + " Hz");
        Z.block(0, 2 * k, 2, 2) << y22 / det, -ym / det, -ym / det, y11 / det;
        I0(k, 0) = s(k) * I(k, 0);
        I0(k, 1) = s(k) * I(k, 1);
    }
    MatVariables out;
    out.Set("f", MatValue::Double(Eigen::MatrixXd(f)));
    out.Set("I0", MatValue::Complex(I0));
    out.Set("Z", MatValue::Complex(Z).Reshaped({2, 2, nf}));
    if (!kept)
        out.Set("fMoM", MatValue::Double(Eigen::MatrixXd(fs)));
    matrix::SaveMat(matfil, out, matrix::MatSaveMode::Update);
}

} // namespace yrlapro
