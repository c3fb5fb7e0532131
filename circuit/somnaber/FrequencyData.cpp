/*
 * Loads a table of complex values over frequency and decides how to read it from the file's first
 * bytes, not its extension. lasFDAT reads the whole file into memory; a MAT signature sends it to
 * FromMat, which loads the variables from the path again, and anything else goes to FromText,
 * which parses the bytes already read. Both return f and z with the same number of rows, in the
 * file's order and unsorted. Bad contents leave through mlfError, so a caller gets either a
 * complete table or an exception.
 */
#include "circuit/somnaber/FrequencyData.h"

#include "circuit/somnaber/Circuit.h"

#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <vector>

namespace somnaber {

namespace {

// A level 5 MAT-file starts with a 128-byte header whose text begins with "MATLAB"; a shorter file
// is parsed as text even if it begins with that word.
bool LooksLikeMat(const std::string& bytes) {
    return bytes.size() >= 128 && bytes.compare(0, 6, "MATLAB") == 0;
}

FrequencyData FromMat(const std::filesystem::path& file, bool sv) {
    const std::string name = file.string();
    const matrix::MatVariables v = matrix::LoadMatIfPresent(file, {"z", "nf", "fmax", "f"});
    const matrix::MatValue* z = v.Find("z");
    if (!z || !z->IsNumeric())
        matrix::mlfError(SvEn(sv, "Frekvensdata " + name + " har inga värden z",
                              "The frequency data " + name + " hold no values z"));
    FrequencyData d;
    d.z = z->AsComplex();
    // Rows must count frequencies, so a 1×5 z becomes 5×1; a matrix with several rows keeps its
    // columns.
    if (d.z.rows() == 1 && d.z.cols() > 1)
        d.z.transposeInPlace();
    // A non-empty nf takes precedence: f is then not looked at, even if the file has both.
    const matrix::MatValue* nf = v.Find("nf");
    if (nf && !nf->IsEmpty()) {
        const matrix::MatValue* fmax = v.Find("fmax");
        // −1 marks an nf that is not a single number, so the range test below refuses it.
        const double n = nf->IsNumeric() && nf->Numel() == 1 ? nf->AsComplex()(0).real() : -1;
        // The negated comparison also catches NaN, and equality with the row count rules out
        // fractions, so the later cast to Index is exact.
        if (!(n >= 1) || n != double(d.z.rows()) || !fmax || !fmax->IsNumeric() || fmax->Numel() != 1)
            matrix::mlfError(SvEn(sv, "Frekvensdata " + name + ": nf och fmax passar inte till de " +
                                          std::to_string(d.z.rows()) + " värdena",
                                  "The frequency data " + name + ": nf and fmax do not fit the " +
                                      std::to_string(d.z.rows()) + " values"));
        const double top = fmax->AsComplex()(0).real();
        // Both ends are included: nf = 5 and fmax = 100 give 0, 25, 50, 75, 100.
        d.f = Eigen::VectorXd::LinSpaced(Eigen::Index(n), 0.0, top);
        // For a single point LinSpaced returns the upper end, fmax, whereas the grid starts at 0.
        if (n == 1)
            d.f(0) = 0;
    } else {
        const matrix::MatValue* f = v.Find("f");
        if (!f || !f->IsNumeric() || f->Numel() != d.z.rows())
            matrix::mlfError(SvEn(sv, "Frekvensdata " + name + ": f passar inte till de " +
                                          std::to_string(d.z.rows()) + " värdena",
                                  "The frequency data " + name + ": f does not fit the " +
                                      std::to_string(d.z.rows()) + " values"));
        // Flattening accepts f as a row or a column; imaginary parts are dropped.
        d.f = f->AsComplex().real().reshaped();
    }
    return d;
}

FrequencyData FromText(const std::filesystem::path& file, const std::string& text, bool sv) {
    const std::string name = file.string();
    auto where = [&](int lineNo) {
        return SvEn(sv, "Frekvensdata " + name + ", rad ", "The frequency data " + name + ", line ") +
               std::to_string(lineNo) + ": ";
    };
    std::vector<double> rows;
    int lineNo = 0;
    for (std::string_view line : base::LineViews(text)) {
        ++lineNo;
        const std::string_view t = base::TrimBlanks(line);
        // Header lines, and later comment lines, carry no data.
        if (t.empty() || t[0] == '*')
            continue;
        // Numbers are separated by blanks or commas.
        std::string spaced(line);
        // A comma is never a decimal sign here: "1,5" reads as the two numbers 1 and 5.
        std::replace(spaced.begin(), spaced.end(), ',', ' ');
        std::vector<double> numbers;
        for (std::string_view w :
             base::SplitFields(spaced, {.separators = base::FieldRules::Separators::Whitespace})) {
            const auto value = base::ParseDouble(w);
            if (!value)
                matrix::mlfError(where(lineNo) + "\"" + std::string(w) +
                                 SvEn(sv, "\" är inte ett tal", "\" is not a number"));
            numbers.push_back(*value);
        }
        // A line of commas alone passes the blank test above but holds no number.
        if (numbers.empty())
            continue;
        if (numbers.size() != 3)
            matrix::mlfError(where(lineNo) + std::to_string(numbers.size()) +
                             SvEn(sv, " tal där frekvens, realdel och imaginärdel hör hemma",
                                  " numbers where frequency, real and imaginary part belong"));
        rows.insert(rows.end(), numbers.begin(), numbers.end());
    }
    // Each accepted line added exactly three numbers, so the division is exact; a text with only
    // header lines gives an empty table, not an error.
    const Eigen::Index n = Eigen::Index(rows.size() / 3);
    FrequencyData d;
    d.f.resize(n);
    d.z.resize(n, 1);
    for (Eigen::Index k = 0; k < n; ++k) {
        d.f(k) = rows[size_t(3 * k)];
        d.z(k, 0) = {rows[size_t(3 * k + 1)], rows[size_t(3 * k + 2)]};
    }
    return d;
}

} // namespace

FrequencyData lasFDAT(const std::filesystem::path& file, bool swedish) {
    std::string bytes, error;
    if (!base::ReadFile(file, bytes, error, base::FileKind::Data))
        matrix::mlfError("Filen " + file.string() + " kunde inte öppnas");
    return LooksLikeMat(bytes) ? FromMat(file, swedish) : FromText(file, bytes, swedish);
}

} // namespace somnaber
