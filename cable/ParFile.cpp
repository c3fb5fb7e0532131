#include "cable/ParFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cable {

namespace {

constexpr int kFormatNotCorrect = 50;
constexpr int kInvalidMatrixNumbers = 382;

bool IsNote(std::string_view line) {
    return !line.empty() && line.front() == '*';
}

// Fields separated by blanks, tabs or ";", as the column-file checks split them.
std::vector<std::string_view> SplitFields(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(separators, pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(separators, start);
        fields.push_back(line.substr(start, end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return fields;
}

// A number with "," or "." as decimal mark.
std::optional<double> ParseEitherMark(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        if (c == ',')
            c = '.';
    return base::ParseDouble(copy);
}

int CountNumericFields(std::string_view line) {
    int count = 0;
    for (std::string_view field : SplitFields(line, " \t;"))
        if (ParseEitherMark(field))
            ++count;
    return count;
}

struct KindText {
    MatrixKind kind;
    std::string_view word;
    std::string_view note;
};

constexpr KindText kKinds[] = {
    {MatrixKind::Le, "Le", "*Induktansmatris, Epsilon"},
    {MatrixKind::Ce, "Ce", "*Kapacitansmatris, Epsilon"},
    {MatrixKind::LC, "LC", "*Induktans- och kapacitansmatris"},
    {MatrixKind::CC, "CC", "*Två kapacitansmatriser, fri rymd följd av generell"},
};

const KindText& TextsOf(MatrixKind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind)
            return k;
    return kKinds[0];
}

void AppendRows(std::string& out, const Eigen::MatrixXd& m) {
    for (Eigen::Index r = 0; r < m.rows(); ++r) {
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            out += FormatParNumber(m(r, c));
            out += ' ';
        }
        out += '\n';
    }
}

// Row by row, as far as the numbers go; cells after the first token that is
// no number stay NaN.
void ReadNumbers(const std::vector<std::string_view>& tokens, std::size_t& next,
                 Eigen::MatrixXd& m) {
    for (Eigen::Index r = 0; r < m.rows(); ++r)
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            if (next >= tokens.size())
                return;
            const std::optional<double> v = base::ParseDouble(tokens[next]);
            if (!v) {
                next = tokens.size();
                return;
            }
            m(r, c) = *v;
            ++next;
        }
}

MatrixParRead Refused() {
    MatrixParRead read;
    read.message = kFormatNotCorrect;
    return read;
}

} // namespace

std::optional<std::size_t> KeywordLineIndex(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!IsNote(lines[i]))
            return i;
    return std::nullopt;
}

ParFlavour FlavourOf(const std::vector<std::string>& lines) {
    const std::optional<std::size_t> at = KeywordLineIndex(lines);
    if (!at)
        return ParFlavour::NoKeyword;
    const std::string_view keyword = base::TrimBlanks(lines[*at]);
    if (keyword == "Geometridata")
        return ParFlavour::Geometry;
    if (keyword == "Matrisdata")
        return ParFlavour::Matrix;
    return ParFlavour::NoKeyword;
}

std::optional<int> TopologyConductorCount(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (base::TrimBlanks(lines[i]) != "Topologi")
            continue;
        const std::vector<std::string_view> fields = SplitFields(lines[i + 1], " \t");
        if (fields.empty())
            return std::nullopt;
        return base::ParseInt(fields.front());
    }
    return std::nullopt;
}

std::string FormatParNumber(double value) {
    return base::FormatG(value, 6);
}

std::string_view KindWord(MatrixKind kind) {
    return TextsOf(kind).word;
}

std::optional<MatrixKind> KindFromWord(std::string_view word) {
    for (const KindText& k : kKinds)
        if (word == k.word)
            return k.kind;
    return std::nullopt;
}

bool HasPermittivity(MatrixKind kind) {
    return kind == MatrixKind::Le || kind == MatrixKind::Ce;
}

bool HasSecondMatrix(MatrixKind kind) {
    return kind == MatrixKind::LC || kind == MatrixKind::CC;
}

bool IsInductance(MatrixKind kind, int grid) {
    return grid == 1 && (kind == MatrixKind::Le || kind == MatrixKind::LC);
}

double GridUnit(MatrixKind kind, int grid) {
    return IsInductance(kind, grid) ? 1e-6 : 1e-12;
}

std::string MatrixParText(const MatrixPar& par) {
    const Eigen::Index n = par.first.rows();
    std::string out;
    out += TextsOf(par.kind).note;
    out += "\nMatrisdata\n";
    out += KindWord(par.kind);
    out += '\n';
    if (HasPermittivity(par.kind)) {
        out += FormatParNumber(par.eps);
        out += '\n';
    }
    AppendRows(out, par.first);
    if (HasSecondMatrix(par.kind))
        AppendRows(out, par.second);
    const std::string count = std::to_string(n);
    out += "Topologi\n" + count + '\n' + count + " 5\n";
    for (Eigen::Index i = 1; i <= n; ++i) {
        const std::string index = std::to_string(i);
        out += "3 " + index + ' ' + index + " 3 " + std::to_string(i - 1) + " L" + index + '\n';
    }
    return out;
}

std::string WriteMatrixPar(const std::filesystem::path& path, const MatrixPar& par) {
    const Eigen::Index n = par.first.rows();
    const bool square = n >= 1 && n <= kMaxMatrixConductors && par.first.cols() == n;
    const bool secondFits =
        !HasSecondMatrix(par.kind) || (par.second.rows() == n && par.second.cols() == n);
    if (!square || !secondFits)
        return "the matrices are not square matrices of one size from 1 to 100";
    return base::WriteFileAtomic(path, MatrixParText(par));
}

MatrixParRead ReadMatrixParText(std::string_view text) {
    const std::vector<std::string> lines = base::SplitLines(text);
    const std::optional<std::size_t> keyword = KeywordLineIndex(lines);
    if (!keyword)
        return Refused();
    std::size_t next = *keyword + 1;
    const auto takeLine = [&]() -> std::string_view {
        return next < lines.size() ? std::string_view(lines[next++]) : std::string_view();
    };
    const std::optional<MatrixKind> kind = KindFromWord(base::TrimBlanks(takeLine()));
    if (!kind)
        return Refused();
    MatrixParRead read;
    read.kind = *kind;
    if (HasPermittivity(*kind))
        read.epsText = std::string(base::TrimBlanks(takeLine()));

    // The first matrix row gives the size; it is checked before it sizes anything.
    const std::size_t firstRow = next;
    const int n = firstRow < lines.size() ? CountNumericFields(lines[firstRow]) : 0;
    if (n < 1 || n > kMaxMatrixConductors)
        return Refused();

    std::vector<std::string_view> tokens;
    const std::size_t wanted = std::size_t(n) * std::size_t(n) * (HasSecondMatrix(*kind) ? 2 : 1);
    for (std::size_t i = firstRow; i < lines.size() && tokens.size() < wanted; ++i)
        for (std::string_view token : SplitFields(lines[i], " \t"))
            tokens.push_back(token);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    read.first = Eigen::MatrixXd::Constant(n, n, nan);
    std::size_t at = 0;
    ReadNumbers(tokens, at, read.first);
    if (HasSecondMatrix(*kind)) {
        read.second = Eigen::MatrixXd::Constant(n, n, nan);
        ReadNumbers(tokens, at, read.second);
    }
    return read;
}

MatrixParRead ReadMatrixPar(const std::filesystem::path& path) {
    std::string text, error;
    if (!base::ReadFile(path, text, error)) {
        MatrixParRead read;
        read.error = error;
        return read;
    }
    return ReadMatrixParText(text);
}

void MatrixGrids::Resize(int n) {
    n = std::max(n, 0);
    for (std::vector<std::string>& grid : cells) {
        std::vector<std::string> resized(std::size_t(n) * std::size_t(n));
        for (int r = 0; r < std::min(n, size); ++r)
            for (int c = 0; c < std::min(n, size); ++c)
                resized[std::size_t(r * n + c)] = std::move(grid[std::size_t(r * size + c)]);
        grid = std::move(resized);
    }
    size = n;
}

std::string& MatrixGrids::Cell(int grid, int row, int col) {
    return cells.at(std::size_t(grid - 1)).at(std::size_t(row * size + col));
}

const std::string& MatrixGrids::Cell(int grid, int row, int col) const {
    return cells.at(std::size_t(grid - 1)).at(std::size_t(row * size + col));
}

MatrixGrids GridsFromPar(const MatrixParRead& read) {
    MatrixGrids grids;
    grids.kind = read.kind;
    grids.Resize(int(read.first.rows()));
    const auto fill = [&](int grid, const Eigen::MatrixXd& m) {
        const double scale = 1.0 / GridUnit(read.kind, grid);
        for (int r = 0; r < grids.size; ++r)
            for (int c = 0; c < grids.size; ++c)
                grids.Cell(grid, r, c) =
                    std::isnan(m(r, c)) ? std::string() : base::FloatToStr(m(r, c) * scale);
    };
    fill(1, read.first);
    if (HasSecondMatrix(read.kind) && read.second.rows() == read.first.rows())
        fill(2, read.second);
    return grids;
}

std::optional<double> ParseGridCell(std::string_view text) {
    return ParseEitherMark(base::TrimBlanks(text));
}

GridCheck CheckGrid(MatrixGrids& grids, int grid) {
    const int n = grids.size;
    std::vector<double> values(std::size_t(n) * std::size_t(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const std::optional<double> v = ParseGridCell(grids.Cell(grid, r, c));
            if (!v)
                return {kInvalidMatrixNumbers, r, c};
            values[std::size_t(r * n + c)] = *v;
        }
    const bool inductance = IsInductance(grids.kind, grid);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double v = values[std::size_t(r * n + c)];
            const bool wrongSign = inductance ? v < 0 : (r == c ? v < 0 : v > 0);
            if (wrongSign)
                grids.Cell(grid, r, c) = base::FloatToStr(-v);
        }
    return {};
}

std::optional<MatrixPar> ParFromGrids(const MatrixGrids& grids, double eps) {
    MatrixPar par;
    par.kind = grids.kind;
    par.eps = eps;
    const auto matrix = [&](int grid) -> std::optional<Eigen::MatrixXd> {
        Eigen::MatrixXd m(grids.size, grids.size);
        const double unit = GridUnit(grids.kind, grid);
        for (int r = 0; r < grids.size; ++r)
            for (int c = 0; c < grids.size; ++c) {
                const std::optional<double> v = ParseGridCell(grids.Cell(grid, r, c));
                if (!v)
                    return std::nullopt;
                m(r, c) = *v * unit;
            }
        return m;
    };
    std::optional<Eigen::MatrixXd> first = matrix(1);
    if (!first)
        return std::nullopt;
    par.first = std::move(*first);
    if (HasSecondMatrix(grids.kind)) {
        std::optional<Eigen::MatrixXd> second = matrix(2);
        if (!second)
            return std::nullopt;
        par.second = std::move(*second);
    }
    return par;
}

} // namespace cable
