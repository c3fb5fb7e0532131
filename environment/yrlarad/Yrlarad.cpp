/*
 * Turns the definition in a folder into up to three text files of fixed-width number columns.
 * yrlarad deletes the old files, then passes the definition through Compute and FormatResults, and
 * writes the texts that came back filled. Since reading, computing and formatting end before the
 * first write, an exception in any of them leaves the folder without new result files.
 */
#include "environment/yrlarad/Yrlarad.h"

#include "platform/base/Files.h"
#include "platform/matrix/Module.h"

#include <array>
#include <charconv>
#include <system_error>

namespace yrlarad {

namespace fs = std::filesystem;

namespace {

// One value as "%17.8e": two exponent digits at least, right-aligned in 17.
void AppendValue(std::string& out, double v) {
    // The longest finite value, such as -1.50000000e-100, takes 16 characters, so at least one
    // blank parts neighbouring columns. 1.5 becomes 1.50000000e+00, 14 characters behind 3 blanks.
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                         std::chars_format::scientific, 8);
    const size_t n = ec == std::errc() ? size_t(end - buf.data()) : 0;
    if (n < 17)
        out.append(17 - n, ' ');
    out.append(buf.data(), n);
}

// Rows on lines separated by "\n", none after the last.
std::string RowsText(const Eigen::MatrixXd& rows) {
    std::string out;
    out.reserve(size_t(rows.size()) * 17 + size_t(rows.rows()));
    for (Eigen::Index i = 0; i < rows.rows(); ++i) {
        if (i > 0)
            out += '\n';
        for (Eigen::Index j = 0; j < rows.cols(); ++j)
            AppendValue(out, rows(i, j));
    }
    return out;
}

} // namespace

Results Compute(const Definition& d) {
    // This branch fills Y alone; without maxlevel FormatResults gives at most the frad text.
    if (const auto* immunity = std::get_if<Immunity>(&d)) {
        const Curve lines = ImmunitySpectrum(*immunity);
        Results r;
        r.Y = FiniteRows(lines.f, lines.v);
        return r;
    }
    return ReceptionLevels(std::get<Reception>(d));
}

ResultTexts FormatResults(const Results& r) {
    ResultTexts t;
    if (r.Y.rows() > 0)
        t.frad = RowsText(r.Y);
    if (!r.maxlevel)
        return t;
    if (r.ITU.rows() > 0)
        t.fITU = RowsText(r.ITU);
    // The first line gives the column count.
    if (r.Y.rows() > 0 && r.ymin) {
        // Two horizontal lines from fFirst to fLast: with frequencies 1 to 9, maxlevel 60 and ymin
        // 40 the rows are 3 3 3, 1 60 40 and 9 60 40.
        Eigen::MatrixXd k(3, 3);
        k << 3, 3, 3, r.fFirst, *r.maxlevel, *r.ymin, r.fLast, *r.maxlevel, *r.ymin;
        t.fkonst = RowsText(k);
    } else {
        Eigen::MatrixXd k(3, 2);
        k << 2, 2, r.fFirst, *r.maxlevel, r.fLast, *r.maxlevel;
        t.fkonst = RowsText(k);
    }
    return t;
}

void yrlarad(const fs::path& folder) {
    const std::array<std::pair<const char*, std::optional<std::string> ResultTexts::*>, 3> files{
        {{"frad.dat", &ResultTexts::frad},
         {"fITU.dat", &ResultTexts::fITU},
         {"fkonst.dat", &ResultTexts::fkonst}}};
    // What is there afterwards belongs to this run.
    for (const auto& [name, member] : files) {
        // The overload with an error code does not throw, and a file that is absent is no error.
        std::error_code ec;
        fs::remove(folder / name, ec);
    }
    const ResultTexts texts = FormatResults(Compute(ReadDefinition(folder)));
    for (const auto& [name, member] : files) {
        if (!(texts.*member))
            continue;
        const fs::path p = folder / name;
        const std::string error = base::WriteFileAtomic(p, *(texts.*member));
        if (!error.empty())
            throw matrix::ModuleError(p.string() + ": cannot be written (" + error + ")");
    }
}

} // namespace yrlarad
