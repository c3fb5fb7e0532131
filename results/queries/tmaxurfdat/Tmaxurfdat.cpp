/*
 * Estimates a time window from frequency data in one of three ways. A matrix file with a point
 * count has its spectrum transformed back to time, and the window is three times the duration of
 * the significant signal. With a stored axis, or a text file, the window is the inverse of the
 * smallest frequency step. If loading or evaluating the matrix file throws, the same path is read
 * as text.
 */
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"

#include "core/dsp/Signal.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <vector>

namespace tmaxurfdat {

namespace {

// 1 / the smallest step of an ascending axis; 0 without one.
double FromAxis(const std::vector<double>& f) {
    if (f.size() < 2)
        return 0.0;
    double step = f[1] - f[0];
    // One step that is zero or negative pulls the minimum to 0 or below and makes the result 0.
    // For 0, 10, 15, 30 the smallest step is 5 and the window 0.2.
    for (size_t i = 1; i < f.size(); ++i)
        step = std::min(step, f[i] - f[i - 1]);
    return step > 0 ? 1 / step : 0.0;
}

std::vector<double> Values(const matrix::MatValue& v) {
    const Eigen::MatrixXd& m = v.Real();
    return std::vector<double>(m.data(), m.data() + m.size());
}

double FromSpectrum(const matrix::MatValue& U0, double nf, double fmax) {
    // A count beyond any spectrum (or no number) is no count: checked before conversion.
    if (!(nf >= 2 && nf <= double(std::numeric_limits<int>::max())) || !(fmax > 0) || U0.IsEmpty())
        return 0.0;
    const long n = long(nf);
    // The inverse of the frequency step: 101 points up to 100 give a step of 1, tmax 1, 200
    // samples and dt = 1/199.
    const double tmax = 1 / (fmax / double(n - 1));
    const long samples = 2 * (n - 1);
    const double dt = samples > 1 ? tmax / double(samples - 1) : 0.0;
    const Eigen::MatrixXd Ut = dsp::fifft(U0.AsComplex(), tmax);
    if (Ut.size() == 0)
        return 0.0;
    // The limit is a twentieth of the largest magnitude, whatever the sign.
    const double limit = Ut.cwiseAbs().maxCoeff() / 20;
    // Scans to the end, so a late echo above the limit extends the window past earlier quiet
    // stretches.
    long last = -1;
    for (long i = 0; i < Ut.size(); ++i)
        if (std::abs(Ut(i)) >= limit)
            last = i;
    // a is the 1-based index just before that sample; t(a) = (a - 1)·dt.
    const long a = last;
    if (a < 1)
        return 0.0;
    // With dt = 1/199 and the last significant sample at 0-based index 50, a is 50 and the window
    // 3 · 49 / 199, about 0.74.
    return 3 * double(a - 1) * dt;
}

double FromText(const std::filesystem::path& file) {
    std::string text, error;
    if (!base::ReadFile(file, text, error, base::FileKind::Data))
        throw matrix::ModuleError("Filen " + file.string() + " kunde inte öppnas: " + error);
    std::vector<double> f;
    bool data = false;
    for (const std::string& line : base::SplitLines(text)) {
        const std::string_view t = base::TrimBlanks(line);
        // Blank lines and lines starting with '*' are skipped as a heading only until the first
        // data line. Later blank lines are still passed over as empty rows, but a later '*' line
        // fails as a number.
        if (!data && (t.empty() || t.front() == '*'))
            continue;
        data = true;
        std::vector<double> row;
        std::string word;
        // An empty word is ignored, so runs of separators count as one: "10, 0.5 0.1" gives three
        // values. The call after the loop stores the last word of the line.
        auto flush = [&] {
            if (word.empty())
                return;
            const std::optional<double> v = base::ParseDouble(word);
            if (!v)
                throw matrix::ModuleError("Not a number in " + file.string() + ": " + word);
            row.push_back(*v);
            word.clear();
        };
        for (char c : t) {
            if (c == ' ' || c == '\t' || c == ',')
                flush();
            else
                word += c;
        }
        flush();
        if (row.empty())
            continue;
        if (row.size() != 3)
            throw matrix::ModuleError("A row of " + file.string() + " does not hold three values");
        f.push_back(row[0]);
    }
    return FromAxis(f);
}

} // namespace

double mlfTmaxurfdat(const std::filesystem::path& Fdatnamn) {
    std::optional<matrix::MatVariables> vars;
    try {
        vars = matrix::LoadMat(Fdatnamn);
    } catch (const std::exception&) {
        return FromText(Fdatnamn);
    }
    try {
        const matrix::MatValue& typ = vars->Get("typ");
        // Two characters are enough, so every "typ" beginning with FD in either case is accepted.
        // A numeric "typ" gives no head and ends in the error at the bottom.
        std::string head = typ.Kind() == matrix::MatKind::Char ? typ.Text().substr(0, 2) : "";
        head = base::AsciiUpper(head);
        if (head == "FD") {
            const matrix::MatValue* nf = vars->Find("nf");
            if (nf && !nf->IsEmpty())
                return FromSpectrum(vars->Get("U0"), nf->ToScalar(), vars->Get("fmax").ToScalar());
            return FromAxis(Values(vars->Get("f")));
        }
    } catch (const std::exception&) {
        return FromText(Fdatnamn);
    }
    // Stands outside the try block; inside it, this error would be caught and the matrix file read
    // as text.
    throw matrix::ModuleError("One or more output arguments not assigned during call to "
                              "'tmaxurfdat'.");
}

} // namespace tmaxurfdat
