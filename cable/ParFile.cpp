/*
 * Converts a cable's matrices between file text, Eigen matrices in file units, and grids of cell
 * texts in the units the user types. Reading runs from ReadMatrixPar through ReadMatrixParText to
 * GridsFromPar; saving runs from ParFromGrids to WriteMatrixPar, which has MatrixParText build the
 * content. CheckGrid belongs before ParFromGrids, which rejects bad cells but does not correct
 * signs. GridUnit supplies the factor for both directions.
 */
#include "cable/ParFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace cable {

namespace {

constexpr int kFormatNotCorrect = 50;
constexpr int kInvalidMatrixNumbers = 382;

// Only the very first character counts: an empty line, or one with a blank before the star, is no
// note and can therefore become the keyword line.
bool IsNote(std::string_view line) {
    return !line.empty() && line.front() == '*';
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

// Runs the lines through ReadCableData for a single field, as TopologyConductorCount does; a
// caller that needs both can read once and take both fields.
ParFlavour FlavourOf(const std::vector<std::string>& lines) {
    return ReadCableData(lines).Flavour;
}

std::optional<int> TopologyConductorCount(const std::vector<std::string>& lines) {
    return ReadCableData(lines).TopologyCount;
}

// Digits beyond the sixth are lost on saving: 1.23456789e-07 is written as 1.23457e-07.
std::string FormatParNumber(double value) {
    return base::FormatG(value, 6);
}

bool IsInductance(MatrixKind kind, int grid) {
    return grid == 1 && (kind == MatrixKind::Le || kind == MatrixKind::LC);
}

// A typed 0.25 in an inductance grid stands for 2.5e-07 H/m, a typed 100 in a capacitance grid for
// 1e-10 F/m.
double GridUnit(MatrixKind kind, int grid) {
    return IsInductance(kind, grid) ? 1e-6 : 1e-12;
}

std::string MatrixParText(const MatrixPar& par) {
    const Eigen::Index n = par.first.rows();
    std::string out;
    out += KindNote(par.kind);
    out += "\nMatrisdata\n";
    out += KindWord(par.kind);
    out += '\n';
    if (HasPermittivity(par.kind)) {
        out += FormatParNumber(par.eps);
        out += '\n';
    }
    AppendRows(out, par.first);
    // The second matrix follows directly, with no separator, so a reader can tell the two apart
    // only by knowing N.
    if (HasSecondMatrix(par.kind))
        AppendRows(out, par.second);
    const std::string count = std::to_string(n);
    // For two conductors the lines after the keyword are "2", "2 5", "3 1 1 3 0 L1" and "3 2 2 3 1
    // L2": five numbers and a label per row, the fifth number one less than the row's index.
    out += "Topologi\n" + count + '\n' + count + " 5\n";
    for (Eigen::Index i = 1; i <= n; ++i) {
        const std::string index = std::to_string(i);
        out += "3 " + index + ' ' + index + " 3 " + std::to_string(i - 1) + " L" + index + '\n';
    }
    return out;
}

std::string WriteMatrixPar(const std::filesystem::path& path, const MatrixPar& par) {
    const Eigen::Index n = par.first.rows();
    // MatrixParText takes the conductor count from the first matrix's rows alone, so a mismatch
    // has to be stopped here, before any text is built or the file touched.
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
    MatricesRead m = ReadMatrices(lines, *keyword);
    // This test must come before m.Matrices is dereferenced below. Each kind of format failure
    // ends in the same message number.
    if (m.Refused())
        return Refused();
    MatrixParRead read;
    read.kind = m.Matrices->Kind;
    read.epsText = std::move(m.Matrices->EpsText);
    read.first = std::move(m.Matrices->First);
    read.second = std::move(m.Matrices->Second);
    return read;
}

MatrixParRead ReadMatrixPar(const std::filesystem::path& path) {
    std::string text, error;
    // An unreadable file sets `error` and leaves `message` at 0; wrong content does the reverse.
    // ok() therefore looks at both.
    if (!base::ReadFile(path, text, error)) {
        MatrixParRead read;
        read.error = error;
        return read;
    }
    return ReadMatrixParText(text);
}

// Cells have to be moved one by one because the row length is part of the index: growing from 2 to
// 3, cell (1, 0) goes from index 2 to index 3. A negative size is taken as 0.
void MatrixGrids::Resize(int n) {
    n = std::max(n, 0);
    for (std::vector<std::string>& grid : cells) {
        std::vector<std::string> resized(std::size_t(n) * std::size_t(n));
        for (int r = 0; r < std::min(n, size); ++r)
            for (int c = 0; c < std::min(n, size); ++c)
                resized[std::size_t(r * n + c)] = std::move(grid[std::size_t(r * size + c)]);
        grid = std::move(resized);
    }
    // Set last, since the loops above still need the old size to find the old cells.
    size = n;
}

// at() throws for an index beyond the grid, but `col` must itself stay below `size`: with size 3,
// row 0 and column 3 would address cell (1, 0).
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
        // The inverse of the saving factor, so 2.5e-07 H/m is shown as 0.25.
        const double scale = 1.0 / GridUnit(read.kind, grid);
        for (int r = 0; r < grids.size; ++r)
            for (int c = 0; c < grids.size; ++c)
                grids.Cell(grid, r, c) =
                    std::isnan(m(r, c)) ? std::string() : base::FloatToStr(m(r, c) * scale);
    };
    fill(1, read.first);
    // When this is skipped, grid 2 keeps the empty cells it got from Resize.
    if (HasSecondMatrix(read.kind) && read.second.rows() == read.first.rows())
        fill(2, read.second);
    return grids;
}

std::optional<double> ParseGridCell(std::string_view text) {
    return ParseEitherMark(base::TrimBlanks(text));
}

GridCheck CheckGrid(MatrixGrids& grids, int grid) {
    const int n = grids.size;
    // All cells are parsed before one is changed; that is what leaves a grid with a bad cell
    // untouched. The scan goes row by row, which decides which bad cell is reported.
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
            // In a capacitance grid -5 on the diagonal becomes 5 and 3 beside it becomes -3. Zero
            // passes everywhere, and cells with the right sign keep the text as typed.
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
    // Parses the cell texts afresh, so corrections made by CheckGrid are picked up. One bad cell
    // in either grid gives up the whole result.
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
