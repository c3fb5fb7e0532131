#pragma once
// The per-unit-length parameter file ".par" of a cable.
//
// Three flavours share one set of rules: note lines beginning with "*" come
// first; the first line that does not is the keyword line, "Geometridata"
// (cross-section geometry) or "Matrisdata" (inductance and capacitance
// matrices); a file with a keyword ends with "Topologi", a line whose first
// number is the number of conductors excluding the reference, the size line of
// the topology matrix and its rows. The third flavour holds bare matrix rows
// and no keyword. Lengths are metres, matrices H/m and F/m.
//
// Numbers are written as a stream writes a double by default (6 significant
// digits, %g style) and always with "."; the readers of the keyword flavours
// take "." only. Lines end with "\n"; CR LF is accepted on reading.
#include "cable/CableData.h"

#include <Eigen/Dense>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cable {

// ---- Rules common to every flavour ---------------------------------------

// The keyword line: the first line that does not begin with "*"; nullopt
// when every line is a note.
std::optional<std::size_t> KeywordLineIndex(const std::vector<std::string>& lines);

// "Geometridata" or "Matrisdata" (blanks around the word allowed); anything
// else, or no keyword line, is the flavour without keyword.
ParFlavour FlavourOf(const std::vector<std::string>& lines);

// The first number of the line after "Topologi": the number of conductors
// excluding the reference. nullopt without such a line or number.
std::optional<int> TopologyConductorCount(const std::vector<std::string>& lines);

// A conductivity of 1e8 S/m or more counts as a perfect conductor; a perfectly
// conducting reference plane is stored with 1e9.
constexpr double kPerfectConductivity = 1e8;
constexpr double kPerfectPlaneConductivity = 1e9;
inline bool IsPerfectConductor(double sigma) {
    return sigma >= kPerfectConductivity;
}

// A number as the keyword flavours write it: 6 significant digits, %g style,
// "." whatever the locale ("0.0005", "1e-05", "7.5e-07").
std::string FormatParNumber(double value);

// ---- The matrix flavour "Matrisdata" --------------------------------------

// Grid 1 of Le and LC holds an inductance; every other matrix a capacitance.
bool IsInductance(MatrixKind kind, int grid);
// Matrices are typed in µH/m and pF/m: file value = grid value × GridUnit.
double GridUnit(MatrixKind kind, int grid);

// A matrix file in file units (H/m, F/m).
struct MatrixPar {
    MatrixKind kind = MatrixKind::Le;
    double eps = 2.0;       // relative permittivity, Le and Ce only
    Eigen::MatrixXd first;  // N × N
    Eigen::MatrixXd second; // N × N for LC and CC, else unused
};

// The whole file: note line, "Matrisdata", kind, permittivity (Le, Ce), the
// matrix rows (each value followed by one blank), the topology section.
// The matrices must be square and of one size (checked by WriteMatrixPar).
std::string MatrixParText(const MatrixPar& par);

// Writes the file atomically. Returns an empty text on success, otherwise why
// not (the file is then as it was).
std::string WriteMatrixPar(const std::filesystem::path& path, const MatrixPar& par);

// A matrix file as read. Cells for which the file held no more numbers are
// NaN (a short file is read as far as it goes, without a message).
struct MatrixParRead {
    int message = 0;   // 0, or the string-table number of the failure (50)
    std::string error; // the system's reason when the file cannot be read
    MatrixKind kind = MatrixKind::Le;
    std::string epsText; // the permittivity line, trimmed (Le, Ce)
    Eigen::MatrixXd first, second;
    bool ok() const { return message == 0 && error.empty(); }
};

// Reads a "Matrisdata" file: the kind line must be one of the four words and
// the first matrix row gives N (its numeric fields; 1 … 100), else message 50
// "The file format is not correct". Then N × N numbers (2·N × N for LC and
// CC) are read row by row across lines.
MatrixParRead ReadMatrixPar(const std::filesystem::path& path);
MatrixParRead ReadMatrixParText(std::string_view text);

// ---- The matrix grids of the line-definition dialog --------------------------

// The dialog's matrices as the user types them: cell texts in µH/m or pF/m,
// row-major, size × size in each grid; grid 2 is used by LC and CC.
struct MatrixGrids {
    MatrixKind kind = MatrixKind::Le;
    int size = 1;
    std::array<std::vector<std::string>, 2> cells{std::vector<std::string>(1),
                                                  std::vector<std::string>(1)};

    // Sets the size; cells inside both the old and the new size keep their text.
    void Resize(int n);
    std::string& Cell(int grid, int row, int col); // 1-based grid, 0-based row and column
    const std::string& Cell(int grid, int row, int col) const;
};

// The grids of a file read: values in grid units with the general
// float-to-text conversion ("." as decimal mark); cells the file did not fill
// are empty.
MatrixGrids GridsFromPar(const MatrixParRead& read);

// A cell's number: blanks trimmed, "," or "." as decimal mark.
std::optional<double> ParseGridCell(std::string_view text);

struct GridCheck {
    int message = 0;        // 0, or 382 "Matrix contains invalid numbers"
    int row = -1, col = -1; // the first cell that is no number
};

// Checks every cell of a grid and, when all are numbers, corrects signs in
// place: an inductance has no negative element; a capacitance has no negative
// diagonal and no positive off-diagonal element (such cells get the negated
// value). A grid with a bad cell is left unchanged.
GridCheck CheckGrid(MatrixGrids& grids, int grid);

// The file content of checked grids (cells × GridUnit). nullopt when a cell
// is no number.
std::optional<MatrixPar> ParFromGrids(const MatrixGrids& grids, double eps);

} // namespace cable
