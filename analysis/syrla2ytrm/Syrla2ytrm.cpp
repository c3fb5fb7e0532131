#include "analysis/syrla2ytrm/Syrla2ytrm.h"

#include "platform/base/Files.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/TextFile.h"

#include <Eigen/LU>

#include <cmath>
#include <complex>

namespace syrla2ytrm {

namespace {

constexpr double Z0 = 50;
constexpr double Rmin = 1e-6;

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The numbers of a data line; blanks, tabs and commas separate them.
Eigen::RowVectorXd Numbers(std::string line) {
    for (char& c : line)
        if (c == ',' || c == '\r')
            c = ' ';
    return matrix::StrToNumRow(line);
}

[[noreturn]] void NoData() {
    matrix::mlfError("Filen innehåller inga data");
}

} // namespace

ParameterFile ParseParameterText(std::string_view text) {
    const std::vector<std::string_view> lines = base::LineViews(text);
    ParameterFile out;
    // The notes run to the first line that is not a note; a blank line ends
    // them too, and the note before it is then taken for the first data line.
    size_t i = 0;
    std::vector<std::string> heads;
    while (i < lines.size()) {
        std::string_view a = lines[i++];
        // Stray carriage returns of a doubled line end are no part of a note.
        while (!a.empty() && a.back() == '\r')
            a.remove_suffix(1);
        if (Blank(a))
            break;
        heads.emplace_back(a);
        if (a.front() != '*')
            break;
    }
    if (heads.empty())
        NoData();
    std::vector<std::string> data{heads.back()};
    heads.pop_back();
    out.Notes = std::move(heads);
    // Later blank and note lines are passed over.
    for (; i < lines.size(); ++i)
        if (!Blank(lines[i]) && lines[i].front() != '*')
            data.emplace_back(lines[i]);

    const Eigen::RowVectorXd first = Numbers(data.front());
    const Eigen::Index cols = first.size();
    if (cols == 0)
        NoData();
    out.Rows.resize(Eigen::Index(data.size()), cols);
    out.Rows.row(0) = first;
    for (size_t r = 1; r < data.size(); ++r) {
        const Eigen::RowVectorXd row = Numbers(data[r]);
        if (row.size() != cols)
            NoData();
        out.Rows.row(Eigen::Index(r)) = row;
    }
    const Eigen::Index values = cols - 1;
    if (values % 2 != 0)
        matrix::mlfError("Udda antal datakolumner (real,imag)");
    // A lower triangle of an n-port holds n(n + 1)/2 elements.
    const Eigen::Index m = values / 2;
    const auto n = Eigen::Index(std::llround(-0.5 + std::sqrt(0.25 + 2.0 * double(m))));
    if (n < 1 || n * (n + 1) / 2 != m)
        matrix::mlfError("Fel antal kolumner");
    return out;
}

void ConvertRows(Eigen::MatrixXd& rows, double omv) {
    const Eigen::Index m = (rows.cols() - 1) / 2;
    const auto n = Eigen::Index(std::llround(-0.5 + std::sqrt(0.25 + 2.0 * double(m))));
    const Eigen::MatrixXcd I = Eigen::MatrixXcd::Identity(n, n);
    auto element = [&](Eigen::Index r, Eigen::Index k) {
        return std::complex<double>(rows(r, 1 + 2 * k), rows(r, 2 + 2 * k));
    };
    // A measured short (0 at a diagonal element of the first row) cannot be
    // inverted; a very small resistance stands in for it.
    if (rows.rows() > 0) {
        Eigen::Index k = 0;
        for (Eigen::Index j = 0; j < n; ++j) {
            if (element(0, k) == std::complex<double>(0, 0))
                rows(0, 1 + 2 * k) = Rmin / Z0;
            k += n - j;
        }
    }
    for (Eigen::Index r = 0; r < rows.rows(); ++r) {
        // Every value of a filter file needs its decimal point.
        if (!std::isfinite(rows(r, 0)))
            matrix::mlfError("Datarad " + std::to_string(r + 1) + " har frekvensen " +
                             matrix::NumToStr(rows(r, 0)));
        Eigen::MatrixXcd P(n, n);
        Eigen::Index k = 0;
        for (Eigen::Index j = 0; j < n; ++j)
            for (Eigen::Index i = j; i < n; ++i, ++k)
                P(i, j) = P(j, i) = element(r, k);
        Eigen::MatrixXcd Q;
        const char* what = nullptr;
        if (omv == 1) {
            const Eigen::MatrixXcd Y = P * Z0;
            const Eigen::FullPivLU<Eigen::MatrixXcd> lu(Y + I);
            if (lu.isInvertible())
                Q = lu.inverse() * (I - Y);
            what = "Y·Z0 + I";
        } else {
            const Eigen::FullPivLU<Eigen::MatrixXcd> lu(I + P);
            if (lu.isInvertible())
                Q = (1 / Z0) * (I - P) * lu.inverse();
            what = "I + S";
        }
        if (Q.size() == 0 || !Q.allFinite())
            matrix::mlfError(std::string("Matrisen ") + what +
                             " går inte att invertera vid frekvensen " +
                             matrix::NumToStr(rows(r, 0)));
        k = 0;
        for (Eigen::Index j = 0; j < n; ++j)
            for (Eigen::Index i = j; i < n; ++i, ++k) {
                rows(r, 1 + 2 * k) = Q(i, j).real();
                rows(r, 2 + 2 * k) = Q(i, j).imag();
            }
    }
}

std::string FormatParameterText(const ParameterFile& file) {
    std::string out;
    for (const std::string& note : file.Notes)
        out += note + "\n";
    for (Eigen::Index r = 0; r < file.Rows.rows(); ++r) {
        if (r > 0)
            out += "\n";
        // "%17.9e", but a blank before every value even when it fills its field,
        // so that readers can always tell the values apart.
        std::string line = matrix::FormatValues(" %16.9e", Eigen::MatrixXd(file.Rows.row(r)));
        if (!line.empty() && line.front() == ' ')
            line.erase(0, 1);
        out += line;
    }
    return out;
}

void mlfSyrla2ytrm(const std::filesystem::path& Sfil, const std::filesystem::path& Yfil,
                   double omv) {
    std::error_code ec;
    if (Sfil == Yfil || std::filesystem::equivalent(Sfil, Yfil, ec))
        matrix::mlfError("Filen '" + Sfil.string() +
                         "' kan inte skrivas över med sin egen omvandling");
    std::string text, error;
    if (!base::ReadFile(Sfil, text, error, base::FileKind::Data))
        matrix::mlfError("Filen '" + Sfil.string() + "' gick inte att öppna");
    ParameterFile file = ParseParameterText(text);
    ConvertRows(file.Rows, omv);
    if (const std::string why = base::WriteFileAtomic(Yfil, FormatParameterText(file));
        !why.empty())
        matrix::mlfError(Yfil.string() + " kunde inte öppnas (" + why + ")");
}

} // namespace syrla2ytrm
