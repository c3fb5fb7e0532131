#include "core/yrlapro/Equivalents.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/TextFile.h"

#include <cmath>

namespace yrlapro {

std::vector<Eigen::MatrixXcd> EquivalentImpedances(const NetworkMatrices& m, const Ystrct& Y,
                                                   const Eigen::RowVectorXcd& jw,
                                                   const std::vector<PointRow>& bernoder,
                                                   const PointMasks& masks,
                                                   const std::vector<MeasuredFilter>& PFdata,
                                                   const RunContext& ctx, const CableRun* lines) {
    // No generator, no field and no measured current; the voltage sources stay
    // in the matrices at 0 V.
    NetworkMatrices quiet = m;
    quiet.berIrader.clear();
    CableRun still;
    if (lines) {
        still = *lines;
        still.kabelgen.clear();
        still.data.falttrad.clear();
        still.data.faltonoll.clear();
        for (auto& row : still.data.kablar)
            row[1] = 0;
    }
    Ystrct probe = Y;
    probe.Vdata.clear();
    probe.Idata = {{7, 1, 0, 0, 0, 0, 0}};
    const Eigen::Index nZ = masks.Columns(), nf = jw.size();
    std::vector<Eigen::MatrixXcd> Z(size_t(nf), Eigen::MatrixXcd::Zero(nZ, nZ));
    Eigen::Index k = 0;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        if (!(masks.zn0[i] || masks.znH[i] || masks.znV[i]))
            continue;
        probe.inods = {{bernoder[i][1], bernoder[i][0]}};
        const FreqResult r = bertrans({}, {0}, {}, quiet, probe, jw, bernoder, masks, PFdata, ctx,
                                      lines ? &still : nullptr);
        for (Eigen::Index l = 0; l < nf; ++l)
            Z[size_t(l)].row(k) = r.Uut.row(l);
        ++k;
    }
    return Z;
}

namespace {

// `v` rounded to `digits` significant digits, whatever the locale (strtod
// would stop at the "." under a decimal comma); a value the text does not
// give back (a subnormal from a damaged file) stays as it is.
double Rounded(double v, int digits) {
    return base::ParseDouble(base::FormatG(v, digits)).value_or(v);
}

} // namespace

// Ten significant digits: the highest frequency comes back from angular
// frequencies and is 1000 Hz, not 999.9999999999999 Hz.
std::string FrequencyText(double v) {
    return matrix::NumToStr(Rounded(v, 10));
}

std::vector<std::string> EquivalentInfo(double nP, double nf, double fmax, double sveng) {
    const std::string freq = fmax >= 1000000 ? FrequencyText(fmax * 1e-6) + " MHz"
                                             : FrequencyText(fmax) + " Hz";
    return {SvEn(sveng, "Antal noder: ", "Number of nodes: ") + matrix::NumToStr(nP),
            SvEn(sveng, "Antal frekvenser: ", "Number of frequencies: ") + matrix::NumToStr(nf),
            SvEn(sveng, "Högsta frekvens: ", "Highest frequency: ") + freq};
}

void CheckEquivalentAxis(const Eigen::VectorXd& f, double sveng) {
    const Eigen::Index nf = f.size();
    const double fmax = nf > 0 ? f(nf - 1) : 0;
    // Readers rebuild the frequencies as nf even steps from 0 to fmax; a
    // sweep from 0 Hz starts a millionth of a step above 0.
    const double step = nf > 1 ? fmax / double(nf - 1) : fmax;
    const Eigen::VectorXd even = matrix::linspace(0, fmax, double(std::max<Eigen::Index>(nf, 1)));
    if (nf == 0 || !((f - even).cwiseAbs().maxCoeff() <= 1e-5 * step))
        Fail(SvEn(sveng,
                  "En ekvivalent kräver analysfrekvenser jämnt fördelade från 0 Hz (\"flin\" från "
                  "0)",
                  "An equivalent needs analysis frequencies evenly spaced from 0 Hz (\"flin\" "
                  "from 0)"));
}

void SaveEquivalent(const std::filesystem::path& folder, const Equivalent& e, double sveng) {
    using matrix::MatValue;
    const Eigen::Index nf = e.f.size(), nZ = e.U0.cols();
    // Fifteen digits undo the rounding of the angular frequencies (1000 Hz
    // comes back from 2π·1000 as 999.9999999999999).
    const double fmax = nf > 0 ? Rounded(e.f(nf - 1), 15) : 0;
    const double nP = double(e.nollber.size());
    CheckEquivalentAxis(e.f, sveng);
    std::string info;
    for (const std::string& line : EquivalentInfo(nP, double(nf), fmax, sveng))
        info += line + "\n";
    if (const std::string err = base::WriteFileAtomic(folder / "ekvinfo.txt", info); !err.empty())
        Fail("ekvinfo.txt: " + err);
    Eigen::MatrixXcd pages(nZ, nZ * nf);
    for (Eigen::Index l = 0; l < nf; ++l)
        pages.middleCols(l * nZ, nZ) = e.Z[size_t(l)];
    Eigen::VectorXd mask(Eigen::Index(e.nollber.size()));
    for (size_t i = 0; i < e.nollber.size(); ++i)
        mask(Eigen::Index(i)) = e.nollber[i] ? 1 : 0;
    const std::string typ = SvEn(sveng, "Ekvivalent", "Equivalent");
    Eigen::RowVector2d counts(double(nf), nP);
    matrix::MatVariables v;
    v.Set("U0", MatValue::Complex(e.U0));
    v.Set("nollber", MatValue::Logical(mask));
    v.Set("Z", MatValue::Complex(pages).Reshaped({nZ, nZ, nf}));
    v.Set("nP", MatValue::Scalar(nP));
    v.Set("nf", MatValue::Scalar(double(nf)));
    v.Set("fmax", MatValue::Scalar(fmax));
    v.Set("typ", MatValue::Text(typ));
    v.Set("txt", MatValue::CellRow({MatValue::Text("")}));
    v.Set("Nodnamn", MatValue::CellRow({MatValue::Text("")}));
    v.Set("info", MatValue::CellRow({MatValue::Text(typ), MatValue::Double(counts)}));
    matrix::SaveMat(folder / "ekvdata.mat", v, matrix::MatSaveMode::Write);
}

namespace {

// The text of a number as the run time converts it; a row of numbers on one line.
std::string NumberText(const Eigen::MatrixXd& values) {
    std::string text;
    for (Eigen::Index j = 0; j < values.size(); ++j)
        text += (j ? "  " : "") + matrix::NumToStr(values(j));
    return text;
}

void AddLines(const matrix::MatValue& value, std::string& out) {
    switch (value.Kind()) {
    case matrix::MatKind::Char:
        for (const std::string& row : value.TextRows())
            // A character matrix pads its rows with blanks; the lines do not keep them.
            out += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
        break;
    case matrix::MatKind::Cell:
        for (const matrix::MatValue& item : value.Items()) {
            if (item.Kind() == matrix::MatKind::Char)
                out += item.Text() + "\n";
            else
                AddLines(item, out);
        }
        break;
    case matrix::MatKind::Double:
    case matrix::MatKind::Logical:
        for (Eigen::Index r = 0; r < value.Rows(); ++r)
            out += NumberText(value.Real().row(r)) + "\n";
        break;
    default:
        Fail("ekvinfofil: the information must be texts or numbers, not " + value.Describe());
    }
}

} // namespace

void ekvinfofil(const matrix::MatValue& info, const std::filesystem::path& folder) {
    std::string text;
    AddLines(info, text);
    if (const std::string err = base::WriteFileAtomic(folder / "ekvinfo.txt", text); !err.empty())
        Fail("ekvinfo.txt: " + err);
}

void hittafelfil(double value, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "error.txt";
    std::string text, error;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !base::ReadFile(file, text, error))
        Fail("error.txt: " + error);
    const matrix::FormatArg args[] = {value};
    text += matrix::FormatValues("%i\n", args);
    if (const std::string err = base::WriteFileAtomic(file, text); !err.empty())
        Fail("error.txt: " + err);
}

} // namespace yrlapro
